/*
 * Turns characters into rectangles of one shared atlas image and works in two stages. A lookup
 * that misses the cache measures the outline through FreeType, reserves a rectangle and queues the
 * glyph; the pixels follow later, when the atlas runs its deferred callback. Both stages share the
 * face, the pending list and the spread, so the load flags and spread used for measuring must
 * match those used for drawing. Loading has to succeed before anything else is called, since the
 * other methods use the face and atlas unchecked.
 */
#include "engine/text/Font.h"

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

namespace engine {

// The face goes before the library, because FT_Done_FreeType also destroys the faces it still
// owns. The null checks let a load that failed halfway clean up.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {
constexpr int AtlasSize = 1024;
constexpr int Padding = 1;
}  // namespace

Font::~Font() {
    // The atlas may outlive the face its deferred glyphs need.
    if (m_Atlas && !m_Pending.empty()) m_Atlas->CancelDeferred();
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error, float baseSize) {
    std::shared_ptr<Font> font(new Font());
    font->m_Impl = std::make_unique<Impl>();
    font->m_Path = path;
    font->m_BaseSize = baseSize;
    Impl& impl = *font->m_Impl;
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    if (std::string outside = SymlinkProblem(path); !outside.empty()) return fail(outside);
    if (FT_Init_FreeType(&impl.library) != 0) return fail("FreeType could not start");
    FT_Int spread = FT_Int(font->m_Spread);
    // Set before any glyph is rendered: Rasterise widens each box by the same m_Spread, so another
    // value here would give bitmaps that don't fit their places.
    FT_Property_Set(impl.library, "sdf", "spread", &spread);
    FT_Property_Set(impl.library, "bsdf", "spread", &spread);
    if (FT_New_Face(impl.library, path.c_str(), 0, &impl.face) != 0) return fail("not a readable font file");
    if (FT_Set_Pixel_Sizes(impl.face, 0, FT_UInt(baseSize)) != 0) return fail("the font has no scalable size");
    // FreeType reports these in 1/64 pixel, with the descender negative below the baseline: -704
    // becomes a descent of 11.
    const FT_Size_Metrics& m = impl.face->size->metrics;
    font->m_Ascent = float(m.ascender) / 64.0f;
    font->m_Descent = -float(m.descender) / 64.0f;
    font->m_LineHeight = float(m.height) / 64.0f;
    font->m_Atlas = std::make_shared<Image>(AtlasSize, AtlasSize, Color(1, 1, 1, 0));
    font->m_Glyphs.reserve(256);
    return font;
}

// Fills rows from left to right, each as high as its tallest glyph. With m_ShelfX at 1000, a
// 30-wide glyph needs 1031 of 1024 pixels, so it starts a new row at x = 1. On false, x and y are
// untouched.
bool Font::Place(int w, int h, int& x, int& y) {
    if (m_ShelfX + w + Padding > m_Atlas->width) {
        m_ShelfX = Padding;
        m_ShelfY += m_ShelfHeight + Padding;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h + Padding > m_Atlas->height || w + 2 * Padding > m_Atlas->width) return false;
    x = m_ShelfX;
    y = m_ShelfY;
    m_ShelfX += w + Padding;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    return true;
}

// The glyph's metrics come from its outline alone: the distance-field bitmap covers the
// outline's box on whole pixels plus the spread on every side. Its pixels are drawn when
// the atlas is first read (DrawPending), so a run that shows no text skips the renderer.
bool Font::Rasterise(char32_t codePoint, Glyph& out) {
    FT_Face face = m_Impl->face;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint));
    if (index == 0 && codePoint != U' ') return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    out.advance = float(slot->advance.x) / 64.0f;
    // The advance is already set, so a blank still moves the pen.
    if (slot->outline.n_points == 0) return true;  // a blank such as the space
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    const long spread = long(m_Spread);
    // Rounds the box outwards from 1/64 pixels: xMin -70 gives -2 and xMax 1000 gives 16, so with
    // a spread of 6 the width is 18 + 12 = 30.
    const long left = box.xMin >> 6, bottom = box.yMin >> 6;
    const long right = (box.xMax + 63) >> 6, top = (box.yMax + 63) >> 6;
    int w = int(right - left + 2 * spread), h = int(top - bottom + 2 * spread);
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        Log::WarningOnce("atlas:" + m_Path, "Font: glyph atlas is full; further glyphs are blank");
        // Still true, so the glyph keeps its own advance instead of becoming '?'.
        return true;
    }
    // One callback serves the whole queue, so only the first queued glyph registers it.
    if (m_Pending.empty()) m_Atlas->Defer([this](Image&) { DrawPending(); });
    m_Pending.push_back({index, x, y, w, h});
    ++m_Atlas->version;
    float size = float(m_Atlas->width);
    out.size = Vec2(float(w), float(h));
    out.bearing = Vec2(float(left - spread), float(top + spread));
    out.uv = Vec4(float(x) / size, float(y) / size, float(x + w) / size, float(y + h) / size);
    return true;
}

void Font::DrawPending() {
    std::vector<PendingGlyph> pending;
    // Leaves m_Pending empty, so the next glyph placed registers a new callback.
    pending.swap(m_Pending);
    FT_Face face = m_Impl->face;
    for (const PendingGlyph& g : pending) {
        if (FT_Load_Glyph(face, g.index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
            Log::WarningOnce("sdf:" + m_Path, "Font: distance-field rendering failed; glyphs will be missing");
            continue;
        }
        // The bitmap matches the box placed for it; clipped to it should FreeType ever differ.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int w = std::min(g.w, int(bitmap.width)), h = std::min(g.h, int(bitmap.rows));
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
            uint8_t* dst = &m_Atlas->pixels[(size_t(g.y + row) * size_t(m_Atlas->width) + size_t(g.x)) * 4];
            // Only alpha is written; the colour stays the white set in Load.
            for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
        }
    }
}

const Glyph& Font::GetGlyph(char32_t codePoint) {
    auto it = m_Glyphs.find(codePoint);
    if (it != m_Glyphs.end()) return it->second;
    Glyph glyph;
    if (!Rasterise(codePoint, glyph)) {
        // A face without '?' caches an empty glyph here, which ends the recursion.
        if (codePoint == U'?') return m_Glyphs.emplace(codePoint, glyph).first->second;
        const Glyph& fallback = GetGlyph(U'?');
        // The fallback is cached under the missing code point too, so the face is asked once.
        // References into an unordered_map survive the insertion.
        return m_Glyphs.emplace(codePoint, fallback).first->second;
    }
    return m_Glyphs.emplace(codePoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    FT_Face face = m_Impl->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                   FT_KERNING_UNFITTED, &delta);
    return float(delta.x) / 64.0f;
}

void Font::Prewarm() {
    for (char32_t c = 32; c < 127; ++c) GetGlyph(c);
}

}  // namespace engine
