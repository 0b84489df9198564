/*
 * Builds the built-in icons from code: shapes written as signed distance functions are painted
 * into one atlas image, with a sprite for each icon. Definitions lists the icons as stacks of
 * coloured layers, bottom first; the Icons constructor lays out the cells, makes the sprites and
 * defers the painting; PaintCell later samples the layers at pixel centres. The constructor and
 * the deferred painter compute cell positions separately and must agree. Sprites refer to the
 * atlas by the path it is registered under, and Find looks them up by name.
 */
#include "engine/ui/Icons.h"

#include "engine/core/Log.h"
#include "engine/ui/Textures.h"

#include <array>
#include <functional>

namespace engine::ui {

namespace {

// Shapes are signed distances in the icon's frame: [-1, 1] across the cell's drawing area,
// y up. Negative inside.
using Sdf = std::function<float(Vec2)>;

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0) {
    // The half size includes the rounding: the box is shrunk by radius, then grown back round.
    // With half 1 and radius 0.5, the point (1, 0) gives d = (0.5, -0.5), a length of 0.5 and a
    // result of 0, on the edge.
    Vec2 d = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The clamp ends the segment at a and b, which gives round caps. The two points must differ,
    // or this divides by zero.
    float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

// Any simple polygon, by winding; points in order.
template <size_t N>
float Polygon(Vec2 p, const std::array<Vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // An edge flips the sign when the point's height lies between its ends and the point is on
        // the matching side. Taking >= at one end and < at the other stops a corner shared by two
        // edges from being counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Vec2 Rotate(Vec2 p, float degrees) {
    float a = degrees * math::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

struct Layer {
    Sdf shape;
    Color color;
    bool erase = false;  // cuts the layers below
};

// Paints layers into one cell with analytic antialiasing. Straight alpha; transparent
// pixels take the colour of the first layer so filtering never darkens edges.
void PaintCell(Image& atlas, int x0, int y0, int size, float extent, const std::vector<Layer>& layers) {
    const float pixelsPerUnit = size * 0.5f / extent;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres. Image rows run downwards and the frame's y runs up, hence
            // the reversed sign.
            Vec2 p((x + 0.5f - size * 0.5f) / pixelsPerUnit, (size * 0.5f - y - 0.5f) / pixelsPerUnit);
            Vec4 out(layers.empty() ? Vec3(1) : Vec3(layers[0].color.r, layers[0].color.g, layers[0].color.b), 0.0f);
            for (const Layer& layer : layers) {
                // Turns the distance into pixels and makes a ramp one pixel wide: 0.5 on the edge,
                // 0.25 a quarter pixel outside, 1 from half a pixel inside.
                float coverage = math::Clamp01(0.5f - layer.shape(p) * pixelsPerUnit);
                if (coverage <= 0) continue;
                if (layer.erase) {
                    // Scales alpha alone and keeps the colour, so the erasing layer's own colour
                    // has no effect. Layers later in the list still paint over the cut.
                    out.w *= 1.0f - coverage;
                    continue;
                }
                float a = coverage * layer.color.a;
                float outA = a + out.w * (1.0f - a);
                Vec3 rgb(layer.color.r, layer.color.g, layer.color.b);
                // Source-over for straight alpha: the colours are weighted by alpha and divided by
                // the total. With a of 0.5 over an alpha of 0.5, outA is 0.75 and the new colour
                // weighs two thirds. The test avoids 0 / 0 when both are fully transparent.
                Vec3 mixed = outA > 0 ? (rgb * a + Vec3(out) * out.w * (1.0f - a)) / outA : rgb;
                out = Vec4(mixed, outA);
            }
            atlas.SetPixel(x0 + x, y0 + y, Color(out.x, out.y, out.z, out.w));
        }
}

const Color White = Color::White();
Color Hex(uint32_t rgb, float a = 1.0f) { return Color::FromHex(rgb, a); }

std::vector<Layer> Outlined(Sdf shape, float width = 0.07f) {
    // Subtracting width grows the shape, so the dark copy underneath shows as a rim around the
    // white one.
    return {{[shape, width](Vec2 p) { return shape(p) - width; }, Hex(0x1E2233, 0.85f)}, {shape, White}};
}

struct IconDef {
    const char* name;
    std::vector<Layer> layers;
    Vec4 border{0};   // nine-slice insets in pixels
    float extent = 1.08f;  // frame units from centre to cell edge (a margin for antialiasing)
};

Sdf Arrow(float degrees) {
    return [degrees](Vec2 p) {
        // Turning the sample point by -degrees turns the shape by +degrees, so 90 makes the upward
        // arrow point left. Subtracting 0.06 from the head grows it and rounds its corners.
        Vec2 q = Rotate(p, -degrees);
        float head = Polygon<3>(q, {{{-0.72f, 0.02f}, {0.72f, 0.02f}, {0.0f, 0.8f}}}) - 0.06f;
        float shaft = Box(q, {0, -0.38f}, {0.22f, 0.44f}, 0.08f);
        return Union(head, shaft);
    };
}

std::vector<IconDef> Definitions() {
    std::vector<IconDef> defs;
    defs.push_back({"coin",
                    {{[](Vec2 p) { return Circle(p, {0, 0}, 0.94f); }, Hex(0xC7780E)},
                     {[](Vec2 p) { return Circle(p, {0, 0.03f}, 0.86f); }, Hex(0xFFC12E)},
                     {[](Vec2 p) { return std::abs(Circle(p, {0, 0.03f}, 0.62f)) - 0.055f; }, Hex(0xE39A16)},
                     {[](Vec2 p) {
                          // a five-pointed star in the middle
                          std::array<Vec2, 10> v;
                          for (int i = 0; i < 10; ++i) {
                              float a = (90.0f + i * 36.0f) * math::Deg2Rad;
                              float r = i % 2 ? 0.2f : 0.44f;
                              v[size_t(i)] = Vec2(std::cos(a) * r, std::sin(a) * r + 0.02f);
                          }
                          return Polygon(p, v);
                      },
                      Hex(0xFFF1B0)}}});
    defs.push_back({"diamond",
                    {{[](Vec2 p) {
                          return Polygon<5>(p, {{{-0.5f, 0.62f}, {0.5f, 0.62f}, {0.95f, 0.18f}, {0.0f, -0.9f}, {-0.95f, 0.18f}}}) - 0.03f;
                      },
                      Hex(0x1786E0)},
                     {[](Vec2 p) { return Polygon<4>(p, {{{-0.5f, 0.62f}, {0.5f, 0.62f}, {0.95f, 0.18f}, {-0.95f, 0.18f}}}); },
                      Hex(0x8FE3FF)},
                     {[](Vec2 p) { return Polygon<3>(p, {{{-0.42f, 0.18f}, {0.42f, 0.18f}, {0.0f, -0.9f}}}); }, Hex(0x3CC2FF)},
                     {[](Vec2 p) { return Polygon<3>(p, {{{-0.25f, 0.62f}, {0.25f, 0.62f}, {0.0f, 0.18f}}}); }, Hex(0xD8F6FF)},
                     {[](Vec2 p) { return Polygon<3>(p, {{{0.42f, 0.18f}, {0.95f, 0.18f}, {0.0f, -0.9f}}}); }, Hex(0x0F6FC4)}}});
    defs.push_back({"lock",
                    {{[](Vec2 p) {
                          // The ring loses its part below y = 0.22, and the legs carry the arch on
                          // down into the body.
                          float shackle = Subtract(std::abs(Circle(p, {0, 0.22f}, 0.4f)) - 0.12f, Box(p, {0, -0.3f}, {1, 0.52f}));
                          float legs = Union(Box(p, {-0.4f, 0.0f}, {0.12f, 0.25f}), Box(p, {0.4f, 0.0f}, {0.12f, 0.25f}));
                          return Union(Union(shackle, legs), Box(p, {0, -0.42f}, {0.7f, 0.5f}, 0.14f));
                      },
                      White},
                     {[](Vec2 p) { return Union(Circle(p, {0, -0.32f}, 0.14f), Box(p, {0, -0.52f}, {0.06f, 0.2f}, 0.05f)); },
                      White, true}}});
    // The parts are joined before Outlined sees them, so the rim follows the whole hand and no
    // dark seams appear between fingers and palm.
    defs.push_back({"hand", Outlined([](Vec2 p) {
                        float finger = Segment(p, {-0.12f, -0.05f}, {-0.12f, 0.78f}, 0.15f);
                        float palm = Box(p, {0.08f, -0.42f}, {0.44f, 0.4f}, 0.2f);
                        float knuckles = Union(Segment(p, {0.1f, -0.05f}, {0.12f, 0.08f}, 0.13f),
                                               Segment(p, {0.36f, -0.1f}, {0.38f, 0.02f}, 0.12f));
                        float thumb = Segment(p, {-0.38f, -0.34f}, {-0.62f, -0.05f}, 0.13f);
                        return Union(Union(finger, palm), Union(knuckles, thumb));
                    })});
    // The erased band reaches 0.56 to either side against the crown's 0.52, so it cuts right
    // through and leaves a gap.
    defs.push_back({"hat",
                    {{[](Vec2 p) {
                          float crown = Box(p, {0, 0.2f}, {0.52f, 0.62f}, 0.12f);
                          float brim = Box(p, {0, -0.5f}, {0.94f, 0.13f}, 0.13f);
                          return Union(crown, brim);
                      },
                      White},
                     {[](Vec2 p) { return Box(p, {0, -0.2f}, {0.56f, 0.06f}); }, White, true}}});
    defs.push_back({"swatch",
                    {{[](Vec2 p) { return Box(p, {-0.47f, 0.47f}, {0.42f, 0.42f}, 0.14f); }, Hex(0xFF4D5E)},
                     {[](Vec2 p) { return Box(p, {0.47f, 0.47f}, {0.42f, 0.42f}, 0.14f); }, Hex(0xFFC933)},
                     {[](Vec2 p) { return Box(p, {-0.47f, -0.47f}, {0.42f, 0.42f}, 0.14f); }, Hex(0x3DDC84)},
                     {[](Vec2 p) { return Box(p, {0.47f, -0.47f}, {0.42f, 0.42f}, 0.14f); }, Hex(0x4D8DFF)}}});
    defs.push_back({"arrow_up", {{Arrow(0), White}}});
    defs.push_back({"arrow_left", {{Arrow(90), White}}});
    defs.push_back({"arrow_down", {{Arrow(180), White}}});
    defs.push_back({"arrow_right", {{Arrow(270), White}}});
    defs.push_back({"gear",
                    {{[](Vec2 p) {
                          float d = Circle(p, {0, 0}, 0.64f);
                          // Rotating the sample point repeats one tooth at eight 45-degree steps.
                          // The tooth starts at 0.54, inside the disc's radius of 0.64, so no gap
                          // opens between them.
                          for (int i = 0; i < 8; ++i) d = Union(d, Box(Rotate(p, i * 45.0f), {0, 0.74f}, {0.16f, 0.2f}, 0.05f));
                          return Subtract(d, Circle(p, {0, 0}, 0.27f));
                      },
                      White}}});
    defs.push_back({"home",
                    {{[](Vec2 p) {
                          float roof = Polygon<3>(p, {{{-0.86f, 0.05f}, {0.86f, 0.05f}, {0.0f, 0.82f}}}) - 0.07f;
                          float body = Box(p, {0, -0.42f}, {0.6f, 0.48f}, 0.06f);
                          float chimney = Box(p, {0.5f, 0.52f}, {0.1f, 0.26f});
                          return Union(Union(roof, body), chimney);
                      },
                      White},
                     {[](Vec2 p) { return Box(p, {0, -0.6f}, {0.17f, 0.32f}, 0.06f); }, White, true}}});
    defs.push_back({"play",
                    {{[](Vec2 p) { return Polygon<3>(p, {{{-0.42f, 0.68f}, {0.72f, 0.0f}, {-0.42f, -0.68f}}}) - 0.1f; }, White}}});
    defs.push_back({"video",
                    {{[](Vec2 p) {
                          float body = Box(p, {-0.2f, 0}, {0.58f, 0.44f}, 0.14f);
                          float lens = Polygon<3>(p, {{{0.3f, 0.0f}, {0.9f, 0.42f}, {0.9f, -0.42f}}}) - 0.04f;
                          return Union(body, lens);
                      },
                      White},
                     {[](Vec2 p) { return Circle(p, {-0.2f, 0}, 0.2f); }, White, true}}});
    defs.push_back({"close",
                    {{[](Vec2 p) {
                          return Union(Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.15f),
                                       Segment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.15f));
                      },
                      White}}});
    defs.push_back({"check",
                    {{[](Vec2 p) {
                          return Union(Segment(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}, 0.15f), Segment(p, {-0.2f, -0.5f}, {0.72f, 0.55f}, 0.15f));
                      },
                      White}}});
    defs.push_back({"plus",
                    {{[](Vec2 p) { return Union(Box(p, {0, 0}, {0.72f, 0.17f}, 0.1f), Box(p, {0, 0}, {0.17f, 0.72f}, 0.1f)); },
                      White}}});
    auto star = [](Vec2 p) {
        std::array<Vec2, 10> v;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + i * 36.0f) * math::Deg2Rad;
            float r = i % 2 ? 0.4f : 0.95f;
            v[size_t(i)] = Vec2(std::cos(a) * r, std::sin(a) * r - 0.06f);
        }
        // Adding 0.04 shrinks the star; the darker layer below it subtracts 0.05 from the same
        // function, so a rim of that width shows around it.
        return Polygon(p, v) + 0.04f;
    };
    defs.push_back({"star",
                    {{[star](Vec2 p) { return star(p) - 0.05f; }, Hex(0xD88A00)}, {star, Hex(0xFFD23F)}}});
    // Panels and buttons: white shapes filling the whole cell, sliced at their corner radius.
    const float cell = float(Icons::CellSize);
    // Half the shape's width in pixels: the extent of 1 + 4 / cell used below leaves a margin of
    // about two pixels. With a 64-pixel cell, for example, 32 / 1.0625 is 30.1, close to the 30
    // computed here.
    const float half = cell * 0.5f - 2.0f;
    defs.push_back({"rounded", {{[](Vec2 p) { return Box(p, {0, 0}, {1, 1}, 0.5f); }, White}}, Vec4(half * 0.5f), 1.0f + 4.0f / cell});
    defs.push_back({"circle", {{[](Vec2 p) { return Circle(p, {0, 0}, 1); }, White}}, Vec4(half), 1.0f + 4.0f / cell});
    defs.push_back({"ring", {{[](Vec2 p) { return std::abs(Circle(p, {0, 0}, 0.9f)) - 0.08f; }, White}}});
    return defs;
}

}  // namespace

