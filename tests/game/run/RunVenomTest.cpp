// The runner's venom body: size rules against the runner's level, tentacles added and
// removed at the top of the index range, the ride height's overshoot, feet and head over
// the ground, and the runner driving the body.
#include "VenomFixture.h"

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"
#include "game/foundation/DataContral.h"
#include "game/tentacles/AttackTentacle.h"
#include "game/foundation/Const.h"
#include "game/tentacles/BaseVenom.h"
#include "game/tentacles/FootPoint.h"

#include <algorithm>
#include <vector>

using game::BaseVenom;
using game::BaseTentacle;
using testing_venom::VenomTest;

TEST(BaseVenomRules, SizeRulesAtTheirEnds) {
    struct Case {
        int n, tentacles;
        float wide, height, model;
    } cases[] = {
        {-3, 2, 0.25f, 0.25f, 0.0f}, {0, 2, 0.25f, 0.25f, 0.0f},  {25, 27, 0.875f, 0.5179f, 0.5f},
        {50, 52, 1.5f, 0.7857f, 1.0f}, {70, 52, 1.5f, 1.0f, 1.0f}, {200, 52, 1.5f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(BaseVenom::TentacleCount(c.n), c.tentacles);
        EXPECT_NEAR(BaseVenom::WideFor(c.n), c.wide, 1e-4f);
        EXPECT_NEAR(BaseVenom::RideHeight(c.n), c.height, 1e-4f);
        EXPECT_NEAR(BaseVenom::ModelHeight(c.n), c.model, 1e-4f);
    }
}

// The number is the level divided by 5 and rounded down, so 9 gives 1 and 10 gives 2. At level 260
// the number and the tentacle count are both 52 by coincidence: the count is the cap of 50 plus
// the two base tentacles.
TEST_F(VenomTest, InitBuildsTheTentaclesForTheRunnersLevel) {
    struct Case {
        int level, num, tentacles;
        float wide;
    } cases[] = {{9, 1, 3, 0.275f}, {10, 2, 4, 0.3f}, {260, 52, 52, 1.5f}};
    // The same body is initialised again for each case, so Init has to replace the previous size
    // completely, not add to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        player->Level = c.level;
        venom->Init();
        EXPECT_TRUE(venom->IsInit);
        EXPECT_EQ(venom->InitNum, c.num);
        // Fatal on a mismatch, because the loop below indexes the list up to the expected count.
        ASSERT_EQ(int(venom->Tentacles.size()), c.tentacles);
        EXPECT_EQ(LiveTentacles(), c.tentacles);
        EXPECT_NEAR(venom->Wide(), c.wide, 1e-5f);
        for (int k = 0; k < c.tentacles; ++k) {
            BaseTentacle* t = venom->Tentacles[size_t(k)].Get();
            EXPECT_EQ(t->CurrentIndex, k);
            EXPECT_EQ(t->TargetPoint.Get(), venom->Points[size_t(k)]) << "tentacle k plants at foot point k";
            EXPECT_NEAR(t->OldWide, c.wide, 1e-5f) << "created at the number's width";
        }
        ASSERT_NE(nullptr, venom->TipNum);
        // The label shows the number itself, which the size caps don't limit.
        EXPECT_EQ(venom->TipNum->Text(), std::to_string(c.num));
        // No frame is ticked after Init, so both heights must already be in place and not still on
        // their way there.
        EXPECT_NEAR(venom->HeadModel->LocalPosition().y, BaseVenom::ModelHeight(c.num), 1e-5f);
        EXPECT_NEAR(venom->Head->LocalPosition().y, BaseVenom::RideHeight(c.num), 1e-5f);
        // The number keeps its place beside the head at every size (the template's 0.2 above
        // the head model, 1.3 to its side).
        EXPECT_NEAR(venom->Tip->LocalPosition().y - venom->HeadModel->LocalPosition().y, 0.2f, 1e-5f);
        EXPECT_NEAR(venom->Tip->LocalPosition().x, 1.3f, 1e-5f);
    }
}

