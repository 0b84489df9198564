// Weak handles to engine objects and components. A handle is a slot index and a
// generation; once the target is destroyed the slot's generation moves on and every
// handle to it reads as empty. Never keep a raw pointer to something another owner may
// destroy: keep a WeakRef and call Get() when you need it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

struct HandleId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

namespace handle_detail {
struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
};
// The table's slots as HandleTable::Register last left them (the storage lives in
// Handle.cpp); written only there.
struct View {
    const Slot* slots = nullptr;
    uint32_t count = 0;
};
inline constinit View g_View{};
}  // namespace handle_detail

// Process-wide table of live objects and components (the engine is single-threaded).
class HandleTable {
public:
    static HandleId Register(void* target);
    static void Release(HandleId id);
    // Inline: every WeakRef::Get comes here, many times a frame.
    static void* Resolve(HandleId id) {
        const handle_detail::View& view = handle_detail::g_View;
        if (id.index == 0 || id.index >= view.count) return nullptr;
        const handle_detail::Slot& slot = view.slots[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
    static uint32_t LiveCount();
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : m_Id(target ? HandleOf(*target) : HandleId{}) {}  // NOLINT: implicit from pointer
    WeakRef(T& target) : m_Id(HandleOf(target)) {}  // NOLINT
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    WeakRef(const WeakRef<U>& other) : m_Id(other.Id()) {}  // NOLINT: upcast

    // The target, or nullptr once it has been destroyed.
    T* Get() const {
        // Decided here rather than at class scope, so a type can hold a WeakRef to itself.
        using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, GameObject>;
        void* p = HandleTable::Resolve(m_Id);
        return p ? static_cast<T*>(static_cast<Base*>(p)) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { m_Id = {}; }
    HandleId Id() const { return m_Id; }
    bool operator==(const WeakRef& other) const { return m_Id == other.m_Id; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <typename U>
    static HandleId HandleOf(const U& target) { return target.Handle(); }
    HandleId m_Id;
};

}  // namespace engine
