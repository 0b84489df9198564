// Seams to modules that are built on top of the foundation: the ads-and-analytics facade
// installs the analytics calls and the interface root installs the offer queue. Unset hooks
// do nothing, so the models work (and are tested) without those modules.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

struct FoundationHooks {
    // A design event given as parts ("Free", "Upgrade", "attack", "3"); the facade joins them.
    static inline std::function<void(const std::vector<std::string>& parts)> SendDesignEvent;
    // A named analytics message with parameters ("upgrade", {"type": "level", "level": "4"}).
    static inline std::function<void(const std::string& message, const std::map<std::string, std::string>& params)> SendEvent;
    // Queues the offer panel of that class name ("UpChangePanel", "UpDoorPanel", "AddYearPanel")
    // on the interface root's pop-up queue (AddBackEvts).
    static inline std::function<void(const std::string& panel)> QueueOfferPanel;
};

}  // namespace game