TEST_F(VenomTest, TentaclesComeAndGoAtTheTopOfTheIndexRange) {
    SetLevel(50);  // number 10: 12 tentacles
    venom->Init();
    std::vector<BaseTentacle*> before;
    // The pointers are kept to compare identity later: a resize must leave the lower slots with
    // the very same tentacles, not equal new ones.
    for (auto& t : venom->Tentacles) before.push_back(t.Get());
    ASSERT_EQ(before.size(), 12u);

    SetLevel(100);  // number 20: 22
    ASSERT_EQ(venom->Tentacles.size(), 22u);
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(venom->Tentacles[k].Get(), before[k]) << "kept at " << k;
    for (size_t k = 12; k < 22; ++k) EXPECT_EQ(venom->Tentacles[k]->CurrentIndex, int(k));

    BaseTentacle* top = venom->Tentacles.back().Get();
    // The list drops this tentacle on the next change, so a weak reference is what can still tell
    // a parked object from a destroyed one.
    engine::WeakRef<BaseTentacle> topRef = top;
    SetLevel(25);  // number 5: 7
    ASSERT_EQ(venom->Tentacles.size(), 7u);
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(venom->Tentacles[k].Get(), before[k]);
    Tick(30);  // the removed ones pull back and go to the pool
    // Still alive after half a second: removal hands the tentacle back for reuse and does not
    // destroy it.
    ASSERT_TRUE(topRef.Get() != nullptr);
    EXPECT_FALSE(topRef->GetGameObject().IsActiveSelf()) << "a removed tentacle is back in the pool";

    // Below zero: clamped, the two base tentacles stay; beyond 50 no more are grown.
    venom->AdjustNum(-100);
    EXPECT_EQ(venom->InitNum, 0);
    EXPECT_EQ(venom->Tentacles.size(), 2u);
    venom->AdjustNum(60);
    EXPECT_EQ(venom->InitNum, 60);
    EXPECT_EQ(venom->Tentacles.size(), 52u);
    // The number is kept unclamped above 50. Had it been stored as 50, taking 5 away would leave
    // 45 and 47 tentacles; instead 60 - 5 = 55 still gives 52, and the next -10 reaches 45 and 47.
    venom->AdjustNum(-5);
    EXPECT_EQ(venom->Tentacles.size(), 52u) << "55 is still above the cap";
    venom->AdjustNum(-10);
    EXPECT_EQ(venom->Tentacles.size(), 47u);
}

