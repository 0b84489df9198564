// Named haptic pulses (light, medium, heavy, selection, success, warning, failure, default,
// vibrate), each a duration and a strength, played through a rumble callback the window
// and input layer connects (a game controller's rumble), or written to the log when none
// is connected. A switch turns every pulse off.
// Not for: long effects or patterns; one pulse per call.
#pragma once

#include "engine/core/WorldSystem.h"

#include <functional>
#include <string_view>

namespace engine {

enum class HapticPulse { Light, Medium, Heavy, Selection, Success, Warning, Failure, Default, Vibrate };

struct HapticPattern {
    float seconds = 0.0f;   // > 0
    float strength = 0.0f;  // [0, 1]
};

// "light", "medium", ... as above. Returns false (out untouched) for any other text.
bool ParseHapticPulse(std::string_view name, HapticPulse& out);
const char* HapticPulseName(HapticPulse pulse);
HapticPattern PatternFor(HapticPulse pulse);

class Haptics : public WorldSystem {
public:
    using RumbleCallback = std::function<void(HapticPulse pulse, const HapticPattern& pattern)>;

    // An empty callback disconnects (pulses then go to the log).
    void SetRumbleCallback(RumbleCallback callback) { m_Rumble = std::move(callback); }
    bool HasRumble() const { return bool(m_Rumble); }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }

    // Returns true when the pulse was played (enabled).
    bool Play(HapticPulse pulse);
    // Unknown names play nothing and return false.
    bool Play(std::string_view name);

    int PulsesPlayed() const { return m_Played; }

private:
    RumbleCallback m_Rumble;
    bool m_Enabled = true;
    int m_Played = 0;
};

}  // namespace engine
