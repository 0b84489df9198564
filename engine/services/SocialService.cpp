/*
 * Imitates a service that answers later: Initialize and SimulateCover log a line and note what is
 * due, and OnFrameBegin runs the callbacks. When both fall in one frame, the end of initialisation
 * is told before the cover change.
 */
#include "engine/services/SocialService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SocialService::SocialService(std::shared_ptr<AnalyticsLog> log, SocialSettings settings)
    : m_Log(std::move(log)), m_Settings(settings) {}

void SocialService::Initialize(std::function<void()> onInitialized, std::function<void(bool)> onVisibility) {
    // A failed start is let through, so Initialize can be tried again with new callbacks.
    if (m_State == State::Starting || m_State == State::Initialized) return;
    m_State = State::Starting;
    m_InitDue = m_Now + m_Settings.initSeconds;
    m_OnInitialized = std::move(onInitialized);
    m_OnVisibility = std::move(onVisibility);
    m_Log->Write(ServiceName, "initialize");
}

void SocialService::OnFrameBegin(World& world) {
    m_Now += world.GetTime().unscaledDeltaTime;
    if (m_State == State::Starting && m_Now + 1e-9 >= m_InitDue) {
        m_State = m_Settings.initSucceeds ? State::Initialized : State::Failed;
        m_Log->Write(ServiceName, "initialized", {{"success", m_Settings.initSucceeds}});
        if (auto callback = std::move(m_OnInitialized)) callback();
        m_OnInitialized = nullptr;
    }
    if (m_PendingCover >= 0) {
        const bool gameShown = m_PendingCover == 0;
        // Cleared before the call, so a SimulateCover made inside the callback is kept for the
        // next frame.
        m_PendingCover = -1;
        if (auto callback = m_OnVisibility) callback(gameShown);
    }
}

void SocialService::ActivateApp() {
    if (!IsInitialized()) Log::WarningOnce("social.activate", "Social: ActivateApp before initialisation finished (recorded anyway)");
    m_Log->Write(ServiceName, "activate_app");
}

void SocialService::LogEvent(std::string_view name, const AnalyticsFields& fields) { m_Log->Write(ServiceName, name, fields); }

void SocialService::SimulateCover(bool covered) {
    // Only the latest change is kept: covering and uncovering within one frame logs two lines but
    // gives one notice, with gameShown true.
    m_PendingCover = covered ? 1 : 0;
    m_Log->Write(ServiceName, covered ? "cover" : "uncover");
}

}  // namespace engine
