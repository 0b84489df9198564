// Content can name the run components with their editor fields, and a bad field value is
// reported with the file and the place.
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "game/run/CameraControl.h"
#include "game/run/CameraFollow.h"
#include "game/run/MainPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test writes a small prefab to disk and builds it through Resources, so type names, field
// values and error reports take the same route as content files.
class RunRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder, so tests of this fixture running at the
        // same time do not overwrite or delete each other's Rig.json.
        root = std::filesystem::temp_directory_path() /
               ("venom-run-registration-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The asset name "Run/Rig" maps to this folder under the content root. It must exist
        // first, because ofstream creates files but not directories.
        std::filesystem::create_directories(root / "resources" / "Run");
        resources.SetContentRoot(root.string());
        game::RegisterAll(resources.Registry(), resources);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
    }
    engine::GameObject* Build(const std::string& text, engine::ContentErrors& errors) {
        // The temporary stream is destroyed at the end of this statement, which closes and flushes
        // the file before Instantiate reads it.
        std::ofstream(root / "resources" / "Run" / "Rig.json") << text;
        engine::InstantiateOptions options;
        options.world = &world;
        return resources.Instantiate("Run/Rig", options, errors);
    }
    std::filesystem::path root;
    engine::World world;
    engine::Resources resources;
};

TEST_F(RunRegistration, RunnerAndCameraFieldsComeFromContent) {
    engine::ContentErrors errors;
    engine::GameObject* rig = Build(R"({
      "name": "Rig",
      "children": [
        { "name": "MainPlayer", "components": [
            { "type": "MainPlayer", "m_AccelerationSpeed": 30, "m_DecelerationSpeed": 10,
              "m_HorizontalSpeedFactor": 3, "m_MaxXPosition": 3.5, "m_AutoMoveForward": true, "IsGoForward": false } ] },
        { "name": "Camera", "components": [
            { "type": "CameraControl", "m_CameraAnglePreset": "End", "m_Offset": [0, 1, 2], "m_LookAtOffset": [0, -1, 0] },
            { "type": "CameraFollow", "player": "MainPlayer", "offset": [1, 2, 3], "smooth": false, "IsStop": true } ] },
        { "name": "Input", "components": [ { "type": "InputManager" } ] }
      ]
    })",
                                    errors);
    // Every problem is printed before the assertion below, which would otherwise end the test with
    // only a null pointer to go on.
    for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
    ASSERT_NE(rig, nullptr);
    auto* player = rig->Find("MainPlayer")->GetComponent<game::MainPlayer>();
    ASSERT_NE(player, nullptr);
    // Whole numbers in the content must arrive as floats. The values here, 3.5 included, have
    // exact float forms, so plain equality holds.
    EXPECT_EQ(player->m_AccelerationSpeed, 30.0f);
    EXPECT_EQ(player->m_DecelerationSpeed, 10.0f);
    EXPECT_EQ(player->m_HorizontalSpeedFactor, 3.0f);
    EXPECT_EQ(player->m_MaxXPosition, 3.5f);
    EXPECT_TRUE(player->m_AutoMoveForward);
    EXPECT_FALSE(player->IsGoForward);
    auto* camera = rig->Find("Camera")->GetComponent<game::CameraControl>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_CameraAnglePreset, game::CameraAnglePreset::End);
    // The prefab never sets this field, so the value must have been taken over from
    // m_CameraAnglePreset once that was filled in.
    EXPECT_EQ(camera->OldCameraAnglePreset, game::CameraAnglePreset::End) << "copied from the editor value";
    EXPECT_EQ(camera->m_Offset, engine::Vec3(0, 1, 2));
    EXPECT_EQ(camera->m_LookAtOffset, engine::Vec3(0, -1, 0));
    EXPECT_EQ(game::CameraControl::Inst, camera);
    auto* follow = rig->Find("Camera")->GetComponent<game::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    // The content holds only the string "MainPlayer", which must be resolved to the sibling object
    // of that name.
    EXPECT_EQ(follow->player.Get(), rig->Find("MainPlayer"));
    EXPECT_EQ(follow->offset, engine::Vec3(1, 2, 3));
    EXPECT_FALSE(follow->smooth);
    EXPECT_TRUE(follow->IsStop);
}

TEST_F(RunRegistration, UnknownPresetNameIsReportedWithItsPlace) {
    engine::ContentErrors errors;
    engine::GameObject* rig = Build(R"({
      "name": "Rig",
      "components": [ { "type": "CameraControl", "m_CameraAnglePreset": "Side" } ]
    })",
                                    errors);
    // One bad field value rejects the whole prefab; no partly filled rig is returned.
    EXPECT_EQ(rig, nullptr);
    // This must stop the test on failure, because the checks below read entry 0.
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_NE(errors.All()[0].file.find("Rig.json"), std::string::npos);
    EXPECT_NE(errors.All()[0].place.find("m_CameraAnglePreset"), std::string::npos) << errors.All()[0].place;
}

}  // namespace
