/*
 * Lays a row of bones along a curve taken from an animated chain, with Scale deciding how much of
 * the curve they cover. Awake collects the chain and the bones, Creat sets the look and grows
 * Scale from 0 to 1, and Attack later brings it back to 0 and is called again when that tween
 * ends. Update only reads Scale, and it does nothing until the chain is found and Creat has run.
 */
#include "game/tentacles/WhipTentacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/ToolManager.h"
#include "game/tentacles/TentacleLayout.h"

namespace game {

using engine::Transform;
using engine::Tweens;
using engine::Vec3;

void WhipTentacle::Awake() {
    Tra = &GetTransform();
    Points.clear();
    Bones.clear();
    Transform* link = Tra->Find("Tentacl_Bone");
    if (!link) link = Tra->FindDeep("Tentacl_Bone");
    // Each pass goes one level deeper through the first child, and the starting node itself is not
    // a point. A chain that ends early leaves too few points for the check below.
    for (int i = 0; link && i < ChainLength; ++i) {
        link = link->ChildCount() > 0 ? link->GetChild(0) : nullptr;
        if (link) Points.push_back(link);
    }
    Transform* bones = Tra->Find("Tentacl_UV/Bones");
    if (bones)
        for (int i = 1; i < bones->ChildCount(); ++i) Bones.push_back(bones->GetChild(i));
    if (int(Points.size()) != ChainLength || Bones.size() < 2) {
        engine::Log::ErrorOnce("WhipTentacle:" + Name(), "whip tentacle '" + Name() +
                                                             "': the template needs a 17-deep chain under "
                                                             "\"Tentacl_Bone\" and \"Tentacl_UV/Bones\" with two driven bones");
        // Empty lists keep the component idle, because Update returns when Points is empty.
        Points.clear();
        Bones.clear();
        return;
    }
    for (int i = 0; i < ChainLength; ++i) PointPos[size_t(i)] = Points[size_t(i)]->Position();
    bezier.Init(PointPos);
    engine::GameObject* model = GetGameObject().Find("Tentacl_UV/Model");
    if (auto* tube = model ? model->GetComponent<engine::TubeRenderer>() : nullptr) tube->SetBones(Bones);
}

void WhipTentacle::Creat(float wide, const engine::MaterialPtr& mat) {
    if (Transform* uv = Tra ? Tra->Find("Tentacl_UV") : nullptr) uv->SetLocalScale(Vec3(wide));
    engine::GameObject* model = GetGameObject().Find("Tentacl_UV/Model");
    if (auto* tube = model ? model->GetComponent<engine::TubeRenderer>() : nullptr) tube->SetSharedMaterial(mat);
    IsReadey = true;
    Scale = 0.0f;
    // A tween left from an earlier call would write Scale at the same time as the new one.
    Tweens::Kill(&Scale);
    Tweens::To(Scale, 1.0f, GrowTime).SetLink(*this).OnComplete([this] { Attack(); });
}

void WhipTentacle::Attack() {
    if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetBool("IsAttack", true);
    ToolManager* tools = ToolManager::inst();
    if (!tools) return;
    // The delayed action can fire after this component is gone, and the weak reference then yields
    // null. The first pull-back starts 3 seconds after Creat: 0.5 to grow and 2.5 to hold.
    engine::WeakRef<WhipTentacle> self(this);
    tools->DoAction(HoldTime, [self] {
        WhipTentacle* whip = self.Get();
        if (!whip) return;
        Tweens::Kill(&whip->Scale);
        Tweens::To(whip->Scale, 0.0f, GrowTime).SetLink(*whip).OnComplete([whip] { whip->Attack(); });
    });
}

void WhipTentacle::Update() {
    if (!IsReadey || Points.empty()) return;
    tentacle::ReadControlPoints(Points, bezier);
    tentacle::LayBones(Bones, bezier, Scale);
}

void WhipTentacle::OnDestroy() { Tweens::Kill(&Scale); }

}  // namespace game
