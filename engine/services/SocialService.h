// A local social-network service: asynchronous initialisation with a completion callback,
// an app-active notice, logged events, and a visibility callback for when the service
// covers the game (SimulateCover stands in for its own screens). Everything is recorded
// as lines of the shared AnalyticsLog, service "social".
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/services/AnalyticsLog.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

struct SocialSettings {
    double initSeconds = 0.2;   // unscaled seconds from Initialize to its callback
    bool initSucceeds = true;   // false: the callback runs with IsInitialized() still false
};

class SocialService : public WorldSystem {
public:
    explicit SocialService(std::shared_ptr<AnalyticsLog> log, SocialSettings settings = {});

    int Order() const override { return -100; }
    void OnFrameBegin(World& world) override;

    // onInitialized runs once on the main thread when initialisation ends, successful or
    // not; onVisibility(gameShown) whenever the service uncovers or covers the game.
    // Ignored while a start is under way or done.
    void Initialize(std::function<void()> onInitialized, std::function<void(bool gameShown)> onVisibility = {});
    bool IsInitialized() const { return m_State == State::Initialized; }
    bool IsInitializing() const { return m_State == State::Starting; }
    void ActivateApp();
    void LogEvent(std::string_view name, const AnalyticsFields& fields = {});
    // The service covers (true) or uncovers the game; told on the next frame.
    void SimulateCover(bool covered);

    static constexpr const char* ServiceName = "social";

private:
    enum class State { NotStarted, Starting, Initialized, Failed };

    std::shared_ptr<AnalyticsLog> m_Log;
    SocialSettings m_Settings;
    State m_State = State::NotStarted;
    double m_Now = 0.0;
    double m_InitDue = 0.0;
    std::function<void()> m_OnInitialized;
    std::function<void(bool)> m_OnVisibility;
    int m_PendingCover = -1;  // -1 none, 0 uncover, 1 cover
};

}  // namespace engine
