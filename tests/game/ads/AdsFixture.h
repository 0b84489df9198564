// The facade's object as the boot scene holds it (MediationADHandler, SDKManager,
// AnalyticsCounters) in a world with the service stand-ins, a save store in memory and a
// journal that interleaves the facade's design events, reward callbacks and bus events.
#pragma once
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/AnalyticsCounters.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/LocalClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_ads {

constexpr float Frame = 0.02f;

inline engine::ServicesSettings QuickServices(engine::AdMode mode = engine::AdMode::Ready) {
    engine::ServicesSettings s;
    s.ads.mode = mode;
    s.ads.initSeconds = 0.1;
    s.ads.loadSeconds = 0.1;
    s.ads.videoSeconds = 1.0;
    s.ads.closeDelaySeconds = 0.0;
    s.levelProgressReadySeconds = 0.0;
    return s;
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { Make(QuickServices()); }
    void TearDown() override {
        engine::Log::RemoveSink(m_Sink);
        world.reset();
        game::DataContral::Reset();
        game::EvtDispatcher::RemoveAllListener();
        game::LocalClock::NowOverride = nullptr;
    }
    // Rebuilds the world with these services; the facade is initialised as the boot does.
    void Make(const engine::ServicesSettings& settings) {
        engine::Log::RemoveSink(m_Sink);
        world.reset();
        game::DataContral::Reset();
        game::EvtDispatcher::RemoveAllListener();
        journal.clear();
        ASSERT_TRUE(store.IsOpen() || store.Open(":memory:"));
        game::DataContral::Store = &store;
        game::Const::RewardedVideoID = "0123456789abcdef";
        world = std::make_unique<engine::World>(3);
        services = engine::InstallServices(*world, settings);
        engine::GameObject& object = world->CreateObject("SDKManager");
        handler = &object.AddComponent<game::MediationADHandler>();
        sdk = &object.AddComponent<game::SDKManager>();
        counters = &object.AddComponent<game::AnalyticsCounters>();
        sdk->Init();
        m_Sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
            if (line.rfind("SendEvent:", 0) == 0) journal.emplace_back(line);
        });
        game::EvtDispatcher::AddListener(game::Events::OnFinishRewardVideo,
                                         game::EvtHandler::Bind(this, &journal, [this](game::EvtParams) { journal.push_back("finish"); }));
    }
    void Run(double seconds) {
        for (int i = 0, n = int(seconds / Frame + 0.5); i < n; ++i) world->Tick(Frame);
    }
    // Ticks until a video is ready (at most 5 s); false when none came.
    bool WaitUntilReady() {
        for (int i = 0; i < 250; ++i) {
            if (sdk->IsRewardADReady()) return true;
            world->Tick(Frame);
        }
        return sdk->IsRewardADReady();
    }
    float TimeScale() const { return world->GetTime().timeScale; }
    // Lines the analytics services wrote, in order.
    std::vector<std::string> AnalyticsLines() const {
        auto& recent = services.analyticsLog->RecentLines();
        return {recent.begin(), recent.end()};
    }

    std::unique_ptr<engine::World> world;
    engine::InstalledServices services;
    engine::KeyValueStore store;
    game::MediationADHandler* handler = nullptr;
    game::SDKManager* sdk = nullptr;
    game::AnalyticsCounters* counters = nullptr;
    std::vector<std::string> journal;

private:
    int m_Sink = 0;
};

}  // namespace testing_ads
