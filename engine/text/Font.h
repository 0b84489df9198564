// A font face with a signed-distance-field glyph atlas, shared by world-space text and the
// interface. Glyphs are placed once, on first use, at the font's base size in one atlas
// image (alpha = distance, 0.5 on the outline edge), so any text size draws crisp with a
// smoothstep in the shader and outlines come for free. A glyph's metrics are known at
// once; its distance field is drawn when the atlas pixels are first read (Image::Realise).
// Owns the FreeType face.
// Not for layout: see TextLayout.h.
#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    Vec2 size{0};       // quad size in base-size pixels (0 for blanks)
    Vec2 bearing{0};    // from the pen position on the baseline to the quad's top-left, y up
    float advance = 0;  // pen advance in base-size pixels
    Vec4 uv{0};         // atlas rectangle: u0, v0, u1, v1 (v down)
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TrueType/OpenType file. Returns nullptr and sets error on failure.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error, float baseSize = 48.0f);

    // The glyph of a code point, rasterised on first use; the replacement glyph ('?') for
    // code points the face lacks.
    const Glyph& GetGlyph(char32_t codePoint);
    float Kerning(char32_t left, char32_t right) const;  // base-size pixels

    float BaseSize() const { return m_BaseSize; }
    float Ascent() const { return m_Ascent; }    // base-size pixels above the baseline
    float Descent() const { return m_Descent; }  // base-size pixels below (positive)
    float LineHeight() const { return m_LineHeight; }
    float DistanceSpread() const { return m_Spread; }  // base-size pixels from edge to 0 or 1
    const std::string& Path() const { return m_Path; }

    // The atlas; its version changes when glyphs are added.
    const Image& Atlas() const { return *m_Atlas; }
    const ImagePtr& AtlasPtr() const { return m_Atlas; }
    // Places every printable ASCII glyph now (metrics only, cheap); the first read of the
    // atlas draws them all at once, so play never waits on the rasteriser glyph by glyph.
    void Prewarm();

private:
    Font() = default;
    bool Rasterise(char32_t codePoint, Glyph& out);
    bool Place(int w, int h, int& x, int& y);
    void DrawPending();

    struct PendingGlyph {
        unsigned index;  // the face's glyph index
        int x, y, w, h;  // its place in the atlas
    };

    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    float m_BaseSize = 48.0f;
    float m_Ascent = 0, m_Descent = 0, m_LineHeight = 0;
    float m_Spread = 6.0f;
    ImagePtr m_Atlas;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    std::vector<PendingGlyph> m_Pending;  // placed, not yet drawn
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
