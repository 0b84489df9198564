// Two minutes of the free world steered only through the on-screen joystick's value event
// (a fixed sweep): the same seed and script give the same game, and the pinned figures show
// when its behaviour changes. The joystick itself is switched off so that the script's
// values are the only ones it reports.
#include "tests/game/free/FreeFixture.h"

#include "engine/ui/Joystick.h"

#include <cmath>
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
        engine::ui::Joystick* stick = Venom().joystick.Get();
        EXPECT_NE(nullptr, stick);
        if (!stick) return {};
        stick->SetEnabled(false);
        const int frames = int(120.0f / testing_free::Dt);
        for (int i = 0; i < frames; ++i) {
            const float t = float(i) * testing_free::Dt;
            // Up the field toward the first two houses, then tight loops among their people.
            const float a = t < 1.2f ? 1.5708f : t * 2.0f;
            stick->onValueChanged.Invoke(engine::Vec2(std::cos(a), std::sin(a)));
            Tick();
        }
        stick->onValueChanged.Invoke(engine::Vec2(0));
        Tick();
        game::WorldModel& world = *game::DataContral::CurrentWorld();
        Outcome out{Free().EatAICount(), world.Currency(), world.Money(), Venom().GetTransform().Position()};
        host.reset();
        testing_boot::ClearHubs();
        return out;
    }
};

TEST_F(FreeDeterminism, TheSameSeedAndJoystickScriptGiveTheSameGame) {
    const Outcome first = Play(5);
    const Outcome second = Play(5);
    EXPECT_EQ(first.Text(), second.Text());
    // Pinned: update on purpose when the free world's behaviour changes.
    EXPECT_EQ("0 eaten, 0 diamonds, 100 money at 0.70 4.88", first.Text());
}

}  // namespace
