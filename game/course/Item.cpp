/*
 * Carries out pickups: an optional endless sweep, and a reward when Hide runs. Item::Hide switches
 * the object off first and then picks the reward by ItemType; Bomb adds its sound after that,
 * while HatItem gives nothing and only chooses which hat to show. Without a runner the number is
 * not added, but effects and sounds still play.
 */
#include "game/course/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/ads/SDKManager.h"
#include "game/course/CourseHost.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/foundation/WorldModel.h"
#include "game/fx/EffectPools.h"

namespace game {

void Item::Start() {
    if (!IsMove) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    // Moved to the starting edge at once, even with a delay, so the item waits at x = 2 and then
    // travels to -2 and back, by default 2.5 s each way.
    t.SetPosition({MoveX, p.y, p.z});
    engine::WeakRef<engine::Component> self(this);
    auto sweep = [self] {
        // The item may be destroyed during the delay, and the weak reference then yields null. The
        // cast holds because the reference was made from this Item.
        auto* item = static_cast<Item*>(self.Get());
        if (!item) return;
        engine::TweenSystem::Of(item->GetWorld())
            .MoveX(item->GetTransform(), -MoveX, item->MoveTime)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    };
    if (ToolManager* tools = ToolManager::inst())
        tools->DoAction(Delayed, sweep);
    else
        sweep();
}

void Item::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    const engine::Vec3 at = GetTransform().Position();
    ICourseRunner* runner = CourseRunner();
    switch (ItemType) {
    case TriggerType::Diamond:
        if (runner) runner->AdjustNum(BaseDoorType::Diamond, Value);
        ICoursePanels::ShowMoneyFrom(at);
        if (!EffectName.empty())
            if (engine::Transform* fx = VFX::GetResources(EffectName)) fx->SetPosition(at);
        if (SDKManager* sdk = SDKManager::Inst()) sdk->TriggerHaptic("light");
        SFX::ShowSound("EatDiamond");
        break;
    case TriggerType::Num:
        if (runner) runner->AdjustNum(BaseDoorType::Level, Value);
        if (!EffectName.empty())
            if (engine::Transform* fx = VFX::GetResources(EffectName)) fx->SetPosition(at);
        if (EffectName == "Black") {
            static constexpr const char* Sounds[] = {"EatBlack1", "EatBlack2", "EatBlack3"};
            SFX::ShowSound(Sounds[GetWorld().GetRandom().Range(0, 3)]);
        }
        break;
    default: break;
    }
}

void Bomb::Hide() {
    Item::Hide();
    SFX::ShowSound("Boom");
}

void HatItem::Awake() {
    TriggerItem::Awake();
    if (const WorldModel* world = DataContral::CurrentWorld(); world && world->Info) {
        const int hats = world->Info ? int(world->Info->HatStates.size()) : 0;
        // With every hat owned any may be shown, otherwise a locked one. The test for zero hats
        // avoids drawing a number from an empty range.
        Index = world->IsAllHatUnlock() ? (hats > 0 ? GetWorld().GetRandom().Range(0, hats) : 0)
                                        : world->GetRandomLockHatIndex();
    }
    engine::Transform* list = GetTransform().Find("Hats");
    if (!list) return;
    // Without world data Index is still -1, which matches no child, so all hats are hidden.
    for (int i = 0; i < list->ChildCount(); ++i) list->GetChild(i)->GetGameObject().SetActive(i == Index);
}

void HatItem::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
}

}  // namespace game
