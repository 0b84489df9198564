// The state hash of the determinism tests: 64-bit FNV-1a over the bytes of each value added
// (floats by their bit pattern, so -0 and 0 differ, as the simulation's arithmetic may). A
// determinism test runs the same scene twice and compares the hashes, and also pins the value
// it expects, so that a change of behaviour shows even when both runs agree.
//
//   testing_support::StateHash hash;
//   hash.Add(body.Position());
//   EXPECT_EQ(0x1234abcd5678ef90ull, hash.Value());
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace testing_support {

class StateHash {
public:
    template <typename T>
    void AddBytes(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            m_Hash ^= b;
            m_Hash *= Prime;
        }
    }
    void Add(float v) { AddBytes(v); }
    void Add(int v) { AddBytes(v); }
    void Add(const engine::Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const engine::Quat& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    uint64_t Value() const { return m_Hash; }

private:
    static constexpr uint64_t Prime = 1099511628211ull;
    uint64_t m_Hash = 14695981039346656037ull;  // the FNV offset basis
};

}  // namespace testing_support
