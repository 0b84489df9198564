// The pickups, the end area, the DNA machine and the traps, built from their shipped
// templates and played on the headless run scene.
#include "game/foundation/PhysicsLayers.h"
#include "tests/game/course/CourseFixture.h"

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "game/ads/SDKManager.h"
#include "game/course/ConveyerBelt.h"
#include "game/course/DNAMachine.h"
#include "game/course/EndItem.h"
#include "game/course/Fragment.h"
#include "game/course/Item.h"
#include "game/course/RewardArea.h"
#include "game/course/Traps.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldModel.h"

#include <gtest/gtest.h>

namespace testing_course {
namespace {

using game::BaseDoorType;

class CourseElements : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        worldModel = game::DataContral::CurrentWorld();
        ASSERT_NE(worldModel, nullptr);
        worldModel->Money(100);
    }
    engine::GameObject& BuildObject(const std::string& path, const Vec3& position) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = world.get();
        engine::GameObject* object = resources.Instantiate(path, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        if (!object) throw std::runtime_error(path);
        object->GetTransform().SetPosition(position);
        return *object;
    }
    template <typename T>
    T& Build(const char* name, const Vec3& position) {
        T* c = BuildObject(std::string("Course/") + name, position).GetComponent<T>();
        if (!c) throw std::runtime_error(name);
        return *c;
    }
    // Runs the runner through z (from 2 units before it). Two more frames there: a 60 Hz frame
    // does not always hold a 50 Hz physics step, and the trigger is seen in the step.
    void RunThrough(float x, float z) {
        PlaceRunner(x, z - 2);
        PlaceRunner(x, z);
        Tick(2);
    }
    game::WorldModel* worldModel = nullptr;
};

// A diamond pickup of 5 pays 5 through the runner with its effect, a light haptic pulse
// and "EatDiamond"; it goes for good.
TEST_F(CourseElements, DiamondPickupPaysFiveWithEffectPulseAndSound) {
    auto& haptics = world->AddSystem<engine::Haptics>();
    world->CreateObject("SDKManager").AddComponent<game::SDKManager>();
    auto& diamond = Build<game::Item>("Diamond", {0, 0, 6});
    ASSERT_EQ(diamond.Value, 5);
    Tick();
    RunThrough(0, 6);
    EXPECT_EQ(worldModel->Money(), 105);
    EXPECT_FALSE(diamond.GetGameObject().IsActiveSelf());
    EXPECT_EQ(Effects("Diamond"), 1);
    EXPECT_EQ(haptics.PulsesPlayed(), 1);
    EXPECT_EQ(Sounds("EatDiamond"), 1);
    RunThrough(0, 6);
    EXPECT_EQ(worldModel->Money(), 105);
}

// A Num pickup gives levels; only one whose effect is "Black" plays an "EatBlack" sound.
// A bomb is a Num pickup that also goes off.
TEST_F(CourseElements, NumPickupsAndTheBomb) {
    struct Case {
        const char* templ;
        const char* effect;
        int value;
        int blackSounds, booms;
    } cases[] = {{"BlackItem", "Black", 10, 1, 0}, {"BlackItem", "Diamond", 10, 0, 0}, {"Bomb", "Explosioncar", -15, 0, 1}};
    float z = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " " + c.effect);
        auto& item = Build<game::Item>(c.templ, {0, 0, z});
        item.EffectName = c.effect;
        ASSERT_EQ(item.Value, c.value);
        Tick();
        player->Level = 30;
        const int black = Sounds("EatBlack1") + Sounds("EatBlack2") + Sounds("EatBlack3");
        const int booms = Sounds("Boom"), effects = Effects(c.effect);
        RunThrough(0, z);
        EXPECT_EQ(player->Level, 30 + c.value);
        EXPECT_EQ(Sounds("EatBlack1") + Sounds("EatBlack2") + Sounds("EatBlack3") - black, c.blackSounds);
        EXPECT_EQ(Sounds("Boom") - booms, c.booms);
        EXPECT_EQ(Effects(c.effect) - effects, 1);
        z += 6;
    }
}

