/*
 * Turns a draw list into pixels: each command's indices are taken in threes, and each triangle is
 * tested at pixel centres, shaded and blended straight into one float RGB buffer. There is no
 * depth test, so the order of the commands decides what covers what. The buffer keeps accumulating
 * over calls to Draw, and Resolve averages it down to bytes without changing it.
 */
#include "tools/uipreview/SoftwareRaster2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec4 Sample(const Image* image, Vec2 uv) {
    if (!image || image->width == 0 || image->height == 0) return Vec4(1);
    image->Realise();
    float x = uv.x * image->width - 0.5f, y = uv.y * image->height - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, image->width - 1);
        ty = std::clamp(ty, 0, image->height - 1);
        const uint8_t* p = &image->pixels[size_t(ty * image->width + tx) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    // Filter in premultiplied terms so transparent texels do not bleed their colour.
    auto pre = [](Vec4 c) { return Vec4(Vec3(c) * c.w, c.w); };
    Vec4 top = glm::mix(pre(texel(x0, y0)), pre(texel(x0 + 1, y0)), fx);
    Vec4 bottom = glm::mix(pre(texel(x0, y0 + 1)), pre(texel(x0 + 1, y0 + 1)), fx);
    Vec4 c = glm::mix(top, bottom, fy);
    // Back to straight alpha, which the blend expects; near zero alpha the division is avoided.
    return c.w > 1e-6f ? Vec4(Vec3(c) / c.w, c.w) : Vec4(0);
}

// The lower bound on the width keeps equal edges from dividing by zero, so a softness of 0 becomes
// a practically hard step.
float Smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / std::max(e1 - e0, 1e-6f), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Twice the signed area of a, b, p; with y pointing down, clockwise on screen is positive.
float RawEdge(const Vec2& a, const Vec2& b, const Vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Edge function computed from a canonical vertex order, so the two triangles sharing an
// edge get exactly opposite values and every pixel lands in exactly one of them.
float Edge(const Vec2& a, const Vec2& b, const Vec2& p) {
    bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
    return swap ? -RawEdge(b, a, p) : RawEdge(a, b, p);
}

// Pixels exactly on an edge belong to the triangle for which it is a top or left edge.
bool Inside(float e, const Vec2& a, const Vec2& b) {
    // Neighbouring triangles of the same winding run along a shared edge in opposite directions,
    // so the tie test holds for just one of them and a blended edge is not painted twice.
    if (e != 0.0f) return e > 0.0f;
    float dy = b.y - a.y, dx = b.x - a.x;
    return dy < 0 || (dy == 0 && dx > 0);
}

}  // namespace

SoftwareRaster2D::SoftwareRaster2D(int width, int height, const Color& clear)
    : m_Width(width), m_Height(height), m_Pixels(size_t(width) * size_t(height), Vec3(clear.r, clear.g, clear.b)) {}

void SoftwareRaster2D::Draw(const DrawList2D& list) {
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // An incomplete last triple is dropped: 7 indices draw two triangles. The index values
    // themselves must be below the vertex count.
    for (const DrawCommand2D& cmd : list.Commands())
        for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount && i + 2 < idx.size(); i += 3)
            Triangle(cmd, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
}

