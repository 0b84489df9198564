// The shipped gate and trigger templates build with the parts the code finds by path, and
// behave on the track as the hand-built gates do.
#include "tests/game/course/CourseFixture.h"

#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"

#include "game/course/BaseEnemy.h"
#include "game/course/BaseJump.h"
#include "game/course/ConveyerBelt.h"
#include "game/course/DNAMachine.h"
#include "game/course/EndItem.h"
#include "game/course/EndWall.h"
#include "game/course/Item.h"
#include "game/course/RewardArea.h"
#include "game/course/Traps.h"
#include "game/run/AIPlayer.h"
#include "game/run/RunAI.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_course {
namespace {

using game::Door;

class CourseTemplates : public CourseTest {
protected:
    engine::GameObject* Build(const std::string& path, const Vec3& position) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = world.get();
        engine::GameObject* object = resources.Instantiate(path, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        if (object) object->GetTransform().SetPosition(position);
        return object;
    }
    // The components of type T under the given roots, inactive ones included.
    template <typename T>
    static std::vector<T*> AllIn(const std::vector<engine::GameObject*>& roots) {
        std::vector<T*> found;
        for (engine::GameObject* root : roots) root->GetComponentsInChildren(found, true);
        return found;
    }
};

TEST_F(CourseTemplates, EveryTemplateBuilds) {
    for (const char* name : {"Door", "WoodDoor", "TrapDoor", "RandomDoor", "DoorPair", "Prop", "OnlyNumDoor",
                             "ReboundDoor", "RotateDoorGroup", "Trampoline", "JumpPad", "Change", "End", "Win", "Double", "Diamond",
                             "BlackItem", "Bomb", "HatItem", "DNAMachine", "DNAItem", "BoxTrap", "TowerTrap", "SlowBelt",
                             "FastBelt", "Plane"})
        EXPECT_NE(Build(std::string("Course/") + name, {0, 0, 100}), nullptr) << name;
    Tick();
}

// The shipped run maps between them show every element a run level has: each kind of gate,
// pickup, trap, belt and pad, every course trigger, rivals and people, the DNA machine with
// its strands, and the end pieces; each ends in an end area. A map edit that drops the last
// one of a kind fails here.
TEST_F(CourseTemplates, TheShippedMapsUseEveryRunElement) {
    std::vector<engine::GameObject*> maps;
    for (const char* map : {"Map/Map1", "Map/Map2", "Map/Map3", "Map/MachineMap", "Map/HazardMap"}) {
        maps.push_back(Build(map, {0, 0, 0}));
        ASSERT_NE(maps.back(), nullptr) << map;
    }
    const std::vector<game::TriggerItem*> triggers = AllIn<game::TriggerItem>(maps);
    auto has = [&](game::TriggerType type) {
        return std::any_of(triggers.begin(), triggers.end(), [type](const game::TriggerItem* t) { return t->ItemType == type; });
    };
    for (game::TriggerType type : {game::TriggerType::End, game::TriggerType::Trampoline, game::TriggerType::Change,
                                   game::TriggerType::Win, game::TriggerType::Double})
        EXPECT_TRUE(has(type)) << "no trigger of kind " << int(type);
    EXPECT_FALSE(AllIn<Door>(maps).empty());
    EXPECT_FALSE(AllIn<game::RandomDoor>(maps).empty());
    EXPECT_FALSE(AllIn<game::DoorFragment>(maps).empty());
    EXPECT_FALSE(AllIn<game::BaseProp>(maps).empty());
    EXPECT_FALSE(AllIn<game::BaseTrap>(maps).empty());
    EXPECT_FALSE(AllIn<game::BaseJump>(maps).empty());
    EXPECT_FALSE(AllIn<game::ReboundDoor>(maps).empty());
    EXPECT_FALSE(AllIn<game::RotateDoorGroup>(maps).empty());
    EXPECT_FALSE(AllIn<game::AIPlayer>(maps).empty());
    EXPECT_FALSE(AllIn<game::RunAI>(maps).empty());
    EXPECT_FALSE(AllIn<game::EndItem>(maps).empty());
    EXPECT_FALSE(AllIn<game::BaseEnemy>(maps).empty());
    EXPECT_FALSE(AllIn<game::EndWall>(maps).empty());
    EXPECT_FALSE(AllIn<game::Wall>(maps).empty());
    EXPECT_FALSE(AllIn<game::Bomb>(maps).empty());
    EXPECT_FALSE(AllIn<game::HatItem>(maps).empty());
    EXPECT_FALSE(AllIn<game::DNAMachine>(maps).empty());
    EXPECT_FALSE(AllIn<game::BoxTrap>(maps).empty());
    EXPECT_FALSE(AllIn<game::TowerTrap>(maps).empty());
    EXPECT_FALSE(AllIn<game::Plane>(maps).empty());
    const auto items = AllIn<game::Item>(maps);
    for (game::TriggerType kind : {game::TriggerType::Num, game::TriggerType::Diamond})
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [kind](const game::Item* i) { return i->ItemType == kind; })) << int(kind);
    const auto clusters = AllIn<game::DNAItem>(maps);
    EXPECT_TRUE(std::any_of(clusters.begin(), clusters.end(), [](const game::DNAItem* c) { return c->IsMove; }));
    const auto belts = AllIn<game::ConveyerBelt>(maps);
    for (bool slow : {true, false})
        EXPECT_TRUE(std::any_of(belts.begin(), belts.end(), [slow](const game::ConveyerBelt* b) { return (b->SpeedMultiple < 1) == slow; }));
    // Every run map ends in an end area.
    for (engine::GameObject* map : maps) EXPECT_NE(map->GetComponentInChildren<game::RewardArea>(true), nullptr) << map->Name();
}

