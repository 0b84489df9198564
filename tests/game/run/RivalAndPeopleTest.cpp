// Rival bodies and people on the track against the runner's venom body: eaten at equal or
// greater numbers, knock-back below, sign colours, the walk toward the runner, and people
// caught by the attack tentacle (each pays the runner 5 levels).
#include "VenomFixture.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/WorldText.h"
#include "game/run/AIPlayer.h"
#include "game/run/RunAI.h"

using engine::Vec3;
using game::AIPlayer;
using game::RunAI;
using testing_venom::VenomTest;

namespace {

// Gives the tests a way to place rivals, people and the runner at chosen spots, then either calls
// the contact methods directly or lets the physics world deliver the contact. The arithmetic is
// the same throughout: the runner's body number is its level divided by 5, so level 40 meets a
// rival as an 8. Outcomes are read after a fixed number of ticks, because eating, catching and
// walking play out over frames.
class RivalTest : public VenomTest {
protected:
    // InitNum has to be set before Init, which builds the tentacles from it. Returns null if the
    // template does not spawn or carries no AIPlayer, so callers assert on the result before using
    // it.
    AIPlayer* SpawnRival(int num, const Vec3& at) {
        engine::GameObject* o = Spawn("Run/AIPlayer", at);
        AIPlayer* rival = o ? o->GetComponent<AIPlayer>() : nullptr;
        if (!rival) return nullptr;
        rival->InitNum = num;
        rival->Init();
        scene.contral->AIs.emplace_back(rival);  // as the level controller finds a map's rivals
        return rival;
    }
    RunAI* SpawnPerson(const Vec3& at) {
        engine::GameObject* o = Spawn("Run/RunAI", at);
        return o ? o->GetComponent<RunAI>() : nullptr;
    }
    // A person whose "Model" carries an animator with the two flags it drives.
    RunAI* SpawnAnimatedPerson(const Vec3& at) {
        // Built inactive so that the animator and the position are in place before SetActive(true)
        // brings the person to life.
        engine::InstantiateOptions options;
        options.activate = false;
        engine::ContentErrors errors;
        engine::GameObject* o = resources.Instantiate("Run/RunAI", options, errors);
        if (!o) return nullptr;
        auto controller = std::make_shared<engine::AnimController>();
        // These names must match the flags the person sets, which the tests read back with
        // GetBool. The single Idle state has an empty clip and no transitions, so the flags change
        // without moving the controller to another state.
        controller->parameters = {{"IsRun"}, {"IsCaughted"}};
        controller->states.push_back({"Idle", std::make_shared<engine::AnimClip>()});
        o->Find("Model")->AddComponent<engine::Animator>().SetController(controller);
        o->GetTransform().SetPosition(at);
        o->SetActive(true);
        return o->GetComponent<RunAI>();
    }
    // The runner's forward position is held in m_ZPos as well as in the transform, so both are
    // written together to keep them in step.
    void PlaceRunner(float z) {
        player->GetTransform().SetPosition(Vec3(0, 0, z));
        player->m_ZPos = z;
    }
    engine::Component& RunnerCollider() { return *player->GetComponent<engine::CapsuleCollider>(); }
    // No pointer-up follows, so the finger stays down through the ticks after it.
    void HoldFinger() {
        scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 640, 360));
    }
};

}  // namespace

