/*
 * Simulates a rewarded-video service as state machines driven by OnFrameBegin, which adds the
 * unscaled frame time to m_Now and then finishes initialisation, loads and the video in that
 * order. Requests such as LoadRewardedAd and ShowRewardedAd change state and queue notices; the
 * rewarded callbacks run solely from DeliverNotices at the end of the frame step, while
 * initialised listeners are called directly by FinishInitialization. An ad unit goes from Idle,
 * through Waiting if the SDK is still initialising, to Loading, Ready and Showing, and back to
 * Idle when a load fails or the video closes.
 */
#include "engine/services/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <limits>

namespace engine {

namespace {

// Absorbs rounding in the summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// would otherwise miss a due time of 1.0 by a frame.
constexpr double Epsilon = 1e-9;

const char* UnitStateName(int state) {
    // Indexed by the value of UnitState, so the order here must match that enum: Ready is 3 and
    // gives "ready".
    static const char* const Names[] = {"idle", "waiting for initialisation", "loading", "ready", "showing"};
    return Names[state];
}

}  // namespace

bool ParseAdMode(std::string_view text, AdMode& out) {
    if (text == "ready") out = AdMode::Ready;
    else if (text == "never") out = AdMode::Never;
    else if (text == "fail") out = AdMode::Fail;
    else return false;
    return true;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
    case AdMode::Ready: return "ready";
    case AdMode::Never: return "never";
    case AdMode::Fail: return "fail";
    }
    return "?";
}

AdMediation::AdMediation(AdMediationSettings settings) : m_Settings(std::move(settings)) {
    m_Queue.reserve(16);
    m_Delivering.reserve(16);
}

// ---- initialisation ----

void AdMediation::InitializeSdk() {
    if (m_Sdk != SdkState::NotStarted) return;
    m_Sdk = SdkState::Initializing;
    m_InitDue = m_Now + m_Settings.initSeconds;
    Log::Info("Ads: initialising (mode {}, key {} characters)", AdModeName(m_Settings.mode), m_SdkKey.size());
}

int AdMediation::AddInitializedListener(std::function<void(const AdSdkConfiguration&)> listener) {
    const int id = m_NextListenerId++;
    m_Listeners.push_back({id, std::move(listener)});
    return id;
}

void AdMediation::RemoveInitializedListener(int id) {
    std::erase_if(m_Listeners, [id](const Listener& l) { return l.id == id; });
}

void AdMediation::FinishInitialization() {
    // Set before the listeners run, so a LoadRewardedAd call made by one of them starts loading at
    // once instead of waiting.
    m_Sdk = SdkState::Initialized;
    Log::Info("Ads: initialised");
    for (auto& [id, unit] : m_Units)
        if (unit.state == UnitState::Waiting) StartLoad(id, unit);
    const AdSdkConfiguration configuration;
    const std::vector<Listener> listeners = m_Listeners;  // listeners may remove themselves
    for (const Listener& l : listeners)
        if (l.fn) l.fn(configuration);
}

// ---- loading ----

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    auto it = m_Units.find(adUnitId);
    if (it == m_Units.end()) it = m_Units.emplace(adUnitId, Unit{}).first;
    Unit& unit = it->second;
    ++unit.loadsRequested;
    if (unit.state != UnitState::Idle) return;  // already waiting, loading, loaded or showing
    switch (m_Sdk) {
    case SdkState::NotStarted:
        ++unit.loadsFailed;
        Queue(NoticeKind::LoadFailed, adUnitId, {AdErrorCode::NotInitialized, "SDK not initialised: call InitializeSdk first"});
        break;
    case SdkState::Initializing: unit.state = UnitState::Waiting; break;
    case SdkState::Initialized: StartLoad(adUnitId, unit); break;
    }
}

void AdMediation::StartLoad(const std::string&, Unit& unit) {
    unit.state = UnitState::Loading;
    // The due time is fixed when the load starts: with infinity the test in FinishLoads never
    // passes, even if SetMode picks another mode later.
    unit.loadDue = m_Settings.mode == AdMode::Never ? std::numeric_limits<double>::infinity()
                                                    : m_Now + m_Settings.loadSeconds;
}

