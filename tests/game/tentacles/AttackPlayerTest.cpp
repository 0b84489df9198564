// The attack form, built from its shipped template: target choice in the search box, the
// out-and-back punch, the strikes of the punching animation, hand models by level, and the
// runner switching to it.
#include "game/foundation/PhysicsLayers.h"
#include "tests/game/course/CourseFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "game/fx/EffectPools.h"
#include "game/fx/ParticleDestroySelf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameRegistration.h"
#include "game/tentacles/AttackPlayer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_course {
namespace {

using game::AttackPlayer;

// A plain target on the attack layer that counts its hits.
class CountingTarget : public engine::Component, public game::IAttack {
public:
    bool Attackable = true;
    int Hits = 0;
    float LastPower = 0;
    void OnceAttack(engine::Transform*, float power) override {
        ++Hits;
        LastPower = power;
    }
    engine::Transform* GetAttackTarget(float) override { return &GetTransform(); }
    bool CanAttack() override { return Attackable; }
};


class AttackPlayerTest : public CourseTest {
protected:
    // Pooled copies out now (from the scene's effect and sound pools) whose names start with prefix ("Attack", "Box0").
    // The texts of the pooled damage numbers.
    std::vector<engine::WorldText*> PowerLabels() {
        std::vector<engine::WorldText*> texts, labels;
        world->FindObjectsOfType(texts, true);
        for (engine::WorldText* t : texts)
            if (engine::Transform* top = t->GetTransform().Parent() ? t->GetTransform().Parent()->Parent() : nullptr)
                if (top->GetGameObject().Name().starts_with("Power3DTip")) labels.push_back(t);
        return labels;
    }
    std::vector<engine::GameObject*> Shown(std::string_view prefix) {
        std::vector<game::ParticleDestroySelf*> all;
        world->FindObjectsOfType(all, false);
        std::vector<engine::GameObject*> out;
        for (game::ParticleDestroySelf* p : all)
            if (p->GetGameObject().IsActiveInHierarchy() && p->GetGameObject().Name().starts_with(prefix))
                out.push_back(&p->GetGameObject());
        return out;
    }
    // The impact effect shown since the last call, or nullptr (none, or more than one).
    engine::GameObject* NewImpact() {
        engine::GameObject* found = nullptr;
        int count = 0;
        for (engine::GameObject* o : Shown("Attack"))
            if (std::find(seen.begin(), seen.end(), o) == seen.end()) {
                seen.push_back(o);
                found = o;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }

    AttackPlayer& MakeForm(engine::Transform* parent = nullptr, float offset = 0) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = world.get();
        options.parent = parent;
        engine::GameObject* object = resources.Instantiate("AttackPlayer/AttackPlayer", options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        EXPECT_NE(object, nullptr);
        AttackPlayer* form = object ? object->GetComponent<AttackPlayer>() : nullptr;
        EXPECT_NE(form, nullptr);
        form->Offset = offset;
        return *form;
    }
    // A free-standing form at the origin, reach 8: its search box spans z 1..9, x -0.75..0.75.
    AttackPlayer& FreeForm(float offset = 0) {
        AttackPlayer& form = MakeForm(nullptr, offset);
        form.GetGameObject().GetTransform().SetPosition({0, 0, -20});
        form.GetTransform().SetPosition({0, 0, 0});
        form.RefreshData(0, 0.5f, 8.0f);
        return form;
    }
    CountingTarget& MakeTarget(const Vec3& at, int layer = game::PhysicsLayers::Target) {
        engine::GameObject& o = world->CreateObject("Target");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>(Vec3(0.4f, 0.4f, 0.4f), true);
        return o.AddComponent<CountingTarget>();
    }
    static void StopAnimation(AttackPlayer& form) {
        if (engine::Animator* a = form.animator.Get()) a->SetEnabled(false);
    }
    static engine::Transform& ArmOf(AttackPlayer& form, int arm) { return form.ArmList[size_t(arm)].Get()->GetTransform(); }
    // Ticks until both legs of the punches under way are done (the arm is back).
    void FinishPunch(AttackPlayer& form) {
        for (int i = 0; i < 120 && (form.ArmExtension(0) > 0 || form.ArmExtension(1) > 0 ||
                                    engine::TweenSystem::Of(*world).IsTweening(&form) || i < 2);
             ++i)
            Tick();
    }

    std::vector<engine::GameObject*> seen;
};

TEST_F(AttackPlayerTest, TemplateArmsBecomeParentsOfTheirShoulders) {
    AttackPlayer& form = MakeForm();
    ASSERT_EQ(form.ArmList.size(), 2u);
    ASSERT_EQ(form.HandList.size(), 2u);
    EXPECT_NE(form.Body.Get(), nullptr);
    EXPECT_NE(form.animator.Get(), nullptr);
    engine::Transform* attack = form.GetTransform().Find("Venom_Attack");
    ASSERT_NE(attack, nullptr);
    for (int arm = 0; arm < 2; ++arm) {
        engine::Transform& a = ArmOf(form, arm);
        // Each arm hangs from its own pivot (what the clips swing and the level flash punches),
        // not from the body: a flash must not balloon the whole form.
        EXPECT_EQ(a.Parent(), attack->Find(arm == 0 ? "ArmL" : "ArmR")) << arm;
        EXPECT_NE(a.Find(arm == 0 ? "ShoulderL" : "ShoulderR"), nullptr) << arm;
        EXPECT_EQ(a.Find("Hand")->ChildCount(), 20) << arm;
        // Turned (-90, 0, 0) from the shoulder, the arm rests pointing forward, at its rest place.
        EXPECT_NEAR(glm::dot(a.Rotation() * engine::math::Forward, engine::math::Forward), 1.0f, 1e-4f) << arm;
        EXPECT_LT(glm::length(a.LocalPosition() - form.ArmInitPos), 1e-4f) << arm;
        // The arm's stretch runs from its pivot to the arm, wherever the punch puts it.
        engine::Transform* reach = a.Parent()->Find("Reach");
        ASSERT_NE(reach, nullptr) << arm;
        auto* tube = reach->GetGameObject().GetComponent<engine::TubeRenderer>();
        ASSERT_NE(tube, nullptr) << arm;
        a.SetPosition(a.Position() + Vec3(0, 0, 6));
        tube->UpdateMesh();
        ASSERT_EQ(tube->BoneCount(), 2) << arm;
        EXPECT_EQ(tube->BonePosition(0), a.Parent()->Position()) << arm;
        EXPECT_EQ(tube->BonePosition(1), a.Position()) << arm;
    }
    EXPECT_LT(glm::length(form.InitLeftArmEulerAngle - ArmOf(form, 0).LocalEulerAngles()), 1e-3f);
    EXPECT_LT(glm::length(form.InitRightArmEulerAngle - ArmOf(form, 1).LocalEulerAngles()), 1e-3f);
    EXPECT_EQ(form.ArmInitPos, Vec3(0, 0.2189f, 0));
}

TEST_F(AttackPlayerTest, InitShowsTheUnlockedLimbAndTheChosenSkin) {
    game::WorldInfo* info = game::DataContral::CurrentWorldData();
    info->UnlockSkinIndex = 3;
    info->CurrentColorIndex = 2;
    info->CurrentHatIndex = 1;
    AttackPlayer& form = MakeForm();
    form.Init();
    engine::Transform& limbs = form.Limbs.Get()->GetTransform();
    ASSERT_GE(limbs.ChildCount(), 12);
    for (int i = 0; i < limbs.ChildCount(); ++i) EXPECT_EQ(limbs.GetChild(i)->GetGameObject().IsActiveSelf(), i == 5) << i;
    EXPECT_EQ(form.SkinIndex(), 2);
    EXPECT_EQ(form.SkinMat, game::DataContral::Config.PersonSkins[2]);
    // The whole creature wears the colour: the head, legs and arms as well as the body.
    const engine::MaterialPtr skin = form.Body.Get()->SharedMaterial();
    ASSERT_NE(nullptr, skin);
    for (const char* part : {"Venom_Attack/Head", "Venom_Attack/LegL/Model", "Venom_Attack/LegR/Model"}) {
        engine::Transform* t = form.GetTransform().Find(part);
        ASSERT_NE(nullptr, t) << part;
        EXPECT_EQ(skin, t->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial()) << part;
    }
    std::vector<engine::TubeRenderer*> reaches;
    form.GetGameObject().GetComponentsInChildren(reaches, true);
    ASSERT_EQ(2u, reaches.size());
    for (const engine::TubeRenderer* r : reaches) EXPECT_EQ(skin, r->SharedMaterial());
    // and the chosen hat.
    engine::Transform* hats = form.GetTransform().Find("Venom_Attack/Hat/Hats");
    ASSERT_NE(nullptr, hats);
    ASSERT_GE(hats->ChildCount(), 2);
    for (int i = 0; i < hats->ChildCount(); ++i) EXPECT_EQ(hats->GetChild(i)->GetGameObject().IsActiveSelf(), i == 1) << "hat " << i;
}

TEST_F(AttackPlayerTest, HandIndexFollowsLevelUpToTheUnlockedHands) {
    struct Case {
        int level, maxHand, powerIndex;
    } cases[] = {{0, 5, 0}, {99, 5, 0}, {250, 5, 2}, {1000, 5, 5}, {5000, 19, 19}, {-30, 5, 0}};
    AttackPlayer& form = FreeForm();
    for (const Case& c : cases) {
        game::DataContral::CurrentWorldData()->MaxHandIndex = c.maxHand;
        form.RefreshData(c.level, 0.3f, 9.0f);
        EXPECT_EQ(form.PowerIndex, c.powerIndex) << c.level;
        EXPECT_EQ(form.CurrentLevel, c.level);
        EXPECT_FLOAT_EQ(form.Speed, 0.3f);
        EXPECT_FLOAT_EQ(form.AttRange, 9.0f);
        EXPECT_FLOAT_EQ(form.Power(), float(game::DataContral::Config.PowerList[size_t(c.powerIndex)]));
        for (auto& hands : form.HandList) {
            engine::Transform& h = hands.Get()->GetTransform();
            for (int i = 0; i < h.ChildCount(); ++i)
                EXPECT_EQ(h.GetChild(i)->GetGameObject().IsActiveSelf(), i == c.powerIndex) << c.level << " child " << i;
        }
    }
}

TEST_F(AttackPlayerTest, OnlyALevelRiseFlashesTheArms) {
    AttackPlayer& form = FreeForm();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(*world);
    // The flash punches the node the arm hangs from.
    engine::Transform* flashed = ArmOf(form, 0).Parent();
    form.RefreshData(200, 0.5f, 8);
    EXPECT_TRUE(tweens.IsTweening(flashed));
    Tick(30);
    EXPECT_FALSE(tweens.IsTweening(flashed));
    for (int level : {200, 150}) {
        form.RefreshData(level, 0.5f, 8);
        EXPECT_FALSE(tweens.IsTweening(flashed)) << level;
    }
}

// Targets in and around the search box; the punch takes the nearest by x/z distance.
TEST_F(AttackPlayerTest, GetAttackChoosesTheNearestQualifyingTarget) {
    struct Case {
        const char* name;
        std::vector<Vec3> targets;
        std::vector<bool> attackable;  // empty: all
        int layerOff = -1;             // index of a target put on another layer
        int expected;                  // -1: none
    } cases[] = {
        {"nearer along the track", {{0, 1, 7}, {0, 1, 3}}, {}, -1, 1},
        {"height does not count", {{0, 0.2f, 4}, {0, 1.9f, 3.5f}}, {}, -1, 1},
        {"sideways counts", {{0.7f, 1, 3}, {0, 1, 3.05f}}, {}, -1, 1},
        {"same distance: first found", {{0.5f, 1, 4}, {-0.5f, 1, 4}}, {}, -1, 0},
        {"cannot be attacked: skipped", {{0, 1, 2}, {0, 1, 6}}, {false, true}, -1, 1},
        {"other layer: ignored", {{0, 1, 2}, {0, 1, 6}}, {}, 0, 1},
        {"beside the box", {{2.0f, 1, 3}}, {}, -1, -1},
        {"beyond the reach", {{0, 1, 10}}, {}, -1, -1},
        {"behind the form", {{0, 1, -1}}, {}, -1, -1},
    };
    AttackPlayer& form = FreeForm();
    for (const Case& c : cases) {
        std::vector<CountingTarget*> made;
        for (size_t i = 0; i < c.targets.size(); ++i) {
            CountingTarget& t = MakeTarget(c.targets[i], int(i) == c.layerOff ? 0 : game::PhysicsLayers::Target);
            if (!c.attackable.empty()) t.Attackable = c.attackable[i];
            made.push_back(&t);
        }
        Tick();
        game::IAttack* chosen = form.GetAttack();
        game::IAttack* expected = c.expected < 0 ? nullptr : made[size_t(c.expected)];
        EXPECT_EQ(chosen, expected) << c.name;
        for (CountingTarget* t : made) world->Destroy(t->GetGameObject());
        Tick();
    }
}

TEST_F(AttackPlayerTest, PunchHitsAtTheEndOfTheOutLegAndReturnsToRest) {
    AttackPlayer& form = FreeForm();
    StopAnimation(form);
    CountingTarget& target = MakeTarget({0, 1, 5});
    Tick();
    form.OnAttack(0);
    EXPECT_EQ(form.AttackHand.Get(), form.ArmList[0].Get());
    // Out leg: Speed 0.5 -> 0.25 s a punch, 0.15 s out.
    Tick(6);
    EXPECT_EQ(target.Hits, 0);
    EXPECT_GT(form.ArmExtension(0), 0.5f);
    Tick(4);
    EXPECT_EQ(target.Hits, 1);
    EXPECT_FLOAT_EQ(target.LastPower, form.Power());
    engine::GameObject* impact = NewImpact();
    ASSERT_NE(impact, nullptr) << "one impact effect, from the effects pool";
    const Vec3 impactAt = impact->GetTransform().Position();
    // The fist stops 0.8 short of a target more than 2 units away.
    EXPECT_NEAR(glm::length(impactAt - Vec3(0, 1, 5)), 0.8f, 0.05f);
    const std::string effect = impact->Name();
    EXPECT_GE(effect[6], '1');
    EXPECT_LE(effect[6], '4');
    const std::vector<engine::GameObject*> boxes = Shown("Box0");
    ASSERT_EQ(boxes.size(), 1u) << "one sound, from the sound pool";
    EXPECT_GE(boxes[0]->Name()[4], '1');
    EXPECT_LE(boxes[0]->Name()[4], '4');
    // The power label, above the fist.
    std::vector<engine::WorldText*> labels = PowerLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->Text(), fmt::format("{}", form.Power()));
    engine::Transform* tip = labels[0]->GetTransform().Parent()->Parent();
    EXPECT_LE(std::abs(tip->Position().x - impactAt.x), 0.3f);
    EXPECT_NEAR(tip->Position().y - impactAt.y, 1.6f, 1e-3f);
    EXPECT_NEAR(tip->Position().z, impactAt.z, 1e-4f);
    FinishPunch(form);
    EXPECT_EQ(ArmOf(form, 0).LocalPosition(), form.ArmInitPos);
    const Vec3 euler = ArmOf(form, 0).LocalEulerAngles();
    EXPECT_NEAR(glm::length(euler - form.InitLeftArmEulerAngle), 0.0f, 1e-2f);
    EXPECT_EQ(target.Hits, 1);
}

// Punches close together add up in one damage number that pops again; a punch after a
// pause starts a new one.
TEST_F(AttackPlayerTest, QuickPunchesAddUpInOneDamageNumber) {
    AttackPlayer& form = FreeForm();
    StopAnimation(form);
    Tick();
    auto shown = [&] {
        std::vector<engine::WorldText*> out;
        for (engine::WorldText* t : PowerLabels())
            if (t->GetGameObject().IsActiveInHierarchy()) out.push_back(t);
        return out;
    };
    form.OnAttack();
    Tick(12);  // 0.2 s
    form.OnAttack();
    ASSERT_EQ(shown().size(), 1u) << "the second punch adds to the first number";
    EXPECT_EQ(shown()[0]->Text(), fmt::format("{}", 2 * form.Power()));
    Tick(60);  // a second's pause
    form.OnAttack();
    std::vector<engine::WorldText*> now = shown();
    ASSERT_FALSE(now.empty());
    int fresh = 0;
    for (engine::WorldText* t : now) fresh += t->Text() == fmt::format("{}", form.Power());
    EXPECT_EQ(fresh, 1) << "after the pause a new number starts from this punch";
}

TEST_F(AttackPlayerTest, PunchWithoutTargetSwingsIntoTheAir) {
    AttackPlayer& form = FreeForm();
    StopAnimation(form);
    Tick();
    form.OnAttack(1);
    Tick(9);
    EXPECT_GT(form.ArmExtension(1), 0.0f);
    // Out toward the form + up 1 + ahead AttRange + 2.
    EXPECT_GT(ArmOf(form, 1).Position().z, 5.0f);
    FinishPunch(form);
    EXPECT_TRUE(Shown("Attack").empty());
    EXPECT_TRUE(Shown("Box0").empty());
    EXPECT_TRUE(Shown("Power3DTip").empty());
    EXPECT_EQ(ArmOf(form, 1).LocalPosition(), form.ArmInitPos);
}

// A door with planks hands one plank to each punch; the fists land at them in turn.
TEST_F(AttackPlayerTest, SuccessivePunchesTakeADoorsPlanksOneByOne) {
    AttackPlayer& form = FreeForm();
    StopAnimation(form);
    game::Door& door = MakeGate({.x = 0, .z = 5, .type = game::BaseDoorType::Level, .value = 5, .planks = 3, .woodNum = 3});
    door.GetGameObject().SetLayer(game::PhysicsLayers::Target);
    Tick();
    ASSERT_EQ(door.WoodList.size(), 3u);
    std::vector<engine::Transform*> planks;
    for (auto& p : door.WoodList) planks.push_back(&p.Get()->GetTransform());
    for (int punch = 0; punch < 3; ++punch) {
        form.OnAttack(punch % 2);
        EXPECT_EQ(door.WoodList.size(), size_t(2 - punch)) << punch;
        FinishPunch(form);
        EXPECT_EQ(door.WoodNum, 2 - punch) << punch;
        engine::GameObject* impact = NewImpact();
        ASSERT_NE(impact, nullptr) << punch;
        EXPECT_NEAR(glm::length(impact->GetTransform().Position() - planks[size_t(punch)]->Position()), 0.8f, 0.05f)
            << punch;
    }
}

TEST_F(AttackPlayerTest, OnlyTheMainFormShakesTheCamera) {
    for (float offset : {0.0f, 3.0f}) {
        AttackPlayer& form = FreeForm(offset);
        Tick();
        camera->ShakeTimeValue = 5;
        form.OnAttack();
        EXPECT_EQ(camera->ShakeTimeValue == 5, offset != 0) << offset;
        world->Destroy(form.GetGameObject());
        Tick();
    }
}

// The punching loop calls OnAttack(0) and OnAttack(1) in turn as each arm strikes.
TEST_F(AttackPlayerTest, PunchingAnimationStrikesWithAlternatingArms) {
    AttackPlayer& form = FreeForm();
    CountingTarget& target = MakeTarget({0, 1, 5});
    form.Show();
    std::vector<int> strikes;
    engine::GameObject* last = nullptr;
    for (int i = 0; i < 150; ++i) {
        Tick();
        engine::GameObject* hand = form.AttackHand.Get();
        if (hand && hand != last) strikes.push_back(hand == form.ArmList[0].Get() ? 0 : 1);
        last = hand;
    }
    ASSERT_GE(strikes.size(), 4u);
    for (size_t i = 0; i < strikes.size(); ++i) EXPECT_EQ(strikes[i], int(i % 2)) << i;
    EXPECT_GE(target.Hits, 4);
    form.Stop();
    const int hits = target.Hits;
    Tick(60);
    EXPECT_LE(target.Hits, hits + 1);  // a punch under way still lands
}

// The runner finds its three attack forms among its children: Change shows the main one.
TEST_F(AttackPlayerTest, RunnerChangeShowsTheMainForm) {
    // A runner of its own, which finds the forms among its children when it is created.
    engine::GameObject& runner = world->CreateObject("MainPlayer", &scene.controller->GetTransform());
    runner.SetLayer(9);
    auto& body = runner.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    std::vector<AttackPlayer*> forms;
    for (int i = 0; i < 3; ++i) forms.push_back(&MakeForm(&runner.GetTransform(), float(i) * 1.5f));
    game::MainPlayer* player = &runner.AddComponent<game::MainPlayer>();
    ASSERT_EQ(player->AttackPlayerList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(player->AttackPlayerList[i].Get(), forms[i]) << "in child order";
    player->Init(false);
    Tick();
    for (AttackPlayer* f : forms) {
        EXPECT_FALSE(f->GetGameObject().IsActiveSelf());
        EXPECT_EQ(f->Player.Get(), player);
        EXPECT_NEAR(f->AttRange, 7.8f + 0.01f * player->Range, 1e-4f);
    }
    player->Change();
    Tick();
    EXPECT_TRUE(forms[0]->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(forms[0]->IsPlay);
    EXPECT_TRUE(forms[0]->animator.Get()->GetBool("IsStart"));
    EXPECT_FALSE(forms[1]->IsPlay);
    player->AddDoublePerson();
    EXPECT_TRUE(forms[1]->IsPlay);
    player->Finish(true);
    for (AttackPlayer* f : forms) EXPECT_FALSE(f->IsPlay);
}

}  // namespace
}  // namespace testing_course
