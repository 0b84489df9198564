// A local level-progress analytics service: it starts up asynchronously and sends one
// ready notice, then records level started and level completed events (type and 1-based
// level number) as lines of the shared AnalyticsLog, service "level_progress".
// Events sent before ready are recorded too. Not for: free-form events (DesignEventAnalytics).
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/services/AnalyticsLog.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

enum class LevelType { Regular, Bonus };
const char* LevelTypeName(LevelType type);  // "regular", "bonus"

class LevelProgressAnalytics : public WorldSystem {
public:
    // readySeconds: unscaled seconds from Initialize to the ready notice.
    LevelProgressAnalytics(std::shared_ptr<AnalyticsLog> log, double readySeconds = 0.3);

    int Order() const override { return -100; }
    void OnFrameBegin(World& world) override;

    // The one listener, told once on the main thread when the service is ready (at the
    // next frame when it already is).
    void SetReadyListener(std::function<void()> listener);
    void Initialize();  // a second call is ignored
    bool IsReady() const { return m_State == State::Ready; }

    void LevelStarted(LevelType type, int level, std::string_view customData = {});
    void LevelCompleted(LevelType type, int level, std::string_view customData = {});

    static constexpr const char* ServiceName = "level_progress";

private:
    enum class State { NotStarted, Starting, Ready };
    void WriteLevel(std::string_view event, LevelType type, int level, std::string_view customData);

    std::shared_ptr<AnalyticsLog> m_Log;
    double m_ReadySeconds;
    double m_Now = 0.0;
    double m_ReadyDue = 0.0;
    State m_State = State::NotStarted;
    std::function<void()> m_Listener;
    bool m_ListenerTold = false;
};

}  // namespace engine
