/*
 * Runs a small start-up sequence on unscaled frame time and writes level events to the shared log.
 * Initialize sets a due time; OnFrameBegin switches to Ready once it is reached and then tells the
 * listener. Level events do not look at that state.
 */
#include "engine/services/LevelProgressAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>

namespace engine {

const char* LevelTypeName(LevelType type) { return type == LevelType::Bonus ? "bonus" : "regular"; }

LevelProgressAnalytics::LevelProgressAnalytics(std::shared_ptr<AnalyticsLog> log, double readySeconds)
    : m_Log(std::move(log)), m_ReadySeconds(readySeconds) {}

void LevelProgressAnalytics::SetReadyListener(std::function<void()> listener) {
    m_Listener = std::move(listener);
    // Clearing this lets a listener set after ready be told on the next frame.
    m_ListenerTold = false;
}

void LevelProgressAnalytics::Initialize() {
    if (m_State != State::NotStarted) return;
    m_State = State::Starting;
    m_ReadyDue = m_Now + m_ReadySeconds;
    m_Log->Write(ServiceName, "initialize");
}

void LevelProgressAnalytics::OnFrameBegin(World& world) {
    m_Now += world.GetTime().unscaledDeltaTime;
    // The tolerance absorbs rounding in the summed frame times: eight steps of 0.1 add up to
    // 0.7999999999999999, which still counts as 0.8.
    if (m_State == State::Starting && m_Now + 1e-9 >= m_ReadyDue) {
        m_State = State::Ready;
        m_Log->Write(ServiceName, "ready");
    }
    if (m_State == State::Ready && m_Listener && !m_ListenerTold) {
        // Set before the call, so a listener that installs another one clears the flag again and
        // the new one gets its turn.
        m_ListenerTold = true;
        auto listener = m_Listener;  // it may replace itself
        listener();
    }
}

void LevelProgressAnalytics::LevelStarted(LevelType type, int level, std::string_view customData) {
    WriteLevel("level_started", type, level, customData);
}

void LevelProgressAnalytics::LevelCompleted(LevelType type, int level, std::string_view customData) {
    WriteLevel("level_completed", type, level, customData);
}

void LevelProgressAnalytics::WriteLevel(std::string_view event, LevelType type, int level, std::string_view customData) {
    if (level < 1) Log::WarningOnce("analytics.level", "Analytics: level numbers count from 1; got a level below 1");
    m_Log->Write(ServiceName, event,
                 {{"type", std::string(LevelTypeName(type))}, {"level", int64_t(level)}, {"custom", std::string(customData)}});
}

}  // namespace engine
