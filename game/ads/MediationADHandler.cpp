/*
 * Drives rewarded videos through the ad-mediation service, from start-up to the outcome of each
 * request. Init registers a listener and starts the service; its notice leads to InitializeAds,
 * which hooks up the video callbacks, and to LoadAD, which requests the first video. ShowVideo
 * parks the caller's callback in VideoCB, and the service's later notices settle it through
 * ShowADCB or CloseCB. An empty VideoCB means that no request is waiting, and this is what keeps a
 * second notice from delivering a second outcome.
 */
#include "game/ads/MediationADHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdMediation.h"
#include "game/foundation/Const.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/IUiHost.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
engine::WeakRef<MediationADHandler> s_Inst;
}

MediationADHandler* MediationADHandler::Current() { return s_Inst.Get(); }

// Can return nullptr, but only when there is no current world to make the object in.
MediationADHandler* MediationADHandler::Inst() {
    if (MediationADHandler* live = s_Inst.Get()) return live;
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    engine::GameObject& object = world->CreateObject(ClassName);
    world->DontDestroyOnLoad(object);
    return &object.AddComponent<MediationADHandler>();
}

void MediationADHandler::Awake() {
    ClickRewardAD = false;
    s_Inst = this;
}

// Takes back what was registered with the service: the start-up listener if its notice has not
// come yet, and the video callbacks once loading was started.
void MediationADHandler::OnDestroy() {
    engine::AdMediation* sdk = Sdk();
    if (sdk == nullptr) return;
    if (m_InitListener != 0) sdk->RemoveInitializedListener(m_InitListener);
    if (isInit) sdk->SetRewardedCallbacks({});
}

engine::AdMediation* MediationADHandler::Sdk() const { return GetWorld().GetSystem<engine::AdMediation>(); }

void MediationADHandler::Init() {
    engine::AdMediation* sdk = Sdk();
    if (sdk == nullptr) {
        engine::Log::Error("MediationADHandler: no ad-mediation service; rewarded videos are never ready");
        return;
    }
    sdk->SetIsAgeRestrictedUser(false);
    // The service may outlive this component, so the listener holds a weak reference and a late
    // notice does nothing.
    engine::WeakRef<MediationADHandler> self(this);
    m_InitListener = sdk->AddInitializedListener([self](const engine::AdSdkConfiguration& configuration) {
        if (MediationADHandler* handler = self.Get()) handler->OnSdkInitialized(configuration);
    });
    sdk->SetSdkKey(Const::MediationAppToken);
    // Comes last, so the listener and its id are in place even if the notice arrives during this
    // call.
    sdk->InitializeSdk();
}

void MediationADHandler::OnSdkInitialized(const engine::AdSdkConfiguration&) {
    // The notice is needed once. The id goes back to 0, which tells OnDestroy that there is
    // nothing left to remove.
    if (engine::AdMediation* sdk = Sdk(); sdk != nullptr && m_InitListener != 0) sdk->RemoveInitializedListener(m_InitListener);
    m_InitListener = 0;
    InitializeAds();
    LoadAD();
}

void MediationADHandler::InitializeAds() {
    engine::AdMediation* sdk = Sdk();
    if (sdk == nullptr) return;
    // Each callback below holds its own copy of this weak reference and does nothing once the
    // handler is gone.
    engine::WeakRef<MediationADHandler> self(this);
    engine::RewardedAdCallbacks cb;
    cb.onLoaded = [self](const engine::AdInfo&) {
        if (auto* h = self.Get()) h->OnRewardedAdLoadedEvent();
    };
    cb.onLoadFailed = [self](const std::string&, const engine::AdError& error) {
        if (auto* h = self.Get()) h->OnRewardedAdLoadFailedEvent(error.code, error.message);
    };
    cb.onDisplayFailed = [self](const engine::AdInfo&, const engine::AdError&) {
        if (auto* h = self.Get()) h->OnRewardedAdDisplayFailedEvent();
    };
    cb.onClicked = [self](const engine::AdInfo&) {
        if (auto* h = self.Get()) h->OnRewardedAdClickedEvent();
    };
    cb.onHidden = [self](const engine::AdInfo&) {
        if (auto* h = self.Get()) h->OnRewardedAdHiddenEvent();
    };
    cb.onRewardReceived = [self](const engine::AdInfo&, const engine::AdReward&) {
        if (auto* h = self.Get()) h->OnRewardedAdReceivedRewardEvent();
    };
    sdk->SetRewardedCallbacks(std::move(cb));
}

// Reached both from SDKManager::InitAD, straight after Init, and from OnSdkInitialized. isInit
// therefore says that a load was requested, not that the service has finished starting.
void MediationADHandler::LoadAD() {
    isInit = true;
    LoadRewardedAd();
}

void MediationADHandler::LoadRewardedAd() {
    if (engine::AdMediation* sdk = Sdk()) sdk->LoadRewardedAd(Const::RewardedVideoID);
}

bool MediationADHandler::IsRewardADReady() const {
    engine::AdMediation* sdk = Sdk();
    return isInit && sdk != nullptr && sdk->IsRewardedAdReady(Const::RewardedVideoID);
}

