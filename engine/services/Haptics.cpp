/*
 * Finds a pulse in one constant table, by value or by text, and hands its duration and strength to
 * the rumble callback or the log. Play by name parses first and then goes through Play by value,
 * so the enabled switch and the counter are handled in one place.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

namespace {

struct PulseRow {
    HapticPulse pulse;
    const char* name;
    HapticPattern pattern;
};

constexpr PulseRow Pulses[] = {
    {HapticPulse::Light, "light", {0.02f, 0.30f}},
    {HapticPulse::Medium, "medium", {0.04f, 0.55f}},
    {HapticPulse::Heavy, "heavy", {0.06f, 1.00f}},
    {HapticPulse::Selection, "selection", {0.01f, 0.20f}},
    {HapticPulse::Success, "success", {0.10f, 0.60f}},
    {HapticPulse::Warning, "warning", {0.15f, 0.75f}},
    {HapticPulse::Failure, "failure", {0.25f, 0.90f}},
    {HapticPulse::Default, "default", {0.08f, 0.60f}},
    {HapticPulse::Vibrate, "vibrate", {0.40f, 1.00f}},
};

const PulseRow& RowFor(HapticPulse pulse) {
    for (const PulseRow& row : Pulses)
        if (row.pulse == pulse) return row;
    // Index 7 is the default row, so a value with no row still gets a pattern; reordering the
    // table would change this fallback.
    return Pulses[7];
}

}  // namespace

bool ParseHapticPulse(std::string_view name, HapticPulse& out) {
    for (const PulseRow& row : Pulses)
        if (name == row.name) {
            out = row.pulse;
            return true;
        }
    return false;
}

const char* HapticPulseName(HapticPulse pulse) { return RowFor(pulse).name; }

HapticPattern PatternFor(HapticPulse pulse) { return RowFor(pulse).pattern; }

bool Haptics::Play(HapticPulse pulse) {
    if (!m_Enabled) return false;
    // Counts pulses that only reach the log too, but not those refused while disabled.
    ++m_Played;
    const PulseRow& row = RowFor(pulse);
    if (m_Rumble) m_Rumble(pulse, row.pattern);
    else Log::Info("Haptics: {} pulse ({} s at {})", row.name, row.pattern.seconds, row.pattern.strength);
    return true;
}

bool Haptics::Play(std::string_view name) {
    HapticPulse pulse;
    if (!ParseHapticPulse(name, pulse)) {
        Log::WarningOnce(std::string("haptics.unknown.") + std::string(name), fmt::format("Haptics: no pulse named '{}'", name));
        return false;
    }
    return Play(pulse);
}

}  // namespace engine
