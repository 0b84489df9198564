/*
 * Mirrors the state of the mediation service's video overlay on screen and sends the player's wish
 * to close back to it. Control runs in a loop: the watcher opens the panel when a video starts
 * showing, the panel copies the overlay's state every LateUpdate, and the watcher destroys it once
 * the service stops showing. The panel never ends a video or removes itself.
 */
#include "game/ui/panels/RewardedVideoPanel.h"

#include "engine/assets/Localization.h"
#include "engine/core/World.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/root/UIRoot.h"

#include <cmath>
#include <string>

namespace game {

void RewardedVideoPanel::Awake() {
    Countdown = FindChildComponent<engine::ui::Text>("Root/Countdown/Num");
    Progress = FindChildComponent<engine::ui::Image>("Root/Progress/Fill");
    // An image of another type becomes a horizontal bar starting empty; one that is already Filled
    // keeps the template's fill method.
    if (Progress && Progress->type != engine::ui::ImageType::Filled) {
        Progress->type = engine::ui::ImageType::Filled;
        Progress->fillMethod = engine::ui::FillMethod::Horizontal;
        Progress->SetFillAmount(0.0f);
    }
    CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    // Looked up with a plain Find because the hint is optional; FindChild would log an error when
    // the template lacks it.
    if (engine::Transform* hint = GetGameObject().GetTransform().Find("Root/CloseHint"))
        CloseHint = hint->GetGameObject().GetComponent<engine::ui::Text>();
}

void RewardedVideoPanel::Init() {
    BasePanel::Init();
    SetCurrentSortLayer(SortLayer);
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &RewardedVideoPanel::CloseBtnCB);
    Refresh();
}

engine::RewardedVideoOverlay* RewardedVideoPanel::Overlay() const {
    // An overlay set by hand wins over the service's. With neither, Refresh and the close button
    // do nothing.
    if (overlay) return overlay;
    auto* ads = GetGameObject().GetWorld().GetSystem<engine::AdMediation>();
    return ads ? &ads->Overlay() : nullptr;
}

void RewardedVideoPanel::CloseBtnCB() {
    // Only a request: the panel stays until the watcher sees that the service has stopped showing.
    if (engine::RewardedVideoOverlay* o = Overlay()) o->RequestClose();
}

void RewardedVideoPanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &RewardedVideoPanel::CloseBtnCB);
}

void RewardedVideoPanel::LateUpdate() { Refresh(); }

void RewardedVideoPanel::Refresh() {
    engine::RewardedVideoOverlay* o = Overlay();
    if (o == nullptr) return;
    int countdown = o->CountdownSeconds();
    // The text is rebuilt only when the whole second changes; the initial -1 lets the first
    // countdown through.
    if (Countdown && countdown != m_ShownCountdown) {
        m_ShownCountdown = countdown;
        Countdown->SetText(std::to_string(countdown));
    }
    if (Progress) Progress->SetFillAmount(o->Progress());
    // A pending request counts as not closable, so the button disappears after the first tap.
    bool canClose = o->CanClose() && !o->IsCloseRequested();
    if (CloseBtn && CloseBtn->GetGameObject().IsActiveSelf() != canClose) CloseBtn->GetGameObject().SetActive(canClose);
    if (CloseHint) {
        // Rounded up, so 2.3 seconds left reads 3 and the hint stays until the wait is really
        // over. Zero blanks the hint.
        int closeIn = canClose || !o->IsVisible() ? 0 : int(std::ceil(o->CloseAvailableIn()));
        if (closeIn != m_ShownCloseIn) {
            m_ShownCloseIn = closeIn;
            std::string& hint = m_Hint;  // kept, so the countdown's seconds allocate nothing
            hint.clear();
            if (closeIn > 0) {
                hint.assign(engine::Localization::Global().Get("Ad/CloseIn"));
                // The first '*' in the localized text is the place for the number; a text without
                // one is shown unchanged.
                if (size_t star = hint.find('*'); star != std::string::npos) hint.replace(star, 1, std::to_string(closeIn));
            }
            CloseHint->SetText(hint);
        }
    }
}

void RewardedVideoWatcher::Update() {
    UIRoot* root = UIRoot::Inst;
    if (root == nullptr) return;
    auto* ads = GetGameObject().GetWorld().GetSystem<engine::AdMediation>();
    if (ads == nullptr) return;
    bool showing = ads->IsShowing();
    RewardedVideoPanel* panel = Panel();
    if (showing && panel == nullptr) {
        m_Panel = root->AddOverlay<RewardedVideoPanel>(RewardedVideoPanel::SortLayer);
    } else if (!showing && panel != nullptr) {
        panel->Destroy();
        // The object lives until the end of the frame, so the reference is dropped here to make
        // Panel() return nullptr at once.
        m_Panel.Reset();
    }
}

void RewardedVideoWatcher::OnDestroy() {
    // Without the watcher nothing here would take the panel down when the video ends, so it goes
    // too.
    if (RewardedVideoPanel* panel = Panel()) panel->Destroy();
    m_Panel.Reset();
}

}  // namespace game
