/*
 * Draws the game's inspector panes into a recorder and compares what they showed with the live
 * tables and player records. Panes are picked by position, tables first and saved records second,
 * so the order in which they are added matters. Changing a record between draws shows that each
 * draw reads current data.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/inspector/Inspector.h"
#include "game/GameInspectorPanes.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

// Keeps what a pane drew: each tree and value by its label.
struct RecordingUi final : engine::InspectorUi {
    std::map<std::string, nlohmann::json> trees;
    std::map<std::string, std::string> values;
    void Text(std::string_view) override {}
    void Value(std::string_view label, std::string_view value) override { values[std::string(label)] = value; }
    // Answers that the section is closed, so whatever a pane draws only inside an open section is
    // not recorded.
    bool BeginSection(std::string_view) override { return false; }
    void EndSection() override {}
    void JsonTree(std::string_view label, const nlohmann::json& value) override { trees[std::string(label)] = value; }
};

class GameInspectorPanes : public testing_foundation::FoundationTest {};

// The panes show the loaded tables and the records as they stand now, not as first drawn.
TEST_F(GameInspectorPanes, TablesAndSavedRecordsShowTheLoadedData) {
    engine::ComponentRegistry registry;
    engine::Inspector inspector(*world, registry);
    game::AddGameInspectorPanes(inspector);
    ASSERT_EQ(2u, inspector.Panes().size());
    RecordingUi tables, saved;
    inspector.Panes()[0]->Draw(tables);
    EXPECT_STREQ("Tables", inspector.Panes()[0]->Title());
    const auto& lv = game::DataContral::ExcleData().m_LVData;
    ASSERT_FALSE(lv.empty());
    ASSERT_EQ(lv.size(), tables.trees.at("m_LVData").size());
    // A float widened to JSON's double and narrowed again keeps its value, so exact comparison is
    // sound.
    EXPECT_EQ(lv[1].Consume, tables.trees.at("m_LVData")[1].at("Consume").get<float>());
    EXPECT_EQ(game::DataContral::Config.AIList.size(), tables.trees.at("ResourcesConfig").at("AIList").size());

    game::DataContral::playerData->Level = 41;
    inspector.Panes()[1]->Draw(saved);
    EXPECT_EQ(41, saved.trees.at("PlayerInfo").at("Level").get<int>());
    EXPECT_TRUE(saved.trees.count("GameData"));
    game::DataContral::gameData.reset();
    // The tree from the first draw stays in the map, so the missing record is detected through its
    // value line instead.
    inspector.Panes()[1]->Draw(saved);
    EXPECT_EQ("not loaded", saved.values.at("GameData"));
}

}  // namespace
