// A headless game host for boot tests: the real world set-up (every system, the service
// stand-ins, registrations, scene files from content/), a save store in memory unless a
// test seeds one, and the shipped configuration file built by the foundation's step. Clears
// every process-wide hub afterwards.
#pragma once
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameHost.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/boot/GameSupport.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/UpdataEvent.h"
#include "game/free/BuffMgr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testing_boot {

inline std::string ContentDir() {
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    return dir ? dir : "content";
}

// The folder holding the built GameConfigurations.bin.
inline std::string ShippedDir() {
#ifdef VENOM_CONFIG_BIN
    return std::filesystem::path(VENOM_CONFIG_BIN).parent_path().string();
#else
    return "StreamingAssets";
#endif
}

// A fresh, empty folder under the system's temporary folder.
inline std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("venom_boot_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void ClearHubs() {
    game::DataContral::Reset();
    game::DataContral::StreamingAssetsOverride.clear();
    game::EvtDispatcher::RemoveAllListener();
    game::BuffMgr::Inst().StopAllBuff();
    game::GameSupport::DevShortcuts = false;
    game::LocalClock::NowOverride = nullptr;
}

class BootTest : public ::testing::Test {
protected:
    void TearDown() override {
        host.reset();
        ClearHubs();
    }
    // Builds the host and loads "S0" (without ticking).
    void Boot(game::GameHostOptions options = {}) {
        ClearHubs();
        if (options.contentDir.empty()) options.contentDir = ContentDir();
        if (options.shippedDir.empty()) options.shippedDir = ShippedDir();
        host = std::make_unique<game::GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->Build(error)) << error;
        ASSERT_TRUE(host->Start());
    }
    engine::World& World() { return host->World(); }
    std::string SceneName() { return World().ActiveScene().Name(); }
    // Ticks until done() holds (at most maxFrames); the number of frames ticked.
    template <typename Done>
    int TickUntil(Done done, int maxFrames = 600, float dt = 1.0f / 60.0f) {
        for (int i = 1; i <= maxFrames; ++i) {
            World().Tick(dt);
            if (done()) return i;
        }
        return -1;
    }

    std::unique_ptr<game::GameHost> host;
};

}  // namespace testing_boot