// The hat pickup shows a hat the player does not own yet.
TEST_F(CourseElements, HatPickupShowsALockedHat) {
    std::vector<bool>& hats = worldModel->Info->HatStates;
    ASSERT_GT(hats.size(), 4u);
    std::fill(hats.begin(), hats.end(), true);
    hats[4] = false;
    auto& hat = Build<game::HatItem>("HatItem", {0, 0, 6});
    EXPECT_EQ(hat.Index, 4);
    engine::Transform* list = hat.GetTransform().Find("Hats");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->ChildCount(); ++i) EXPECT_EQ(list->GetChild(i)->GetGameObject().IsActiveSelf(), i == 4) << i;
    Tick();
    RunThrough(0, 6);
    EXPECT_FALSE(hat.GetGameObject().IsActiveSelf());
}

// ---- the end area ----

// Every block of row i carries the world's end number i and Index i; the marker stands on
// the saved high score's row, or far out of sight with none.
TEST_F(CourseElements, EndAreaNumbersItsRowsAndPlacesTheMarker) {
    const std::vector<int>& nums = worldModel->GetEndNums();
    ASSERT_GE(nums.size(), 8u);
    for (int high : {-1, 2}) {
        SCOPED_TRACE(high);
        game::DataContral::playerData->HighScore = high;
        engine::GameObject& map = BuildObject("Map/Map1", {0, 0, 0});
        auto* area = map.GetComponentInChildren<game::RewardArea>(true);
        ASSERT_NE(area, nullptr);
        area->Init();
        engine::Transform* list = area->GetTransform().Find("List");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->ChildCount(), 8);
        for (int i = 0; i < list->ChildCount(); ++i) {
            std::vector<game::EndItem*> blocks;
            list->GetChild(i)->GetGameObject().GetComponentsInChildren(blocks, true);
            ASSERT_EQ(blocks.size(), 3u);
            for (game::EndItem* b : blocks) {
                EXPECT_EQ(b->Index, i);
                EXPECT_EQ(b->Value, nums[size_t(i)]);
                EXPECT_EQ(Text(b->Num), std::to_string(nums[size_t(i)]));
            }
        }
        const Vec3 tip = area->GetTransform().Find("HighTip")->Position();
        if (high < 0)
            EXPECT_GT(tip.y, 500.0f);
        else
            EXPECT_EQ(tip, list->GetChild(high)->Position());
        world->Destroy(map);
        Tick();
    }
}

// ---- the DNA machine ----

class DNAMachineTest : public CourseElements {
protected:
    void SetUp() override {
        CourseElements::SetUp();
        game::DataContral::Config.MachineData = {{5, 10, 15}, {10, 20, 30}, {20, 40, 60}};
        game::DataContral::Config.DNAMachineMaterials = {"Materials/DNAMachine0", "Materials/DNAMachine1", "Materials/DNAMachine2"};
    }
    game::DNAMachine& Machine(float z) {
        auto& machine = Build<game::DNAMachine>("DNAMachine", {0, 0, z});
        scene.contral->MachineList.emplace_back(&machine);
        return machine;
    }
    int Open(const game::DNAMachine& machine) const {
        int open = 0;
        for (const auto& ref : machine.DoorList) open += ref.Get()->m_Collider.Get()->IsEnabled();
        return open;
    }
};

// The machine's stage sets its gates' values (closed) and its progress material; the
// strand cluster's stage picks its strand set.
TEST_F(DNAMachineTest, StagesPickTheGateValuesAndTheStrandSet) {
    worldModel->DNAMachineIndex(2);
    worldModel->DNAItemIndex(1);
    game::DNAMachine& machine = Machine(30);
    auto& cluster = Build<game::DNAItem>("DNAItem", {0, 0, 10});
    machine.Init();
    cluster.Init();
    ASSERT_EQ(machine.DoorList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        game::OnlyNumDoor* gate = machine.DoorList[i].Get();
        EXPECT_EQ(gate->Value, (std::array{20, 40, 60})[i]);
        EXPECT_EQ(Text(gate->Num), "+" + std::to_string(gate->Value));
    }
    EXPECT_EQ(Open(machine), 0);
    engine::MeshRenderer* rolling = machine.RollingDoor.Get();
    ASSERT_NE(rolling, nullptr);
    EXPECT_EQ(rolling->GetMaterial().GetFloat("_Offset", -1), 0.0f);
    EXPECT_EQ(rolling->GetMaterial().GetColor(),
              engine::Resources::Global().Load<engine::Material>("Materials/DNAMachine2")->GetColor());
    EXPECT_EQ(cluster.ListTra.Get()->Name(), "Set1");
    EXPECT_EQ(cluster.Num, 9) << "the strands the strand offer shows for its stage";
    EXPECT_EQ(cluster.Items.size(), 9u);
}