void AdMediation::FinishLoads() {
    // Queue does not run callbacks, so nothing alters m_Units during this loop.
    for (auto& [id, unit] : m_Units) {
        if (unit.state != UnitState::Loading || m_Now + Epsilon < unit.loadDue) continue;
        if (m_Settings.mode == AdMode::Ready) {
            unit.state = UnitState::Ready;
            Queue(NoticeKind::Loaded, id);
        } else {
            unit.state = UnitState::Idle;
            ++unit.loadsFailed;
            Queue(NoticeKind::LoadFailed, id, {m_Settings.failCode, m_Settings.failMessage});
        }
    }
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = m_Units.find(adUnitId);
    return it != m_Units.end() && it->second.state == UnitState::Ready;
}

// ---- showing ----

void AdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    m_LastPlacement = placement;
    // Tested before readiness, so showing the unit that is already on screen reports
    // AlreadyShowing rather than NotReady.
    if (m_Overlay.IsVisible()) {
        Queue(NoticeKind::DisplayFailed, adUnitId, {AdErrorCode::AlreadyShowing, "Another ad is showing"});
        return;
    }
    auto it = m_Units.find(adUnitId);
    if (it == m_Units.end() || it->second.state != UnitState::Ready) {
        Queue(NoticeKind::DisplayFailed, adUnitId, {AdErrorCode::NotReady, "Ad not ready: load it and wait for the loaded notice"});
        return;
    }
    it->second.state = UnitState::Showing;
    // Must be set before the Queue calls below: InfoFor copies the placement and revenue into a
    // notice only if its unit equals m_ShowingUnit.
    m_ShowingUnit = adUnitId;
    m_ShowingPlacement = placement;
    ++m_VideosShown;
    m_Overlay.Begin(m_Settings.videoSeconds, m_Settings.closeDelaySeconds);
    Queue(NoticeKind::Displayed, adUnitId);
    if (m_Settings.revenuePerVideo > 0.0) Queue(NoticeKind::RevenuePaid, adUnitId);
}

bool AdMediation::SimulateClick() {
    // A tap after the close has been requested no longer counts, though the overlay stays visible
    // until the next AdvanceVideo.
    if (!m_Overlay.IsVisible() || m_Overlay.IsCloseRequested()) return false;
    Queue(NoticeKind::Clicked, m_ShowingUnit);
    return true;
}

void AdMediation::AdvanceVideo(double seconds) {
    if (!m_Overlay.IsVisible()) return;
    // A close requested through Overlay since the last frame skips the advance and finishes the
    // show with the watch time reached so far.
    if (!m_Overlay.IsCloseRequested()) {
        m_Overlay.Advance(seconds);
        if (m_Overlay.IsWatchedToEnd() && m_Settings.autoComplete) m_Overlay.RequestClose();
    }
    if (m_Overlay.IsCloseRequested()) FinishShow();
}

void AdMediation::FinishShow() {
    // Read before Hide, while the overlay still describes this video. Closing a 15 s video at 6 s
    // queues Hidden alone; one watched through also queues Reward, before or after Hidden as the
    // order setting selects.
    const bool rewarded = m_Overlay.IsWatchedToEnd();
    m_Overlay.Hide();
    if (auto it = m_Units.find(m_ShowingUnit); it != m_Units.end()) it->second.state = UnitState::Idle;
    if (rewarded) ++m_RewardsGranted;
    if (rewarded && m_Settings.order == AdNoticeOrder::RewardThenClose) Queue(NoticeKind::Reward, m_ShowingUnit);
    Queue(NoticeKind::Hidden, m_ShowingUnit);
    if (rewarded && m_Settings.order == AdNoticeOrder::CloseThenReward) Queue(NoticeKind::Reward, m_ShowingUnit);
}

// ---- frames and notices ----

