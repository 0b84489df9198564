/*
 * Keeps a payable object's locked and unlocked looks in step with its saved payment. Init
 * subscribes to the lock's trigger, whose events tell the creature which lock it stands on;
 * SetValue then adds each payment, and once the price is met OnUnlock stores -1 and swaps the
 * looks. The base SaveNum setter discards its value, so progress needs a subclass that overrides
 * the pair. Awake must run before Init, which relies on LockTra.
 */
#include "game/free/Unlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "game/free/FixedText.h"
#include "game/free/FreeVenom.h"

#include <algorithm>
#include <string>

namespace game {

void ChildTriggerEvent::CleanEvent() {
    onTriggerEnterEvent.RemoveAllListeners();
    onTriggerExitEvent.RemoveAllListeners();
}

namespace {
// Null for a missing parent, path or component, so the text members are tested before each use.
engine::WorldText* TextAt(engine::Transform* parent, std::string_view path) {
    engine::Transform* t = parent ? parent->Find(path) : nullptr;
    return t ? t->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
}
void SetActive(engine::Transform* t, bool on) {
    if (t && t->GetGameObject().IsActiveSelf() != on) t->GetGameObject().SetActive(on);
}
}  // namespace

void Unlock::Awake() {
    Click::Awake();
    engine::Transform& self = GetTransform();
    LockTra = self.Find("Lock");
    ShowTra = self.Find("Show");
    UnlockTra = self.Find("Unlock");
    PregressTra = LockTra ? LockTra->Find("Pregress") : nullptr;
    Root = LockTra ? LockTra->Find("Root") : nullptr;
    Scale = TextAt(LockTra, "Root/Scale");
    ProgressTxt = TextAt(LockTra, "Pregress/ProgressTxt");
    ProgressValue = LockTra ? LockTra->Find("Pregress/ProgressValue") : nullptr;
    // Taken before any tween runs, so growing and shrinking refer to the authored size.
    if (Root) RootScale = Root->LocalScale();
}

void Unlock::Init() {
    if (auto* trigger = LockTra ? LockTra->GetGameObject().GetComponent<ChildTriggerEvent>() : nullptr) {
        m_LockTrigger = engine::WeakRef<ChildTriggerEvent>(trigger);
        trigger->onTriggerEnterEvent.AddListener(this, &Unlock::OnLockTriggerEnter);
        trigger->onTriggerExitEvent.AddListener(this, &Unlock::OnLockTriggerExit);
    }
    RefreshState();
}

void Unlock::OnDestroy() {
    // The trigger may be destroyed before this object; the weak reference then yields null and
    // there is nothing to unsubscribe.
    if (ChildTriggerEvent* trigger = m_LockTrigger.Get()) {
        trigger->onTriggerEnterEvent.RemoveListener(this, &Unlock::OnLockTriggerEnter);
        trigger->onTriggerExitEvent.RemoveListener(this, &Unlock::OnLockTriggerExit);
    }
}

void Unlock::RefreshState() {
    const bool unlocked = IsUnlock();
    SetActive(UnlockTra, unlocked);
    SetActive(LockTra, !unlocked);
    SetActive(ShowTra, false);
    // Skipped once unlocked: the texts sit under the hidden lock, and a saved -1 would be drawn as
    // a negative amount.
    if (!unlocked) RefreshUI();
}

bool Unlock::IsUnlock() const { return SaveNum() == -1 || SaveNum() >= NeedNum(); }

void Unlock::SetValue(int value) {
    SaveNum(SaveNum() + value);
    // Drawn before the unlock replaces the sum with -1. With 45 saved of 50, a payment of 5 shows
    // "50/50" and then unlocks.
    RefreshUI();
    if (IsUnlock()) OnUnlock();
}

void Unlock::RefreshUI() {
    const int saved = SaveNum(), need = NeedNum();
    const float fill = need > 0 ? std::clamp(float(saved) / float(need), 0.0f, 1.0f) : 1.0f;
    if (Scale) Scale->SetText(FixedText("{}/{}", saved, need));
    // The percentage is truncated and, unlike the bar, not clamped: 30 of 40 gives "75%" and a bar
    // scale of 0.75.
    if (ProgressTxt) ProgressTxt->SetText(FixedText("{}%", need > 0 ? int(float(saved) / float(need) * 100.0f) : 100));
    if (ProgressValue) {
        engine::Vec3 s = ProgressValue->LocalScale();
        // Keeps the bar's x scale above zero when nothing has been paid.
        s.x = std::max(fill, 0.001f);
        ProgressValue->SetLocalScale(s);
    }
}

void Unlock::OnUnlock() {
    // Must come before RefreshState, which asks IsUnlock which look to show.
    SaveNum(-1);
    RefreshState();
    if (UnlockTra) {
        UnlockTra->SetLocalScale({1, 1, 0});
        engine::Tweens::ScaleZ(*UnlockTra, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // Told directly, without waiting for an exit event from the lock that was just hidden.
    if (FreeVenom::Inst) FreeVenom::Inst->TriggerExit();
}

void Unlock::OnLockTriggerEnter(engine::Component* other) {
    if (!other || !other->GetComponentInParent<FreeVenom>()) return;
    if (FreeVenom::Inst) FreeVenom::Inst->TriggerEnter(this);
    if (Root) {
        // Stops a shrink still in progress, which would otherwise keep writing the same scale. The
        // target is computed from RootScale, not the current size, so quick re-entries do not add
        // up.
        engine::Tweens::Kill(Root);
        engine::Tweens::Scale(*Root, RootScale * 1.2f, 0.25f);
    }
}

void Unlock::OnLockTriggerExit(engine::Component* other) {
    if (!other || !other->GetComponentInParent<FreeVenom>()) return;
    if (FreeVenom::Inst) FreeVenom::Inst->TriggerExit();
    if (Root) {
        engine::Tweens::Kill(Root);
        engine::Tweens::Scale(*Root, RootScale, 0.25f);
    }
}

}  // namespace game
