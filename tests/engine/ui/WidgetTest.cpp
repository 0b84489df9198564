/*
 * Drives the joystick, scroll view and input field through simulated frames and checks the state
 * they end up in. A scene is built in code, a gesture or typed input is fed in frame by frame, and
 * the widget's value, its transforms and what its listeners received are compared with worked-out
 * numbers. Positions are written in canvas units and converted just before they become pointer
 * input. The order of frames matters, because a widget reacts to input when the world ticks and
 * the joystick reports on the fixed step.
 */
#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace uitest;

namespace {

// Canvas y grows upwards and pointer y downwards, so y is flipped over the 1920 height: canvas
// (300, 400) becomes screen (300, 1520). The fixture's default screen size must stay in step with
// this constant.
Vec2 Screen(Vec2 canvas) { return {canvas.x, 1920 - canvas.y}; }

// Puts a joystick on a fully transparent touch area and records each reported value in order. The
// listener captures this, so a scene must stay where it was constructed.
struct JoystickScene : UiFixture {
    Joystick* stick;
    std::vector<Vec2> reports;
    JoystickScene() {
        Canvas& canvas = CreateCanvas(world, "Canvas");
        ui::Image& area = CreateImage(world, "Joystick", &canvas.GetTransform(), Color(1, 1, 1, 0));
        RectOf(area).Place({0, 0}, {1080, 960}, {540, 480});  // the lower half of the screen
        stick = &area.GetGameObject().AddComponent<Joystick>();
        stick->radius = 100;
        stick->onValueChanged.AddListener([this](Vec2 v) { reports.push_back(v); });
    }
};

}  // namespace

