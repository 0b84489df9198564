/*
 * Checks the path from text to drawable quads: decoding UTF-8, placing glyphs in a distance-field
 * atlas, and laying out lines and runs. The tests that need glyphs load a real bold font and
 * measure the results, so positions are compared with tolerances that leave room for the font's
 * own side spacing. Atlas tests read pixels back, where 0.5 marks a glyph's outline and larger
 * values lie inside it.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

std::string ContentDir() {
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    // Without the variable the path is relative, so the tests then have to be started from the
    // folder that contains content.
    return dir ? dir : "content";
}

FontPtr LoadBold() {
    std::string error;
    auto font = Font::Load(ContentDir() + "/fonts/DejaVuSans-Bold.ttf", &error);
    // Records the reason for a failed load but still returns null; callers follow with ASSERT_TRUE
    // to stop before using the font.
    EXPECT_TRUE(font) << error;
    return font;
}

float Right(const std::vector<GlyphQuad>& quads) {
    // Starts far to the left so that negative positions count too. An empty list returns this
    // start value.
    float r = -1e9f;
    for (auto& q : quads) r = std::max(r, q.max.x);
    return r;
}

}  // namespace

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A", {U'A'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, U'!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},
        {"\x80x", {0xFFFD, U'x'}},
    };
    for (auto& c : cases) {
        std::vector<char32_t> got;
        // NextCodePoint moves i forward itself, so the loop has no step of its own. It must
        // advance on broken bytes as well, or this would never end. For E2 82 AC the payload bits
        // 2, 02 and 2C combine to 0x20AC, while a lone C3 or 80 becomes 0xFFFD and the x after it
        // survives.
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodePoint(c.text, i));
        EXPECT_EQ(c.expected, got) << c.text;
    }
}

TEST(TextLayout, GlyphsLandInTheAtlasOnce) {
    auto font = LoadBold();
    ASSERT_TRUE(font);
    // Copied as a number, not held by reference, so it can be compared after the atlas has
    // changed.
    uint64_t before = font->Atlas().version;
    const Glyph& a = font->GetGlyph(U'8');
    EXPECT_GT(a.size.x, 0);
    EXPECT_GT(a.advance, 0);
    uint64_t after = font->Atlas().version;
    EXPECT_GT(after, before);
    font->GetGlyph(U'8');
    EXPECT_EQ(after, font->Atlas().version) << "a glyph is rasterised once";
    // The distance field is inside (> 0.5) at the glyph's centre column somewhere.
    int x0 = int(a.uv.x * 1024), x1 = int(a.uv.z * 1024), y0 = int(a.uv.y * 1024), y1 = int(a.uv.w * 1024);
    float best = 0;
    // uv holds the box's minimum in x and y and its maximum in z and w. One column halfway across
    // is enough, because the strokes of an 8 cross it.
    for (int y = y0; y < y1; ++y) best = std::max(best, font->Atlas().GetPixel((x0 + x1) / 2, y).a);
    EXPECT_GT(best, 0.5f);
    // 0xE000 lies in Unicode's private use area, where the standard assigns no characters.
    EXPECT_EQ(font->GetGlyph(0xE000).advance, font->GetGlyph(U'?').advance) << "missing glyphs use '?'";
}

// Metrics are known before the distance field is drawn; the field drawn later must fill
// the box placed for it: the outline (0.5) lies the spread inside each edge.
TEST(TextLayout, DeferredGlyphsFillTheBoxesPlacedForThem) {
    auto font = LoadBold();
    ASSERT_TRUE(font);
    // Reserves boxes from the metrics alone. The loop below then checks that the fields drawn
    // later really match those boxes.
    font->Prewarm();
    EXPECT_TRUE(font->Atlas().HasDeferred()) << "placing glyphs draws nothing yet";
    const Image& atlas = font->Atlas();
    const int spread = int(font->DistanceSpread());
    // A mix of wide, thin, descending and very small shapes, since a wrong offset may show on only
    // some of them.
    for (char32_t c : std::u32string(U"08AgjQW@|_.,'")) {
        const Glyph& g = font->GetGlyph(c);
        // Guarantees that the inner columns tested below do not cross: a width above twice the
        // spread puts w - 1 - spread at or to the right of spread.
        ASSERT_GT(g.size.x, 2 * spread) << char(c);
        // Rounded rather than truncated, because a texture coordinate multiplied back can land
        // just below the whole pixel and shift the box by one.
        const int x0 = int(std::lround(g.uv.x * atlas.width)), y0 = int(std::lround(g.uv.y * atlas.height));
        const int w = int(g.size.x), h = int(g.size.y);
        // Takes the strongest value along the whole column, as the outline may touch that side of
        // the box at a single point only.
        auto column = [&](int x) {
            float best = 0;
            for (int y = 0; y < h; ++y) best = std::max(best, atlas.GetPixel(x0 + x, y0 + y).a);
            return best;
        };
        auto row = [&](int y) {
            float best = 0;
            for (int x = 0; x < w; ++x) best = std::max(best, atlas.GetPixel(x0 + x, y0 + y).a);
            return best;
        };
        // The box's outer pixels are a spread away from the outline; within a pixel of the
        // spread the field reaches the edge value.
        for (float edge : {column(0), column(w - 1), row(0), row(h - 1)}) EXPECT_LT(edge, 0.2f) << char(c);
        for (float inner : {column(spread), column(w - 1 - spread), row(spread), row(h - 1 - spread)})
            EXPECT_GT(inner, 0.4f) << char(c);
    }
    // Nothing is left waiting once the glyphs above have been fetched and their pixels read.
    EXPECT_FALSE(font->Atlas().HasDeferred());
}

TEST(TextLayout, WrapsAtSpacesAndAligns) {
    auto font = LoadBold();
    ASSERT_TRUE(font);
    std::vector<GlyphQuad> quads;
    TextMetrics m;
    TextLayoutSettings one;
    LayoutText(*font, "Level 12", 40, Color::White(), one, quads, &m);
    EXPECT_EQ(1, m.lines);
    EXPECT_EQ(7u, quads.size()) << "the space draws nothing";
    float width = m.size.x;

    TextLayoutSettings narrow;
    // 70 percent of the full width is too narrow for both words but wide enough for "Level". The
    // height of 0 does not stop the second line from being laid out.
    narrow.box = {width * 0.7f, 0};
    LayoutText(*font, "Level 12", 40, Color::White(), narrow, quads, &m);
    EXPECT_EQ(2, m.lines);
    // Spaces produce no quad, so indexes 0 to 4 are "Level" and 5 and 6 are "12". The same vector
    // is passed to every call and holds only the latest layout.
    EXPECT_LT(quads[5].min.x, quads[4].min.x) << "'12' starts the second line";
    EXPECT_GT(quads[5].min.y, quads[4].max.y - 1);

    TextLayoutSettings centred;
    centred.box = {400, 100};
    centred.horizontal = HorizontalAlign::Center;
    centred.vertical = VerticalAlign::Middle;
    LayoutText(*font, "88", 40, Color::White(), centred, quads, &m);
    float left = quads.front().min.x, right = Right(quads);
    // Compares the gap on the right with the gap on the left, which are equal when the text is
    // centred.
    EXPECT_NEAR(400 - right, left, 6.0f) << "centred within the glyphs' bearings";
    // The box is 100 high, so a top edge beyond 20 shows that the line was moved down and not left
    // at the top.
    EXPECT_GT(quads.front().min.y, 20);

    TextLayoutSettings rightAligned;
    rightAligned.box = {400, 0};
    rightAligned.horizontal = HorizontalAlign::Right;
    LayoutText(*font, "88", 40, Color::White(), rightAligned, quads, &m);
    EXPECT_NEAR(400, Right(quads), 6.0f);
}

TEST(TextLayout, RunsKeepTheirSizeAndColour) {
    auto font = LoadBold();
    ASSERT_TRUE(font);
    // The same letter in both runs, so any difference in height comes from the size alone: 60 / 20
    // gives the ratio of 3 expected below.
    TextRun runs[] = {{"x", 20, Color(1, 0, 0)}, {"x", 60, Color(0, 1, 0)}};
    std::vector<GlyphQuad> quads;
    LayoutText(*font, runs, TextLayoutSettings{}, quads);
    ASSERT_EQ(2u, quads.size());
    EXPECT_EQ(Color(1, 0, 0), quads[0].color);
    EXPECT_NEAR(3.0f, (quads[1].max.y - quads[1].min.y) / (quads[0].max.y - quads[0].min.y), 0.3f);
    // Quads carry the distance-field margin, which grows with the size.
    auto bottom = [&](const GlyphQuad& q) { return q.max.y - font->DistanceSpread() * q.size / font->BaseSize(); };
    // The margin is removed in proportion to each quad's size first; comparing the raw bottoms
    // would report the larger margin of the big letter as a shifted baseline.
    EXPECT_NEAR(bottom(quads[0]), bottom(quads[1]), 1.5f) << "runs share the baseline";
}

TEST(TextLayout, MissingFontFileIsAnError) {
    std::string error;
    EXPECT_EQ(nullptr, Font::Load("/nonexistent/font.ttf", &error));
    // The message has to name the file, so that a wrong content folder can be recognised from the
    // error alone.
    EXPECT_NE(std::string::npos, error.find("/nonexistent/font.ttf"));
}
