// Two minutes of the free world steered only by a finger on the on-screen joystick (the
// fixture's Hunt: to the nearest person while there is room, to the nest when full). The
// same seed and finger give the same game, and the pinned figures show when its behaviour
// changes.
#include "tests/game/free/FreeFixture.h"

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int eaten = 0;
    float currency = 0;
    float money = 0;
    engine::Vec3 at{0};  // where the creature ends
    std::string Text() const {
        char place[64];
        std::snprintf(place, sizeof place, " at %.2f %.2f", at.x, at.z);
        return std::to_string(eaten) + " eaten, " + std::to_string(int(currency)) + " diamonds, " +
               std::to_string(int(money)) + " money" + place;
    }
};

class FreeDeterminism : public testing_free::FreeTest {
protected:
    Outcome Play(uint64_t seed) {
        game::GameHostOptions options;
        options.seed = seed;
        EXPECT_TRUE(EnterFreeWorld(options));
        EXPECT_TRUE(WaitLoadScreenGone());
        Hunt(120.0f);
        Stand(0.1f);
        game::WorldModel& world = *game::DataContral::CurrentWorld();
        Outcome out{Free().EatAICount(), world.Currency(), world.Money(), Venom().GetTransform().Position()};
        host.reset();
        testing_boot::ClearHubs();
        return out;
    }
};

TEST_F(FreeDeterminism, TheSameSeedAndFingerGiveTheSameGame) {
    const Outcome first = Play(5);
    const Outcome second = Play(5);
    EXPECT_EQ(first.Text(), second.Text());
    // Pinned: update on purpose when the free world's behaviour changes.
    EXPECT_EQ("14 eaten, 330 diamonds, 100 money at -7.29 -8.81", first.Text());
}

}  // namespace
