/*
 * Connects the game to its analytics, social, advertising and haptic services. Awake settles which
 * instance stays and starts analytics; Init, which needs that done, later starts the social
 * service, the clock listener and the ads. A video request passes from ShowRewardAD to the ad
 * handler, returns through a callback that restarts the clock, and ends after a delay in
 * DeliverReward. Services are looked up at each use and skipped when absent.
 */
#include "game/ads/SDKManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DesignEventAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/LevelProgressAnalytics.h"
#include "engine/services/SocialService.h"
#include "game/ads/AnalyticsCounters.h"
#include "game/ads/MediationADHandler.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/ToolManager.h"

#include <memory>

namespace game {

namespace {

// Held weakly, so this reference does not keep the manager alive; Inst() can give null and callers
// have to check.
engine::WeakRef<SDKManager> s_Inst;

// The callback and placement of one rewarded-video request, until its outcome is delivered.
struct RewardRequest {
    std::string evtName;
    std::function<void(bool)> value;
};

}  // namespace

SDKManager* SDKManager::Inst() { return s_Inst.Get(); }

void SDKManager::Awake() {
    // A copy returns before m_Primary is set, so its Init and OnDestroy do nothing and the first
    // instance stays registered. The whole object is destroyed, with any other components on it.
    if (SDKManager* other = s_Inst.Get(); other != nullptr && other != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    m_Primary = true;
    s_Inst = this;
    // Looks the manager up on each call instead of capturing this, so it yields null when there is
    // no instance.
    IAnalytics::Find = [] { return static_cast<IAnalytics*>(SDKManager::Inst()); };
    GetWorld().DontDestroyOnLoad(GetGameObject());
    IsReadey = false;
    ADInst = GetComponent<MediationADHandler>();
    if (!ADInst) engine::Log::Error("SDKManager: no MediationADHandler on '{}'; rewarded videos are never ready", Name());

    if (engine::DesignEventAnalytics* design = Design()) design->Initialize();
    if (engine::LevelProgressAnalytics* progress = LevelProgress()) {
        engine::WeakRef<SDKManager> self(this);
        // Set before Initialize, so that a ready notice raised during that call is not missed.
        progress->SetReadyListener([self] {
            if (SDKManager* sdk = self.Get()) sdk->OnQuillonReady();
        });
        progress->Initialize();
    } else {
        engine::Log::Error("SDKManager: no level-progress analytics service; the boot waits for ever");
    }
}

void SDKManager::OnDestroy() {
    if (!m_Primary) return;
    EvtDispatcher::RemoveListener(Events::OnTimeChange, EvtHandler::Of<&SDKManager::OnTimeChange>(this));
}

void SDKManager::OnQuillonReady() { IsReadey = true; }

void SDKManager::Init() {
    // A repeated call must not add the clock listener or start the ads again.
    if (!m_Primary || m_InitDone) return;
    m_InitDone = true;
    if (auto* social = GetWorld().GetSystem<engine::SocialService>()) {
        if (social->IsInitialized()) {
            social->ActivateApp();
        } else {
            // For the second callback, which stops game time while the service reports the game
            // hidden and sets the scale to 1 when it is shown.
            engine::World* world = &GetWorld();
            social->Initialize(
                [social] {
                    if (social->IsInitialized()) social->ActivateApp();
                    else engine::Log::Warning("SDKManager: the social service failed to initialise");
                },
                [world](bool gameShown) { world->GetTime().timeScale = gameShown ? 1.0f : 0.0f; });
        }
    }
    EvtDispatcher::AddListener(Events::OnTimeChange, EvtHandler::Of<&SDKManager::OnTimeChange>(this));
    InitAD();
}

void SDKManager::InitAD() {
    MediationADHandler* handler = ADInst.Get();
    if (handler == nullptr) return;
    handler->Init();
    handler->LoadAD();
}

// Adds one per notice without measuring time, so the value is in seconds only while OnTimeChange
// comes once a second.
void SDKManager::OnTimeChange(EvtParams) { ADTimeValue += 1.0f; }

void SDKManager::EventName(std::string& out, std::string_view s1, std::string_view s2, std::string_view s3,
                           std::string_view s4) {
    // Overwrites out first, so no part may be a view into it. "RewardAD", "Adfailure", "" and
    // "NoReady" give "RewardAD:Adfailure:NoReady".
    out.assign(s1);
    for (std::string_view part : {s2, s3, s4})
        if (!part.empty()) out.append(":").append(part);
}

std::string SDKManager::EventName(const std::string& s1, const std::string& s2, const std::string& s3,
                                  const std::string& s4) {
    std::string name;
    EventName(name, s1, s2, s3, s4);
    return name;
}

void SDKManager::SendEvent(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4) {
    EventName(m_EventName, s1, s2, s3, s4);
    if (engine::DesignEventAnalytics* design = Design()) design->Event(m_EventName);
    // Logged even when there is no design-event service.
    engine::Log::Info("SendEvent:{}", m_EventName);
}

void SDKManager::SendEvent(const std::string&, const EventParameters&) {}

void SDKManager::LevelStart(int level) {
    if (engine::LevelProgressAnalytics* progress = LevelProgress())
        progress->LevelStarted(engine::LevelType::Regular, level, "");
}

void SDKManager::LevelEnd(int level, bool isWin) {
    // Winning level 7 sends "victory:7", losing it "defeats:7".
    SendEvent(isWin ? "victory" : "defeats", std::to_string(level));
    if (engine::LevelProgressAnalytics* progress = LevelProgress())
        progress->LevelCompleted(engine::LevelType::Regular, level, "");
}

void SDKManager::TriggerHaptic(const std::string& type) {
    // Before player data exists there is no setting to obey, and pulses are played.
    if (DataContral::playerData && !DataContral::playerData->HasVibrations) return;
    engine::HapticPulse pulse;
    if (!engine::ParseHapticPulse(type, pulse)) return;
    if (auto* haptics = GetWorld().GetSystem<engine::Haptics>()) haptics->Play(pulse);
}

bool SDKManager::IsRewardADReady() {
    MediationADHandler* handler = ADInst.Get();
    return handler != nullptr && handler->IsRewardADReady();
}

void SDKManager::ShowRewardAD(const std::string& evtName, std::function<void(bool)> value) {
    SendEvent("RewardAD", "Adclick", evtName);
    // Checked before the clock is stopped, so a refused request leaves the time scale alone. A
    // true result also means ADInst is set, which the ShowVideo call below relies on.
    if (!IsRewardADReady()) {
        if (value) value(false);
        SendEvent("RewardAD", "Adfailure", evtName, "NoReady");
        return;
    }
    SetTimeScale(0.0f);
    // Both nested callbacks share this one request, which keeps the placement and the caller's
    // callback alive after this function has returned.
    auto request = std::make_shared<RewardRequest>(RewardRequest{evtName, std::move(value)});
    engine::WeakRef<SDKManager> self(this);
    ADInst->ShowVideo(evtName, [self, request](bool isReward) {
        SDKManager* sdk = self.Get();
        if (sdk == nullptr) return;
        // Has to come before DoAction: the delay runs on game time, which stands still at scale 0.
        sdk->SetTimeScale(1.0f);
        ToolManager* tools = ToolManager::inst();
        if (tools == nullptr) return;
        tools->DoAction(RewardDelay, [self, request, isReward] {
            // The caller's callback does not depend on the manager still existing. The manager is
            // looked up again afterwards, as it may have gone during the delay or the callback.
            if (request->value) request->value(isReward);
            if (SDKManager* later = self.Get()) later->DeliverReward(request->evtName, isReward);
        });
    });
}

void SDKManager::DeliverReward(const std::string& evtName, bool isReward) {
    if (!isReward) {
        // Sent without a fourth part, which tells a video that gave no reward from one that was
        // not ready ("NoReady").
        SendEvent("RewardAD", "Adfailure", evtName);
        return;
    }
    SendEvent("RewardAD", "Adsuccess", evtName);
    EvtDispatcher::Trigger(Events::OnFinishRewardVideo);
    // Only a paid-out video restarts this count and raises the counter; a false outcome has
    // already returned above.
    ADTimeValue = 0.0f;
    if (AnalyticsCounters* counters = AnalyticsCounters::inst()) counters->AddRewardADNum();
}

void SDKManager::SetTimeScale(float scale) { GetWorld().GetTime().timeScale = scale; }

engine::DesignEventAnalytics* SDKManager::Design() const { return GetWorld().GetSystem<engine::DesignEventAnalytics>(); }

engine::LevelProgressAnalytics* SDKManager::LevelProgress() const {
    return GetWorld().GetSystem<engine::LevelProgressAnalytics>();
}

}  // namespace game
