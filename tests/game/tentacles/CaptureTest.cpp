// The catching arm: reach, capture timer, reel-in, a person who gets away, and Stop in
// each state.
#include "TentacleFixture.h"

#include "engine/physics/Collider.h"
#include "game/tentacles/AttackTentacle.h"
#include "game/tentacles/Attacked.h"

#include <vector>

using engine::Vec3;
using game::AttackTentacle;
using testing_tentacles::Frame;

namespace {

// A person that records what the arm tells it.
class PersonProbe : public game::Attacked {
public:
    std::vector<float> progress;
    std::vector<bool> ends;
    int starts = 0;
    // The base call stays in, so the person's real state, such as IsCaptured, changes as in the
    // game while the probe only counts.
    void StartCaptured() override {
        Attacked::StartCaptured();
        ++starts;
    }
    // Unlike the other two overrides this one does not call the base: the value is only recorded,
    // in the order it was reported.
    void RefreshCapturedProgress(float p) override { progress.push_back(p); }
    void EndCaptured(bool isCaptured) override {
        Attacked::EndCaptured(isCaptured);
        ends.push_back(isCaptured);
    }
};

class CaptureTest : public testing_tentacles::TentacleTest {
protected:
    // Has to run before a test touches scene, arm or person, and again after every SetUp, since
    // the old pointers belong to the previous world. The ASSERT leaves only this helper, not the
    // calling test.
    void Start(float attackTime) {
        scene = BuildStill(2, true);
        scene.venom->AttackTime = attackTime;
        ASSERT_NE(nullptr, scene.venom->Attack) << "the arm is found at HeadObj/Head/AttackTentacle";
        arm = scene.venom->Attack;
        person = &MakePerson(Vec3(0.5f, 0, 3));
    }
    // The object stays inactive while it is put together and is switched on last, so the probe
    // becomes active with its position, Model child and collider already in place.
    PersonProbe& MakePerson(const Vec3& at) {
        engine::GameObject& object = world->CreateObject("Person");
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        world->CreateObject("Model", &object.GetTransform()).GetTransform().SetLocalPosition(Vec3(0, 0.2f, 0));
        object.AddComponent<engine::SphereCollider>(0.4f, true);
        auto& probe = object.AddComponent<PersonProbe>();
        object.SetActive(true);
        return probe;
    }
    bool ArmActive() const { return arm->GetGameObject().IsActiveSelf(); }

    game::TentacleScene scene;
    AttackTentacle* arm = nullptr;
    PersonProbe* person = nullptr;
};

}  // namespace

