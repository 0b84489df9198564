/*
 * Turns each design event into one line of the shared log. Check runs first and only warns, so an
 * event with an empty name or sent before Initialize is still written.
 */
#include "engine/services/DesignEventAnalytics.h"

#include "engine/core/Log.h"

namespace engine {

void DesignEventAnalytics::Initialize() {
    // A repeated call must not log a second initialize line.
    if (m_Initialized) return;
    m_Initialized = true;
    m_Log->Write(ServiceName, "initialize");
}

void DesignEventAnalytics::Check(std::string_view name) {
    if (!m_Initialized) Log::WarningOnce("analytics.design.init", "Analytics: design event before Initialize (recorded anyway)");
    if (name.empty()) Log::WarningOnce("analytics.design.empty", "Analytics: design event with an empty name");
}

void DesignEventAnalytics::Event(std::string_view name) {
    Check(name);
    m_Log->Write(ServiceName, name);
}

void DesignEventAnalytics::Event(std::string_view name, double value) {
    Check(name);
    m_Log->Write(ServiceName, name, {{"value", value}});
}

}  // namespace engine