TEST(Joystick, ReportsTheHandleOffsetOverItsRadiusClampedToOne) {
    struct Case {
        const char* name;
        Vec2 move;  // canvas units from where the finger went down
        // Expected value is the move divided by the radius of 100, cut to length 1 with its
        // direction kept. For (300, -300) the length is about 424, so the result is the unit
        // diagonal (0.70711, -0.70711).
        Vec2 value;
    } cases[] = {
        {"at rest under the finger", {0, 0}, {0, 0}},
        {"half right", {50, 0}, {0.5f, 0}},
        {"full up", {0, 100}, {0, 1}},
        {"beyond full, diagonal", {300, -300}, {0.70711f, -0.70711f}},
        {"beyond full, left", {-250, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps reports and touch state from leaking into the next.
        JoystickScene s;
        s.Idle();
        Vec2 downAt{300, 400};
        s.Down(Screen(downAt));
        s.Move(Screen(downAt + c.move));
        EXPECT_NEAR(c.value.x, s.stick->Value().x, 1e-3f) << c.name;
        EXPECT_NEAR(c.value.y, s.stick->Value().y, 1e-3f) << c.name;
        EXPECT_LE(glm::length(s.stick->Value()), 1.0001f) << c.name;
        // Guards the back() call below. Idle, press and move make three frames, 0.05 s, so the
        // third crosses the fixed step at 0.04 s and the last report already carries the move.
        ASSERT_FALSE(s.reports.empty());
        EXPECT_NEAR(c.value.x, s.reports.back().x, 1e-3f) << c.name << ": the fixed step reports it";
        // The pad appeared where the finger went down.
        GameObject* base = s.stick->GetGameObject().Find("Base");
        ASSERT_TRUE(base);
        EXPECT_TRUE(base->IsActiveSelf());
        EXPECT_NEAR(downAt.x, base->GetComponent<RectTransform>()->CanvasPosition().x, 0.5f) << c.name;
        s.Up(Screen(downAt + c.move));
        EXPECT_EQ(Vec2(0), s.stick->Value()) << c.name << ": released";
        EXPECT_FALSE(base->IsActiveSelf());
    }
}

// A pad drawn at a fixed place still measures the drag from where the finger went down.
TEST(Joystick, AFixedDisplayPadIsDrawnAtItsPlaceAndMeasuresFromThePress) {
    JoystickScene s;
    s.stick->displayFixed = true;
    // The offset counts from the area's centre at (540, 480), which puts the pad at (540, 180).
    s.stick->displayAt = Vec2(0, -300);  // 180 units above the area's bottom
    s.Idle();
    const Vec2 downAt{300, 400};
    s.Down(Screen(downAt));
    s.Move(Screen(downAt + Vec2(50, 0)));
    EXPECT_NEAR(0.5f, s.stick->Value().x, 1e-3f);
    EXPECT_NEAR(0.0f, s.stick->Value().y, 1e-3f);
    GameObject* base = s.stick->GetGameObject().Find("Base");
    GameObject* handle = s.stick->GetGameObject().Find("Handle");
    ASSERT_TRUE(base && handle);
    const Vec2 pad = base->GetComponent<RectTransform>()->CanvasPosition();
    EXPECT_NEAR(540.0f, pad.x, 0.5f);  // the area's centre, not the finger
    EXPECT_NEAR(180.0f, pad.y, 0.5f);
    // Pad centre 540 plus the 50 units dragged; the press at x 300 plays no part in where the
    // handle is drawn.
    EXPECT_NEAR(590.0f, handle->GetComponent<RectTransform>()->CanvasPosition().x, 0.5f);  // leaning by the drag
}

TEST(Joystick, ReportsZeroEveryFixedStepWhileUntouched) {
    JoystickScene s;
    s.Idle(10);  // 10 frames of 1/60 s: 8 fixed steps of 1/50 s
    EXPECT_GE(s.reports.size(), 8u);
    for (Vec2 v : s.reports) EXPECT_EQ(Vec2(0), v);
    s.Down(Screen({900, 1500}));  // outside the area (upper half): nothing happens
    EXPECT_FALSE(s.stick->IsTouched());
}

namespace {

// A 600 x 600 viewport covering canvas y 660 to 1260, with content hung from its top edge. An
// anchored y of 0 shows the top of the content and positive values move it up, as far as 1000 -
// 600 = 400.
struct ListScene : UiFixture {
    ScrollView* scroll;
    RectTransform* content;
    explicit ListScene(MovementType type) {
        Canvas& canvas = CreateCanvas(world, "Canvas");
        ui::Image& viewport = CreateImage(world, "Viewport", &canvas.GetTransform(), Color(1, 1, 1, 0));
        RectOf(viewport).Place({0, 0}, {600, 600}, {540, 960});
        viewport.GetGameObject().AddComponent<RectMask>();
        content = &CreateRect(world, "Content", &viewport.GetTransform());
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};  // 400 units of travel
        scroll = &viewport.GetGameObject().AddComponent<ScrollView>();
        scroll->content = content;
        scroll->movementType = type;
        Idle();
    }
};

}  // namespace

TEST(ScrollView, ClampedContentStopsAtEitherEnd) {
    ListScene s(MovementType::Clamped);
    s.Drag(Screen({540, 700}), Screen({540, 1500}), 8);  // 800 up: only 400 possible
    EXPECT_NEAR(400, s.content->AnchoredPosition().y, 0.01f);
    // Half a second without input shows that leftover speed from the drag does not carry the
    // content past its end.
    s.Idle(30);
    EXPECT_NEAR(400, s.content->AnchoredPosition().y, 0.01f);
    EXPECT_NEAR(0, s.scroll->NormalizedPosition().y, 1e-4f) << "0 is the bottom end";
    s.Drag(Screen({540, 1200}), Screen({540, 400}), 8);  // back down past the top
    EXPECT_NEAR(0, s.content->AnchoredPosition().y, 0.01f);
    EXPECT_NEAR(1, s.scroll->NormalizedPosition().y, 1e-4f) << "1 is the top end";
    EXPECT_EQ(Vec2(0), s.scroll->OutOfBounds());
    s.scroll->SetNormalizedPosition({0, 0.25f});
    // Position 1 is the top, so 0.25 leaves three quarters of the 400 units scrolled: 300.
    EXPECT_NEAR(300, s.content->AnchoredPosition().y, 0.01f);
}

TEST(ScrollView, HorizontalListsClampSideways) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    ui::Image& viewport = CreateImage(f.world, "Viewport", &canvas.GetTransform(), Color(1, 1, 1, 0));
    RectOf(viewport).Place({0, 0}, {600, 300}, {540, 960});
    RectTransform& content = CreateRect(f.world, "Content", &viewport.GetTransform());
    content.anchorMin = {0, 0};
    content.anchorMax = {0, 1};
    content.pivot = {0, 0.5f};
    content.sizeDelta = {1500, 0};  // 900 units of travel to the left
    ScrollView& scroll = viewport.GetGameObject().AddComponent<ScrollView>();
    scroll.content = &content;
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.movementType = MovementType::Clamped;
    // With no coasting after release, the offsets below come from the finger's travel and the
    // clamp alone.
    scroll.inertia = false;
    f.Idle();
    f.Drag(Screen({800, 960}), Screen({300, 1100}), 8);  // left 500 (and up, which is ignored)
    EXPECT_NEAR(-500, content.AnchoredPosition().x, 0.01f);
    EXPECT_NEAR(0, content.AnchoredPosition().y, 0.01f);
    // Starts from -500, so the drag asks for -1200 and is held at -900.
    f.Drag(Screen({800, 960}), Screen({100, 960}), 8);  // 700 more: stops at 900
    EXPECT_NEAR(-900, content.AnchoredPosition().x, 0.01f);
    f.Drag(Screen({250, 960}), Screen({1200, 960}), 8);  // back right past the start
    EXPECT_NEAR(0, content.AnchoredPosition().x, 0.01f);
}