TEST_F(RivalTest, RivalIsEatenAtEqualOrGreaterNumbersAndKnocksBackBelow) {
    struct Case {
        int body, rival;
        bool eaten;
        int after;
    } cases[] = {{8, 8, true, 16}, {9, 8, true, 17}, {7, 8, false, 7}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " against " << c.rival);
        // Init rebuilds the body from the level and so drops what the previous case gained: after
        // 8 + 8 = 16, level 45 brings it back to 9 before it eats 8 and becomes 17.
        player->Level = c.body * 5;
        venom->Init();
        // Read afresh for each case, since the cases share one runner and a knock-back leaves it
        // at a different z.
        const float z0 = player->GetTransform().Position().z;
        AIPlayer* rival = SpawnRival(c.rival, Vec3(0, 0.65f, z0 + 2));
        ASSERT_NE(nullptr, rival);
        // Two tentacles more than the number: a rival of 8 has 10, and a rival of 0 still has 2.
        ASSERT_EQ(int(rival->Tentacles.size()), c.rival + 2);
        rival->OnTriggerEnter(RunnerCollider());
        Tick(40);
        EXPECT_EQ(rival->GetGameObject().IsActiveSelf(), !c.eaten);
        EXPECT_EQ(venom->InitNum, c.after);
        EXPECT_EQ(int(venom->Tentacles.size()), game::BaseVenom::TentacleCount(c.after));
        EXPECT_EQ(player->Level, c.body * 5) << "eating a rival leaves the runner's level alone";
        if (c.eaten) {
            EXPECT_FALSE(rival->m_Collider->IsEnabled());
        } else {
            EXPECT_LT(player->GetTransform().Position().z, z0 - 1.0f) << "knocked back away from the rival";
        }
    }
    // The gained number lasts until the runner's numbers are next refreshed.
    SetLevel(player->Level);
    EXPECT_EQ(venom->InitNum, player->Level / 5);
}

TEST_F(RivalTest, SignsTurnRedAboveTheBodyAndRivalsWalkOnceTheRunnerIsNear) {
    SetLevel(40);
    venom->Init();
    AIPlayer* rival = SpawnRival(8, Vec3(0, 0.65f, 40));
    ASSERT_NE(nullptr, rival->Sprite);
    ASSERT_NE(nullptr, rival->Num);
    EXPECT_EQ(rival->Num->Text(), "8");
    // 35 / 5 = 7 is below the rival's 8, so the sign turns red. Back at 40 the numbers tie at 8,
    // and a tie counts as edible, so it is green again.
    SetLevel(35);
    EXPECT_EQ(rival->Sprite->color, rival->Red);
    SetLevel(40);
    EXPECT_EQ(rival->Sprite->color, rival->Green);

    // StartRun alone does not move the rival; it still waits for the runner to come near.
    rival->StartRun();
    Tick(30);
    EXPECT_FLOAT_EQ(rival->GetTransform().Position().z, 40.0f) << "40 units away: it waits";
    const Vec3 target = rival->TargetPos;
    player->GetTransform().SetPosition(Vec3(0, 0, 16));  // 24 away
    player->m_ZPos = 16;
    // Leaves the rival two frames to notice the runner before the measured second. Even if it
    // walks in both, 62 frames at 4 / 60 units make 4.13, inside the 0.2 tolerance.
    Tick(2);
    Tick(60);
    const float walked = 40.0f - rival->GetTransform().Position().z;
    EXPECT_NEAR(walked, 4.0f, 0.2f) << "4 units a second toward its end point";
    Tick(120);
    EXPECT_NEAR(glm::distance(rival->GetTransform().Position(), target), 0.0f, 1e-3f);
}

TEST_F(RivalTest, RunnerRunningIntoRivalsThroughPhysics) {
    SetLevel(40);
    venom->Init();
    AIPlayer* small = SpawnRival(3, Vec3(0, 0.65f, 6));
    // Brings the physics world up to date with the rival's spawn position before the run starts,
    // as the contact here has to come from the colliders and not from a direct call.
    engine::PhysicsWorld::Of(*world).SyncTransforms();
    scene.StartPlay();
    HoldFinger();
    Tick(150);
    EXPECT_FALSE(small->GetGameObject().IsActiveSelf()) << "the trigger fired and the rival was eaten";
    // 8 of its own plus the rival's 3.
    EXPECT_EQ(venom->InitNum, 11);
}

