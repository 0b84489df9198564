// An unordered list of registered render components with O(1) add and remove: each
// component keeps its slot. Used by RenderSystem; reserve keeps steady frames allocation free.
#pragma once

#include <vector>

namespace engine {

template <typename T>
class RenderList {
public:
    RenderList() { m_Items.reserve(256); }
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = int(m_Items.size());
        m_Items.push_back(item);
    }
    void Remove(T* item, int& slot) {
        if (slot < 0 || slot >= int(m_Items.size()) || m_Items[size_t(slot)] != item) return;
        T* last = m_Items.back();
        m_Items[size_t(slot)] = last;
        last->m_RenderSlot = slot;
        m_Items.pop_back();
        slot = -1;
    }
    const std::vector<T*>& Items() const { return m_Items; }
    size_t Size() const { return m_Items.size(); }

private:
    std::vector<T*> m_Items;
};

}  // namespace engine
