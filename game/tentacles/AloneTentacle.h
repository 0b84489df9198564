// A severed tentacle lying on the ground: its template places the five "Points" (each
// with one child, the control points); every frame the bones ("Tentacle/Bones", from
// child 0) are laid over the whole curve. SetWide scales "Tentacle" and its box collider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/tentacles/Bezier.h"

#include <vector>

namespace engine {
class BoxCollider;
}

namespace game {

class AloneTentacle : public engine::Component {
public:
    std::vector<engine::Transform*> Points;  // own descendants, found at creation
    std::vector<engine::Transform*> Bones;
    engine::Vec3 CurrentPoint{0};
    int CurrentIndex = 0;
    Bezier bezier;
    engine::BoxCollider* Collider = nullptr;  // on its own node

    void SetWide(float wide);

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Transform*> m_PointChilds;
};

}  // namespace game
