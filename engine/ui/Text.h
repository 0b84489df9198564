// An interface label: text in a font at a size (canvas units), colour, alignment in its
// rectangle, word wrapping, optional best fit (the largest size in [minSize, maxSize] that
// fits), an outline, and rich-text tags (see RichText.h). Layout runs only when the text,
// size, rectangle or settings change; glyphs are kept in a reused buffer, so a steady
// label costs no allocation per frame. Colours from <color> tags replace the label's
// colour but still fade with its alpha.
#pragma once

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Text : public Graphic {
public:
    FontPtr font;  // empty: the default font
    float fontSize = 32.0f;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10.0f, maxSize = 80.0f;  // best fit bounds
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // canvas units; at most about a tenth of the size shows fully
    Color outlineColor = Color::Black();
    bool showCaret = false;     // input fields: a bar after the last character
    Color caretColor = Color::White();

    Text() { raycastTarget = false; }
    explicit Text(std::string_view text, float size = 32.0f) : fontSize(size) {
        raycastTarget = false;
        SetText(text);
    }

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);
    void SetAlignment(HorizontalAlign h, VerticalAlign v) {
        horizontal = h;
        vertical = v;
    }

    // The font used when a label has none (set once at start-up).
    static void SetDefaultFont(FontPtr font);
    static const FontPtr& DefaultFont();

    // Laid-out results of the last draw or Relayout: size of the text, lines, and the size
    // chosen by best fit (fontSize otherwise).
    const TextMetrics& Metrics() const { return m_Metrics; }
    float AppliedSize() const { return m_AppliedSize; }
    int GlyphCount() const { return int(m_Glyphs.size()); }
    // Lays the text out in a box of the given size now (tests, and preferred sizes).
    void Relayout(const Vec2& box);

    void Emit(const DrawContext& ctx) override;

private:
    struct LayoutKey {
        uint64_t version = 0;
        const Font* font = nullptr;
        Vec2 box{-1};
        float size = 0, minSize = 0, maxSize = 0, lineSpacing = 0;
        HorizontalAlign horizontal{};
        VerticalAlign vertical{};
        bool wrap = false, richText = false, bestFit = false;
        bool operator==(const LayoutKey&) const = default;
    };
    Font* ResolveFont() const;
    void LayoutAt(Font& font, float size, const Vec2& box);
    void UpdateCaret(Font& font, const Vec2& box);

    std::string m_Text;
    uint64_t m_Version = 1;
    LayoutKey m_Key;
    std::vector<TextRun> m_Runs;
    std::vector<GlyphQuad> m_Glyphs;
    TextMetrics m_Metrics;
    float m_AppliedSize = 0;
    Vec2 m_CaretMin{0}, m_CaretMax{0};  // box frame: from the top-left, y down
};

}  // namespace engine::ui
