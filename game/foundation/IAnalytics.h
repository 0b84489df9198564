// The analytics events the models and the free world send (upgrades, stages) without
// including the ads: SDKManager
// implements it and installs Find when it wakes; Inst() is nullptr while there is none, and
// the event is then skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace game {

// A named value of an analytics message: text, a whole number, a fraction or a flag.
using EventValue = std::variant<std::string, int64_t, double, bool>;
using EventParameters = std::map<std::string, EventValue>;

class IAnalytics {
public:
    static inline IAnalytics* (*Find)() = nullptr;
    static IAnalytics* Inst() { return Find ? Find() : nullptr; }

    // s1[:s2][:s3][:s4], empty parts left out with their colon.
    virtual void SendEvent(const std::string& s1, const std::string& s2 = {}, const std::string& s3 = {},
                           const std::string& s4 = {}) = 0;
    virtual void SendEvent(const std::string& message, const EventParameters& parameters) = 0;

protected:
    ~IAnalytics() = default;
};

}  // namespace game
