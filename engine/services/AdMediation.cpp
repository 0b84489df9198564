/*
 * Simulates a rewarded-video ad SDK inside the world loop: calls change state at once, and their
 * results come back later as queued notices. OnFrameBegin drives it: it advances an unscaled
 * clock, ends initialisation and loads whose due time has come, advances the video and then
 * delivers the notices. A unit goes from idle through loading to ready, is used up by a show and
 * returns to idle at the close. Loads asked for while initialisation runs are parked and start
 * when it ends.
 */
#include "engine/services/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <limits>

namespace engine {

namespace {

// Slack for due times, because summed frame times can land just short: ten steps of 0.1 add up to
// 0.9999999999999999, which would miss a due time of 1.0 by a whole frame.
constexpr double Epsilon = 1e-9;

// Indexed by the numeric value of UnitState, so the names must keep that enum's order and count;
// there is no range check.
const char* UnitStateName(int state) {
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
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new mode lacks a name.
    return "?";
}

AdMediation::AdMediation(AdMediationSettings settings) : m_Settings(std::move(settings)) {
    // Room for the notices of a busy frame, texts included, made once.
    constexpr size_t Slots = 16, TextRoom = 64;
    for (auto* list : {&m_Queue, &m_Delivering}) {
        list->resize(Slots);
        for (Notice& n : *list)
            for (std::string* text : {&n.info.adUnitId, &n.info.placement, &n.info.networkName, &n.error.message})
                text->reserve(TextRoom);
    }
    m_LastError.message.reserve(TextRoom);
}

// ---- initialisation ----

void AdMediation::InitializeSdk() {
    if (m_Sdk != SdkState::NotStarted) return;
    m_Sdk = SdkState::Initializing;
    // Only OnFrameBegin compares this with the clock, so even a latency of 0 completes on a later
    // world frame, not inside this call.
    m_InitDue = m_Now + m_Settings.initSeconds;
    Log::Info("Ads: initialising (mode {}, key {} characters)", AdModeName(m_Settings.mode), m_SdkKey.size());
}

int AdMediation::AddInitializedListener(std::function<void(const AdSdkConfiguration&)> listener) {
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
    const int id = m_NextListenerId++;
    m_Listeners.push_back({id, std::move(listener)});
    return id;
}

void AdMediation::RemoveInitializedListener(int id) {
    std::erase_if(m_Listeners, [id](const Listener& l) { return l.id == id; });
}

void AdMediation::FinishInitialization() {
    // Set before the listeners run, so a load requested from inside one starts at once instead of
    // being parked as Waiting.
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
    // Counts requests, including those ignored just below, so it can exceed the number of loads
    // started.
    ++unit.loadsRequested;
    if (unit.state != UnitState::Idle) return;  // already waiting, loading, loaded or showing
    switch (m_Sdk) {
    case SdkState::NotStarted:
        // The unit stays Idle here, so the same load can be asked for again after InitializeSdk.
        ++unit.loadsFailed;
        Queue(NoticeKind::LoadFailed, adUnitId, AdErrorCode::NotInitialized, "SDK not initialised: call InitializeSdk first");
        break;
    case SdkState::Initializing: unit.state = UnitState::Waiting; break;
    case SdkState::Initialized: StartLoad(adUnitId, unit); break;
    }
}

void AdMediation::StartLoad(const std::string&, Unit& unit) {
    unit.state = UnitState::Loading;
    // An infinite due time is never reached: the unit stays Loading, and further load requests for
    // it are ignored.
    unit.loadDue = m_Settings.mode == AdMode::Never ? std::numeric_limits<double>::infinity()
                                                    : m_Now + m_Settings.loadSeconds;
}

void AdMediation::FinishLoads() {
    for (auto& [id, unit] : m_Units) {
        if (unit.state != UnitState::Loading || m_Now + Epsilon < unit.loadDue) continue;
        if (m_Settings.mode == AdMode::Ready) {
            unit.state = UnitState::Ready;
            Queue(NoticeKind::Loaded, id);
        } else {
            // Back to Idle, so a retry from onLoadFailed is accepted.
            unit.state = UnitState::Idle;
            ++unit.loadsFailed;
            Queue(NoticeKind::LoadFailed, id, m_Settings.failCode, m_Settings.failMessage);
        }
    }
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = m_Units.find(adUnitId);
    return it != m_Units.end() && it->second.state == UnitState::Ready;
}

// ---- showing ----

void AdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    // Recorded before the checks, so diagnostics also show the placement of a refused show.
    m_LastPlacement = placement;
    // Tested before readiness, so asking again for the unit on screen reports AlreadyShowing
    // rather than NotReady.
    if (m_Overlay.IsVisible()) {
        Queue(NoticeKind::DisplayFailed, adUnitId, AdErrorCode::AlreadyShowing, "Another ad is showing");
        return;
    }
    auto it = m_Units.find(adUnitId);
    if (it == m_Units.end() || it->second.state != UnitState::Ready) {
        Queue(NoticeKind::DisplayFailed, adUnitId, AdErrorCode::NotReady, "Ad not ready: load it and wait for the loaded notice");
        return;
    }
    it->second.state = UnitState::Showing;
    // Both must be set before the Queue calls below, because FillInfo compares with m_ShowingUnit
    // to fill in placement and revenue.
    m_ShowingUnit = adUnitId;
    m_ShowingPlacement = placement;
    ++m_VideosShown;
    m_Overlay.Begin(m_Settings.videoSeconds, m_Settings.closeDelaySeconds);
    Queue(NoticeKind::Displayed, adUnitId);
    if (m_Settings.revenuePerVideo > 0.0) Queue(NoticeKind::RevenuePaid, adUnitId);
}

bool AdMediation::SimulateClick() {
    // A requested close may wait for the next frame with the overlay still visible; clicks in that
    // gap are refused.
    if (!m_Overlay.IsVisible() || m_Overlay.IsCloseRequested()) return false;
    Queue(NoticeKind::Clicked, m_ShowingUnit);
    return true;
}

void AdMediation::AdvanceVideo(double seconds) {
    if (!m_Overlay.IsVisible()) return;
    // After a close request the video no longer advances. Otherwise closing at 14.9 of 15 seconds
    // could pass the end with a last 0.2 second frame and earn the reward.
    if (!m_Overlay.IsCloseRequested()) {
        m_Overlay.Advance(seconds);
        if (m_Overlay.IsWatchedToEnd() && m_Settings.autoComplete) m_Overlay.RequestClose();
    }
    if (m_Overlay.IsCloseRequested()) FinishShow();
}

void AdMediation::FinishShow() {
    // Read before Hide, so the result does not depend on what Hide resets.
    const bool rewarded = m_Overlay.IsWatchedToEnd();
    m_Overlay.Hide();
    // Idle before the notices go out, so a load requested from onHidden is accepted.
    if (auto it = m_Units.find(m_ShowingUnit); it != m_Units.end()) it->second.state = UnitState::Idle;
    if (rewarded) ++m_RewardsGranted;
    if (rewarded && m_Settings.order == AdNoticeOrder::RewardThenClose) Queue(NoticeKind::Reward, m_ShowingUnit);
    Queue(NoticeKind::Hidden, m_ShowingUnit);
    if (rewarded && m_Settings.order == AdNoticeOrder::CloseThenReward) Queue(NoticeKind::Reward, m_ShowingUnit);
}

// ---- frames and notices ----

void AdMediation::OnFrameBegin(World& world) {
    // The order matters: delivery comes last, so notices queued by the steps above it go out in
    // this same frame. With the default latencies, 0.25 second frames and both calls made at time
    // 0, initialisation ends at 0.5 and the parked load at 1.5.
    m_Now += world.GetTime().unscaledDeltaTime;
    if (m_Sdk == SdkState::Initializing && m_Now + Epsilon >= m_InitDue) FinishInitialization();
    FinishLoads();
    AdvanceVideo(world.GetTime().unscaledDeltaTime);
    DeliverNotices();
}

void AdMediation::FillInfo(AdInfo& info, const std::string& adUnitId) const {
    info.adUnitId = adUnitId;
    info.networkName = m_Settings.networkName;
    const bool showing = adUnitId == m_ShowingUnit;
    // Slots are reused, so an empty view must clear the previous notice's text; assign keeps the
    // string's room.
    info.placement.assign(showing ? std::string_view(m_ShowingPlacement) : std::string_view());
    info.revenue = showing ? m_Settings.revenuePerVideo : 0.0;
}

void AdMediation::Queue(NoticeKind kind, const std::string& adUnitId, int errorCode, std::string_view errorMessage) {
    if (m_Queued == m_Queue.size()) m_Queue.emplace_back();  // grows to the busiest frame once
    // Taken after the possible growth, which can move the slots.
    Notice& n = m_Queue[m_Queued++];
    n.kind = kind;
    FillInfo(n.info, adUnitId);
    n.error.code = errorCode;
    n.error.message.assign(errorMessage);
    // Later successes do not clear the last error; it stays until the next failure.
    if (kind == NoticeKind::LoadFailed || kind == NoticeKind::DisplayFailed) {
        m_LastError.code = errorCode;
        m_LastError.message.assign(errorMessage);
    }
}

void AdMediation::DeliverNotices() {
    // Callbacks may queue more (into the other vector's slots): those go out next frame.
    m_Delivering.swap(m_Queue);
    const size_t count = m_Queued;
    // Reset before the callbacks run: a notice queued by one takes slot 0 of the other vector and
    // raises m_Queued to 1. Resetting after the loop would drop it.
    m_Queued = 0;
    for (size_t i = 0; i < count; ++i) Deliver(m_Delivering[i]);
}

// Reads m_Callbacks per notice, so a set replaced by one callback already receives the next notice
// of the same round. Failures are logged even when no callback is set.
void AdMediation::Deliver(const Notice& n) {
    // The set is held for the call, so a callback may replace it.
    const std::shared_ptr<const RewardedAdCallbacks> callbacks = m_Callbacks;
    const RewardedAdCallbacks& c = *callbacks;
    switch (n.kind) {
    case NoticeKind::Loaded:
        if (c.onLoaded) c.onLoaded(n.info);
        break;
    case NoticeKind::LoadFailed:
        Log::Warning("Ads: load of {} failed: {} {}", n.info.adUnitId, n.error.code, n.error.message);
        if (c.onLoadFailed) c.onLoadFailed(n.info.adUnitId, n.error);
        break;
    case NoticeKind::Displayed:
        if (c.onDisplayed) c.onDisplayed(n.info);
        break;
    case NoticeKind::DisplayFailed:
        Log::Warning("Ads: display of {} failed: {} {}", n.info.adUnitId, n.error.code, n.error.message);
        if (c.onDisplayFailed) c.onDisplayFailed(n.info, n.error);
        break;
    case NoticeKind::Clicked:
        if (c.onClicked) c.onClicked(n.info);
        break;
    case NoticeKind::RevenuePaid:
        if (c.onRevenuePaid) c.onRevenuePaid(n.info);
        break;
    case NoticeKind::Hidden:
        if (c.onHidden) c.onHidden(n.info);
        break;
    case NoticeKind::Reward:
        if (c.onRewardReceived) c.onRewardReceived(n.info, AdReward{});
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
    // Either part marks an error, since a configured failCode may be 0 or its message empty. The
    // default load failure reads "204: No fill".
    if (m_LastError.code != 0 || !m_LastError.message.empty())
        d.lastError = fmt::format("{}: {}", m_LastError.code, m_LastError.message);
    d.videosShown = m_VideosShown;
    d.rewardsGranted = m_RewardsGranted;
    // The map is ordered by id, so the units are listed in a stable order.
    for (const auto& [id, unit] : m_Units)
        d.units.push_back({id, UnitStateName(int(unit.state)), unit.loadsRequested, unit.loadsFailed});
    return d;
}

}  // namespace engine