// The direction of the overshoot depends on the goal against the height set by Init, not against
// the height just before the change. From 10 to 30 to 20 the goal 0.464 lies above the first
// height 0.357, so the head swings up by 0.5 although it is coming down from 30. From 30 to 20 the
// goal lies below the first height 0.571, so it dips by 0.3.
TEST_F(VenomTest, RideHeightOvershootsAgainstTheFirstHeight) {
    struct Case {
        const char* what;
        std::vector<int> levels;  // first sets the first height; the others follow one by one
        float peak, settle;       // of the last change
    } cases[] = {
        {"0 to 35 rises past the goal first", {0, 175}, 0.625f + 0.5f, 0.625f},
        {"10 to 30 to 20 still overshoots upward", {50, 150, 100}, 20.0f / 70.0f * 0.75f + 0.25f + 0.5f,
         20.0f / 70.0f * 0.75f + 0.25f},
        {"30 to 20 dips below the goal", {150, 100}, 20.0f / 70.0f * 0.75f + 0.25f - 0.3f,
         20.0f / 70.0f * 0.75f + 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly, without SetLevel, so that Init alone takes this level as the first height.
        player->Level = c.levels[0];
        venom->Init();
        EXPECT_NEAR(venom->Head->LocalPosition().y, BaseVenom::RideHeight(c.levels[0] / 5), 1e-5f);
        for (size_t i = 1; i + 1 < c.levels.size(); ++i) SetLevel(c.levels[i]);  // a new change completes the last
        const float start = venom->Head->LocalPosition().y;
        SetLevel(c.levels.back());
        float extreme = start;
        for (int f = 0; f < 30; ++f) {
            Tick();
            const float y = venom->Head->LocalPosition().y;
            // Follows the highest or the lowest point, depending on which side of the goal the
            // peak is expected.
            extreme = c.peak > c.settle ? std::max(extreme, y) : std::min(extreme, y);
        }
        // Looser than the settle check, since whole frames sample the motion and can step past its
        // exact peak.
        EXPECT_NEAR(extreme, c.peak, 0.01f);
        EXPECT_NEAR(venom->Head->LocalPosition().y, c.settle, 1e-4f);
    }
}

// Three seconds of running at the largest size, where the most tentacles step and get replaced.
// Slot and index must still agree afterwards, because growing and shrinking work by index.
TEST_F(VenomTest, RunnerDrivesTheBodyOverTheTrack) {
    SetLevel(260);
    venom->Init();
    scene.StartPlay();
    scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 640, 360));
    Tick(180);
    EXPECT_GT(player->GetTransform().Position().z, 5.0f) << "the runner ran";
    EXPECT_EQ(venom->Tentacles.size(), 52u);
    EXPECT_EQ(LiveTentacles(), 52) << "every stepping tentacle is replaced in its slot";
    for (int k = 0; k < 52; ++k) EXPECT_EQ(venom->Tentacles[size_t(k)]->CurrentIndex, k);
    EXPECT_NEAR(venom->HeadObj->Position().y, 0.65f, 1e-3f) << "the head object rides 0.65 over the track";
    for (auto& t : venom->Tentacles) EXPECT_NEAR(t->CurrentPoint.y, 0.0f, 1e-3f) << "feet on the track";

    // The long jump pauses the body and restores it.
    player->Jump();
    // Checked before any tick: the pause takes effect within the Jump call itself.
    EXPECT_TRUE(venom->IsPause);
    for (auto& t : venom->Tentacles) EXPECT_TRUE(t->IsStop);
    Tick(240);
    EXPECT_FALSE(venom->IsPause);
}

// Materials are compared by pointer, so the test relies on a path loaded here and by the body
// giving the same shared material. The skin must reach four places: tentacles already present,
// ones grown later, the arm and the head.
TEST_F(VenomTest, SkinComesFromTheSkinListAtTheClampedColourIndex) {
    // A reference, so the assignment below changes the shared table that the body reads its skin
    // from. It has to come before Init.
    auto& config = game::DataContral::Config;
    config.Skins = {"Effects/Materials/Tentacle", "Effects/Materials/DiamondGem"};
    engine::MaterialPtr gem = resources.Load<engine::Material>("Effects/Materials/DiamondGem");
    ASSERT_NE(nullptr, gem);
    Info().CurrentColorIndex = 7;  // beyond the two-entry list: its last entry
    SetLevel(50);
    venom->Init();
    EXPECT_EQ(venom->SkinMat, gem);
    SetLevel(100);  // tentacles grown later wear it too
    for (auto& t : venom->Tentacles) EXPECT_EQ(t->MeshRenderer->SharedMaterial(), gem);
    ASSERT_NE(nullptr, venom->Attack);
    auto* arm = venom->Attack->GetGameObject().Find("Model")->GetComponent<engine::TubeRenderer>();
    EXPECT_EQ(arm->SharedMaterial(), gem) << "the arm wears the body's skin";
    ASSERT_NE(nullptr, venom->HeadModel);
    auto* head = venom->HeadModel->GetGameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(head->SharedMaterial(), gem) << "the head wears it too";

    Info().CurrentColorIndex = 0;
    // Init is not called again: the refresh must recolour the existing tentacles and the same head
    // renderer in place.
    player->RefreshSkin();  // through the runner's hook
    EXPECT_NE(venom->SkinMat, gem);
    for (auto& t : venom->Tentacles) EXPECT_EQ(t->MeshRenderer->SharedMaterial(), venom->SkinMat);
    EXPECT_EQ(head->SharedMaterial(), venom->SkinMat);
}
