// A local rewarded-video ad mediation service with the contract of a phone mediation SDK:
// asynchronous initialisation, per-ad-unit loading, readiness, showing a full-screen video
// and the notices a real SDK sends. It really works: loads take time, videos play on an
// overlay (RewardedVideoOverlay) and the reward depends on watching to the end. How loads
// end is chosen at start-up (AdMode, e.g. from --ads).
//
// Owns: the SDK state, one load slot per ad unit, the overlay, the queue of notices.
// Not for: interstitials or banners; game rules (retry policy, time scale, rewards) belong
// to the caller.
//
// Time: latencies and the video count in unscaled world time, so they run while the game
// clock is stopped and headless runs stay deterministic and as fast as the simulation.
//
// Notices are queued when something happens and delivered on the main thread at the start
// of the next world frame (OnFrameBegin), oldest first. Anything a callback requests is
// delivered a frame later at the earliest. The order for one shown video:
//     displayed, revenue paid (when revenuePerVideo > 0), clicked (each SimulateClick),
//     then at the close, in the same frame:
//       RewardThenClose: reward received (only if watched to the end), hidden
//       CloseThenReward: hidden, reward received (only if watched to the end)
// Show while the unit is not ready, or while another video is showing: display failed.
// Loads: ready -> loaded after loadSeconds; fail -> load failed (code, message) after
// loadSeconds; never -> no notice ever. A load asked for before initialisation has
// finished starts when it finishes; a load of a unit that is loading or loaded is ignored;
// a shown video uses up the unit's ad, so the caller loads again after the close.
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/services/RewardedVideoOverlay.h"

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class AdMode { Ready, Never, Fail };

// "ready", "never", "fail". Returns false (out untouched) for anything else.
bool ParseAdMode(std::string_view text, AdMode& out);
const char* AdModeName(AdMode mode);

enum class AdNoticeOrder { RewardThenClose, CloseThenReward };

struct AdMediationSettings {
    AdMode mode = AdMode::Ready;
    AdNoticeOrder order = AdNoticeOrder::RewardThenClose;
    double initSeconds = 0.5;        // initialisation latency
    double loadSeconds = 1.0;        // per load, ready and fail modes
    double videoSeconds = 15.0;      // length of a video
    double closeDelaySeconds = 5.0;  // before the close button shows (closing early: no reward)
    // Headless: a video plays to the end and closes itself. In a window the player closes it.
    bool autoComplete = true;
    bool networkReachable = true;
    int failCode = 204;              // fail mode's load error
    std::string failMessage = "No fill";
    double revenuePerVideo = 0.0;    // > 0 sends a revenue paid notice after displayed
    std::string networkName = "Local";
};

struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "ZZ";
};

struct AdInfo {
    std::string adUnitId;
    std::string placement;
    std::string networkName;
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

// Error codes of display failures (load failures use the configured failCode).
namespace AdErrorCode {
constexpr int NotReady = -24;
constexpr int AlreadyShowing = -23;
constexpr int NotInitialized = -5;
}  // namespace AdErrorCode

// The rewarded-video notices; any may be left empty.
struct RewardedAdCallbacks {
    std::function<void(const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdInfo&, const AdError&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onClicked;
    std::function<void(const AdInfo&)> onRevenuePaid;
    std::function<void(const AdInfo&)> onHidden;
    std::function<void(const AdInfo&, const AdReward&)> onRewardReceived;
};

// What a small debug panel shows.
struct AdDiagnostics {
    struct Unit {
        std::string adUnitId;
        std::string state;  // "idle", "loading", "ready", "showing"
        int loadsRequested = 0;
        int loadsFailed = 0;
    };
    std::string sdkState;   // "not started", "initialising", "initialised"
    AdMode mode = AdMode::Ready;
    bool networkReachable = true;
    bool debuggerOpen = false;
    int retryAttempt = 0;   // as reported by the caller (NoteRetryAttempt)
    std::string lastPlacement;
    std::string lastError;  // "" or "<code>: <message>"
    int videosShown = 0;
    int rewardsGranted = 0;
    std::vector<Unit> units;
};

class AdMediation : public WorldSystem {
public:
    explicit AdMediation(AdMediationSettings settings = {});

    int Order() const override { return -100; }  // before input, so notices precede it
    void OnFrameBegin(World& world) override;

