/*
 * Checks the geometry that images produce: partial fills, sliced and rounded corners, and the
 * built-in icon atlas. The fill tests set up a FilledImage, call Draw to run layout and then build
 * the draw list, and ask Covered whether sample points lie under its triangles. This tests what is
 * visible without depending on how a shape is cut up, while the corner test does rely on the order
 * and number of vertices.
 */
#include "UiFixture.h"

#include "engine/ui/Icons.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace uitest;

namespace {

// Whether any triangle of the draw list covers a screen point.
bool Covered(const DrawList2D& list, Vec2 p) {
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // Twice the signed area of a, b, q: its sign tells on which side of the line a to b the point
    // lies. Accepting three equal signs of either kind makes the winding irrelevant, and a zero
    // counts as covered, so points on an edge are inside.
    auto edge = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    // Written as i + 2 < size because size - 2 would wrap around for an empty list.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) return true;
    }
    return false;
}

// One white 400 x 200 image in the screen's top-left corner, in a world of its own. Fill settings
// have to be made before Draw, and the list that Draw returns belongs to the fixture, so it must
// not outlive this object.
struct FilledImage {
    UiFixture f;
    ui::Image* image;
    FilledImage() {
        Canvas& canvas = CreateCanvas(f.world, "Canvas");
        image = &CreateImage(f.world, "Fill", &canvas.GetTransform(), Color::White());
        RectOf(*image).Place({0, 1}, {400, 200}, {0, 0}, {0, 1});  // screen x 0..400, y 0..200
        image->type = ImageType::Filled;
    }
    const DrawList2D& Draw() {
        f.ui.Layout();
        f.ui.BuildDrawList();
        return f.ui.GetDrawList();
    }
};

}  // namespace

TEST(Image, FillAmountIsClampedToZeroOne) {
    // NaN compares false with both bounds, so a clamp made of plain comparisons would let it
    // through; it has to become 0. The expected values are exact in binary, which permits
    // EXPECT_EQ.
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}, {NAN, 0}};
    ui::Image image;
    for (const Case& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(c.out, image.FillAmount()) << c.in;
    }
}

TEST(Image, LinearFillsCoverTheirShareFromTheOrigin) {
    // The samples sit 10 pixels either side of the fill's edge. Left at 0.3 ends at 0.3 * 400 =
    // 120, between 110 and 130, and Right begins at 280. Bottom at 0.25 covers y from 150 to 200,
    // Top from 0 to 50.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 inside, outside;  // screen points
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.3f, {110, 100}, {130, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.3f, {290, 100}, {270, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {200, 160}, {200, 140}},
        {FillMethod::Vertical, FillOrigin::Top, 0.25f, {200, 40}, {200, 60}},
    };
    for (const Case& c : cases) {
        FilledImage fi;
        fi.image->fillMethod = c.method;
        fi.image->fillOrigin = c.origin;
        fi.image->SetFillAmount(c.amount);
        const DrawList2D& list = fi.Draw();
        EXPECT_TRUE(Covered(list, c.inside)) << int(c.method) << "/" << c.origin;
        EXPECT_FALSE(Covered(list, c.outside)) << int(c.method) << "/" << c.origin;
    }
    FilledImage empty;
    empty.image->SetFillAmount(0);
    EXPECT_TRUE(empty.Draw().Indices().empty()) << "an empty fill draws nothing";
}