TEST_F(CaptureTest, InstantCaptureReelsThePersonInRightAfterTheReach) {
    Start(0.0f);
    EXPECT_FALSE(ArmActive()) << "idle arms are switched off";
    scene.venom->EnterAttackRange(person);
    EXPECT_TRUE(scene.venom->IsAttack);
    EXPECT_TRUE(ArmActive());
    EXPECT_TRUE(arm->IsStart && arm->IsChackState);
    EXPECT_FLOAT_EQ(scene.venom->Wide(), arm->GetTransform().LocalScale().x);
    const Vec3 root = arm->GetTransform().Position();
    // Nothing has ticked since the attack began, so the arm has no length yet and every bone still
    // sits at its root.
    for (engine::Transform* bone : arm->Bones) EXPECT_LT(glm::length(bone->Position() - root), 1e-4f);

    PersonProbe& other = MakePerson(Vec3(-1, 0, 2));
    scene.venom->EnterAttackRange(&other);  // busy: ignored
    EXPECT_EQ(person, arm->CurrentTargetOBJ.Get());

    // The reach lasts 0.25 s, or 15 frames. This stops after 14, with the tip almost there but
    // nobody caught; the two frames that follow carry it past the end.
    Run(0.25f - Frame);
    EXPECT_FALSE(arm->IsGetAI);
    EXPECT_LT(glm::length(arm->TargetPoint->Position() - (person->GetTransform().Position() + Vec3(0, 1, 0))), 0.05f)
        << "the tip has reached the person, one unit up";
    Run(2 * Frame);
    EXPECT_TRUE(arm->IsGetAI) << "no timer when the capture time is 0";
    EXPECT_TRUE(person->IsCaptured);
    EXPECT_EQ(1, person->starts);
    // With a capture time of 0 there is no countdown, but the person still hears one final
    // progress value of 0.
    EXPECT_EQ(std::vector<float>{0.0f}, person->progress);
    EXPECT_EQ(&arm->GetGameObject(), person->TargetTra.Get()) << "follows the arm's root";
    EXPECT_EQ(0, scene.venom->FinishCount);

    // Enough for the whole reel-in. Only its end reports the finish, hands over the person and
    // frees the arm for the next target.
    Run(0.3f);
    EXPECT_EQ(1, scene.venom->FinishCount);
    EXPECT_EQ(person, scene.venom->LastFinished);
    EXPECT_FALSE(person->GetGameObject().IsActiveSelf()) << "eaten";
    EXPECT_FALSE(person->Collider->IsEnabled());
    EXPECT_EQ(Vec3(0, -0.1f, 0), person->Model->LocalPosition());
    EXPECT_FALSE(person->TargetTra);
    EXPECT_FALSE(scene.venom->IsAttack);
    EXPECT_FALSE(ArmActive());
    EXPECT_FALSE(arm->IsStart || arm->IsGetAI);

    scene.venom->EnterAttackRange(&other);  // free again
    EXPECT_EQ(&other, arm->CurrentTargetOBJ.Get());
}

TEST_F(CaptureTest, TimedCaptureCountsTheProgressDownFromOneToZero) {
    Start(1.0f);
    scene.venom->EnterAttackRange(person);
    // The timer starts when the reach ends, so this is 0.25 s of reaching plus half of the 1 s
    // timer, which leaves a progress of 0.5. The 0.05 allowed below is three frames of countdown.
    Run(0.25f + 0.5f);
    EXPECT_TRUE(person->IsCaptured);
    EXPECT_FALSE(arm->IsGetAI);
    ASSERT_FALSE(person->progress.empty());
    for (size_t i = 1; i < person->progress.size(); ++i) EXPECT_LE(person->progress[i], person->progress[i - 1]);
    EXPECT_NEAR(0.5f, person->progress.back(), 0.05f) << "linear";
    // Brings the total to 1.3 s, just past the 1.25 s at which reach and timer are both over. The
    // reel-in has begun but must not have finished, or there would be no lift left to observe.
    Run(0.55f);
    EXPECT_TRUE(arm->IsGetAI);
    EXPECT_FLOAT_EQ(0.0f, person->progress.back());
    // The person is lifted while the arm pulls back.
    Run(0.15f);
    EXPECT_GT(person->GetTransform().Position().y, 0.5f);
}

TEST_F(CaptureTest, APersonWhoGetsAwayEndsTheAttackWithNothing) {
    struct Case {
        const char* when;
        float attackTime;
        float loseAfter;  // seconds from the start
    };
    // The reach ends at 0.25 s and the timer at 1.25 s, so 0.1 s falls inside the first and 0.6 s
    // inside the second.
    for (Case c : {Case{"while reaching", 0.0f, 0.1f}, Case{"while the timer runs", 1.0f, 0.6f}}) {
        // Each case gets a fresh world by calling SetUp and TearDown by hand, on top of the calls
        // the test framework makes around the whole test.
        SetUp();
        Start(c.attackTime);
        scene.venom->EnterAttackRange(person);
        Run(c.loseAfter);
        // The arm notices the loss on the next tick and drops its target then, but the finish is
        // reported only after the pull-back of about 0.1 s.
        scene.venom->Lose = true;
        world->Tick(Frame);
        EXPECT_FALSE(arm->IsChackState) << c.when;
        EXPECT_EQ(nullptr, arm->CurrentTargetOBJ.Get()) << c.when;
        EXPECT_EQ(0, scene.venom->FinishCount) << c.when << ": a short pull-back first";
        Run(0.1f + 2 * Frame);
        EXPECT_EQ(1, scene.venom->FinishCount) << c.when;
        EXPECT_EQ(nullptr, scene.venom->LastFinished) << c.when;
        EXPECT_FALSE(person->IsCaptured) << c.when;
        EXPECT_TRUE(person->GetGameObject().IsActiveSelf()) << c.when;
        EXPECT_FALSE(ArmActive()) << c.when;
        // StartCaptured comes only once the tip has arrived, so a person lost during the reach was
        // never told of a capture and has none to be released from.
        EXPECT_EQ(c.attackTime > 0 ? 1 : 0, person->starts) << c.when;
        if (c.attackTime > 0) {
            EXPECT_EQ(std::vector<bool>{false}, person->ends) << c.when;
        }
        TearDown();
    }
}

