// A shattering prop: the pieces of a broken object as its children, kept inactive until the
// object breaks. Explosion tears the fragment off its parent where it stands, shows it with
// the effect "Explosioncar", turns every piece loose (a convex collider and a rigid body),
// shrinks the pieces away after 2.5 s and removes the fragment after 3 s. Used by anything
// that shatters (the free world's houses when they are used up).
#pragma once
#include "engine/core/Component.h"

namespace game {

class Fragment : public engine::Component {
public:
    static constexpr float EffectHeight = 2.0f;
    static constexpr float ShrinkDelay = 2.5f;
    static constexpr float ShrinkTime = 0.5f;
    static constexpr float Lifetime = 3.0f;  // the start to the fragment destroyed

    void Explosion();
};

}  // namespace game