void SoftwareRaster2D::Triangle(const DrawCommand2D& cmd, const Vertex2D& a, const Vertex2D& bIn, const Vertex2D& cIn) {
    float area = RawEdge(a.position, bIn.position, cIn.position);
    // Degenerate triangles cover nothing, and the weights below divide by this area.
    if (std::abs(area) < 1e-8f) return;
    const bool flip = area < 0;  // make the winding positive
    const Vertex2D& b = flip ? cIn : bIn;
    const Vertex2D& c = flip ? bIn : cIn;
    area = std::abs(area);
    Vec2 lo = glm::min(a.position, glm::min(b.position, c.position));
    Vec2 hi = glm::max(a.position, glm::max(b.position, c.position));
    // The clip rectangle is x, y, width, height. This only narrows the loop; rounding outward can
    // still admit centres outside it, hence the test for each pixel.
    if (cmd.clip.IsSet()) {
        lo = glm::max(lo, Vec2(cmd.clip.rect.x, cmd.clip.rect.y));
        hi = glm::min(hi, Vec2(cmd.clip.rect.x + cmd.clip.rect.z, cmd.clip.rect.y + cmd.clip.rect.w));
    }
    int x0 = std::max(0, int(std::floor(lo.x))), y0 = std::max(0, int(std::floor(lo.y)));
    int x1 = std::min(m_Width - 1, int(std::ceil(hi.x))), y1 = std::min(m_Height - 1, int(std::ceil(hi.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vec2 p(x + 0.5f, y + 0.5f);
            if (cmd.clip.IsSet() && (p.x < cmd.clip.rect.x || p.y < cmd.clip.rect.y || p.x > cmd.clip.rect.x + cmd.clip.rect.z ||
                                     p.y > cmd.clip.rect.y + cmd.clip.rect.w))
                continue;
            float e0 = Edge(b.position, c.position, p), e1 = Edge(c.position, a.position, p), e2 = Edge(a.position, b.position, p);
            if (!Inside(e0, b.position, c.position) || !Inside(e1, c.position, a.position) || !Inside(e2, a.position, b.position))
                continue;
            // Each weight comes from the edge opposite its vertex. For (0,0), (4,0), (0,4) and p
            // (0.5,0.5), area is 16 and e0 is 12, so w0 is 0.75 and the others 0.125.
            float w0 = e0 / area, w1 = e1 / area, w2 = 1.0f - w0 - w1;
            Vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
            Vec4 col = a.color.ToVec4() * w0 + b.color.ToVec4() * w1 + c.color.ToVec4() * w2;
            Vec4 src;
            if (cmd.fill == Fill2D::DistanceField) {
                // The distance is read from alpha, with the glyph's edge at 0.5 and larger values
                // inside.
                float d = Sample(cmd.texture, uv).w;
                float s = cmd.softness;
                float inner = Smoothstep(0.5f - s, 0.5f + s, d);
                if (cmd.outlineWidth > 0) {
                    // The outline uses a lower threshold. With width 0.2 and softness 0.05, a
                    // distance of 0.4 gives inner 0 and outer 1: pure outline colour.
                    float outer = Smoothstep(0.5f - cmd.outlineWidth - s, 0.5f - cmd.outlineWidth + s, d);
                    Vec4 oc = cmd.outlineColor.ToVec4();
                    Vec3 rgb = glm::mix(Vec3(oc), Vec3(col), inner);
                    float alpha = glm::mix(oc.w * outer, col.w, inner);
                    src = Vec4(rgb, alpha);
                } else {
                    src = Vec4(Vec3(col), col.w * inner);
                }
            } else {
                src = Sample(cmd.texture, uv) * col;
            }
            float alpha = std::clamp(src.w, 0.0f, 1.0f);
            if (alpha <= 0) continue;
            Vec3& dst = m_Pixels[size_t(y * m_Width + x)];
            // The target is opaque and stores no alpha, so source-over reduces to this mix.
            dst = glm::mix(dst, glm::clamp(Vec3(src), Vec3(0), Vec3(1)), alpha);
        }
}

// The coordinates must lie inside the image.
Color SoftwareRaster2D::Pixel(int x, int y) const {
    const Vec3& p = m_Pixels[size_t(y * m_Width + x)];
    return {p.x, p.y, p.z, 1};
}

// Columns and rows that do not fill a whole block are left out: width 1081 at factor 2 gives 540.
std::vector<uint8_t> SoftwareRaster2D::Resolve(int factor, int& outWidth, int& outHeight) const {
    factor = std::max(factor, 1);
    outWidth = m_Width / factor;
    outHeight = m_Height / factor;
    std::vector<uint8_t> out(size_t(outWidth) * size_t(outHeight) * 4);
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            Vec3 sum(0);
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) sum += m_Pixels[size_t((y * factor + sy) * m_Width + x * factor + sx)];
            sum /= float(factor * factor);
            uint8_t* o = &out[size_t(y * outWidth + x) * 4];
            // Adding 0.5 rounds to nearest, so 0.5 becomes 128.
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::clamp(sum[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            o[3] = 255;
        }
    return out;
}

}  // namespace engine
