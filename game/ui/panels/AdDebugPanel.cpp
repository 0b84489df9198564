/*
 * Shows the ad service's diagnostics as text and polls them on a timer. Init and Update both go
 * through Refresh, which looks the service up anew and passes it to Describe, so the panel holds
 * no pointer to a service that might go away. OpenDebugger and Close tell the service when its
 * debugger is shown and hidden, and Close also removes the listener added in Init.
 */
#include "game/ui/panels/AdDebugPanel.h"

#include "engine/core/World.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/root/UIRoot.h"

#include <fmt/format.h>

namespace game {

namespace {
engine::AdMediation* FindAds() {
    // Null without a current world as well as in a world that has no such system, so a caller has
    // to test the result.
    engine::World* world = engine::World::Current();
    return world ? world->GetSystem<engine::AdMediation>() : nullptr;
}
}  // namespace

void AdDebugPanel::OpenDebugger() {
    if (engine::AdMediation* ads = FindAds()) ads->ShowMediationDebugger();
    if (UIRoot::Inst) UIRoot::Inst->Add<AdDebugPanel>();
}

void AdDebugPanel::Awake() {
    CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    Info = FindChildComponent<engine::ui::Text>("Root/Info");
}

void AdDebugPanel::Init() {
    BasePanel::Init();
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &AdDebugPanel::CloseBtnCB);
    Refresh();
}

void AdDebugPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<AdDebugPanel>();
}

void AdDebugPanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &AdDebugPanel::CloseBtnCB);
    if (engine::AdMediation* ads = FindAds()) ads->HideMediationDebugger();
}

void AdDebugPanel::Update() {
    // Unscaled time keeps the text refreshing while the game's time scale is zero.
    m_Wait += GetGameObject().GetWorld().GetTime().unscaledDeltaTime;
    if (m_Wait < RefreshSeconds) return;
    // The overshoot is dropped, not carried over: with frames of 0.2 s the refresh comes after 0.6
    // s.
    m_Wait = 0.0f;
    Refresh();
}

void AdDebugPanel::Refresh() {
    if (Info) Info->SetText(Describe(FindAds()));
}

std::string AdDebugPanel::Describe(const engine::AdMediation* ads) {
    if (ads == nullptr) return "No ad service";
    engine::AdDiagnostics d = ads->Diagnostics();
    // An empty placement or error is printed as "-", so its line never looks cut off.
    std::string out = fmt::format("SDK: {}\nMode: {}\nNetwork: {}\nRetry: {}\nPlacement: {}\nError: {}\nShown: {}  Rewards: {}",
                                  d.sdkState, engine::AdModeName(d.mode), d.networkReachable ? "yes" : "no", d.retryAttempt,
                                  d.lastPlacement.empty() ? "-" : d.lastPlacement, d.lastError.empty() ? "-" : d.lastError,
                                  d.videosShown, d.rewardsGranted);
    for (const auto& unit : d.units)
        out += fmt::format("\n{}: {} ({} loads, {} failed)", unit.adUnitId, unit.state, unit.loadsRequested, unit.loadsFailed);
    return out;
}

}  // namespace game
