// Floating labels, gauges and badges: Tip, FollowTip, WorldCanvas, RedPoint, LevelTip.
#include "UiFixture.h"

#include "engine/assets/ObjectPool.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/fx/EffectPools.h"
#include "game/ui/labels/FollowTip.h"
#include "game/ui/labels/LevelTip.h"
#include "game/ui/labels/RedPoint.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/labels/WorldCanvas.h"

using namespace game;

namespace {

// Checks floating labels, gauges and badges through what a player would see: text, fill, position,
// scale, colour and whether an object is active. Simple labels are built by hand from bare
// objects, while those that depend on a template's layout are instantiated under the UI root
// through the fixture's helper. A test then sets values or raises an event and, where the effect
// takes time, advances the clock before reading the result. The world, UI root and resources come
// from the base fixture.
class LabelsTest : public testing_ui::UiTest {
protected:
    // Content problems are reported as non-fatal failures, so a null object can still be returned;
    // callers assert on it before use.
    engine::GameObject* Make(const char* path) {
        engine::InstantiateOptions options;
        options.world = world.get();
        options.parent = &root->Root->GetGameObject().GetTransform();
        engine::ContentErrors errors;
        engine::GameObject* object = resources->Instantiate(path, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        return object;
    }
};

TEST_F(LabelsTest, FollowTipShowsFractionsAndPercentagesAndToleratesAMissingLabel) {
    engine::GameObject& tip = world->CreateObject("Gauge");
    // The child objects exist before FollowTip is added, so they are in place whenever it looks
    // for them.
    auto& num = engine::ui::CreateText(*world, "Num", &tip.GetTransform(), "", 30);
    engine::GameObject& progress = world->CreateObject("Progress", &tip.GetTransform());
    auto& fill = engine::ui::CreateImage(*world, "ProgressValue", &progress.GetTransform(), engine::Color::White());
    auto& follow = tip.AddComponent<FollowTip>();
    follow.UpdateValue(0.456f);
    // The percentage is cut, not rounded: 0.456 reads 45%, while the bar keeps the full fraction.
    EXPECT_EQ("45%", num.GetText());
    EXPECT_FLOAT_EQ(0.456f, fill.FillAmount());
    // With a maximum given, the label drops the decimals of 3.7, but the fill is still 3.7 / 10 =
    // 0.37.
    follow.UpdateValue(3.7f, 10.0f);
    EXPECT_EQ("3/10", num.GetText());
    EXPECT_FLOAT_EQ(0.37f, fill.FillAmount());

    // This gauge has no "Num" child: the bar must still move, and the shown text stays empty.
    engine::GameObject& bare = world->CreateObject("Bare");
    engine::GameObject& bareProgress = world->CreateObject("Progress", &bare.GetTransform());
    auto& bareFill = engine::ui::CreateImage(*world, "ProgressValue", &bareProgress.GetTransform(), engine::Color::White());
    auto& noLabel = bare.AddComponent<FollowTip>();
    noLabel.UpdateValue(0.5f);
    EXPECT_FLOAT_EQ(0.5f, bareFill.FillAmount());
    EXPECT_EQ("", noLabel.ShownText());
}

TEST_F(LabelsTest, WorldCanvasPutsOneDecimalValueLabelsOnTheGround) {
    engine::GameObject& canvasObject = world->CreateObject("WorldCanvas");
    world->CreateObject("Tip", &canvasObject.GetTransform());
    auto& canvas = canvasObject.AddComponent<WorldCanvas>();
    EXPECT_EQ(&canvas, WorldCanvas::Inst);
    // A zero value produces no label at all, so callers get null back.
    EXPECT_EQ(nullptr, canvas.ShowTip(engine::Vec3(1, 5, 2), 0.0f));
    engine::GameObject* tip = canvas.ShowTip(engine::Vec3(1, 5, 2), 12.34f);
    ASSERT_NE(nullptr, tip);
    engine::Vec3 p = tip->GetTransform().Position();
    EXPECT_FLOAT_EQ(1.0f, p.x);
    // The height passed in, 5, is replaced by 0.1; only x and z are kept.
    EXPECT_FLOAT_EQ(0.1f, p.y);
    EXPECT_FLOAT_EQ(2.0f, p.z);
    auto* text = tip->GetTransform().Find("Tip/Text")->GetGameObject().GetComponent<engine::WorldText>();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("12.3", text->Text());

    // With the scene's effect pool the label comes from it, under the canvas's "Tip". The
    // pool builds its copies through the global resources.
    engine::Resources::Global().SetContentRoot(testing_foundation::ContentDir());
    game::RegisterAll(engine::ComponentRegistry::Global(), engine::Resources::Global());
    engine::InstantiateOptions options;
    options.world = world.get();
    engine::ContentErrors errors;
    // Instantiating the pool template must also set VFX::pool, which the next ShowTip call depends
    // on.
    ASSERT_NE(nullptr, resources->Instantiate("Pools/VFX", options, errors));
    ASSERT_TRUE(VFX::pool);
    engine::GameObject* pooled = canvas.ShowTip(engine::Vec3(-3, 0, 4), 2500.0f);
    ASSERT_NE(nullptr, pooled);
    EXPECT_EQ(canvas.Tip, pooled->GetTransform().Parent());
    // From the thousands on, the short format with two decimals replaces the single decimal seen
    // above.
    EXPECT_EQ("2.50K", pooled->GetTransform().Find("Tip/Text")->GetGameObject().GetComponent<engine::WorldText>()->Text());
}

TEST_F(LabelsTest, TipPopsRisesAndFadesAndReplaysWhenReactivated) {
    engine::GameObject* object = Make("UI/Tips/Tip");
    ASSERT_NE(nullptr, object);
    auto* tip = object->GetComponent<Tip>();
    tip->Init(engine::Color(1, 0, 0, 1), "+5", 150.0f);
    auto* label = tip->TipTra->Children()[0]->GetGameObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ("+5", label->GetText());
    // The second round starts from a tip that has already risen and faded, so it proves that
    // reactivation resets scale and alpha.
    for (int round = 0; round < 2; ++round) {
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FLOAT_EQ(0.0f, tip->TipTra->LocalScale().x);
        EXPECT_FLOAT_EQ(1.0f, label->color.a);
        Seconds(0.35f);
        EXPECT_NEAR(1.0f, tip->TipTra->LocalScale().x, 1e-4);
        EXPECT_FLOAT_EQ(1.0f, label->color.a);  // the fade starts at 0.6 s
        // This makes 1.25 s since activation; the final height is the 150 given to Init.
        Seconds(0.9f);
        EXPECT_NEAR(150.0f, tip->TipTra->LocalPosition().y, 1e-3);
        EXPECT_NEAR(0.0f, label->color.a, 1e-4);
        EXPECT_FLOAT_EQ(1.0f, label->color.r);  // colour otherwise kept
    }
}

TEST_F(LabelsTest, RedPointShowsExactlyWhileItsConditionHolds) {
    engine::GameObject& badge = world->CreateObject("Badge");
    auto& point = badge.AddComponent<RedPoint>();
    bool full = false;
    point.StateEvt = Events::OnAICreat;
    // The condition captures the flag by reference, so each trigger sees its current value.
    point.StateCB = [&] { return full; };
    // No event has been raised yet: the badge must hide by itself when the condition is false at
    // the start.
    Frame();
    EXPECT_FALSE(badge.IsActiveSelf());
    full = true;
    // The badge is inactive here, so its listener has to keep working while hidden, and it must
    // react within the trigger call, as no frame runs before the check.
    EvtDispatcher::Trigger(Events::OnAICreat);
    EXPECT_TRUE(badge.IsActiveSelf());
    full = false;
    EvtDispatcher::Trigger(Events::OnAICreat);
    EXPECT_FALSE(badge.IsActiveSelf());
}

TEST_F(LabelsTest, LevelTipAtLevelSixteenShowsSixMarkersAndRaisesTheBoss) {
    // Levels are stored from zero, so 15 is level sixteen; it is set before the template is
    // instantiated because levelIndex is checked straight afterwards.
    DataContral::playerData->Level = 15;
    engine::GameObject* object = Make("UI/Tips/LevelTip");
    ASSERT_NE(nullptr, object);
    auto* tip = object->GetComponent<LevelTip>();
    EXPECT_EQ(5, tip->levelIndex);
    // Both heights are taken before any frame runs, as the baseline for the boss's 20-unit lift
    // and the diamond's unchanged place.
    float bossY = tip->Boss->LocalPosition().y, diamondY = tip->Diamond->LocalPosition().y;
    Frame(3);
    // Indices 0 to 5 give the six markers; going through the whole list also proves that the later
    // ones are hidden.
    for (int i = 0; i < tip->ShowList->ChildCount(); ++i)
        EXPECT_EQ(i <= 5, tip->ShowList->Children()[size_t(i)]->GetGameObject().IsActiveSelf()) << i;
    EXPECT_FLOAT_EQ(bossY + 20.0f, tip->Boss->LocalPosition().y);
    EXPECT_FLOAT_EQ(diamondY, tip->Diamond->LocalPosition().y);
    auto* marker = tip->ShowList->Children()[5]->GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto* current = tip->Current->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Canvas positions are compared because local ones are relative to each object's own parent.
    engine::Vec2 a = marker->CanvasPosition(), b = current->CanvasPosition();
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

}  // namespace