    // Set-up, before InitializeSdk.
    void SetSdkKey(std::string key) { m_SdkKey = std::move(key); }
    void SetIsAgeRestrictedUser(bool restricted) { m_AgeRestricted = restricted; }
    bool IsAgeRestrictedUser() const { return m_AgeRestricted; }

    // Initialisation completes initSeconds later; then every initialised listener is told
    // once. A second call is ignored. Listeners may remove themselves while being told.
    void InitializeSdk();
    bool IsInitialized() const { return m_Sdk == SdkState::Initialized; }
    int AddInitializedListener(std::function<void(const AdSdkConfiguration&)> listener);
    void RemoveInitializedListener(int id);

    // Replaces the rewarded-video callbacks.
    void SetRewardedCallbacks(RewardedAdCallbacks callbacks) {
        m_Callbacks = std::make_shared<const RewardedAdCallbacks>(std::move(callbacks));
    }

    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    // Shows the unit's loaded video; placement is the caller's label, kept for diagnostics.
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
    // The player tapped the video now showing; false when none is.
    bool SimulateClick();
    bool IsShowing() const { return m_Overlay.IsVisible(); }
    RewardedVideoOverlay& Overlay() { return m_Overlay; }
    const RewardedVideoOverlay& Overlay() const { return m_Overlay; }

    bool HasNetwork() const { return m_Settings.networkReachable; }
    void ShowMediationDebugger() { m_DebuggerOpen = true; }
    void HideMediationDebugger() { m_DebuggerOpen = false; }
    bool IsMediationDebuggerOpen() const { return m_DebuggerOpen; }
    void NoteRetryAttempt(int attempt) { m_RetryAttempt = attempt; }
    AdDiagnostics Diagnostics() const;

    const AdMediationSettings& Settings() const { return m_Settings; }
    void SetMode(AdMode mode) { m_Settings.mode = mode; }
    void SetNoticeOrder(AdNoticeOrder order) { m_Settings.order = order; }
    double Now() const { return m_Now; }  // unscaled seconds this service has seen

private:
    enum class SdkState { NotStarted, Initializing, Initialized };
    enum class UnitState { Idle, Waiting, Loading, Ready, Showing };
    struct Unit {
        UnitState state = UnitState::Idle;
        double loadDue = 0.0;
        int loadsRequested = 0;
        int loadsFailed = 0;
    };
    enum class NoticeKind { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, RevenuePaid, Hidden, Reward };
    struct Notice {
        NoticeKind kind;
        AdInfo info;
        AdError error;
    };
    struct Listener {
        int id = 0;
        std::function<void(const AdSdkConfiguration&)> fn;
    };

    void FinishInitialization();
    void StartLoad(const std::string& adUnitId, Unit& unit);
    void FinishLoads();
    void AdvanceVideo(double seconds);
    void FinishShow();
    void DeliverNotices();
    void Deliver(const Notice& notice);
    void Queue(NoticeKind kind, const std::string& adUnitId, int errorCode = 0, std::string_view errorMessage = {});
    void FillInfo(AdInfo& info, const std::string& adUnitId) const;

    AdMediationSettings m_Settings;
    std::string m_SdkKey;
    bool m_AgeRestricted = false;
    SdkState m_Sdk = SdkState::NotStarted;
    double m_InitDue = 0.0;
    double m_Now = 0.0;
    std::vector<Listener> m_Listeners;
    int m_NextListenerId = 1;
    // Shared, so a notice holds the set it calls while a callback replaces it.
    std::shared_ptr<const RewardedAdCallbacks> m_Callbacks = std::make_shared<const RewardedAdCallbacks>();
    std::map<std::string, Unit, std::less<>> m_Units;
    // Notices in reused slots (their texts keep their room): the first m_Queued of m_Queue
    // wait, m_Delivering holds the ones going out.
    std::vector<Notice> m_Queue;
    std::vector<Notice> m_Delivering;
    size_t m_Queued = 0;
    RewardedVideoOverlay m_Overlay;
    std::string m_ShowingUnit;
    std::string m_ShowingPlacement;
    std::string m_LastPlacement;
    AdError m_LastError;
    bool m_DebuggerOpen = false;
    int m_RetryAttempt = 0;
    int m_VideosShown = 0;
    int m_RewardsGranted = 0;
};

}  // namespace engine
