// Small components content places on objects: the spawn marker DebugShowPoint, the
// time-scale switch SlowmoToggler, the empty marker Mark and the editing aid Edit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

// A spawn marker: units are placed at it or at a random point of the square around it.
class DebugShowPoint : public engine::Component {
public:
    int color = 0;   // declared for content; not read
    float W = 0.3f;  // half-width of the square around it, scene units

    engine::Vec3 Pos() const;
    // Its position + (a, 0, b), a and b uniform in [-W, W] from the world's seeded source.
    engine::Vec3 GetRandomPos();
};

class SlowmoToggler : public engine::Component {
public:
    static constexpr float SlowScale = 0.25f;
    // The game clock's time scale: 0.25 when slowmo, else 1.
    void Slowmo(bool slowmo);
};

class Mark : public engine::Component {};

// An editing aid: Creat() does nothing while the game runs.
class Edit : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> TargetObj;
    void Creat() {}
};

}  // namespace game
