#include "game/foundation/EvtDispatcher.h"

#include "engine/core/Log.h"

#include <exception>

namespace game {

std::map<Events, std::vector<EvtHandler>>& EvtDispatcher::evts() {
    static std::map<Events, std::vector<EvtHandler>> map;
    return map;
}

void EvtDispatcher::AddListener(Events evt, EvtHandler cb) { evts()[evt].push_back(std::move(cb)); }

void EvtDispatcher::Trigger(Events evt, EvtParams param) {
    auto& map = evts();
    auto it = map.find(evt);
    if (it == map.end()) return;
    // Visit by index, last first, without copying the list: a handler may remove itself or
    // others, or add handlers, while the event runs. The entry is copied before the call so
    // that a list that grows under it cannot pull the callable away.
    for (size_t i = it->second.size(); i-- > 0;) {
        it = map.find(evt);
        if (it == map.end()) return;  // the whole event was removed by a handler
        std::vector<EvtHandler>& list = it->second;
        if (list.empty()) return;
        if (i >= list.size()) i = list.size() - 1;
        const EvtHandler entry = list[i];
        if (!entry) {
            engine::Log::Error("evt is NULL!!");
            continue;
        }
        try {
            entry(param);
        } catch (const std::exception& e) {
            engine::Log::Error("Event is Trigger:{}:{}", EventName(evt), e.what());
        } catch (...) {
            engine::Log::Error("Event is Trigger:{}:unknown exception", EventName(evt));
        }
    }
}

void EvtDispatcher::RemoveListener(Events evt, const EvtHandler& cb) {
    auto it = evts().find(evt);
    if (it == evts().end()) return;
    std::erase(it->second, cb);
}

void EvtDispatcher::RemoveListener(Events evt) { evts().erase(evt); }

void EvtDispatcher::RemoveAllListener() { evts().clear(); }

bool EvtDispatcher::HasEvent(Events evt) { return evts().contains(evt); }

int EvtDispatcher::ListenerCount(Events evt) {
    auto it = evts().find(evt);
    return it == evts().end() ? 0 : int(it->second.size());
}

}  // namespace game
