/*
 * Produces ground labels for values. ShowTip asks one of three sources for a label object, in a
 * fixed order: the Spawn hook, the effect pool, then a fresh copy of the template. Whatever the
 * source, the label is then placed, given its text and activated. Awake publishes the canvas
 * through Inst and picks the parent for the labels.
 */
#include "game/ui/labels/WorldCanvas.h"

#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "game/foundation/NumberFormat.h"
#include "game/fx/EffectPools.h"
#include "game/fx/ParticleDestroySelf.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void WorldCanvas::Awake() {
    Inst = this;
    engine::Transform* t = GetGameObject().GetTransform().Find("Tip");
    Tip = t ? t : &GetGameObject().GetTransform();
}

void WorldCanvas::OnDestroy() {
    // Cleared only by its current holder, so a canvas that woke later stays registered when an
    // older one is destroyed.
    if (Inst == this) Inst = nullptr;
}

engine::GameObject* WorldCanvas::ShowTip(const engine::Vec3& pos, float lv) {
    if (lv == 0.0f) return nullptr;
    engine::GameObject* tip = nullptr;
    if (Spawn) {
        tip = Spawn(TipTemplate, Tip);
    } else if (VFX::pool) {
        if (engine::Transform* t = VFX::GetResources(TipTemplate, Tip)) tip = &t->GetGameObject();
    } else {
        // No effect pool in this scene: a fresh copy that removes itself.
        engine::InstantiateOptions options;
        options.parent = Tip;
        options.world = &GetGameObject().GetWorld();
        engine::ContentErrors errors;
        tip = UIRoot::Templates().Instantiate(std::string("Effects/") + TipTemplate, options, errors);
        // A copy without its own ParticleDestroySelf is given a two-second lifetime, since no pool
        // takes it back.
        if (tip && !tip->GetComponent<ParticleDestroySelf>()) ToolManager::inst()->DestroyObj(2.0f, tip);
    }
    if (tip == nullptr) return nullptr;
    tip->GetTransform().SetPosition(engine::Vec3(pos.x, 0.1f, pos.z));
    std::string label = GetNumStr(lv, 1);
    if (engine::Transform* text = tip->GetTransform().Find("Tip/Text")) {
        // The template may carry either kind of text component, so both are tried and a missing
        // one is skipped.
        if (auto* t = text->GetGameObject().GetComponent<engine::ui::Text>()) t->SetText(label);
        if (auto* t = text->GetGameObject().GetComponent<engine::WorldText>()) t->SetText(label);
    }
    tip->SetActive(true);
    return tip;
}

}  // namespace game
