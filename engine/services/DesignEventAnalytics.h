// A local design-event analytics service: named events (free text, often colon-joined
// parts) with an optional number, recorded as lines of the shared AnalyticsLog, service
// "design", with the name as the line's event. Synchronous; no frames needed.
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/services/AnalyticsLog.h"

#include <memory>
#include <string_view>

namespace engine {

class DesignEventAnalytics : public WorldSystem {
public:
    explicit DesignEventAnalytics(std::shared_ptr<AnalyticsLog> log) : m_Log(std::move(log)) {}

    void Initialize();
    bool IsInitialized() const { return m_Initialized; }
    void Event(std::string_view name);
    void Event(std::string_view name, double value);

    static constexpr const char* ServiceName = "design";

private:
    void Check(std::string_view name);

    std::shared_ptr<AnalyticsLog> m_Log;
    bool m_Initialized = false;
};

}  // namespace engine
