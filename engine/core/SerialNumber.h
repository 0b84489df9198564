// A number an object takes when it is made, one more than the last one handed out: a key for
// ordering things (meshes, images, materials) that is the same from one run to the next,
// where their addresses change with address randomisation. A copy is a new object and takes
// a new number; assignment keeps the target's own. Not for identity across runs of
// different programs: the numbers follow the order objects are made in.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class SerialNumber {
public:
    SerialNumber() : m_Value(Next()) {}
    SerialNumber(const SerialNumber&) : m_Value(Next()) {}
    SerialNumber& operator=(const SerialNumber&) { return *this; }

    uint64_t Value() const { return m_Value; }

private:
    static uint64_t Next() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    uint64_t m_Value;
};

}  // namespace engine