TEST(ScrollView, ElasticContentOverstretchesThenSettlesBack) {
    ListScene s(MovementType::Elastic);
    // The finger stays down so the stretched position can be read before the content springs back.
    s.Drag(Screen({540, 700}), Screen({540, 1300}), 8, false);  // 600 up, held
    float held = s.content->AnchoredPosition().y;
    EXPECT_GT(held, 400.0f) << "past the end while held";
    EXPECT_LT(held, 600.0f) << "but less than the finger (rubber band)";
    s.Up(Screen({540, 1300}));
    s.Idle(90);
    EXPECT_NEAR(400, s.content->AnchoredPosition().y, 0.5f);
}

TEST(ScrollView, InertiaCarriesAFlickAndDecays) {
    ListScene s(MovementType::Elastic);
    // Travel grows to 4400 units, so the 300 unit flick is released far from the end and the
    // movement after it is coasting, not spring-back.
    s.content->sizeDelta = {0, 5000};
    s.Drag(Screen({540, 700}), Screen({540, 1000}), 3);
    float released = s.content->AnchoredPosition().y;
    s.Idle(5);
    float coasted = s.content->AnchoredPosition().y;
    EXPECT_GT(coasted, released + 10) << "keeps moving after release";
    s.Idle(300);
    // An exact comparison: the decay has to end at zero, not merely approach it.
    EXPECT_EQ(Vec2(0), s.scroll->Velocity()) << "and stops";
}

TEST(InputField, TakesTypedTextUpToItsLimitAndSubmits) {
    UiFixture f;
    std::string error;
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    FontPtr font = Font::Load(std::string(dir ? dir : "content") + "/fonts/DejaVuSans.ttf", &error);
    ASSERT_TRUE(font) << error;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    ui::Image& box = CreateImage(f.world, "InputField", &canvas.GetTransform(), Color::White());
    RectOf(box).Place({0, 0}, {400, 80}, {300, 300});
    Text& label = CreateText(f.world, "Text", &box.GetTransform(), "", 40, Color::Black());
    label.font = font;
    RectOf(label).Stretch();
    InputField& field = box.GetGameObject().AddComponent<InputField>();
    field.textComponent = &label;
    field.characterLimit = 5;
    field.contentType = ContentType::DecimalNumber;
    std::string submitted, changed;
    field.onSubmit.AddListener([&](std::string_view s) { submitted = s; });
    field.onValueChanged.AddListener([&](std::string_view s) { changed = s; });

    UiInput keys;
    // Typed before the tap, this text must be dropped; otherwise it would use up part of the five
    // character limit later.
    keys.AppendTyped("12");
    f.Frame(keys);
    EXPECT_EQ("", field.GetText()) << "not focused yet";

    f.Tap(Screen({300, 300}));
    EXPECT_TRUE(field.IsFocused());
    keys = {};
    // Traced: 1, x refused, 2, the point, 5, second point refused, 6 makes "12.56" at five
    // characters, and 7 no longer fits.
    keys.AppendTyped("1x2.5.67");  // letters and a second point are refused; then the limit
    f.Frame(keys);
    EXPECT_EQ("12.56", field.GetText());
    EXPECT_EQ("12.56", changed);
    EXPECT_EQ("12.56", label.GetText());
    keys = {};
    keys.backspaces = 2;
    f.Frame(keys);
    EXPECT_EQ("12.", field.GetText());
    f.Idle();
    EXPECT_TRUE(label.showCaret) << "the caret shows while focused (first half of a blink)";
    keys = {};
    // Submitting hands over the text as it stands, trailing point included, and also ends focus,
    // which hides the caret.
    keys.submit = true;
    f.Frame(keys);
    EXPECT_EQ("12.", submitted);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(label.showCaret);
}

// Untouched, the pad follows a device's steer and hides again when it centres; a finger
// takes over from the steer.
TEST(Joystick, FollowsTheDeviceSteerWhileUntouched) {
    JoystickScene s;
    s.Idle();
    GameObject* base = s.stick->GetGameObject().Find("Base");
    ASSERT_TRUE(base);
    UiInput steer;
    steer.steer = {0.6f, -0.8f};
    s.Frame(steer);
    // Two frames last about 0.033 s, longer than a 0.02 s fixed step, so at least one report is
    // made with the steer applied.
    s.Frame(steer);
    EXPECT_EQ(Vec2(0.6f, -0.8f), s.stick->Value());
    EXPECT_EQ(Vec2(0.6f, -0.8f), s.reports.back());
    EXPECT_TRUE(base->IsActiveSelf());
    s.Idle(2);
    EXPECT_EQ(Vec2(0), s.stick->Value());
    EXPECT_FALSE(base->IsActiveSelf());

    // With following switched off, the same steer must leave the value at zero.
    s.stick->followSteer = false;
    s.Frame(steer);
    s.Frame(steer);
    EXPECT_EQ(Vec2(0), s.stick->Value());
}
