// A list of listeners invoked together (a button's click, an input field's submit). A
// listener is either a receiver and one of its member functions, added and removed by
// that identity like the event bus, or a plain callback removed by the id it was given.
// Listeners may add or remove listeners while the event runs: removals take effect at
// once, additions from the next Invoke. A receiver that is a Component is skipped once it
// is destroyed, so a forgotten removal never calls a dead object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InplaceFunction.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine::ui {

using ListenerId = uint32_t;  // 0 is never a listener

template <typename... Args>
class UiEvent {
public:
    using Callback = InplaceFunction<void(Args...), 48>;

    // Adds receiver->method. Adding the same pair twice makes it run twice (as the
    // event bus does); RemoveListener removes one of them.
    template <typename T, typename C>
    void AddListener(T* receiver, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the receiver's class");
        static_assert(sizeof(method) <= MethodSize, "member function pointer too large");
        Entry e;
        e.receiver = receiver;
        std::memcpy(e.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Component, T>) e.component = static_cast<Component*>(receiver)->Handle();
        e.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
        e.id = ++m_NextId;
        m_Entries.push_back(std::move(e));
    }
    template <typename T, typename C>
    bool RemoveListener(T* receiver, void (C::*method)(Args...)) {
        unsigned char key[MethodSize] = {};
        std::memcpy(key, &method, sizeof(method));
        for (auto& e : m_Entries)
            if (!e.removed && e.receiver == receiver && std::memcmp(e.method, key, MethodSize) == 0) {
                MarkRemoved(e);
                return true;
            }
        return false;
    }
    ListenerId AddListener(Callback callback) {
        Entry e;
        e.call = std::move(callback);
        e.id = ++m_NextId;
        ListenerId id = e.id;
        m_Entries.push_back(std::move(e));
        return id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto& e : m_Entries)
            if (!e.removed && e.id == id) {
                MarkRemoved(e);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : m_Entries) MarkRemoved(e);
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& e : m_Entries) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++m_Depth;
        const size_t count = m_Entries.size();  // listeners added meanwhile wait for the next Invoke
        for (size_t i = 0; i < count; ++i) {
            if (m_Entries[i].removed) continue;
            if (m_Entries[i].component.index != 0 && !HandleTable::Resolve(m_Entries[i].component)) continue;
            Callback call = m_Entries[i].call;  // the list may grow while it runs
            call(args...);
        }
        if (--m_Depth == 0 && m_Removed) Compact();
    }

private:
    static constexpr size_t MethodSize = 16;
    struct Entry {
        const void* receiver = nullptr;
        unsigned char method[MethodSize] = {};
        HandleId component;
        ListenerId id = 0;
        bool removed = false;
        Callback call;
    };
    void MarkRemoved(Entry& e) {
        e.removed = true;
        m_Removed = true;
        if (m_Depth == 0) Compact();
    }
    void Compact() {
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
        m_Removed = false;
    }

    std::vector<Entry> m_Entries;
    ListenerId m_NextId = 0;
    int m_Depth = 0;
    bool m_Removed = false;
};

}  // namespace engine::ui
