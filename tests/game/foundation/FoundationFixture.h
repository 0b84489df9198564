// Shared set-up for foundation tests: the shipped tables and content record, a fresh player
// over default records, and a world so routines and random draws have a home. Clears the
// data hub and the event bus afterwards.
#pragma once
#include "engine/assets/Resources.h"
#include "game/foundation/FoundationAssets.h"
#include "engine/core/World.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ResourcesConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace testing_foundation {

inline std::string ContentDir() {
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    return dir ? dir : "content";
}

// The shipped tables, read once from their text form.
inline const game::GameConfigurations& ShippedTables() {
    static const game::GameConfigurations tables = [] {
        game::GameConfigurations c;
        std::vector<std::string> errors;
        game::ReadTableDirectory(ContentDir() + "/tables", c, errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        return c;
    }();
    return tables;
}

inline const game::ResourcesConfig& ShippedResources() {
    static const game::ResourcesConfig config = [] {
        // Loaded the way the game loads it: through the resources by path.
        engine::Resources resources;
        resources.SetContentRoot(ContentDir());
        game::RegisterFoundationAssetTypes(resources);
        engine::ContentErrors errors;
        auto loaded = resources.Load<game::ResourcesConfig>("Config/ResourcesConfig", errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << e.problem;
        return loaded ? *loaded : game::ResourcesConfig{};
    }();
    return config;
}

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(7);
        game::DataContral::Reset();
        game::DataContral::m_data = ShippedTables();
        game::DataContral::Config = ShippedResources();
        NewPlayer();
    }
    void TearDown() override {
        game::DataContral::Reset();
        game::EvtDispatcher::RemoveAllListener();
        world.reset();
    }
    // A player over default records (replaces any earlier one).
    void NewPlayer() {
        game::DataContral::Player.reset();
        game::DataContral::playerData = std::make_unique<game::PlayerInfo>();
        game::DataContral::gameData = std::make_unique<game::GameData>();
        game::DataContral::Player = std::make_unique<game::PlayerModel>(game::DataContral::playerData.get());
    }
    game::WorldModel& World() { return *game::DataContral::CurrentWorld(); }
    game::WorldInfo& Info() { return *game::DataContral::CurrentWorldData(); }

    std::unique_ptr<engine::World> world;
};

}  // namespace testing_foundation
