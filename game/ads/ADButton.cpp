/*
 * Keeps a reward button in step with whether a rewarded video can be shown, and passes its taps on
 * to SDKManager. The state is never cached here: the event and OnEnable merely prompt a fresh look
 * at the facade.
 */
#include "game/ads/ADButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/SDKManager.h"

namespace game {

namespace {
// ChackBtnState is overloaded, so the pointer type picks the EvtParams version. Start and
// OnDestroy share this constant so that the listener removed is the one added.
constexpr void (ADButton::*Refresh)(EvtParams) = &ADButton::ChackBtnState;
}

void ADButton::Awake() {
    Btn = GetComponent<engine::ui::Button>();
    Active = GetGameObject().Find("Active");
    UnActive = GetGameObject().Find("UnActive");
}

void ADButton::Start() {
    // A button without an interface Button must have OnReadyChange set before Start, or it is
    // reported here.
    if (!Btn && !OnReadyChange) engine::Log::Error("ADButton: '{}' has no Button", Name());
    ChackBtnState();
    EvtDispatcher::AddListener(Events::OnRewardADStateChange, EvtHandler::Of<Refresh>(this));
}

void ADButton::OnEnable() {
    ChackBtnState();
}

void ADButton::OnDestroy() {
    EvtDispatcher::RemoveListener(Events::OnRewardADStateChange, EvtHandler::Of<Refresh>(this));
}

void ADButton::ChackBtnState() {
    SDKManager* sdk = SDKManager::Inst();
    // A missing facade counts as not ready.
    bool ready = sdk != nullptr && sdk->IsRewardADReady();
    if (engine::ui::Button* button = Btn.Get()) button->SetInteractable(ready);
    if (OnReadyChange) OnReadyChange(ready);
    if (engine::GameObject* on = Active.Get()) on->SetActive(ready);
    if (engine::GameObject* off = UnActive.Get()) off->SetActive(!ready);
}

void ADButton::ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb) {
    SDKManager* sdk = SDKManager::Inst();
    if (sdk == nullptr) {
        if (cb) cb(false);
        return;
    }
    sdk->ShowRewardAD(evtName, [cb = std::move(cb)](bool isReward) {
        if (cb) cb(isReward);
    });
}

void ShowRewardADFor(engine::ui::Button* button, const std::string& evtName, std::function<void(bool)> cb) {
    if (button)
        if (auto* ad = button->GetGameObject().GetComponent<ADButton>()) {
            // cb is moved only on a path that returns, so each fallback below still holds it
            // intact.
            ad->ShowRewardAD(evtName, std::move(cb));
            return;
        }
    if (SDKManager* sdk = SDKManager::Inst()) {
        sdk->ShowRewardAD(evtName, std::move(cb));
        return;
    }
    if (cb) cb(false);
}

}  // namespace game
