/*
 * Checks how pointer input turns into button clicks, from canvas sorting and raycasting through
 * press and release to the listeners that run. Apart from the test of UiEvent on its own, the
 * tests build canvases in a UiFixture, run frames or click directly, and then look at click
 * counters, hit objects or vertices. The counters add up over a test's taps, so an expected value
 * includes the earlier ones. Positions are in canvas units with y up; at 1080 x 1920 a unit is a
 * pixel, so Screen only has to flip y.
 */
#include "UiFixture.h"

#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Screen point of a canvas-unit point on the reference screen.
Vec2 Screen(Vec2 canvas) { return {canvas.x, 1920 - canvas.y}; }

}  // namespace

TEST(UiEvents, ClickGoesToTheTopmostCanvasAndSkipsNonTargets) {
    UiFixture f;
    // Created first but sorted higher: it must win over the later canvas.
    Canvas& high = CreateCanvas(f.world, "High", {}, 5);
    Canvas& low = CreateCanvas(f.world, "Low", {}, 0);
    // Top spans 400 to 600 on both axes and Under 300 to 700, so both contain (500, 500) but only
    // Under contains (650, 650).
    Button& top = ButtonAt(f.world, &high.GetTransform(), {500, 500}, {200, 200}, "Top");
    Button& under = ButtonAt(f.world, &low.GetTransform(), {500, 500}, {400, 400}, "Under");
    int topClicks = 0, underClicks = 0;
    top.onClick.AddListener([&] { ++topClicks; });
    under.onClick.AddListener([&] { ++underClicks; });

    f.Tap(Screen({500, 500}));
    EXPECT_EQ(1, topClicks);
    EXPECT_EQ(0, underClicks);
    f.Tap(Screen({650, 650}));  // only the lower button is there
    EXPECT_EQ(1, underClicks);

    // A decoration over the top button that is not a raycast target lets taps through.
    ui::Image& overlay = CreateImage(f.world, "Overlay", &high.GetTransform(), Color(1, 1, 1, 0.5f));
    RectOf(overlay).Stretch();
    overlay.raycastTarget = false;
    f.Tap(Screen({500, 500}));
    EXPECT_EQ(2, topClicks);
    // As a raycast target it blocks everything below.
    overlay.raycastTarget = true;
    f.Tap(Screen({500, 500}));
    EXPECT_EQ(2, topClicks);
    EXPECT_EQ(1, underClicks);
    // Read straight after the tap, whose last frame still reports a present pointer; an Idle frame
    // would send input without one.
    EXPECT_TRUE(f.ui.IsPointerOverUi());

    // A raycaster limited to another layer ignores the canvas entirely.
    high.GetGameObject().GetComponent<GraphicRaycaster>()->SetLayerMask(Layers::Mask(Layers::Default));
    // Overlay and Top drop out together with their canvas, so the same tap now reaches Under and
    // takes its count from 1 to 2.
    f.Tap(Screen({500, 500}));
    EXPECT_EQ(2, underClicks);
}

TEST(UiEvents, ClickNeedsTheReleaseOverTheSameButton) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    Button& a = ButtonAt(f.world, &canvas.GetTransform(), {200, 200}, {100, 100}, "A");
    ButtonAt(f.world, &canvas.GetTransform(), {800, 200}, {100, 100}, "B");
    int clicks = 0;
    a.onClick.AddListener([&] { ++clicks; });
    // Down and Up are sent separately, rather than through Tap, so the pressed state can be read
    // between the two frames.
    f.Down(Screen({200, 200}));
    EXPECT_TRUE(a.IsPressed());
    f.Up(Screen({800, 200}));
    EXPECT_EQ(0, clicks);
    EXPECT_FALSE(a.IsPressed());
    // A complete tap afterwards shows that the abandoned press left nothing behind that would
    // block or double the next click.
    f.Tap(Screen({200, 200}));
    EXPECT_EQ(1, clicks);
}

TEST(UiEvents, DisabledButtonsIgnoreClicksAndShowTheDisabledTint) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    Button& b = ButtonAt(f.world, &canvas.GetTransform(), {300, 300}, {200, 200});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.SetInteractable(false);
    f.Tap(Screen({300, 300}));
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(b.disabledColor, b.GetGameObject().GetComponent<ui::Image>()->Tint());
    // Click bypasses the pointer and the raycast, so this covers the button's own check of its
    // state.
    b.Click();
    EXPECT_EQ(0, clicks) << "a scripted click respects the state too";

    b.SetInteractable(true);
    f.Tap(Screen({300, 300}));
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(b.normalColor, b.GetGameObject().GetComponent<ui::Image>()->Tint());

    // A non-interactable canvas group above switches the button off.
    canvas.GetGameObject().AddComponent<CanvasGroup>().interactable = false;
    // The button's own flag is still true here, so only the group on the canvas object can be what
    // stops the click.
    f.Tap(Screen({300, 300}));
    EXPECT_EQ(1, clicks);
}

