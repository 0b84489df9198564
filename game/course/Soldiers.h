// A crowd of figures standing in the free world that scatters when the creature's body
// (the physics layer "Body") walks into it: the figures turn grey and fly up and away to either side,
// one of the "Fly" sounds plays, and 2 s later the crowd is switched off. Each child is a
// figure with the meshes "Breathing_01/PlayerController/SM_Player_01/Body" and ".../Head".
#pragma once
#include "engine/core/Math.h"
#include "game/course/TriggerItem.h"

namespace game {

class Soldiers : public TriggerItem {
public:
    static constexpr float FadeTime = 0.15f;
    static constexpr float FlyTime = 1.0f;
    static constexpr float GoneDelay = 2.0f;
    static constexpr float FlyDistance = 8.0f;  // sideways, up and back from the crowd
    static constexpr engine::Color Grey{0.2075472f, 0.2075472f, 0.2075472f, 1.0f};

    float Multiple = 0;  // kept for content; not read

    void Hide() override;
    void Show() {}

protected:
    bool Accepts(engine::Component& other) const override;
};

}  // namespace game
