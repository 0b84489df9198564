#include "game/foundation/UpdataEvent.h"

#include <algorithm>

namespace game {

UpdataEvent& UpdataEvent::Inst() {
    // Never destroyed: models held by other statics unsubscribe in their destructors at exit,
    // in whatever order the statics go.
    static UpdataEvent* event = new UpdataEvent;
    return *event;
}

void UpdataEvent::Add(const void* owner, Handler handler) {
    Remove(owner);
    if (m_Entries.capacity() == m_Entries.size()) m_Entries.reserve(std::max<size_t>(16, m_Entries.size() * 2));
    m_Entries.push_back({owner, std::move(handler)});
}

void UpdataEvent::Remove(const void* owner) {
    for (Entry& e : m_Entries)
        if (e.owner == owner) {
            e.owner = nullptr;
            e.handler = nullptr;
            m_Dirty = true;
        }
    if (m_Depth == 0 && m_Dirty) {
        std::erase_if(m_Entries, [](const Entry& e) { return e.owner == nullptr; });
        m_Dirty = false;
    }
}

void UpdataEvent::Invoke(float deltaTime) {
    ++m_Depth;
    size_t count = m_Entries.size();  // handlers added during the tick start next frame
    for (size_t i = 0; i < count && i < m_Entries.size(); ++i) {
        if (!m_Entries[i].handler) continue;
        Handler call = m_Entries[i].handler;  // the list may grow under the call
        call(deltaTime);
    }
    if (--m_Depth == 0 && m_Dirty) {
        std::erase_if(m_Entries, [](const Entry& e) { return e.owner == nullptr; });
        m_Dirty = false;
    }
}

int UpdataEvent::Count() const {
    return int(std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return e.owner != nullptr; }));
}

}  // namespace game