TEST(UiEvents, ListenersAreRemovedByReceiverAndMethod) {
    // OnClick is inherited, so &Receiver::OnClick is a pointer to a ClickCounter member while
    // &Receiver::OnOther is one of Receiver. AddListener and RemoveListener have to accept both
    // with a Receiver pointer.
    struct Receiver : ClickCounter {
        int other = 0;
        void OnOther() { ++other; }
    };
    Receiver first, second;
    UiEvent<> event;
    event.AddListener(&first, &Receiver::OnClick);
    event.AddListener(&first, &Receiver::OnOther);
    event.AddListener(&second, &Receiver::OnClick);
    int plain = 0;
    // A lambda has no receiver and method to be found by, so the returned id is the handle for
    // removing it.
    ListenerId id = event.AddListener([&] { ++plain; });
    event.Invoke();
    EXPECT_EQ(1, first.clicks);
    EXPECT_EQ(1, first.other);
    EXPECT_EQ(1, second.clicks);
    EXPECT_EQ(1, plain);

    EXPECT_TRUE(event.RemoveListener(&first, &Receiver::OnClick));
    EXPECT_FALSE(event.RemoveListener(&first, &Receiver::OnClick)) << "already gone";
    EXPECT_TRUE(event.RemoveListener(id));
    event.Invoke();
    EXPECT_EQ(1, first.clicks) << "removed";
    EXPECT_EQ(2, first.other) << "same receiver, other method stays";
    EXPECT_EQ(2, second.clicks) << "same method, other receiver stays";
    EXPECT_EQ(1, plain);

    // Removing a listener that has not run yet, from inside the event, stops it at once.
    UiEvent<> chain;
    Receiver late;
    // Listeners run in the order they were added, so this one removes the second before its turn
    // comes. The lambda itself stays registered, which is the one listener counted at the end.
    chain.AddListener([&] { chain.RemoveListener(&late, &Receiver::OnClick); });
    chain.AddListener(&late, &Receiver::OnClick);
    chain.Invoke();
    EXPECT_EQ(0, late.clicks);
    EXPECT_EQ(1, chain.ListenerCount());
}

TEST(UiEvents, ListenersOnDestroyedComponentsAreSkipped) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    Button& b = ButtonAt(f.world, &canvas.GetTransform(), {300, 300}, {200, 200});
    // The receiver is a component owned by another object, so it can die while the button still
    // holds its listener.
    struct Probe : Component {
        int clicks = 0;
        void OnClick() { ++clicks; }
    };
    GameObject& holder = f.world.CreateObject("Holder");
    Probe& probe = holder.AddComponent<Probe>();
    b.onClick.AddListener(&probe, &Probe::OnClick);
    b.Click();
    EXPECT_EQ(1, probe.clicks);
    // The listener is deliberately left registered. From here on the probe reference dangles, so
    // its counter must not be read again; the test passes by getting through the next click.
    f.world.DestroyImmediate(holder);
    b.Click();  // must not touch the destroyed probe
    SUCCEED();
}

TEST(UiEvents, RaycastAllListsObjectsNearestFirstAndSendClickReachesOne) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    ui::Image& back = CreateImage(f.world, "Back", &canvas.GetTransform(), Color::White());
    RectOf(back).Stretch();
    Button& target = ButtonAt(f.world, &canvas.GetTransform(), {400, 400}, {300, 300}, "Target");
    Canvas& overlayCanvas = CreateCanvas(f.world, "Overlay", {}, 10);
    ui::Image& shade = CreateImage(f.world, "Shade", &overlayCanvas.GetTransform(), Color(0, 0, 0, 0.5f));
    RectOf(shade).Stretch();
    // The direct query below sends no input of its own, so one frame is run first to lay the
    // rectangles out.
    f.Idle();

    std::vector<RaycastResult> hits;
    f.ui.RaycastAll(Screen({400, 400}), hits);
    // The higher sorting order comes first, which puts Shade (10) ahead of the canvas at 0. Within
    // that canvas the later sibling is nearer, so Target precedes Back.
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ(&shade.GetGameObject(), hits[0].object.Get());
    EXPECT_EQ(&target.GetGameObject(), hits[1].object.Get());
    EXPECT_EQ(&back.GetGameObject(), hits[2].object.Get());
    EXPECT_EQ(10, hits[0].sortingOrder);

    int clicks = 0;
    target.onClick.AddListener([&] { ++clicks; });
    f.Tap(Screen({400, 400}));
    EXPECT_EQ(0, clicks) << "the shade catches the tap";
    // SendClick starts from the given object and does no raycast, so the shade in front has no
    // say. The result tells whether anything took the click.
    EXPECT_TRUE(f.ui.SendClick(*hits[1].object.Get()));
    EXPECT_EQ(1, clicks) << "passed through to the chosen object";
    EXPECT_FALSE(f.ui.SendClick(shade.GetGameObject())) << "nothing up the shade's tree takes clicks";

    // The vector still holds the three earlier hits, so a size of 2 also shows that RaycastAll
    // replaces the contents. Target spans 250 to 550 and is missed here.
    f.ui.RaycastAll(Screen({1000, 1000}), hits);
    EXPECT_EQ(2u, hits.size()) << "the back and the shade only";
}

