// Lays text out into glyph quads: alignment in a box, word wrapping, line spacing and runs
// of differing size and colour (the interface's rich text produces runs). Output goes into
// a caller-owned vector that is cleared and reused, so laying out a label every frame does
// not allocate once the vector has grown.
#pragma once

#include "engine/core/Math.h"
#include "engine/text/Font.h"

#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextRun {
    std::string_view text;  // UTF-8
    float size = 32.0f;     // pixels (em size)
    Color color = Color::White();
};

struct TextLayoutSettings {
    Vec2 box{0, 0};  // width and height of the text box; 0 means unbounded in that direction
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;          // wrap at word boundaries when the box width is set
    float lineSpacing = 1.0f;  // multiple of the line height
};

// One glyph to draw. Coordinates are pixels from the box's top-left, y down.
struct GlyphQuad {
    Vec2 min{0};
    Vec2 max{0};
    Vec4 uv{0};
    Color color;
    float size = 0;  // the run's size, for the shader's edge softness
};

struct TextMetrics {
    Vec2 size{0};   // width of the widest line, height of all lines
    int lines = 0;
};

void LayoutText(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings,
                std::vector<GlyphQuad>& out, TextMetrics* metrics = nullptr);
void LayoutText(Font& font, std::string_view text, float size, Color color, const TextLayoutSettings& settings,
                std::vector<GlyphQuad>& out, TextMetrics* metrics = nullptr);

// Decodes one UTF-8 code point at text[i] and advances i; invalid bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace engine
