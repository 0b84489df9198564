/*
 * Turns a prepared group of child pieces into loose debris and clears it away on a timer. One call
 * to Explosion frees and shows the group and gives each piece what physics needs; delayed tweens
 * and a delayed action do the rest.
 */
#include "game/course/Fragment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

#include <vector>

namespace game {

namespace {
// A unit cube's corners: the hull a piece without a collider of its own gets.
std::vector<engine::Vec3> CubeHull() {
    std::vector<engine::Vec3> points;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) points.emplace_back(x, y, z);
    return points;
}
}  // namespace

void Fragment::Explosion() {
    engine::GameObject& self = GetGameObject();
    engine::Transform& t = GetTransform();
    // Detached before it is shown: under a parent that is switched off, SetActive alone would
    // leave the pieces inactive.
    t.SetParent(nullptr, true);
    self.SetActive(true);
    if (engine::Transform* fx = VFX::GetResources("Explosioncar")) fx->SetPosition(t.Position() + engine::Vec3(0, EffectHeight, 0));
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    for (engine::Transform* piece : t.Children()) {
        engine::GameObject& object = piece->GetGameObject();
        if (!object.GetComponent<engine::Collider>()) object.AddComponent<engine::MeshCollider>(CubeHull());
        engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
        if (!body) body = &object.AddComponent<engine::Rigidbody>();
        // Matters for a body the piece already had, which may be kinematic and would then hang in
        // place.
        body->SetKinematic(false);
        // The shrink ends at 2.5 + 0.5 = 3 s, the same moment as Lifetime, so a change to one of
        // the three constants affects the others.
        tweens.Scale(*piece, 0.01f, ShrinkTime).SetDelay(ShrinkDelay).SetEase(engine::Ease::Linear);
    }
    // The weak reference lets the action do nothing if the object is already gone after 3 s.
    engine::WeakRef<engine::GameObject> handle(&self);
    ToolManager::inst()->DoAction(Lifetime, [handle] {
        if (engine::GameObject* o = handle.Get()) {
            o->SetActive(false);
            o->GetWorld().Destroy(*o);
        }
    });
}

}  // namespace game