TEST(UiEvents, NestedCanvasWithOverrideSortingDrawsAndHitsAboveLaterSiblings) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas", {}, 2);
    RectTransform& bar = CreateRect(f.world, "TopBar", &canvas.GetTransform());
    bar.Stretch();
    Canvas& barCanvas = bar.GetGameObject().AddComponent<Canvas>();
    barCanvas.overrideSorting = true;
    barCanvas.sortingOrder = 3;
    // Canvases from CreateCanvas come with a raycaster, but this one is added by hand and needs
    // its own for InBar to be hit through it.
    bar.GetGameObject().AddComponent<GraphicRaycaster>();
    Button& inBar = ButtonAt(f.world, &bar.GetTransform(), {300, 300}, {200, 200}, "InBar");
    ui::Image& later = CreateImage(f.world, "Later", &canvas.GetTransform(), Color::Black());  // after the bar in hierarchy
    RectOf(later).Stretch();
    f.Idle();
    EXPECT_EQ(&inBar.GetGameObject(), f.ui.Raycast(Screen({300, 300})));
    // Drawn last: its quad's vertices come after the full-screen image.
    const auto& v = f.ui.GetDrawList().Vertices();
    // Two quads of four vertices: the bar is a bare rectangle and draws nothing. Vertex 4 starts
    // the second quad, and x = 200 is InBar's left edge (300 - 100), whereas Later begins at 0.
    ASSERT_EQ(8u, v.size());
    EXPECT_NEAR(200, v[4].position.x, 0.01f);

    barCanvas.overrideSorting = false;  // now it draws with its parent, in hierarchy order
    f.Idle();
    EXPECT_EQ(&later.GetGameObject(), f.ui.Raycast(Screen({300, 300})));
}

TEST(UiEvents, DraggingAButtonInsideAScrollListScrollsInsteadOfClicking) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    ui::Image& viewport = CreateImage(f.world, "Viewport", &canvas.GetTransform(), Color(1, 1, 1, 0));
    RectOf(viewport).Place({0, 0}, {600, 600}, {540, 960});
    RectTransform& content = CreateRect(f.world, "Content", &viewport.GetTransform());
    // Content hangs from the viewport's top edge, as wide as the viewport and 2000 high. The
    // viewport is 600 high, which leaves 1400 units to scroll.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 2000};
    ScrollView& scroll = viewport.GetGameObject().AddComponent<ScrollView>();
    scroll.content = &content;
    // Without inertia the content stops where the finger lets go, so its position can be compared
    // with the drag distance.
    scroll.inertia = false;
    Button& item = CreateButton(f.world, "Item", &content.GetTransform(), Color::White(), 0);
    // The item fills the whole content, so the drag is certain to begin on the button.
    RectOf(item).Stretch();
    int clicks = 0;
    item.onClick.AddListener([&] { ++clicks; });

    f.Drag(Screen({540, 960}), Screen({540, 1160}));
    EXPECT_EQ(0, clicks);
    EXPECT_FALSE(item.IsPressed());
    // The finger moves from canvas y 960 to 1160. The content must travel the full 200 units, with
    // no distance lost before the drag is recognised.
    EXPECT_NEAR(200, content.AnchoredPosition().y, 0.5f) << "content follows the finger up";
    f.Tap(Screen({540, 960}));
    EXPECT_EQ(1, clicks) << "a tap without moving still clicks";
}

TEST(UiEvents, WithARendererWithoutAGpuTheDrawListStaysEmptyButTapsStillLand) {
    UiFixture f;
    f.world.AddSystem<RenderSystem>();  // the headless back end
    Canvas& canvas = CreateCanvas(f.world, "Canvas", {}, 0);
    Button& button = ButtonAt(f.world, &canvas.GetTransform(), {500, 500}, {200, 200});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    f.Idle();
    // Without any RenderSystem a frame does fill the list, as the nested canvas test relies on.
    // With one that has no GPU the frame skips that work but still does layout and hit testing.
    EXPECT_TRUE(f.ui.GetDrawList().Vertices().empty()) << "nothing would draw it";
    EXPECT_TRUE(RectOf(button).IsLaidOut());
    EXPECT_EQ(&button.GetGameObject(), f.ui.Raycast(Screen({500, 500})));
    f.Tap(Screen({500, 500}));
    EXPECT_EQ(1, clicks);
    f.ui.BuildDrawList();  // on request it is still filled
    EXPECT_FALSE(f.ui.GetDrawList().Vertices().empty());
}
