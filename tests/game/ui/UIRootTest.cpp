// The panel registry, layers, the pop-up queue and the display formats of the interface
// root, over small probe panels written to a temporary content folder.
#include "UiFixture.h"

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "game/run/GameContral.h"
#include "game/run/RunTestScene.h"
#include "game/ui/root/CustomButton.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/root/UIGraphicRaycaster.h"

#include <filesystem>
#include <fstream>

using namespace game;

namespace {

// The number only makes each instantiation a base class of its own, so two probes with the same
// members still have different types. The counters show how often the root ran Init and Close on a
// panel.
template <int N>
struct Probe : BasePanel {
    int inits = 0, closes = 0;
    void Init() override {
        BasePanel::Init();
        ++inits;
    }
    void Close() override { ++closes; }
};
// Each name below appears again in SetUp as a template file name, as the component type inside
// that file and as the registry key. A rename has to be made in all of these places.
struct MainProbe : Probe<0> { static constexpr const char* ClassName = "MainPanel"; };
struct TutorialProbe : Probe<1> { static constexpr const char* ClassName = "TutorialPanel"; };
struct PopupA : Probe<2> { static constexpr const char* ClassName = "PopupA"; };
struct PopupB : Probe<3> { static constexpr const char* ClassName = "PopupB"; };
// A subclass of a panel class is a different class for Add, Get and Close.
struct PopupASub : PopupA { static constexpr const char* ClassName = "PopupASub"; };

// Runs the interface fixture over a temporary content folder that holds the shipped root template
// and one tiny template per probe. A level controller is added as well, because ChackIsMainPanel
// is false without a loaded run level.
class UIRootTest : public testing_ui::UiTest {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("uiroot_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "resources/UI");
        // The base SetUp builds the root from this content folder, so the shipped template has to
        // be in it. Overwriting lets the copy succeed in a folder left behind by an earlier run
        // with the same process id.
        std::filesystem::copy_file(testing_foundation::ContentDir() + "/resources/UI/UIRoot.json",
                                   dir / "resources/UI/UIRoot.json", std::filesystem::copy_options::overwrite_existing);
        // Anchors from 0 to 1 with a zero size delta stretch the panel over its whole parent. The
        // second component is the probe itself, found by its registered name.
        for (const char* name : {"MainPanel", "TutorialPanel", "PopupA", "PopupB", "PopupASub"}) {
            std::ofstream(dir / "resources/UI" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "layer": "UI", "components": [)"
                << R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
                << R"({"type": ")" << name << R"("}]})";
        }
        // The files must exist before this call, which creates the root from them. The
        // registrations must follow it, because the base creates the registry, and so must the
        // level controller, which needs the world.
        UiTest::SetUp();
        registry->Register<MainProbe>("MainPanel");
        registry->Register<TutorialProbe>("TutorialPanel");
        registry->Register<PopupA>("PopupA");
        registry->Register<PopupB>("PopupB");
        registry->Register<PopupASub>("PopupASub");
        runLevel = &game::AddIdleLevelController(*world).GetGameObject();
    }
    void TearDown() override {
        // The base goes first: it releases the world with its panels before the folder they were
        // loaded from is deleted.
        UiTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Called by the base SetUp, after dir has been set. Only the resources are redirected; the
    // locale folder is still the shipped one.
    std::string ContentRoot() override { return dir.string(); }

    std::filesystem::path dir;
    // A run level counts as loaded while a level controller exists.
    engine::GameObject* runLevel = nullptr;
    // Immediate destruction lets a test see the unloaded state without running a frame. The
    // pointer is cleared because its object is gone.
    void UnloadRunLevel() {
        world->DestroyImmediate(*runLevel);
        runLevel = nullptr;
    }
};

// PopupA takes order 2 and PopupB takes 4. Closing PopupB does not give 4 back, so MainPanel takes
// 6.
TEST_F(UIRootTest, PanelsGetOrdersTwoFourSixNeverReusedWithTheirOwnCanvasUnderRoot) {
    auto* a = root->Add<PopupA>();
    auto* b = root->Add<PopupB>();
    ASSERT_TRUE(a && b);
    root->Close<PopupB>();
    auto* c = root->Add<MainProbe>();
    ASSERT_NE(nullptr, c);
    Frame();
    EXPECT_EQ(2, a->GetCurrentSortLayer());
    EXPECT_EQ(6, c->GetCurrentSortLayer());
    EXPECT_EQ(6, root->CurrentUILayer());
    for (BasePanel* p : {static_cast<BasePanel*>(a), static_cast<BasePanel*>(c)}) {
        auto* canvas = p->GetComponent<engine::ui::Canvas>();
        ASSERT_NE(nullptr, canvas);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(p->GetCurrentSortLayer(), canvas->sortingOrder);
        auto* raycaster = p->GetComponent<UIGraphicRaycaster>();
        ASSERT_NE(nullptr, raycaster);
        EXPECT_EQ(engine::Layers::Mask(engine::Layers::FromName("UI")), raycaster->GetLayerMask());
        EXPECT_EQ(&root->Root->GetGameObject().GetTransform(), p->GetGameObject().GetTransform().Parent());
        EXPECT_EQ(root->GetGameObject().Layer(), p->GetGameObject().Layer());
    }
    EXPECT_EQ(1, a->inits);
    EXPECT_EQ(1, c->inits);
    // The closed panel leaves no gap in the open list: MainPanel moves up to index 1, though its
    // sorting order is 6.
    ASSERT_EQ(2u, root->OpenCount());
    EXPECT_EQ(a, root->OpenAt(0));
    EXPECT_EQ(c, root->OpenAt(1));
}

// The second Add returns the same pointer and runs no second Init. The counter stays at 4, which
// PopupB took, so showing a panel again uses up no order.
TEST_F(UIRootTest, AddOfAnOpenPanelOnlyShowsItAgain) {
    auto* a = root->Add<PopupA>();
    root->Add<PopupB>();
    a->Hide();
    EXPECT_FALSE(a->GetGameObject().IsActiveSelf());
    EXPECT_EQ(a, root->Add<PopupA>());
    EXPECT_TRUE(a->GetGameObject().IsActiveSelf());
    EXPECT_EQ(1, a->inits);
    EXPECT_EQ(4, root->CurrentUILayer());
    EXPECT_EQ(a, root->OpenAt(0));  // the list order is kept
}

// PopupASub derives from PopupA, so a lookup by dynamic_cast would find it as a PopupA. The test
// pins that the root compares exact classes instead.
TEST_F(UIRootTest, GetAndCloseMatchTheExactClassOnly) {
    auto* sub = root->Add<PopupASub>();
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(nullptr, root->Get<PopupA>());
    root->Close<PopupA>();  // not open: nothing happens
    EXPECT_EQ(1u, root->OpenCount());
    EXPECT_EQ(sub, root->Get<PopupASub>());

    engine::WeakRef<engine::GameObject> object(&sub->GetGameObject());
    // Closing takes two steps: the panel leaves the list and its Close runs at once, but the
    // object lives until the frame. That is why sub->closes may still be read before Frame(), and
    // why only the weak reference is used after it.
    root->Close<PopupASub>();
    EXPECT_EQ(1, sub->closes);  // Destroy runs the panel's Close
    EXPECT_EQ(nullptr, root->Get<PopupASub>());
    Frame();
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(UIRootTest, APanelDestroyedWithoutCloseIsDroppedAndCanBeOpenedAgain) {
    auto* a = root->Add<PopupA>();
    // This goes round the root's own Close, so the root has to notice the loss itself. Get and
    // OpenCount must already leave the panel out in this same frame. The reopened panel takes
    // order 4, since 2 is spent.
    world->Destroy(a->GetGameObject());
    EXPECT_EQ(nullptr, root->Get<PopupA>());
    EXPECT_EQ(0u, root->OpenCount());
    Frame();
    auto* again = root->Add<PopupA>();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1u, root->OpenCount());
    EXPECT_EQ(4, again->GetCurrentSortLayer());
}

// The steps take the open count through 0, 1, 2, 3, 2 and 1, so a count alone cannot give the
// answers: two open panels pass with the tutorial on top and fail with PopupA on top.
TEST_F(UIRootTest, MainScreenShowsWithTheMainPanelAloneOrUnderTheTutorial) {
    EXPECT_FALSE(root->ChackIsMainPanel());  // nothing open
    root->Add<MainProbe>();
    EXPECT_TRUE(root->ChackIsMainPanel());
    root->Add<TutorialProbe>();
    EXPECT_TRUE(root->ChackIsMainPanel());
    root->Add<PopupA>();
    engine::Transform& rootChildren = root->Root->GetGameObject().GetTransform();
    EXPECT_EQ(&root->Get<TutorialProbe>()->GetGameObject().GetTransform(), rootChildren.Children().back())
        << "the tutorial overlay stays above a panel opened after it";
    EXPECT_FALSE(root->ChackIsMainPanel());  // three open
    root->Close<TutorialProbe>();
    EXPECT_FALSE(root->ChackIsMainPanel());  // the newer of two is not the tutorial
    root->Close<PopupA>();
    root->Get<MainProbe>()->Hide();
    EXPECT_TRUE(root->ChackIsMainPanel());  // hidden panels still count as open
    // MainPanel is the only open panel at this point and the check has just passed, so only the
    // missing run level can turn the answer to false.
    UnloadRunLevel();
    EXPECT_FALSE(root->ChackIsMainPanel());  // no run level loaded
}

TEST_F(UIRootTest, PopupsRunOnePerReturnToTheMainScreenOneFrameAfterTheClose) {
    root->Add<MainProbe>();
    int now = 0;
    root->AddBackEvts([&] { ++now; });
    EXPECT_EQ(1, now);  // main screen showing: at once

    std::vector<int> ran;
    // PopupA covers the main screen, so the next two callbacks are queued instead of running at
    // once like the first.
    root->Add<PopupA>();
    root->AddBackEvts([&] { ran.push_back(1); });
    root->AddBackEvts([&] { ran.push_back(2); });
    EXPECT_EQ(2u, root->BackEvtCount());
    root->Close<PopupA>();
    EXPECT_TRUE(ran.empty());  // not in the frame of the close
    Frame();
    EXPECT_EQ(std::vector<int>{1}, ran);
    // Further frames on the main screen do not drain the queue; it takes another panel opening and
    // closing, as below.
    Frame(3);
    EXPECT_EQ(std::vector<int>{1}, ran);  // the second waits for the next return

    root->Add<PopupB>();
    root->Close<PopupB>();
    Frame();
    EXPECT_EQ((std::vector<int>{1, 2}), ran);
    EXPECT_EQ(0u, root->BackEvtCount());
}

// The announcement comes during Close itself, while the queued callback waits for the next frame
// and needs the main screen to be showing still. PopupB opens between the two, so the callback
// stays in the queue.
TEST_F(UIRootTest, BackOnMainIsAnnouncedAndAPopupWaitsIfAnotherPanelOpensInTheFrame) {
    int backs = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&backs};
    EvtDispatcher::AddListener(Events::OnBackMainPanel, EvtHandler::Of<&Counter::Hit>(&counter));
    root->Add<MainProbe>();
    root->Add<PopupA>();
    int ran = 0;
    root->AddBackEvts([&] { ++ran; });
    root->Close<PopupA>();
    EXPECT_EQ(1, backs);
    root->Add<PopupB>();  // covers the main screen again before the step runs
    Frame(2);
    EXPECT_EQ(0, ran);
    EXPECT_EQ(1u, root->BackEvtCount());
    // The dispatcher is reached through static calls and counter lives on this stack, so the
    // listener has to go before the test returns.
    EvtDispatcher::RemoveListener(Events::OnBackMainPanel, EvtHandler::Of<&Counter::Hit>(&counter));
}

// With no run level the main screen never counts as showing. The callback is queued although
// MainPanel is alone, and closing PopupA does not release it.
TEST_F(UIRootTest, OutsideARunLevelPopupsAlwaysQueue) {
    UnloadRunLevel();
    root->Add<MainProbe>();
    int ran = 0;
    root->AddBackEvts([&] { ++ran; });
    root->Add<PopupA>();
    root->Close<PopupA>();
    Frame(3);
    EXPECT_EQ(0, ran);
    EXPECT_EQ(1u, root->BackEvtCount());
}

TEST_F(UIRootTest, TheOfferQueueOfTheModelsOpensPanelsByName) {
    // The opener ties a name to a typed Add, so code that queues a panel needs only the string.
    // The queued panel then waits like any other callback: covered by PopupA, it opens one frame
    // after the close.
    UIRoot::RegisterOpener("PopupB", [](UIRoot& r) { r.Add<PopupB>(); });
    root->Add<MainProbe>();
    root->Add<PopupA>();
    root->QueuePanel("PopupB");
    EXPECT_EQ(nullptr, root->Get<PopupB>());
    root->Close<PopupA>();
    Frame();
    EXPECT_NE(nullptr, root->Get<PopupB>());
}

// With no camera to project through, both entry points hand the world position back unchanged.
TEST_F(UIRootTest, WorldPositionsMapOntoTheCanvasAndFallBackWithoutACamera) {
    engine::Vec3 p(1, 2, 3);
    EXPECT_EQ(p, root->GetUIPos(p));  // no main camera
    EXPECT_EQ(p, ToolManager::GetUIPos(p));
}

TEST_F(UIRootTest, WorldPositionsSeenByTheMainCameraLandOnTheCanvas) {
    world->AddSystem<engine::RenderSystem>();  // the null back end: cameras, no drawing
    engine::GameObject& cameraObject = world->CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Ten units back puts the origin in front of the camera, while the point at z = -20 further
    // down lies behind it.
    cameraObject.GetTransform().SetPosition(engine::Vec3(0, 0, -10));
    cameraObject.AddComponent<engine::Camera>().SetPixelSize(540, 960);
    Frame();
    // The screen's centre is the canvas's centre: 1080 x 1920 units on a 540 x 960 screen.
    engine::Vec3 ui = root->GetUIPos(engine::Vec3(0, 0, 0));
    EXPECT_NEAR(540.0f, ui.x, 0.5f);
    EXPECT_NEAR(960.0f, ui.y, 0.5f);
    engine::Vec3 right = root->GetUIPos(engine::Vec3(1, 1, 0));
    EXPECT_GT(right.x, ui.x);
    EXPECT_GT(right.y, ui.y);  // canvas y runs up
    engine::Vec3 behind = root->GetUIPos(engine::Vec3(0, 0, -20));
    EXPECT_LE(behind.z, 0.0f);  // not on the plane: the raw screen point
    // Screen pixels (y down) to the root's rectangle, whose pivot is its centre.
    engine::Vec2 local = root->ScreenToUIPos(engine::Vec2(270, 0));
    // The point is the top middle of the screen. At two canvas units per pixel, x is 270 * 2 - 540
    // = 0, and y, turned to run up, is (960 - 0) * 2 - 960 = 960.
    EXPECT_NEAR(0.0f, local.x, 0.5f);
    EXPECT_NEAR(960.0f, local.y, 0.5f);
}

TEST_F(UIRootTest, TheRootAndItsPanelsSurviveSceneLoads) {
    // A function builds this scene, so the temporary folder needs no scene file.
    world->RegisterScene("Other", [](engine::World& w, const std::string&) {
        w.CreateObject("Thing");
        return true;
    });
    auto* a = root->Add<PopupA>();
    // Weak references can be asked whether their objects are alive even if the scene load had
    // destroyed them; the raw pointers could not.
    engine::WeakRef<engine::Component> rootRef(root), panelRef(a);
    world->LoadScene("Other");
    Frame(2);
    EXPECT_TRUE(rootRef.IsAlive());
    EXPECT_TRUE(panelRef.IsAlive());
    EXPECT_EQ(a, root->Get<PopupA>());
    EXPECT_EQ(root, UIRoot::Inst);
}

TEST_F(UIRootTest, CustomButtonClicksWhenThePointerGoesDown) {
    engine::GameObject& object = world->CreateObject("Button");
    object.AddComponent<engine::ui::RectTransform>();
    auto& button = object.AddComponent<CustomButton>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // No release is sent in this test, so the click can come only from the press.
    button.OnPointerDown(engine::ui::PointerEvent{});
    EXPECT_EQ(1, clicks);
    EXPECT_TRUE(button.IsPressed());
    button.SetInteractable(false);
    button.OnPointerDown(engine::ui::PointerEvent{});
    EXPECT_EQ(1, clicks);
}

// Below 1000 the index sets the number of decimals and halves round away from zero: 12.5 gives 13
// and -2.5 gives -3. From 1000 up there are two decimals whatever the index, as 1234.5 with index
// 1 shows. Negative numbers get no suffix.
TEST(UIRootFormat, ShortNumbers) {
    struct Case {
        double num;
        int index;
        const char* text;
    } cases[] = {
        {0, 0, "0"},           {999, 0, "999"},         {999.5, 0, "1000"},     {12.5, 0, "13"},
        {12.34, 1, "12.3"},    {12, 1, "12.0"},         {-5000, 0, "-5000"},    {-2.5, 0, "-3"},
        {1000, 0, "1.00K"},    {1500, 0, "1.50K"},      {999999, 0, "1000.00K"}, {2e6, 0, "2.00m"},
        {3.5e9, 0, "3.50b"},   {1e12, 0, "1.00t"},      {1e15, 0, "1.00aa"},    {1e42, 0, "1.00aj"},
        {1e93, 0, "1.00ba"},   {1.005e3, 0, "1.00K"},   {1234.5, 1, "1.23K"},   {1e168, 0, "1.00bz"},
        {1e171, 0, "1000.00bz"},  // beyond the table: stays on the last suffix
    };
    // The suffix is chosen before rounding, so 999999 stays in thousands as 1000.00K. After t,
    // each factor of 1000 moves one letter on: aa is 1e15, aj is 1e42, ba is 1e93 and bz is 1e168.
    for (const Case& c : cases) EXPECT_EQ(c.text, UIRoot::GetNumStr(c.num, c.index)) << c.num << " index " << c.index;
}

// Hours and days appear only once they are reached: 3725 is 1 h, 2 min and 5 s, and 90061 is one
// day, one hour, one minute and one second. Seconds are rounded without carrying into the minutes,
// so 59.6 reads 00:60.
TEST(UIRootFormat, Clock) {
    struct Case {
        float s;
        bool ms;
        const char* text;
    } cases[] = {
        {0, false, "00:00"},          {65, false, "01:05"},      {3725, false, "01:02:05"},
        {90061, false, "01:01:01:01"}, {59.6f, false, "00:60"},   {59.4f, false, "00:59"},
        {86400, false, "01:00:00:00"}, {3600, false, "01:00:00"}, {-5, false, "00:-05"},
        {65, true, "01:00:05"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, UIRoot::GetTimeStr(c.s, c.ms)) << c.s;
}

}  // namespace
