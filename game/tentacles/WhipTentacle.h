// A tentacle following a fixed bone chain that lashes out and back. Its template holds
// "Tentacl_Bone", a chain of 17 first children that an animation moves (controller flag
// "IsAttack"), and "Tentacl_UV" with "Bones" (1..n driven) and "Model" (TubeRenderer).
// Every frame once created, the 17 chain nodes are the control points of a degree-16
// curve and the bones are laid along it, covering Scale of it.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/tentacles/Bezier.h"

#include <array>
#include <vector>

namespace game {

class WhipTentacle : public engine::Component {
public:
    static constexpr int ChainLength = 17;
    static constexpr float GrowTime = 0.5f;
    static constexpr float HoldTime = 2.5f;  // seconds from the lash to the pull-back

    std::vector<engine::Transform*> Points;  // the chain, own descendants
    std::array<engine::Vec3, ChainLength> PointPos{};
    std::vector<engine::Transform*> Bones;
    Bezier bezier;
    engine::WeakRef<engine::GameObject> CurrentTargetAI;
    float Scale = 0.0f;
    engine::Transform* Tra = nullptr;
    bool IsReadey = false;

    // Scales "Tentacl_UV" by wide, gives its mesh mat, and starts the lash cycle.
    void Creat(float wide, const engine::MaterialPtr& mat);
    void Attack();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
