/*
 * Turns drawing calls in picture pixels into quads on one draw list, then rasterises that list on
 * the CPU. Coordinates are multiplied by the scale as each quad is added, so the raster is larger
 * than the picture and is reduced at the end. Shapes overlap in call order, so backgrounds go
 * first and Resolve comes last.
 */
#include "tools/reportplot/PlotCanvas.h"

#include "tools/uipreview/SoftwareRaster2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plot {

using engine::Color;
using engine::Vec2;

Canvas::Canvas(engine::Font& font, float scale) : m_Font(font), m_Scale(scale) { m_Font.Prewarm(); }

void Canvas::Plain() { list.SetState(nullptr, engine::Fill2D::Texture, engine::Clip2D{}); }

void Canvas::Rect(float x0, float y0, float x1, float y1, const Color& c) {
    Plain();
    list.AddQuad(Vec2(x0, y0) * m_Scale, Vec2(x1, y1) * m_Scale, Vec2(0), Vec2(1), c);
}

void Canvas::Line(Vec2 a, Vec2 b, float width, const Color& c) {
    Plain();
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A zero-length line has no direction, and the division by len below would break.
    if (len < 1e-4f) return;
    Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
    Vec2 corners[4] = {(a + n) * m_Scale, (b + n) * m_Scale, (b - n) * m_Scale, (a - n) * m_Scale};
    Vec2 uvs[4] = {Vec2(0), Vec2(0), Vec2(0), Vec2(0)};
    list.AddQuad(corners, uvs, c);
}

float Canvas::TextWidth(const std::string& s, float size) {
    float w = 0;
    for (char ch : s) w += m_Font.GetGlyph(char32_t(ch)).advance;
    return w * size / m_Font.BaseSize();
}

void Canvas::Text(const std::string& s, float x, float baseline, float size, const Color& c, float align) {
    const float k = size / m_Font.BaseSize();
    float pen = x - TextWidth(s, size) * align;
    float pixelsPerEm = std::max(size * m_Scale, 1.0f);
    // The edge softness shrinks as the glyphs cover more raster pixels; the clamp keeps it usable
    // at extreme sizes.
    float softness = std::clamp(0.25f * m_Font.BaseSize() / (m_Font.DistanceSpread() * pixelsPerEm), 0.002f, 0.45f);
    list.SetState(&m_Font.Atlas(), engine::Fill2D::DistanceField, engine::Clip2D{}, softness);
    for (char ch : s) {
        const engine::Glyph& g = m_Font.GetGlyph(char32_t(ch));
        // A glyph without width, such as a space, adds no quad but still moves the pen.
        if (g.size.x > 0) {
            Vec2 lo(pen + g.bearing.x * k, baseline - g.bearing.y * k);
            Vec2 hi = lo + g.size * k;
            list.AddQuad(lo * m_Scale, hi * m_Scale, Vec2(g.uv.x, g.uv.y), Vec2(g.uv.z, g.uv.w), c);
        }
        pen += g.advance * k;
    }
}

engine::Image Canvas::Resolve(int width, int height) {
    // The raster uses the truncated scale while the quads use m_Scale itself, so the two agree
    // only for a whole-number scale.
    const int super = int(m_Scale);
    engine::SoftwareRaster2D raster(width * super, height * super, Color::White());
    raster.Draw(list);
    engine::Image image;
    image.pixels = raster.Resolve(super, image.width, image.height);
    return image;
}

double NiceStep(double top, int count) {
    // The floor keeps log10 finite when top is zero or negative.
    double raw = std::max(top, 1e-9) / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    // With top 70 and count 5, raw is 14 and power 10, so 1 fails and 2 gives a step of 20.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

std::string Short(double v) {
    char buf[32];
    if (std::fabs(v) >= 1e6) std::snprintf(buf, sizeof buf, "%.3gM", v / 1e6);
    else if (std::fabs(v) >= 1e4) std::snprintf(buf, sizeof buf, "%.3gk", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%g", std::round(v * 100) / 100);
    return buf;
}

}  // namespace plot