void AdMediation::OnFrameBegin(World& world) {
    m_Now += world.GetTime().unscaledDeltaTime;
    // These steps run before DeliverNotices so that what they queue goes out in this same frame.
    // With the default settings, InitializeSdk called at m_Now 0 and frames of 0.1 s, a load
    // already waiting starts at 0.5 and its Loaded notice arrives at 1.5.
    if (m_Sdk == SdkState::Initializing && m_Now + Epsilon >= m_InitDue) FinishInitialization();
    FinishLoads();
    AdvanceVideo(world.GetTime().unscaledDeltaTime);
    DeliverNotices();
}

AdInfo AdMediation::InfoFor(const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.networkName = m_Settings.networkName;
    if (adUnitId == m_ShowingUnit) {
        info.placement = m_ShowingPlacement;
        info.revenue = m_Settings.revenuePerVideo;
    }
    return info;
}

void AdMediation::Queue(NoticeKind kind, const std::string& adUnitId, AdError error) {
    // Copied here because error is moved into the notice next; other kinds leave the last failure
    // in place for Diagnostics.
    if (kind == NoticeKind::LoadFailed || kind == NoticeKind::DisplayFailed) m_LastError = error;
    m_Queue.push_back({kind, InfoFor(adUnitId), std::move(error)});
}

void AdMediation::DeliverNotices() {
    m_Delivering.swap(m_Queue);  // callbacks may queue more: those go out next frame
    for (const Notice& notice : m_Delivering) Deliver(notice);
    // The next swap must hand m_Queue an empty vector; otherwise delivered notices would go out
    // again.
    m_Delivering.clear();
}

void AdMediation::Deliver(const Notice& n) {
    // Each callback is copied before the call, so a callback may replace the set.
    switch (n.kind) {
    case NoticeKind::Loaded:
        if (auto f = m_Callbacks.onLoaded) f(n.info);
        break;
    case NoticeKind::LoadFailed:
        Log::Warning("Ads: load of {} failed: {} {}", n.info.adUnitId, n.error.code, n.error.message);
        if (auto f = m_Callbacks.onLoadFailed) f(n.info.adUnitId, n.error);
        break;
    case NoticeKind::Displayed:
        if (auto f = m_Callbacks.onDisplayed) f(n.info);
        break;
    case NoticeKind::DisplayFailed:
        Log::Warning("Ads: display of {} failed: {} {}", n.info.adUnitId, n.error.code, n.error.message);
        if (auto f = m_Callbacks.onDisplayFailed) f(n.info, n.error);
        break;
    case NoticeKind::Clicked:
        if (auto f = m_Callbacks.onClicked) f(n.info);
        break;
    case NoticeKind::RevenuePaid:
        if (auto f = m_Callbacks.onRevenuePaid) f(n.info);
        break;
    case NoticeKind::Hidden:
        if (auto f = m_Callbacks.onHidden) f(n.info);
        break;
    case NoticeKind::Reward:
        if (auto f = m_Callbacks.onRewardReceived) f(n.info, AdReward{});
        break;
    }
}

AdDiagnostics AdMediation::Diagnostics() const {
    AdDiagnostics d;
    d.sdkState = m_Sdk == SdkState::NotStarted ? "not started" : m_Sdk == SdkState::Initializing ? "initialising" : "initialised";
    d.mode = m_Settings.mode;
    d.networkReachable = m_Settings.networkReachable;
    d.debuggerOpen = m_DebuggerOpen;
    d.retryAttempt = m_RetryAttempt;
    d.lastPlacement = m_LastPlacement;
    // A failure with code 0 still shows if it has a message; with neither, lastError stays empty.
    if (m_LastError.code != 0 || !m_LastError.message.empty())
        d.lastError = fmt::format("{}: {}", m_LastError.code, m_LastError.message);
    d.videosShown = m_VideosShown;
    d.rewardsGranted = m_RewardsGranted;
    for (const auto& [id, unit] : m_Units)
        d.units.push_back({id, UnitStateName(int(unit.state)), unit.loadsRequested, unit.loadsFailed});
    return d;
}

}  // namespace engine
