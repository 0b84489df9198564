/*
 * Checks text fitting and coloured runs with a real font. The first test lays out a Text directly,
 * without a world; the second goes through a canvas and inspects the glyph vertices in the draw
 * list.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace uitest;

namespace {

// The path falls back to a folder relative to the working directory. ASSERT macros need a void
// function, so failure is only recorded here and callers must check for null.
FontPtr LoadFont() {
    std::string error;
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    auto font = Font::Load(std::string(dir ? dir : "content") + "/fonts/DejaVuSans-Bold.ttf", &error);
    EXPECT_TRUE(font) << error;
    return font;
}

}  // namespace

TEST(Text, BestFitShrinksLongTextIntoItsBox) {
    FontPtr font = LoadFont();
    ASSERT_TRUE(font);
    Text label;
    label.font = font;
    // Without wrapping, a smaller size is the one way to get the line into 300 units.
    label.wrap = false;
    label.bestFit = true;
    label.minSize = 10;
    label.maxSize = 80;
    label.SetText("A rather long line of text");
    label.Relayout({300, 100});
    EXPECT_LT(label.AppliedSize(), 80.0f);
    EXPECT_GE(label.AppliedSize(), 10.0f);
    EXPECT_LE(label.Metrics().size.x, 300.5f);
    // The same label is reused, so the fit must start over rather than from the shrunken size.
    label.SetText("Hi");
    label.Relayout({300, 100});
    EXPECT_LE(label.Metrics().size.y, 100.5f);
    EXPECT_GT(label.AppliedSize(), 50.0f) << "short text grows back toward the maximum";
}

TEST(Text, TaggedColoursReplaceTheLabelColourAndFadeWithIt) {
    FontPtr font = LoadFont();
    ASSERT_TRUE(font);
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    Text& label = CreateText(f.world, "Label", &canvas.GetTransform(), "a<color=#FF0000>b</color>", 40, Color(0, 0, 1, 1));
    label.font = font;
    RectOf(label).Place({0.5f, 0.5f}, {400, 100});
    canvas.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    f.ui.Layout();
    f.ui.BuildDrawList();
    const auto& v = f.ui.GetDrawList().Vertices();
    // Tag characters yield no quads: vertices 0 to 3 are a, 4 to 7 are b.
    ASSERT_EQ(8u, v.size()) << "two glyph quads";
    EXPECT_EQ(Color(0, 0, 1, 0.5f), v[0].color) << "untagged: the label's colour, faded by the group";
    EXPECT_EQ(Color(1, 0, 0, 0.5f), v[4].color) << "tagged: the tag's colour, faded too";
    EXPECT_EQ(Fill2D::DistanceField, f.ui.GetDrawList().Commands().back().fill);
    // Glyphs sit inside the label's rectangle on screen.
    Vec4 box = RectOf(label).ScreenBounds();
    // The box holds x, y, width and height; one pixel of slack is allowed around it.
    for (const Vertex2D& vertex : v) {
        EXPECT_GE(vertex.position.x, box.x - 1);
        EXPECT_LE(vertex.position.x, box.x + box.z + 1);
        EXPECT_GE(vertex.position.y, box.y - 1);
        EXPECT_LE(vertex.position.y, box.y + box.w + 1);
    }
}