// 5 strands leave every gate closed, the 6th opens gate 0, the 12th gate 1, the 18th gate
// 2, and a 24th opens nothing more.
TEST_F(DNAMachineTest, StrandCountsOpenTheGatesAtEachThird) {
    struct Case {
        int strands, open;
    } cases[] = {{5, 0}, {6, 1}, {11, 1}, {12, 2}, {18, 3}, {24, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strands);
        game::DNAMachine& machine = Machine(30);
        machine.Init();
        for (int i = 0; i < c.strands; ++i) {
            machine.AddProgress();
            Tick(8);  // the progress tween (0.1 s) runs out
        }
        EXPECT_EQ(Open(machine), c.open);
        EXPECT_EQ(machine.DoorIndex, c.open);
        EXPECT_NEAR(machine.RollingDoor.Get()->GetMaterial().GetFloat("_Offset"), 0.056f * float(c.strands), 1e-4f);
        world->Destroy(machine.GetGameObject());
        scene.contral->MachineList.clear();
        Tick();
    }
}

// A punch tears one strand out of the cluster, the hit throws it: it rises on the "DNA"
// layer, then flies into the current machine's mouth, where it counts as progress and is
// gone. The emptied cluster can no longer be found.
TEST_F(DNAMachineTest, PunchedStrandsFlyIntoTheMachine) {
    game::DNAMachine& machine = Machine(30);
    auto& cluster = Build<game::DNAItem>("DNAItem", {0, 0, 10});
    machine.Init();
    cluster.Init();
    const int strands = cluster.Num;
    ASSERT_GT(strands, 0);
    engine::Transform* strand = cluster.GetAttackTarget(10);
    ASSERT_NE(strand, nullptr);
    EXPECT_EQ(strand->Parent(), &cluster.StrandRoot.Get()->GetTransform()) << "out of the set";
    EXPECT_EQ(int(cluster.Items.size()), strands - 1);
    engine::WeakRef<engine::GameObject> thrown(&strand->GetGameObject());
    cluster.OnceAttack(nullptr, 10);
    Tick();
    EXPECT_EQ(thrown.Get()->Layer(), game::PhysicsLayers::DNA);
    EXPECT_TRUE(thrown.Get()->GetComponent<engine::CapsuleCollider>()->IsEnabled());
    Tick(30);
    EXPECT_GT(thrown.Get()->GetTransform().Position().y, 1.5f) << "pushed up";
    for (int i = 0; i < 600 && thrown.Get(); ++i) Tick();
    EXPECT_EQ(thrown.Get(), nullptr) << "eaten";
    EXPECT_NEAR(machine.Progress, 0.056f, 1e-6f);

    for (int i = 1; i < strands; ++i) {
        ASSERT_TRUE(cluster.m_Collider.Get()->IsEnabled()) << i;
        cluster.GetAttackTarget(10);
        cluster.OnceAttack(nullptr, 10);
    }
    EXPECT_TRUE(cluster.Items.empty());
    EXPECT_FALSE(cluster.m_Collider.Get()->IsEnabled());
    for (int i = 0; i < 600 && machine.DoorIndex < 1; ++i) Tick();
    EXPECT_GE(machine.DoorIndex, 1) << "the strands reached the machine";
}

// ---- the traps ----

