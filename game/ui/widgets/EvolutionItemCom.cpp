/*
 * Shows the picture of one stage on a card and animates its unveiling. Awake finds the icon groups
 * and derives the stage from the card's place under its parent; Init hands that stage to both
 * groups, so it has to run after Awake. Show starts the IShow routine, which swaps silhouette for
 * colour and then places the effect.
 */
#include "game/ui/widgets/EvolutionItemCom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

namespace game {

void EvolutionItemCom::Awake() {
    engine::Transform& t = GetGameObject().GetTransform();
    ShowIcons = t.Find("ShowIcons");
    BlackIcons = t.Find("BlackIcons");
    if (engine::Transform* num = t.Find("Image/Num")) Num = num->GetGameObject().GetComponent<engine::ui::Text>();
    if (engine::Transform* parent = t.Parent()) {
        // The card finds itself by address, so the third child gets Index 2. Index is not updated
        // if the siblings are reordered later, and a card without a parent keeps 0.
        const auto& siblings = parent->Children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == &t) Index = int32_t(i);
    }
}

void EvolutionItemCom::Init(bool isShow) {
    const int only[1] = {Index};
    if (ShowIcons) ToolManager::SetAllChildActiveState(&ShowIcons->GetGameObject(), false, only);
    if (BlackIcons) {
        ToolManager::SetAllChildActiveState(&BlackIcons->GetGameObject(), false, only);
        // The colour group is not switched off for a stage not yet reached; isShow decides only
        // whether the silhouette is present.
        BlackIcons->GetGameObject().SetActive(!isShow);
    }
}

void EvolutionItemCom::Show(engine::Transform* effectParent) {
    engine::WeakRef<engine::GameObject> parent;
    if (effectParent) parent = effectParent->GetGameObject();
    // A routine ends when its card is switched off, so an inactive card skips the reveal.
    if (GetGameObject().IsActiveInHierarchy()) StartRoutine(IShow(parent));
}

// The effect's parent is held weakly: the panel may close during the 0.4 s wait.
engine::Routine EvolutionItemCom::IShow(engine::WeakRef<engine::GameObject> effectParent) {
    // The icon is collapsed before the wait so that it can grow from nothing. The silhouette
    // shrinks for 0.5 s and the icon starts at 0.4 s, so the two movements overlap by 0.1 s.
    if (ShowIcons) ShowIcons->SetLocalScale(engine::Vec3(0.0f));
    if (BlackIcons) engine::Tweens::Scale(*BlackIcons, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetLink(*this);
    co_await engine::WaitSeconds(0.4f);
    if (ShowIcons) engine::Tweens::Scale(*ShowIcons, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetLink(*this);
    engine::Transform& self = GetGameObject().GetTransform();
    // Resolved only after the wait: a parent destroyed in the meantime, like one never given,
    // falls back to the card's own parent.
    engine::GameObject* chosen = effectParent.Get();
    engine::Transform* parent = chosen ? &chosen->GetTransform() : self.Parent();
    if (engine::Transform* fx = VFX::GetResources("Advanced", parent)) {
        auto* rect = self.GetGameObject().GetComponent<engine::ui::RectTransform>();
        auto* fxRect = fx->GetGameObject().GetComponent<engine::ui::RectTransform>();
        // The effect may hang under a different parent than the card, so it is placed by canvas or
        // overall position, not by a local one.
        if (rect && fxRect)
            fxRect->SetCanvasPosition(rect->CanvasPosition());
        else
            fx->SetPosition(self.Position());
        fx->SetLocalScale(engine::Vec3(AdvancedScale));
    }
}

}  // namespace game
