// The rewarded-video handler over the ad-mediation service: starts the service, keeps one
// video loaded (retrying after failed loads 2, 4, 8 ... 64, 64 ... seconds of game time
// later), shows it with the time scale at 0, and turns the service's notices into exactly
// one true/false outcome per request: true only when the reward notice comes while the
// request is still pending; a close or a display failure that comes first gives false.
// Raises OnRewardADStateChange whenever the availability may have changed. Lives on the
// SDKManager object (or, through Inst, on an object of its own).
#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class AdMediation;
struct AdSdkConfiguration;
}  // namespace engine

namespace game {

class MediationADHandler : public engine::Component {
public:
    static constexpr const char* ClassName = "MediationADHandler";
    static constexpr int MaxRetryExponent = 6;

    // The handler; when there is none, a new persistent object "MediationADHandler" with one.
    static MediationADHandler* Inst();
    // The live handler, or nullptr; unlike Inst() it never makes one.
    static MediationADHandler* Current();

    int RewardRetryAttempt = 0;            // consecutive failed loads
    std::function<void(bool)> VideoCB;     // the request waiting for the video now showing
    bool isInit = false;                   // loading has been started
    std::string RewardEvtName;             // placement of the video now showing
    bool ClickRewardAD = false;            // the player tapped the video now showing

    void Init();
    void OnSdkInitialized(const engine::AdSdkConfiguration& sdkConfiguration);
    void InitializeAds();
    void LoadAD();
    bool IsInit() const { return isInit; }
    void SetInit() { isInit = true; }
    void LoadRewardedAd();
    bool IsRewardADReady() const;
    // A pending callback of an earlier request is replaced and never called.
    void ShowVideo(const std::string& evtName, std::function<void(bool)> CB);
    void ShowADCB(bool isReward);
    void CloseCB();
    int ConnectionState() const;
    // Opens the mediation diagnostics (the interface's AdDebugPanel); the settings panel's
    // debugger entry comes here. The diagnostics are also written to the log.
    void ShowDebug();
    void SendEvent(const std::string& message, const std::map<std::string, std::string>& parameters);
    // Seconds before the next load after `attempt` failures in a row: 2^min(6, attempt).
    static float RetryDelay(int attempt);

    // The service's rewarded-video notices.
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent(int code, const std::string& message);
    void OnRewardedAdDisplayFailedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdReceivedRewardEvent();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::AdMediation* Sdk() const;
    engine::Routine IRetryLoad(float seconds);
    void SetTimeScale(float scale);

    int m_InitListener = 0;
};

}  // namespace game