TEST_F(RivalTest, PersonInReachIsCaughtAndPaysFiveLevels) {
    SetLevel(40);
    venom->Init();
    RunAI* person = SpawnPerson(Vec3(1, 0, 3));
    RunAI* second = SpawnPerson(Vec3(-1, 0, 2));
    ASSERT_NE(nullptr, person);
    ASSERT_NE(nullptr, person->Tentacle);
    EXPECT_FALSE(person->Tentacle->IsActiveSelf());
    EXPECT_FLOAT_EQ(person->HP(), 0.0f);

    // The attack begins inside this call: IsAttack is already set before a frame has passed, which
    // is why the second person's contact right after it is turned away.
    person->OnTriggerEnter(RunnerCollider());
    EXPECT_TRUE(venom->IsAttack);
    second->OnTriggerEnter(RunnerCollider());  // ignored while the arm is busy
    Tick(40);
    EXPECT_TRUE(person->IsCaptured);
    EXPECT_FALSE(person->GetGameObject().IsActiveSelf()) << "eaten";
    EXPECT_FALSE(person->Tentacle->IsActiveSelf());
    // The first finish looked around (ChackRange) and went for the second at once.
    Tick(40);
    EXPECT_FALSE(second->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(venom->IsAttack);
    // Two people at 5 levels each take 40 to 50, which makes the body number 10 and the tentacle
    // count 10 + 2 = 12.
    EXPECT_EQ(player->Level, 50);
    EXPECT_EQ(venom->InitNum, 10);
    EXPECT_EQ(venom->Tentacles.size(), 12u);
}

// A person waits until the runner is within 25 units, then runs to its end point at 4 units
// a second with "IsRun" set and stops there; one being caught stops where it is.
TEST_F(RivalTest, PeopleRunOffOnceTheRunnerIsNearAndStopWhenCaught) {
    SetLevel(40);
    venom->Init();
    RunAI* person = SpawnAnimatedPerson(Vec3(0, 0, 40));
    RunAI* caught = SpawnAnimatedPerson(Vec3(-2, 0, 40));
    ASSERT_NE(nullptr, person);
    ASSERT_NE(nullptr, person->animator);
    const Vec3 target = person->TargetPos;
    // The end point must lie more than 4 units off, or the person would arrive within the measured
    // second and the distance check below would not show its speed.
    ASSERT_GT(glm::distance(target, Vec3(0, 0, 40)), 4.0f);
    person->StartRun();
    caught->StartRun();
    Tick(30);
    EXPECT_EQ(person->GetTransform().Position(), Vec3(0, 0, 40)) << "40 units away: it waits";
    EXPECT_FALSE(person->animator->GetBool("IsRun"));

    PlaceRunner(16);  // 24 away
    Tick(2);
    EXPECT_TRUE(person->animator->GetBool("IsRun"));
    Tick(60);
    EXPECT_NEAR(glm::distance(person->GetTransform().Position(), Vec3(0, 0, 40)), 4.0f, 0.2f);

    // Called directly, without the venom's attack, so the capture stays open until the test itself
    // calls EndCaptured. The run flag drops and the tentacle appears at once, with no tick
    // between.
    caught->StartCaptured();
    EXPECT_FALSE(caught->animator->GetBool("IsRun"));
    EXPECT_TRUE(caught->Tentacle->IsActiveSelf());
    const Vec3 heldAt = caught->GetTransform().Position();
    Tick(30);
    EXPECT_EQ(caught->GetTransform().Position(), heldAt) << "a person being caught stops running";
    caught->EndCaptured(true);
    EXPECT_TRUE(caught->animator->GetBool("IsCaughted"));
    EXPECT_FALSE(caught->Tentacle->IsActiveSelf());

    // By now the other person has had up to 62 + 30 + 180 = 272 frames, enough for about 18 units,
    // so the check shows that it stops at its end point and does not run past it.
    Tick(180);
    EXPECT_NEAR(glm::distance(person->GetTransform().Position(), target), 0.0f, 1e-3f);
    EXPECT_FALSE(person->animator->GetBool("IsRun")) << "arrived: the run flag is cleared";
}
