/*
 * Checks how named haptic pulses are turned into patterns and handed to a rumble callback, and
 * what happens when haptics are disabled or no callback is set. Play accepts a name or a pulse
 * value, and its result tells whether the pulse was accepted.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Haptics, EveryNamedPulseReachesTheRumbleCallbackWithItsPattern) {
    Haptics haptics;
    std::vector<std::string> played;
    haptics.SetRumbleCallback([&](HapticPulse pulse, const HapticPattern& p) {
        EXPECT_GT(p.seconds, 0.0f);
        EXPECT_GT(p.strength, 0.0f);
        EXPECT_LE(p.strength, 1.0f);
        // Turning the pulse back into its name makes the later comparison cover the mapping in
        // both directions, as well as the order of delivery.
        played.push_back(HapticPulseName(pulse));
    });
    const std::vector<std::string> names = {"warning", "failure", "success", "light", "medium",
                                            "heavy", "default", "vibrate", "selection"};
    for (const std::string& name : names) EXPECT_TRUE(haptics.Play(name)) << name;
    EXPECT_EQ(names, played);
    EXPECT_LT(PatternFor(HapticPulse::Light).strength, PatternFor(HapticPulse::Heavy).strength);

    // Names match exactly, including case. An unknown one returns false and never reaches the
    // callback, so the played list keeps its length.
    for (const char* unknown : {"", "Light", "buzz"}) EXPECT_FALSE(haptics.Play(std::string(unknown))) << unknown;
    EXPECT_EQ(names.size(), played.size());
}

TEST(Haptics, DisabledPlaysNothingAndWithoutRumbleItLogs) {
    Haptics haptics;
    int rumbles = 0;
    haptics.SetRumbleCallback([&](HapticPulse, const HapticPattern&) { ++rumbles; });
    // Disabling blocks both forms of Play, and the refused pulses are not counted either.
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Play(HapticPulse::Heavy));
    EXPECT_FALSE(haptics.Play("light"));
    EXPECT_EQ(0, rumbles);
    EXPECT_EQ(0, haptics.PulsesPlayed());

    haptics.SetEnabled(true);
    // An empty callback removes the earlier one. Play still returns true and the pulse's name goes
    // to the log, so a device without rumble is not an error for the caller.
    haptics.SetRumbleCallback({});
    LogCapture capture;
    EXPECT_TRUE(haptics.Play("medium"));
    EXPECT_TRUE(capture.Contains("medium"));
    EXPECT_EQ(0, rumbles);
}