// The pair: the runner keeps right and passes only the right gate's -10 levels.
TEST_F(CourseTemplates, DoorPairOnTheTrack) {
    AddInterfaceRoot();
    engine::GameObject* pair = Build("Course/DoorPair", {0, 0, 6});
    ASSERT_NE(pair, nullptr);
    std::vector<Door*> doors;
    pair->GetComponentsInChildren(doors);
    ASSERT_EQ(doors.size(), 2u);
    scene.contral->Doors = doors;  // the level's gate list
    for (Door* d : doors) d->CheckNearDoor();
    Tick();
    Door& right = *doors[1];
    EXPECT_EQ(Text(right.Num), "-50");
    EXPECT_EQ(Text(right.Name), engine::Localization::Global().Get("General/Level"));
    EXPECT_EQ(Text(doors[0]->Num), "+25");
    EXPECT_FALSE(right.Fragment.Get()->Plank(0)->GetGameObject().IsActiveSelf());  // no planks

    player->Level = 80;
    PlaceRunner(1.25f, 4);
    PlaceRunner(1.25f, 6);
    PlaceRunner(1.25f, 9);
    EXPECT_EQ(player->Level, 30);
    EXPECT_FALSE(doors[0]->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(right.GetGameObject().IsActiveSelf());
    EXPECT_EQ(Effects("AttackTip"), 1);
}

// The barred template: three planks stand, three hits break them one by one with debris.
TEST_F(CourseTemplates, WoodDoorBreaksOpen) {
    engine::GameObject* object = Build("Course/WoodDoor", {0, 0, 30});
    ASSERT_NE(object, nullptr);
    Tick();
    Door& gate = *object->GetComponent<Door>();
    ASSERT_EQ(gate.WoodList.size(), 3u);
    engine::Transform& chips = *gate.Fragment.Get()->Chips.Get()->GetTransform().Find("Group0")->Parent();
    for (int i = 0; i < 3; ++i) {
        gate.GetAttackTarget(1);
        gate.OnceAttack(nullptr, 1);
        EXPECT_TRUE(chips.GetChild(i)->GetGameObject().IsActiveSelf()) << i;
    }
    EXPECT_EQ(gate.WoodNum, 0);
    EXPECT_EQ(gate.GetAttackTarget(1), &gate.DoorColor.Get()->GetTransform());
    gate.OnceAttack(nullptr, 1);
    EXPECT_EQ(gate.Value, 2);
    EXPECT_EQ(Text(gate.Num), "+2");
}

}  // namespace
}  // namespace testing_course
