/*
 * Checks where rectangles and canvases end up on screen: anchors and pivots, nesting and scaling,
 * the mapping from canvas units to pixels, and the projection of world points. The layout tests
 * set values on a RectTransform, call Layout and then compare ScreenBounds, which is x, y, width
 * and height in pixels with y down. Anchored positions have y up, so a box's screen top is the
 * screen height minus its upper edge. The last test compares a layout updated after a change with
 * one computed from nothing.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Compares a box by component to a hundredth of a pixel, which absorbs rounding from scaling.
void ExpectNear(Vec4 expected, Vec4 got, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], got[i], 0.01f) << what << " component " << i;
}

}  // namespace

// A rectangle's screen box for anchors, pivots, size and position, on the reference
// portrait screen and on a half-size one (everything scales by 0.5 when matching width).
TEST(RectTransform, AnchorsAndPivotsPlaceRectsAtTwoResolutions) {
    // Bottom-right: the right edge is at 1080 - 10 = 1070, so x is 970, and the upper edge at 10 +
    // 100 = 110 gives y 1810. Stretched rectangles add sizeDelta to the parent's size, so -100
    // makes the width 980, with 50 left on both sides. With pivot (0, 0) the box grows right and
    // up from the centre (540, 960), giving y 860.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Vec4 onReference;  // x, y, w, h in pixels on 1080 x 1920 (y down)
    } cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {300, 120}, {20, -40}, {20, 40, 300, 120}},
        {"bottom-right, pivot at its corner", {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-10, 10}, {970, 1810, 100, 100}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 0, 1080, 150}},
        {"pivot offset moves the box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {540, 860, 100, 100}},
    };
    for (float factor : {1.0f, 0.5f}) {
        UiFixture f(Vec2(1080, 1920) * factor);
        Canvas& canvas = CreateCanvas(f.world, "Canvas");
        for (const Case& c : cases) {
            // The rectangles pile up as siblings on one canvas; a case still holds because
            // siblings do not influence each other's placement.
            RectTransform& rt = CreateRect(f.world, c.name, &canvas.GetTransform());
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.pivot = c.pivot;
            rt.sizeDelta = c.sizeDelta;
            rt.SetAnchoredPosition(c.position);
            f.ui.Layout();
            ExpectNear(c.onReference * factor, rt.ScreenBounds(), std::string(c.name) + " at x" + std::to_string(factor));
        }
    }
}

TEST(RectTransform, ChildrenNestAndTransformTweensMoveTheRect) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    RectTransform& panel = CreateRect(f.world, "Panel", &canvas.GetTransform());
    panel.Place({0, 0}, {400, 400}, {300, 300});  // centre at (300, 300) canvas units
    RectTransform& child = CreateRect(f.world, "Child", &panel.GetTransform());
    child.Stretch({10, 10}, {-10, -10});
    f.ui.Layout();
    // The panel spans 100 to 500, so the 10-unit insets leave 110 to 490: 380 wide, with the top
    // at 1920 - 490.
    ExpectNear({110, 1920 - 490, 380, 380}, child.ScreenBounds(), "nested stretch");

    // The Transform's local position is the anchored position; its scale applies at the pivot.
    panel.GetTransform().SetLocalPosition({500, 300, 0});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    f.ui.Layout();
    EXPECT_EQ(Vec2(500, 300), panel.AnchoredPosition());
    // Half of 400 around (500, 300) spans x 400 to 600 and y 200 to 400. The child's 380 becomes
    // 190 and its inset of 10 becomes 5, hence 405 and 395.
    ExpectNear({400, 1920 - 400, 200, 200}, panel.ScreenBounds(), "moved and scaled");
    ExpectNear({405, 1920 - 395, 190, 190}, child.ScreenBounds(), "child follows");

    // Offsets rewrite size and position, and placing by canvas point lands the pivot there.
    child.SetOffsetMin({20, 30});
    // Offsets are read back without a layout in between, so they must follow from the rectangle's
    // own values. Moving the minimum corner must leave the maximum one at -10.
    EXPECT_NEAR(20, child.OffsetMin().x, 1e-4f);
    EXPECT_NEAR(30, child.OffsetMin().y, 1e-4f);
    EXPECT_NEAR(-10, child.OffsetMax().x, 1e-4f);
    // The target has to be converted through the moved and scaled parent: (700, 800) is (200, 500)
    // from the panel's pivot, which is (400, 1000) in the panel's own half-size units.
    child.SetCanvasPosition({700, 800});
    f.ui.Layout();
    EXPECT_NEAR(700, child.CanvasPosition().x, 0.01f);
    EXPECT_NEAR(800, child.CanvasPosition().y, 0.01f);
}

TEST(CanvasScaler, MapsThePortraitReferenceOntoEachScreen) {
    // By width, 720 / 1080 = 0.667 and the height becomes 1600 / 0.667 = 2400 units. Letterbox and
    // Expand both take the smaller ratio, 0.5625. Letterbox keeps the reference size and centres
    // its 607.5 pixels, while Expand widens the canvas to 1920 / 0.5625 = 3413.33 units.
    struct Case {
        const char* name;
        ScaleMode mode;
        float match;
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
        Vec2 offset;
    } cases[] = {
        {"same size", ScaleMode::MatchWidthOrHeight, 0, {1080, 1920}, 1, {1080, 1920}, {0, 0}},
        {"narrow phone by width", ScaleMode::MatchWidthOrHeight, 0, {720, 1600}, 720.0f / 1080, {1080, 2400}, {0, 0}},
        {"by height", ScaleMode::MatchWidthOrHeight, 1, {720, 1600}, 1600.0f / 1920, {864, 1920}, {0, 0}},
        {"landscape letterbox", ScaleMode::Letterbox, 0, {1920, 1080}, 1080.0f / 1920, {1080, 1920}, {(1920 - 607.5f) / 2, 0}},
        {"landscape expand", ScaleMode::Expand, 0, {1920, 1080}, 1080.0f / 1920, {3413.33f, 1920}, {0, 0}},
        {"constant pixels", ScaleMode::ConstantPixelSize, 0, {800, 600}, 1, {800, 600}, {0, 0}},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.mode = c.mode;
        scaler.match = c.match;
        CanvasMapping m = ComputeCanvasMapping(scaler, c.screen);
        EXPECT_NEAR(c.scale, m.scale, 1e-4f) << c.name;
        EXPECT_NEAR(c.canvasSize.x, m.canvasSize.x, 0.05f) << c.name;
        EXPECT_NEAR(c.canvasSize.y, m.canvasSize.y, 0.05f) << c.name;
        EXPECT_NEAR(c.offset.x, m.offset.x, 0.05f) << c.name;
        // There and back must return the same point, so the two directions have to agree on scale,
        // offset and the y flip.
        Vec2 back = m.ScreenToCanvas(m.CanvasToScreen({123, 456}));
        EXPECT_NEAR(123, back.x, 1e-3f) << c.name;
        EXPECT_NEAR(456, back.y, 1e-3f) << c.name;
    }
}

TEST(CanvasScaler, WorldPointsProjectThroughACameraToTheCanvas) {
    // The aspect ratio matches the viewport passed below; the camera stands at z = 10 looking at
    // the origin, which therefore lands in the middle, at (540, 960).
    Mat4 proj = glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f);
    Mat4 view = glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
    Vec2 screen;
    float depth = 0;
    ASSERT_TRUE(WorldToScreen(proj * view, {0, 0, 1080, 1920}, Vec3(0), screen, &depth));
    EXPECT_NEAR(540, screen.x, 0.01f);
    EXPECT_NEAR(960, screen.y, 0.01f);
    EXPECT_GT(depth, 0.0f);
    ASSERT_TRUE(WorldToScreen(proj * view, {0, 0, 1080, 1920}, Vec3(1, 1, 0), screen));
    EXPECT_GT(screen.x, 540);
    EXPECT_LT(screen.y, 960) << "up in the world is up on screen (smaller y)";
    // This point is 10 units behind the camera. Dividing by its negative w would still give the
    // screen centre, so the function has to report failure instead.
    EXPECT_FALSE(WorldToScreen(proj * view, {0, 0, 1080, 1920}, Vec3(0, 0, 20), screen)) << "behind the camera";

    // A half-size screen has scale 0.5, so pixel (270, 480) is canvas point (540, 960). Being the
    // centre, it is the same with y up or down.
    CanvasMapping m = ComputeCanvasMapping(CanvasScaler{}, {540, 960});
    Vec2 canvas = m.ScreenToCanvas({270, 480});
    EXPECT_NEAR(540, canvas.x, 0.01f);
    EXPECT_NEAR(960, canvas.y, 0.01f);
}

// A layout that keeps unchanged results still answers as one made from scratch after any
// single change: the rectangle's own values, its parent's, the screen, or its parent itself.
TEST(RectTransform, KeptResultsMatchAFreshLayoutAfterEachKindOfChange) {
    struct Tree {
        UiFixture f;
        Canvas* canvas;
        RectTransform *left, *right, *child;
        explicit Tree(Vec2 screen) : f(screen) {
            canvas = &CreateCanvas(f.world, "Canvas");
            left = &CreateRect(f.world, "Left", &canvas->GetTransform());
            left->Place({0, 0}, {400, 300}, {250, 200});
            right = &CreateRect(f.world, "Right", &canvas->GetTransform());
            right->Place({1, 1}, {300, 500}, {-200, -300});
            child = &CreateRect(f.world, "Child", &left->GetTransform());
            child->Stretch({10, 20}, {-30, -40});
        }
    };
    // The new screen size keeps the aspect ratio, so the canvas stays 1080 x 1920 units and only
    // the scale changes to 2/3. Kept results that watched the canvas size alone would go stale.
    struct Change {
        const char* name;
        void (*apply)(Tree&);
    } changes[] = {
        {"own pivot", [](Tree& t) { t.child->pivot = {0, 1}; }},
        {"own anchors", [](Tree& t) { t.child->anchorMax = {0.5f, 1}; }},
        {"own rotation", [](Tree& t) { t.child->GetTransform().SetLocalEulerAngles({0, 0, 30}); }},
        {"parent size", [](Tree& t) { t.left->sizeDelta = {500, 120}; }},
        {"parent scale", [](Tree& t) { t.left->GetTransform().SetLocalScale({1.5f, 0.5f, 1}); }},
        {"screen size", [](Tree& t) { t.f.ui.SetScreenSize({720, 1280}); }},
        {"new parent", [](Tree& t) { t.child->GetTransform().SetParent(&t.right->GetTransform(), false); }},
    };
    for (const Change& c : changes) {
        // The first Layout gives this tree results to keep before the change; the fresh tree is
        // laid out only after it. New trees per change stop the changes from adding up.
        Tree kept({1080, 1920});
        kept.f.ui.Layout();
        c.apply(kept);
        kept.f.ui.Layout();
        Tree fresh({1080, 1920});
        c.apply(fresh);
        fresh.f.ui.Layout();
        const Vec4 want = fresh.child->ScreenBounds(), got = kept.child->ScreenBounds();
        // Exact comparison, since both trees should run the same arithmetic on the same values.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(want[i], got[i]) << c.name << " component " << i;
    }
}