// A tower of cubes of 10 punched with power 4: the first cube turns 40% and 80% of the way
// to red, breaks on the third punch (aimed at it), the second cube starts at 10 and is
// aimed at next; with both gone the lowered gate opens and pays its value.
TEST_F(CourseElements, TowerPunchedWithPowerFour) {
    auto& tower = Build<game::TowerTrap>("TowerTrap", {0, 0, 8});
    tower.Value = 10;
    tower.HP = 10;
    tower.IsTrap = false;
    Tick();
    game::Door* gate = tower.Door.Get();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->m_Collider.Get()->IsEnabled()) << "held up";
    engine::GameObject* first = tower.CubeList.at(0).Get();
    engine::GameObject* second = tower.CubeList.at(1).Get();
    auto hexagon = [](engine::GameObject* cube) {
        return cube->GetTransform().Find("Hexagon")->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor("_Color");
    };
    const engine::Color grey = game::Color32(111, 111, 111, 255), red = game::Color32(205, 0, 0, 255);
    for (float t : {0.4f, 0.8f}) {
        EXPECT_EQ(tower.GetAttackTarget(4), first->GetTransform().Find("AttackPoint"));
        tower.OnceAttack(nullptr, 4);
        EXPECT_NEAR(hexagon(first).r, grey.r + (red.r - grey.r) * t, 1e-5f) << t;
        EXPECT_NEAR(hexagon(first).g, grey.g + (red.g - grey.g) * t, 1e-5f) << t;
    }
    EXPECT_EQ(Text(engine::WeakRef<engine::WorldText>(first->GetTransform().Find("HP")->GetGameObject().GetComponent<engine::WorldText>())), "2");
    const float doorY = gate->GetTransform().Position().y;
    EXPECT_EQ(tower.GetAttackTarget(4), first->GetTransform().Find("AttackPoint")) << "the breaking punch aims at the cube";
    EXPECT_EQ(tower.AttackList.size(), 1u);
    tower.OnceAttack(nullptr, 4);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(tower.HP, 10);
    EXPECT_EQ(Effects("Boulderlow"), 1);
    EXPECT_EQ(tower.GetAttackTarget(4), second->GetTransform().Find("AttackPoint"));
    Tick(20);
    EXPECT_NEAR(gate->GetTransform().Position().y, doorY - 0.8f, 1e-4f);

    for (int i = 0; i < 2; ++i) tower.OnceAttack(nullptr, 4);
    EXPECT_TRUE(tower.CanAttack()) << "the last punch is aimed, not landed";
    tower.GetAttackTarget(4);
    EXPECT_FALSE(tower.CanAttack());
    tower.OnceAttack(nullptr, 4);
    EXPECT_FALSE(second->IsActiveSelf());
    EXPECT_EQ(tower.HP, game::TowerTrap::NoCubesHP);
    EXPECT_FALSE(tower.m_Collider.Get()->IsEnabled());
    EXPECT_TRUE(gate->m_Collider.Get()->IsEnabled());
    tower.OnceAttack(nullptr, 4);  // a late punch does nothing
    EXPECT_EQ(tower.HP, game::TowerTrap::NoCubesHP);
    Tick(20);
    EXPECT_NEAR(gate->GetTransform().Position().y, doorY - 1.6f, 1e-4f);
    player->Level = 10;
    RunThrough(0, 8);
    EXPECT_EQ(player->Level, 10 + gate->Value) << "the lowered gate pays";
}

// A belt of 0.5 halves the runner's target speed while it is on it and scrolls forwards; one
// of 1.5 speeds it up and scrolls backwards; leaving restores the default speed.
TEST_F(CourseElements, BeltsChangeTheSpeedWhileInside) {
    struct Case {
        const char* templ;
        float multiple;
        int fx;
    } cases[] = {{"SlowBelt", 0.5f, 1}, {"FastBelt", 1.5f, -1}};
    float z = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        auto& belt = Build<game::ConveyerBelt>(c.templ, {0, 0, z});
        EXPECT_EQ(belt.SpeedMultiple, c.multiple);
        EXPECT_EQ(belt.FX, c.fx);
        Tick(10);
        const float offset = belt.Plane.Get()->GetMaterial().GetTextureOffset("_MainTex").y;
        EXPECT_GT(offset * float(c.fx), 0.0f) << "scrolls the belt's way";
        const float normal = player->GetDefaultSpeed();
        PlaceRunner(0, z - 6);
        PlaceRunner(0, z);
        EXPECT_NEAR(player->m_TargetSpeed, normal * c.multiple, 1e-5f);
        PlaceRunner(0, z + 8);
        Tick();
        EXPECT_NEAR(player->m_TargetSpeed, normal, 1e-5f);
        z += 20;
    }
}