// The request is stored before the readiness check because the refusal also reports through
// VideoCB: with no video ready, a new load is requested and the callback gets false before this
// method returns.
void MediationADHandler::ShowVideo(const std::string& evtName, std::function<void(bool)> CB) {
    ClickRewardAD = false;
    VideoCB = std::move(CB);
    RewardEvtName = evtName;
    if (IsRewardADReady()) {
        SetTimeScale(0.0f);
        Sdk()->ShowRewardedAd(Const::RewardedVideoID);
        return;
    }
    LoadRewardedAd();
    ShowADCB(false);
}

void MediationADHandler::ShowADCB(bool isReward) {
    SetTimeScale(1.0f);
    EvtDispatcher::Trigger(Events::OnRewardADStateChange);
    // Moved out and cleared before the call, so the callback may start a new request, and a later
    // notice for the same video finds nothing to deliver.
    std::function<void(bool)> cb = std::move(VideoCB);
    VideoCB = nullptr;
    if (cb) cb(isReward);
}

// Reward first, then close: ShowADCB(true) has already emptied VideoCB, so only the clock and the
// placement are reset here. Close first: the callback is still pending and gets false, and a
// reward notice after that reaches no one.
void MediationADHandler::CloseCB() {
    if (VideoCB) {
        ShowADCB(false);
        return;
    }
    SetTimeScale(1.0f);
    RewardEvtName.clear();
}

int MediationADHandler::ConnectionState() const {
    engine::AdMediation* sdk = Sdk();
    return sdk != nullptr && sdk->HasNetwork() ? 1 : 0;
}

void MediationADHandler::ShowDebug() {
    engine::AdMediation* sdk = Sdk();
    if (sdk == nullptr) {
        engine::Log::Warning("MediationADHandler: no ad-mediation service to show diagnostics of");
        return;
    }
    // The handler keeps the retry count, so it is handed to the service before the debugger opens
    // and the diagnostics are read.
    sdk->NoteRetryAttempt(RewardRetryAttempt);
    sdk->ShowMediationDebugger();
    if (IUiHost::Inst) IUiHost::Inst->OpenPanel("AdDebugPanel");
    engine::AdDiagnostics d = sdk->Diagnostics();
    engine::Log::Info("AdDiagnostics: sdk {}, mode {}, network {}, retry attempt {}, videos shown {}, rewards {}, "
                      "last placement '{}', last error '{}'",
                      d.sdkState, engine::AdModeName(d.mode), d.networkReachable ? "yes" : "no", d.retryAttempt,
                      d.videosShown, d.rewardsGranted, d.lastPlacement, d.lastError);
    for (const auto& unit : d.units)
        engine::Log::Info("AdDiagnostics: unit {}: {}, loads {}, failed {}", unit.adUnitId, unit.state,
                          unit.loadsRequested, unit.loadsFailed);
}

void MediationADHandler::SendEvent(const std::string&, const std::map<std::string, std::string>&) {}

// Attempt 3 gives 2^3 = 8 s; attempt 9 is clamped to 6 and gives 64 s. Negative attempts count as
// 0 and give 1 s.
float MediationADHandler::RetryDelay(int attempt) {
    return std::pow(2.0f, float(std::clamp(attempt, 0, MaxRetryExponent)));
}

void MediationADHandler::OnRewardedAdLoadedEvent() {
    RewardRetryAttempt = 0;
    EvtDispatcher::Trigger(Events::OnRewardADStateChange);
}

void MediationADHandler::OnRewardedAdLoadFailedEvent(int code, const std::string& message) {
    // Raised before the delay is worked out, so the first failure waits 2 s, not 1 s. A successful
    // load sets the count back to 0.
    RewardRetryAttempt += 1;
    float delay = RetryDelay(RewardRetryAttempt);
    engine::Log::Info("RewardedAd: load failed ({}: {}); retry {} in {} s", code, message, RewardRetryAttempt, delay);
    if (engine::AdMediation* sdk = Sdk()) sdk->NoteRetryAttempt(RewardRetryAttempt);
    // The retry ends in another loaded or failed notice, so failures keep the cycle going without
    // a limit on attempts.
    StartRoutine(IRetryLoad(delay));
    EvtDispatcher::Trigger(Events::OnRewardADStateChange);
}

// Runs as a routine of this component and counts game time, so a time scale of 0 holds the retry
// back.
engine::Routine MediationADHandler::IRetryLoad(float seconds) {
    co_await engine::WaitSeconds(seconds);
    LoadRewardedAd();
}

void MediationADHandler::OnRewardedAdDisplayFailedEvent() {
    // The next video is requested before the outcome goes out, so the load is already asked for
    // when the callback runs.
    LoadRewardedAd();
    ShowADCB(false);
}

void MediationADHandler::OnRewardedAdClickedEvent() { ClickRewardAD = true; }

void MediationADHandler::OnRewardedAdHiddenEvent() {
    LoadRewardedAd();
    CloseCB();
}

void MediationADHandler::OnRewardedAdReceivedRewardEvent() { ShowADCB(true); }

void MediationADHandler::SetTimeScale(float scale) { GetWorld().GetTime().timeScale = scale; }

}  // namespace game