const Icons& Icons::Builtin() {
    static const Icons icons;
    return icons;
}

Icons::Icons() {
    // Shared because the deferred painter keeps the definitions after the constructor returns.
    auto defs = std::make_shared<std::vector<IconDef>>(Definitions());
    constexpr int columns = 5;
    constexpr int pad = 2;
    constexpr int cell = CellSize + pad * 2;
    // Rounds up so a partly filled last row gets its space: 21 icons in 5 columns need 5 rows.
    int rows = (int(defs->size()) + columns - 1) / columns;
    m_Atlas = std::make_shared<Image>(columns * cell, rows * cell, Color(1, 1, 1, 0));
    for (size_t i = 0; i < defs->size(); ++i) {
        // Icon 7 lands in column 2, row 1, counted from 0. The pad keeps the cell's pixels apart
        // from its neighbours'.
        int x = int(i) % columns * cell + pad, y = int(i) / columns * cell + pad;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = (*defs)[i].name;
        sprite->texture = TexturePath;
        // Half a texel inside the cell so bilinear sampling stays within it.
        sprite->uvRect = Vec4((x + 0.5f) / m_Atlas->width, (y + 0.5f) / m_Atlas->height, (CellSize - 1.0f) / m_Atlas->width,
                              (CellSize - 1.0f) / m_Atlas->height);
        sprite->pixelSize = Vec2(CellSize);
        sprite->border = (*defs)[i].border;
        m_Sprites.push_back(std::move(sprite));
    }
    // The shapes are painted when the atlas is first read (uploaded or sampled): a run that
    // draws nothing never evaluates them.
    m_Atlas->Defer([defs](Image& atlas) {
        for (size_t i = 0; i < defs->size(); ++i) {
            // Must match the position in the loop above, or a sprite would show the wrong part of
            // the atlas.
            int x = int(i) % columns * cell + pad, y = int(i) / columns * cell + pad;
            PaintCell(atlas, x, y, CellSize, (*defs)[i].extent, (*defs)[i].layers);
        }
    });
    // Picks the middle of the disc, where the atlas is opaque white. This must follow the loop
    // that fills m_Sprites, and the name must exist in Definitions, since Find returns an empty
    // pointer for an unknown name.
    const Vec4& disc = Find("circle")->uvRect;
    m_WhiteUv = Vec2(disc.x + disc.z * 0.5f, disc.y + disc.w * 0.5f);
    Textures::Register(TexturePath, m_Atlas);
}

const SpritePtr& Icons::Find(std::string_view name) const {
    for (const SpritePtr& s : m_Sprites)
        if (s->name == name) return s;
    // A static empty pointer, since the function returns a reference, which must outlive the call.
    // The warning key contains the name, so different unknown names have separate keys.
    static const SpritePtr none;
    Log::WarningOnce(std::string("ui.icon.") + std::string(name), "ui: no built-in icon named " + std::string(name));
    return none;
}

}  // namespace engine::ui
