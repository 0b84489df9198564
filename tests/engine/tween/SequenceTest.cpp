/*
 * Plays sequences by ticking a World and checks where items land on the timeline, how loops replay
 * them and which calls reach a sequence through its target. Note builds callbacks that append to a
 * shared journal, so the order of completions can be compared as a list.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void Run(float seconds, float dt = 0.05f) {
        // Rounding matters: a quotient such as 0.35f / 0.05f can fall just below 7, and a plain
        // cast would then drop a frame.
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) world.Tick(dt);
    }
    TweenCallback Note(const char* line) {
        return [this, line] { journal.push_back(line); };
    }

    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    Transform& node = world.CreateObject("Tip").GetTransform();
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SequenceTest, ItemsPlayOnTheirTimelineAndCallbacksFireInOrder) {
    node.SetLocalScale(Vec3(0));
    float alpha = 1;
    Sequence s = tweens.CreateSequence();
    // Append goes after everything so far, not after the last item added: the fade ends at 0.6 +
    // 0.6 = 1.2, so the interval runs from 1.2 to 1.4.
    s.Append(tweens.Scale(node, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete(Note("scaled")))
        .Insert(0.18f, tweens.LocalMoveY(node, 50.0f, 0.6f).SetEase(Ease::Linear).OnComplete(Note("risen")))
        .Insert(0.6f, tweens.To(alpha, 0.0f, 0.6f).SetEase(Ease::Linear).OnComplete(Note("faded")))
        .InsertCallback(0.5f, Note("middle"))
        .AppendInterval(0.2f)
        .AppendCallback(Note("end"));
    s.OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(1.4f, s.Duration());

    Run(0.1f);
    EXPECT_NEAR(1.0f / 3.0f, node.LocalScale().x, 1e-4f);
    EXPECT_EQ(0.0f, node.LocalPosition().y);  // not reached yet
    Run(0.1f);
    // At 0.2 s the move has had 0.02 s, the part of the frame after 0.18, so y is about 1.67.
    EXPECT_NEAR(50.0f * 0.02f / 0.6f, node.LocalPosition().y, 1e-3f);
    Run(0.7f);  // 0.9 s
    EXPECT_FLOAT_EQ(1.0f, node.LocalScale().x);
    EXPECT_FLOAT_EQ(50.0f, node.LocalPosition().y);
    EXPECT_NEAR(0.5f, alpha, 1e-3f);
    Run(0.6f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(0.0f, alpha);
    EXPECT_EQ((std::vector<std::string>{"scaled", "middle", "risen", "faded", "end", "sequence"}), journal);
}

TEST_F(SequenceTest, JoinStartsWithTheLastItem) {
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.LocalMoveX(node, 1.0f, 0.2f)).AppendInterval(0.3f).Join(tweens.ScaleZ(node, 3.0f, 0.1f));
    // 0.2 + 0.3; the joined tween spans 0.2 to 0.3 and adds nothing.
    EXPECT_FLOAT_EQ(0.5f, s.Duration());
    Run(0.35f);
    EXPECT_FLOAT_EQ(3.0f, node.LocalScale().z);  // joined at 0.2, the interval's start
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, LoopsReplayTheChildrenRestartAndYoyo) {
    float x = 0;
    Sequence restart = tweens.CreateSequence();
    restart.AppendCallback(Note("begin")).Append(tweens.To(x, 1.0f, 1.0f).SetEase(Ease::Linear));
    restart.SetLoops(2);
    Run(1.5f);
    // The second pass is 0.5 s old: x went back to 0 and the callback fired again.
    EXPECT_NEAR(0.5f, x, 1e-3f);
    EXPECT_EQ((std::vector<std::string>{"begin", "begin"}), journal);
    Run(0.6f);
    EXPECT_FLOAT_EQ(1.0f, x);
    EXPECT_FALSE(restart.IsActive());

    float y = 0;
    Sequence yoyo = tweens.CreateSequence();
    yoyo.AppendInterval(0.5f).Append(tweens.To(y, 1.0f, 1.0f).SetEase(Ease::Linear));
    yoyo.SetLoops(-1, LoopType::Yoyo);
    Run(1.5f);
    EXPECT_NEAR(1.0f, y, 1e-5f);
    Run(0.5f);  // 0.5 s back from the end
    EXPECT_NEAR(0.5f, y, 1e-3f);
    Run(0.75f);  // back to the start, in the interval
    // 1.25 s back from the end is 0.25 on the timeline, before the tween's start at 0.5, so y
    // holds its start value.
    EXPECT_FLOAT_EQ(0.0f, y);
    yoyo.Kill();
}

TEST_F(SequenceTest, CompleteAndKillByTargetSeeTheSequence) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(a, 5.0f, 1.0f).OnComplete(Note("child"))).AppendCallback(Note("callback"));
    s.SetTarget(&journal).OnComplete(Note("sequence"));
    Run(0.1f);
    EXPECT_EQ(0, tweens.Complete(&a));  // children belong to the sequence
    // The count is 1 for the sequence alone, although its child and callback finish with it, ahead
    // of its own OnComplete.
    EXPECT_EQ(1, tweens.Complete(&journal));
    EXPECT_FLOAT_EQ(5.0f, a);
    EXPECT_EQ((std::vector<std::string>{"child", "callback", "sequence"}), journal);

    float b = 0;
    Sequence k = tweens.CreateSequence();
    k.Append(tweens.To(b, 5.0f, 1.0f)).AppendCallback(Note("never"));
    k.SetTarget(&b);
    Run(0.1f);
    EXPECT_EQ(1, tweens.Kill(&b));
    const float stopped = b;
    Run(2.0f);
    EXPECT_EQ(stopped, b);
    EXPECT_EQ(3u, journal.size());
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyRun) {
    float a = 0, b = 0;
    Tween running = tweens.To(a, 1.0f, 1.0f);
    Run(0.1f);
    Sequence s = tweens.CreateSequence();
    // Append leaves a running tween out, so the 0.5 s one is all that takes up time.
    s.Append(running).Append(tweens.To(b, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, s.Duration());
    Run(0.5f);
    EXPECT_NEAR(0.84f, a, 1e-3f);  // still runs on its own (out-quad at 0.6 s)
    EXPECT_TRUE(running.IsActive());
    EXPECT_FALSE(s.IsActive());
}
