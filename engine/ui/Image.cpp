/*
 * Turns one interface image into triangles on the draw list. Emit settles the tint, texture and
 * rectangle, then takes one of two paths: a partly filled dial goes to EmitRadial as a fan, and
 * the rest goes through BuildQuads, whose pieces Emit trims to the filled part. Geometry stays in
 * local units, y up, until the draw context places it. SetSprite keeps the sprite and the cached
 * texture pointer in step, and Emit relies on that.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Textures.h"

namespace engine::ui {

void Image::SetSprite(SpritePtr sprite) {
    m_Sprite = std::move(sprite);
    m_Texture = m_Sprite && !m_Sprite->texture.empty() ? Textures::Find(m_Sprite->texture).get() : nullptr;
}

// NaN is turned into 0 first, because it compares false with both ends of the range; a filled
// image then shows nothing.
void Image::SetFillAmount(float amount) { m_FillAmount = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

void Image::SetNativeSize(float scale) {
    if (!m_Sprite) return;
    if (auto* rt = GetGameObject().GetComponent<RectTransform>()) {
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = m_Sprite->pixelSize * scale;
    }
}

Rect Image::AspectRect(const Rect& rect) const {
    if (!preserveAspect || !m_Sprite || m_Sprite->pixelSize.x <= 0 || m_Sprite->pixelSize.y <= 0) return rect;
    Vec2 size = rect.Size();
    float aspect = m_Sprite->pixelSize.x / m_Sprite->pixelSize.y;
    // The tighter side decides. A 200 by 100 sprite in a 300 by 300 rectangle has aspect 2 against
    // 1, so the width is kept and the height becomes 300 / 2 = 150, centred.
    Vec2 fitted = size.x / std::max(size.y, 1e-6f) > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
    Vec2 c = rect.Center();
    return {c - fitted * 0.5f, c + fitted * 0.5f};
}

// Simple or nine-sliced geometry of the rectangle.
int Image::BuildQuads(const Rect& rect, LocalQuad out[9]) const {
    const Sprite* sprite = m_Sprite.get();
    Vec4 border(0);  // left, bottom, right, top: sprite pixels
    float unitsPerPixel = borderScale;
    if (!sprite && cornerRadius > 0) {
        sprite = Icons::Builtin().Find("circle").get();
        // The circle is treated as all border: for a 128-pixel disc and a radius of 16, half is 64
        // and the scale 0.25, so each corner spans 16 units. The middle pieces stretch the disc's
        // centre lines.
        float half = sprite->pixelSize.x * 0.5f;
        border = Vec4(half);
        unitsPerPixel = cornerRadius / half;
    } else if (sprite && (type == ImageType::Sliced || type == ImageType::Filled)) {
        border = sprite->border;
    }
    Vec2 white = Icons::Builtin().WhiteUv();
    Vec4 uv = sprite ? sprite->uvRect : Vec4(white, 0, 0);
    Vec2 u(uv.x, uv.x + uv.z);
    Vec2 v(uv.y + uv.w, uv.y);  // v at the bottom, at the top
    // Without a sprite the border is zero, so the code after this early return can read the
    // sprite.
    bool sliced = border != Vec4(0);
    if (!sliced) {
        out[0] = {rect.min, rect.max, {u.x, v.x}, {u.y, v.y}};
        return 1;
    }
    Vec2 uvPerPixel = sprite->pixelSize.x > 0 ? Vec2(uv.z / sprite->pixelSize.x, uv.w / sprite->pixelSize.y) : Vec2(0);
    Vec2 size = rect.Size();
    float l = border.x * unitsPerPixel, b = border.y * unitsPerPixel, r = border.z * unitsPerPixel,
          t = border.w * unitsPerPixel;
    // Borders too wide for the rectangle shrink in proportion: 30 + 30 in a width of 40 gives k =
    // 2/3 and 20 each. Their uv spans stay whole, so corners are squeezed, not cropped.
    if (l + r > size.x && l + r > 0) {
        float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.y && b + t > 0) {
        float k = size.y / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {rect.min.x, rect.min.x + l, rect.max.x - r, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - t, rect.max.y};
    float us[4] = {u.x, u.x + border.x * uvPerPixel.x, u.y - border.z * uvPerPixel.x, u.y};
    // v grows downwards while rows run from the bottom up, so the bottom border is subtracted and
    // the top one added.
    float vs[4] = {v.x, v.x - border.y * uvPerPixel.y, v.y + border.w * uvPerPixel.y, v.y};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            out[n++] = {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}};
        }
    return n;
}

void Image::Emit(const DrawContext& ctx) {
    Color c = FinalColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    // Without a sprite: a plain colour (no texture to sample), or rounded corners cut from
    // the built-in circle.
    const engine::Image* texture = m_Sprite ? m_Texture : cornerRadius > 0 ? Icons::Builtin().Texture().get() : nullptr;
    ctx.list->SetState(texture, Fill2D::Texture, ctx.clip);
    Rect rect = AspectRect(ctx.rect);
    if (type == ImageType::Filled && m_FillAmount <= 0.0f) return;
    // A full dial takes the quad path below and so keeps its slices and rounded corners.
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360 && m_FillAmount < 1.0f) {
        EmitRadial(ctx, rect, m_Sprite ? m_Sprite->uvRect : Vec4(Icons::Builtin().WhiteUv(), 0, 0), c);
        return;
    }
    LocalQuad quads[9];
    int n = BuildQuads(rect, quads);
    Rect keep = rect;  // the filled part
    if (type == ImageType::Filled && m_FillAmount < 1.0f) {
        Vec2 size = rect.Size();
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::Right) keep.min.x = rect.max.x - size.x * m_FillAmount;
            else keep.max.x = rect.min.x + size.x * m_FillAmount;
        } else {
            if (fillOrigin == FillOrigin::Top) keep.min.y = rect.max.y - size.y * m_FillAmount;
            else keep.max.y = rect.min.y + size.y * m_FillAmount;
        }
    }
    for (int i = 0; i < n; ++i) {
        LocalQuad q = quads[i];
        Vec2 lo = glm::max(q.min, keep.min), hi = glm::min(q.max, keep.max);
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        auto uvAt = [&](const Vec2& p) {
            // Position maps to uv in proportion: a piece from 0 to 20 cut at 15 gets t = 0.75, so
            // the texture is cropped instead of squeezed.
            Vec2 t = (p - q.min) / glm::max(q.max - q.min, Vec2(1e-6f));
            return q.uvMin + (q.uvMax - q.uvMin) * t;
        };
        Vec2 uvLo = uvAt(lo), uvHi = uvAt(hi);
        // Top-left uv is (u at min x, v at max y).
        ctx.Quad(lo, hi, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, c);
    }
}

// A fan from the centre over the part of the rectangle swept from the origin side.
void Image::EmitRadial(const DrawContext& ctx, const Rect& rect, const Vec4& uv, const Color& c) const {
    // Degrees counter-clockwise from the right, indexed by the radial origins: bottom, right, top,
    // left.
    static constexpr float OriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    Vec2 centre = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    float start = OriginAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = m_FillAmount * 360.0f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    // The ray ends at the nearer side. With half sizes 100 and 50 at 45 degrees, tx is about 141
    // and ty about 71, giving the offset (50, 50); 1e30 stands for a side the ray never meets.
    auto boundary = [&](float degrees) {
        float a = degrees * math::Deg2Rad;
        Vec2 d(std::cos(a), std::sin(a));
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Corners by how far along the sweep they lie.
    float along[4];
    Vec2 corners[4] = {rect.max, {rect.min.x, rect.max.y}, rect.min, {rect.max.x, rect.min.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 d = corners[i] - centre;
        float a = std::atan2(d.y, d.x) * math::Rad2Deg;
        // Adding 720 keeps fmod's input positive, since the difference is at least -360. From the
        // top going clockwise, a corner at 45 degrees lies (45 - 90) * -1 = 45 along.
        along[i] = std::fmod((a - start) * dir + 720.0f, 360.0f);
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return along[a] < along[b]; });
    Vec2 points[8];
    int n = 0;
    points[n++] = boundary(start);
    // A corner exactly at the sweep's end is left out, as the last boundary point lands there.
    for (int k : order)
        if (along[k] > 0.0f && along[k] < sweep) points[n++] = corners[k];
    points[n++] = boundary(start + dir * sweep);

    Vertex2D vertices[9];
    uint32_t indices[21];
    auto vertexAt = [&](const Vec2& p) {
        Vec2 t = (p - rect.min) / rect.Size();
        return Vertex2D{ctx.ToScreen(p), {uv.x + t.x * uv.z, uv.y + (1.0f - t.y) * uv.w}, c};
    };
    vertices[0] = vertexAt(centre);
    for (int i = 0; i < n; ++i) vertices[i + 1] = vertexAt(points[i]);
    uint32_t count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        indices[count++] = 0;
        indices[count++] = uint32_t(i + 1);
        indices[count++] = uint32_t(i + 2);
    }
    ctx.list->AddTriangles(vertices, uint32_t(n + 1), indices, count);
}

}  // namespace engine::ui