// Sample the rectangle on a grid: a point is covered exactly when its angle around the
// centre lies within the swept part, measured from the origin side in the fill direction.
TEST(Image, RadialFillCoversTheSweptAngle) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
    } cases[] = {
        {FillOrigin::RadialTop, true, 0.25f},    {FillOrigin::RadialTop, false, 0.25f},
        {FillOrigin::RadialBottom, true, 0.6f},  {FillOrigin::RadialRight, false, 0.1f},
        {FillOrigin::RadialLeft, true, 0.9f},    {FillOrigin::RadialTop, true, 0.5f},
    };
    // Indexed by the origin value, so the order here must match the numbering of the radial
    // FillOrigin constants.
    const float startAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left (y up)
    for (const Case& c : cases) {
        FilledImage fi;
        fi.image->fillMethod = FillMethod::Radial360;
        fi.image->fillOrigin = c.origin;
        fi.image->fillClockwise = c.clockwise;
        fi.image->SetFillAmount(c.amount);
        const DrawList2D& list = fi.Draw();
        int mismatches = 0;
        // Samples lie at the centres of 10-pixel cells, 40 by 20 of them.
        for (float y = 5; y < 200; y += 10)
            for (float x = 5; x < 400; x += 10) {
                Vec2 d(x - 200, 100 - y);  // y up around the centre
                float angle = std::atan2(d.y, d.x) * math::Rad2Deg;
                // Degrees travelled from the origin side in the fill direction. For a point
                // straight right of the centre (angle 0) and origin top (90), clockwise gives 90
                // and counter-clockwise gives -90, which wraps to 270. Adding 720 keeps the
                // argument positive, since fmod takes the sign of its first argument.
                float along = std::fmod(((angle - startAngle[c.origin]) * (c.clockwise ? -1.0f : 1.0f)) + 720.0f, 360.0f);
                float sweep = c.amount * 360.0f;
                // Within 3 degrees of the start or the end of the sweep, rounding could decide the
                // answer, so those samples are left out.
                if (std::abs(along - sweep) < 3.0f || along < 3.0f || along > 357.0f) continue;  // on an edge
                if (Covered(list, {x, y}) != (along < sweep)) ++mismatches;
            }
        EXPECT_EQ(0, mismatches) << "origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount;
    }
}

TEST(Image, SlicedAndRoundedImagesKeepTheirCornersAtAnySize) {
    UiFixture f;
    Canvas& canvas = CreateCanvas(f.world, "Canvas");
    ui::Image& panel = CreateImage(f.world, "Panel", &canvas.GetTransform(), Color::White(), Icons::Builtin().Find("rounded"));
    panel.type = ImageType::Sliced;
    RectOf(panel).Place({0, 1}, {600, 300}, {0, 0}, {0, 1});
    ui::Image& pill = CreateImage(f.world, "Pill", &canvas.GetTransform(), Color::White());
    pill.cornerRadius = 20;
    RectOf(pill).Place({0, 1}, {200, 40}, {0, -400}, {0, 1});
    f.ui.Layout();
    f.ui.BuildDrawList();
    const DrawList2D& list = f.ui.GetDrawList();
    // Nine pieces for the panel; six for the pill, whose height is twice its radius (no middle row).
    ASSERT_EQ((9u + 6u) * 6u, list.Indices().size());
    const auto& v = list.Vertices();
    // The panel's top-left corner piece keeps the sprite border's size, in canvas units.
    float border = Icons::Builtin().Find("rounded")->border.x;
    EXPECT_NEAR(border, v[1].position.x - v[0].position.x, 0.01f);
    // The pill's corner pieces shrink to the radius: 20 units wide.
    EXPECT_NEAR(20, v[36 + 1].position.x - v[36].position.x, 0.01f);
}

TEST(Icons, EveryNamedIconHasInkInsideItsCell) {
    const Icons& icons = Icons::Builtin();
    // Qualified because ui::Image is visible here as well.
    const engine::Image& atlas = *icons.Texture();
    for (const char* name : {"coin", "diamond", "lock", "hand", "hat", "swatch", "arrow_up", "arrow_down", "arrow_left",
                             "arrow_right", "gear", "home", "play", "video", "rounded", "circle", "ring"}) {
        const SpritePtr& s = icons.Find(name);
        ASSERT_TRUE(s) << name;
        // The sprite's uvRect is in fractions of the atlas, so scaling by the atlas size gives the
        // cell's first texel.
        int x0 = int(s->uvRect.x * atlas.width), y0 = int(s->uvRect.y * atlas.height);
        int opaque = 0, edge = 0;
        for (int y = 0; y < Icons::CellSize - 1; ++y)
            for (int x = 0; x < Icons::CellSize - 1; ++x) {
                float a = atlas.GetPixel(x0 + x, y0 + y).a;
                // Texels at half opacity or less, such as soft outlines, do not count as ink.
                opaque += a > 0.5f;
                if (x == 0 || y == 0) edge += a > 0.5f;
            }
        EXPECT_GT(opaque, Icons::CellSize * Icons::CellSize / 10) << name;
        EXPECT_EQ(0, edge) << name << " must not touch its cell edge";
    }
    EXPECT_FALSE(icons.Find("no such icon"));
}
