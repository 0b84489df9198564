/*
 * Scatters a crowd when something on the Body layer enters it. The inherited entry check asks
 * Accepts, and the default Num kind then leads to Hide, which starts the sound, the fades and the
 * flights together. A delayed action switches the object off after they have ended.
 */
#include "game/course/Soldiers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/BossUnits.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

namespace game {

namespace {
constexpr const char* FigureMeshes[] = {"Breathing_01/PlayerController/SM_Player_01/Body",
                                        "Breathing_01/PlayerController/SM_Player_01/Head"};
}

bool Soldiers::Accepts(engine::Component& other) const { return other.GetGameObject().Layer() == PhysicsLayers::Body; }

void Soldiers::Hide() {
    TriggerItem::Hide();
    static constexpr const char* Sounds[] = {"Fly1", "Fly2", "Fly3"};
    SFX::ShowSound(Sounds[GetWorld().GetRandom().Range(0, 3)]);
    engine::Transform& crowd = GetTransform();
    const engine::Vec3 centre = crowd.Position();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    for (engine::Transform* figure : crowd.Children()) {
        if (!figure->GetGameObject().IsActiveInHierarchy()) continue;
        for (const char* path : FigureMeshes)
            if (engine::Transform* mesh = figure->Find(path))
                if (auto* renderer = mesh->GetGameObject().GetComponent<engine::MeshRenderer>())
                    FadeMeshColor(*renderer, Grey, FadeTime);
        // A figure at local x 0 or less goes left, the others right. Each side shares one end
        // point: with the crowd at (10, 0, 20) it is (2, 8, 28) or (18, 8, 28).
        const float side = figure->LocalPosition().x <= 0 ? -FlyDistance : FlyDistance;
        tweens.Move(*figure, centre + engine::Vec3(side, FlyDistance, FlyDistance), FlyTime);
    }
    // The crowd may be destroyed during the wait, so the action holds a weak reference and then
    // does nothing.
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    ToolManager::inst()->DoAction(GoneDelay, [self] {
        if (engine::GameObject* c = self.Get()) c->SetActive(false);
    });
}

}  // namespace game