TEST_F(CaptureTest, StopFinishesWhatIsUnderWay) {
    struct Case {
        const char* state;
        float attackTime;
        float stopAfter;  // -1: never started
        int finishes;
        bool eaten;
    };
    // The last case stops at 0.35 s, after the catch at 0.25 s and before the reel-in is over. A
    // person already caught counts as eaten; before that, Stop lets the person go and finishes
    // with null.
    for (Case c : {Case{"idle", 0.0f, -1.0f, 0, false}, Case{"reaching", 0.0f, 0.1f, 1, false},
                   Case{"capturing", 1.0f, 0.6f, 1, false}, Case{"reeling in", 0.0f, 0.35f, 1, true}}) {
        SetUp();
        Start(c.attackTime);
        if (c.stopAfter >= 0) {
            scene.venom->EnterAttackRange(person);
            Run(c.stopAfter);
        }
        arm->Stop();
        // No tick lies between Stop and these checks, so the finish has to be reported inside the
        // call itself.
        EXPECT_EQ(c.finishes, scene.venom->FinishCount) << c.state << ": at once";
        EXPECT_EQ(c.eaten ? person : nullptr, scene.venom->LastFinished) << c.state;
        EXPECT_EQ(!c.eaten, person->GetGameObject().IsActiveSelf()) << c.state;
        EXPECT_FALSE(ArmActive()) << c.state;
        EXPECT_FALSE(arm->IsStart) << c.state;
        EXPECT_FALSE(scene.venom->IsAttack) << c.state;
        if (c.stopAfter >= 0 && !c.eaten) {
            EXPECT_FLOAT_EQ(0.0f, arm->Scale) << c.state;
        }
        // Long enough for a reach or reel-in left running to end and report a second finish.
        Run(0.5f);
        EXPECT_EQ(c.finishes, scene.venom->FinishCount) << c.state << ": nothing fires later";
        TearDown();
    }
}

TEST_F(CaptureTest, AFollowerKeepsItsHorizontalOffsetAndItsHeight) {
    Start(0.0f);
    engine::GameObject& leader = world->CreateObject("Leader");
    leader.GetTransform().SetPosition(Vec3(1, 5, 1));
    // The offset is person minus leader, (0.5, 0, 3) - (1, 5, 1), with the height difference of -5
    // dropped to 0. After the leader's move the person stands at 4 - 0.5 = 3.5 and -2 + 2 = 0,
    // still at its own height.
    person->SetFollow(&leader.GetTransform());
    EXPECT_EQ(Vec3(-0.5f, 0, 2), person->Offset);
    leader.GetTransform().SetPosition(Vec3(4, 9, -2));
    world->Tick(Frame);
    EXPECT_EQ(Vec3(3.5f, 0, 0), person->GetTransform().Position());
    // A null leader ends the following: the person stays put instead of being carried along by the
    // next move.
    person->SetFollow(nullptr);
    leader.GetTransform().SetPosition(Vec3(0));
    world->Tick(Frame);
    EXPECT_EQ(Vec3(3.5f, 0, 0), person->GetTransform().Position());
}