// A box of 20 punched with 6: 14, 8, 2, then broken (gone, its effect); running into an
// armed box knocks the runner back and costs its levels once, then lets it by.
TEST_F(CourseElements, BoxTrapBrokenAndRunInto) {
    auto& box = Build<game::BoxTrap>("BoxTrap", {0, 0, 8});
    box.Value = 20;
    Tick();
    EXPECT_EQ(Text(box.Num), "20");
    EXPECT_EQ(box.GetAttackTarget(6), &box.AttackTra.Get()->GetTransform());
    for (const char* shown : {"14", "8", "2"}) {
        box.OnceAttack(nullptr, 6.5f);
        EXPECT_EQ(Text(box.Num), shown);
    }
    box.OnceAttack(nullptr, 6);
    EXPECT_FALSE(box.Model.Get()->IsActiveSelf());
    EXPECT_FALSE(box.Num.Get()->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(box.m_Collider.Get()->IsEnabled());
    EXPECT_FALSE(box.IsTrap);
    EXPECT_EQ(Effects("Box"), 1);
    box.OnceAttack(nullptr, 6);
    EXPECT_EQ(box.Value, -4) << "a broken box ignores hits";

    auto& armed = Build<game::BoxTrap>("BoxTrap", {0, 0, 30});
    armed.IsTrap = true;
    armed.BackNum = 1;
    armed.HurtNum = -2;
    Tick();
    player->Level = 10;
    RunThrough(0, 30);
    EXPECT_EQ(player->Level, 8);
    EXPECT_FALSE(armed.IsTrap);
    EXPECT_TRUE(armed.m_Collider.Get()->IsEnabled());
    PlaceRunner(0, 20);  // well clear of it, then through again
    RunThrough(0, 30);
    EXPECT_EQ(player->Level, 8);
    EXPECT_FALSE(armed.m_Collider.Get()->IsEnabled()) << "passed";
}

// A fragment tears off where it stands, shows its effect, turns its pieces loose, shrinks
// them after 2.5 s and is gone after 3 s.
TEST_F(CourseElements, FragmentExplodesAndGoes) {
    engine::GameObject& house = world->CreateObject("House");
    house.GetTransform().SetPosition({1, 0, 20});
    engine::GameObject& pieces = Child(house, "Fragment");
    pieces.GetTransform().SetLocalPosition({0, 1, 0});
    for (int i = 0; i < 2; ++i) Child(pieces, "Piece").GetTransform().SetLocalPosition({float(i) - 0.5f, 0, 0});
    pieces.SetActive(false);
    auto& fragment = pieces.AddComponent<game::Fragment>();
    Tick();
    fragment.Explosion();
    EXPECT_EQ(pieces.GetTransform().Parent(), nullptr);
    EXPECT_EQ(pieces.GetTransform().Position(), Vec3(1, 1, 20)) << "where it stood";
    EXPECT_TRUE(pieces.IsActiveSelf());
    EXPECT_EQ(Effects("Explosioncar"), 1);
    engine::WeakRef<engine::GameObject> piece(&pieces.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_NE(piece.Get()->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_NE(piece.Get()->GetComponent<engine::Rigidbody>(), nullptr);
    Tick(int(60 * 2.9f));
    ASSERT_NE(piece.Get(), nullptr);
    EXPECT_LT(piece.Get()->GetTransform().LocalScale().x, 0.5f) << "shrinking away";
    engine::WeakRef<engine::GameObject> self(&pieces);
    Tick(20);
    EXPECT_EQ(self.Get(), nullptr);
}

}  // namespace
}  // namespace testing_course
