/*
 * Collects the graphics under "Tip" once, then rebuilds and plays the pop-up animation on each
 * activation. Init fills the label and sets the rise height, which OnEnable reads while building
 * the sequence, so a height meant for a given run has to be set before the object becomes active.
 */
#include "game/ui/labels/Tip.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void Tip::Awake() {
    engine::Transform* t = GetGameObject().GetTransform().Find("Tip");
    TipTra = t;
    if (t == nullptr) return;
    t->GetGameObject().GetComponentsInChildren(AllImages, true);
    t->GetGameObject().GetComponentsInChildren(AllTexts, true);
    t->GetGameObject().GetComponentsInChildren(AllWorldTexts, true);
}

void Tip::SetAlpha(float a) {
    m_Alpha = a;
    for (auto* i : AllImages) i->color.a = a;
    for (auto* t : AllTexts) t->color.a = a;
    for (auto* t : AllWorldTexts) t->color.a = a;
}

void Tip::OnEnable() {
    if (TipTra == nullptr) return;
    // A previous run leaves the child raised and possibly transparent, so position, scale and
    // alpha are reset before the replay.
    TipTra->SetLocalPosition(engine::Vec3(0));
    TipTra->SetLocalScale(engine::Vec3(0));
    SetAlpha(1.0f);
    // Without this, an unfinished earlier run would go on changing the same transform and colours.
    sequence.Kill();
    sequence = engine::Tweens::CreateSequence();
    sequence.Insert(0.0f, engine::Tweens::Scale(*TipTra, 1.0f, 0.3f));
    sequence.Insert(0.18f, engine::Tweens::LocalMoveY(*TipTra, LocalH, 0.6f));
    if (IsHide)
        sequence.Insert(0.6f, engine::Tweens::To<float>([this] { return m_Alpha; }, [this](float a) { SetAlpha(a); }, 0.0f,
                                                        0.6f)
                                  .SetLink(*this));
    sequence.SetLink(*this);
    sequence.Play();
}

void Tip::OnDestroy() { sequence.Kill(); }

void Tip::Init(const engine::Color& color, std::string_view s, float h) {
    LocalH = h;
    // LocalH is already stored at this point, so the new height is kept even when there is no
    // label to fill.
    if (TipTra == nullptr || TipTra->ChildCount() == 0) return;
    engine::GameObject& label = TipTra->Children()[0]->GetGameObject();
    if (auto* text = label.GetComponent<engine::ui::Text>()) {
        // The alpha given here lasts until the next SetAlpha, which overwrites it; OnEnable sets
        // it to 1.
        text->color = color;
        text->SetText(s);
    } else if (auto* world = label.GetComponent<engine::WorldText>()) {
        world->color = color;
        world->SetText(s);
    }
}

}  // namespace game
