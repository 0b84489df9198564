#include "game/foundation/EvtDispatcher.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace game {

std::map<Events, std::vector<EvtDispatcher::Entry>>& EvtDispatcher::evts() {
    static std::map<Events, std::vector<Entry>> map;
    return map;
}

void EvtDispatcher::AddListener(Events evt, EvtHandler cb) { evts()[evt].push_back({std::move(cb), s_NextSeq++}); }

void EvtDispatcher::Trigger(Events evt, EvtParams param) {
    auto& map = evts();
    // Visit from the last entry to the first without copying the list. Handlers may remove
    // themselves or others, add handlers, or drop the whole event while it runs: each step
    // looks up the list again and takes the last entry registered before the one that ran
    // last, so every handler present at the start and still present runs exactly once and
    // handlers added meanwhile wait for the next trigger. The entry is copied before the
    // call so that a list that grows under it cannot pull the callable away.
    uint64_t below = UINT64_MAX;
    while (true) {
        auto found = map.find(evt);
        if (found == map.end()) return;
        std::vector<Entry>& list = found->second;
        auto next = std::lower_bound(list.begin(), list.end(), below, [](const Entry& e, uint64_t seq) { return e.seq < seq; });
        if (next == list.begin()) return;
        --next;
        below = next->seq;
        const EvtHandler entry = next->handler;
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
    std::erase_if(it->second, [&cb](const Entry& e) { return e.handler == cb; });
}

void EvtDispatcher::RemoveListener(Events evt) { evts().erase(evt); }

void EvtDispatcher::RemoveAllListener() { evts().clear(); }

bool EvtDispatcher::HasEvent(Events evt) { return evts().contains(evt); }

int EvtDispatcher::ListenerCount(Events evt) {
    auto it = evts().find(evt);
    return it == evts().end() ? 0 : int(it->second.size());
}

}  // namespace game
