// The layout check's rules on small interface trees: what counts as an overlap, what is a
// label placed on its button, what a backdrop hides, and the safe area of a tall phone.
#include "engine/text/Font.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"
#include "tools/layoutcheck/LayoutProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using namespace engine::ui;

namespace {

struct ProbeFixture : testing::Test {
    World world;
    Canvas* canvas = nullptr;
    void SetUp() override {
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        std::string error;
        FontPtr font = Font::Load(std::string(dir ? dir : "content") + "/fonts/DejaVuSans-Bold.ttf", &error);
        ASSERT_TRUE(font) << error;
        Text::SetDefaultFont(font);
    }
    std::vector<layoutcheck::Fault> Faults(int w, int h) { return FaultsIn(world, w, h); }
    static std::vector<layoutcheck::Fault> FaultsIn(World& world, int w, int h) {
        UiSystem::Get(world).SetScreenSize(Vec2(float(w), float(h)));
        layoutcheck::LayoutProbe probe(world, nullptr, w, h);
        probe.Collect();
        std::vector<layoutcheck::Fault> out;
        probe.InterfaceFaults(out);
        return out;
    }
    Transform* Root() {
        if (!canvas) canvas = &CreateCanvas(world, "Canvas");
        return &canvas->GetTransform();
    }
    Text& Label(const char* name, Transform* parent, Vec2 at, const char* text = "HOME") {
        Text& t = CreateText(world, name, parent, text, 60);
        RectOf(t).Place({0, 0}, {400, 100}, at);
        return t;
    }
};

TEST_F(ProbeFixture, TwoLabelsOverEachOtherAreOneOverlapAndALabelOnItsButtonIsNone) {
    Label("A", Root(), {540, 960});
    Label("B", Root(), {560, 980});
    Button& button = CreateButton(world, "Play", Root(), Color::White(), 0);
    RectOf(button).Place({0, 0}, {500, 200}, {540, 400});
    Label("Label", &button.GetTransform(), {250, 100}, "PLAY");
    auto faults = Faults(1080, 1920);
    ASSERT_EQ(1u, faults.size());
    EXPECT_EQ("overlap", faults[0].kind);
    EXPECT_EQ("text:Canvas/A", faults[0].a);
    EXPECT_EQ("text:Canvas/B", faults[0].b);
}

TEST_F(ProbeFixture, ABackdropHidesWhatWasDrawnBeforeIt) {
    Label("A", Root(), {540, 960});
    Label("B", Root(), {560, 980});
    RectOf(CreateImage(world, "Backdrop", Root(), Color(0, 0, 0, 0.6f))).Stretch();
    EXPECT_TRUE(Faults(1080, 1920).empty());
}

TEST_F(ProbeFixture, TextOutsideTheScreenOrTheTallPhonesSafeAreaIsAnEdgeFault) {
    struct Case {
        Vec2 at;  // canvas units of a 1080-wide portrait canvas, y up
        int w, h;
        bool edge;
    } cases[] = {
        {{540, 960}, 1080, 1920, false},  // the middle
        {{1000, 960}, 1080, 1920, true},  // past the right edge
        {{540, 1880}, 1080, 1920, false}, // near the top of a 9:16 screen
        {{540, 2350}, 1080, 2400, true},  // in the notch of a 9:20 one
        {{540, 2200}, 1080, 2400, false}, // below it
    };
    for (const Case& c : cases) {
        World local;
        Text& t = CreateText(local, "A", &CreateCanvas(local, "Canvas").GetTransform(), "HOME", 60);
        RectOf(t).Place({0, 0}, {400, 100}, c.at);
        auto faults = FaultsIn(local, c.w, c.h);
        EXPECT_EQ(c.edge, !faults.empty() && faults[0].kind == "edge") << c.at.x << "," << c.at.y << " on " << c.w << "x" << c.h;
    }
}

TEST(SafeArea, OnlyTallShapesHaveInsetsAndTheirCornersAreRound) {
    EXPECT_TRUE(SafeArea::ForScreen({1080, 1920}).IsEmpty());
    EXPECT_TRUE(SafeArea::ForScreen({1280, 720}).IsEmpty());
    const Vec2 tall(1080, 2400);
    const SafeArea area = SafeArea::ForScreen(tall);
    EXPECT_GT(area.top, 90.0f);
    EXPECT_GT(area.bottom, 40.0f);
    EXPECT_TRUE(area.Contains(tall, 200, 200, 880, 2300));
    EXPECT_FALSE(area.Contains(tall, 200, 50, 880, 300));      // in the notch
    EXPECT_FALSE(area.Contains(tall, 0, 2280, 100, 2330));     // in the rounded bottom-left corner
    EXPECT_TRUE(area.Contains(tall, 130, 2200, 300, 2330));    // beside it
}

}  // namespace
