/*
 * Turns UTF-8 text runs into positioned glyph quads, with y pointing down. LayoutText decodes code
 * points with NextCodePoint, advances a pen and appends quads relative to a baseline at zero. When
 * a line ends, finishLine shifts that line's quads to their aligned place. Vertical alignment
 * comes last, since it needs the total height. The overload for plain text wraps it in a single
 * run.
 */
#include "engine/text/TextLayout.h"

namespace engine {

// Decodes one code point at i and moves i past it; i must be below text.size(). For the bytes C3
// A9 the lead byte gives 3 and one continuation byte, so the result is (3 << 6) | 0x29 = 0xE9 and
// i grows by 2.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    // Catches an invalid lead byte or a sequence cut off by the end of the text. Malformed input
    // consumes one byte, so i always advances and decoding resumes at the very next byte.
    if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

namespace {

struct Cursor {
    size_t run = 0;
    size_t byte = 0;
};

// One laid-out line: the quads [first, end) of the output and its extent.
struct Line {
    size_t first = 0;
    float width = 0;
    float ascent = 0;
    float height = 0;
};

}  // namespace

// Replaces the contents of out; metrics may be null. Wrapping needs a positive box width.
void LayoutText(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings,
                std::vector<GlyphQuad>& out, TextMetrics* metrics) {
    out.clear();
    const float base = font.BaseSize();
    const bool wrap = settings.wrap && settings.box.x > 0;
    // Alignment is applied to each line's quads when the line ends, so nothing but `out`
    // is needed.
    float penX = 0, lineTop = 0, widest = 0;
    int lineCount = 0;
    Line line;
    size_t lastBreakQuad = SIZE_MAX;  // quads before a space that may end the line
    float lastBreakPen = 0;   // pen before that space: the width of the line if it breaks there
    float wordPenStart = 0;   // pen after that space: where the next word starts

    // Takes endQuad because on a wrap the quads after it already belong to the next line and must
    // not be shifted yet. The caller resets line afterwards.
    auto finishLine = [&](size_t endQuad, float width) {
        // Reached when nothing was read since the line began, as with empty input or text ending
        // in a newline.
        if (line.height == 0) {  // an empty line still takes the height of its first run
            line.ascent = font.Ascent();
            line.height = font.LineHeight();
        }
        // In a box 200 wide, a line of 120 moves by 40 when centred and 80 when right-aligned.
        // Without a box width, x = 0 is the anchor and the shifts are -60 and -120.
        float offset = 0;
        if (settings.box.x > 0) {
            if (settings.horizontal == HorizontalAlign::Center) offset = (settings.box.x - width) * 0.5f;
            else if (settings.horizontal == HorizontalAlign::Right) offset = settings.box.x - width;
        } else if (settings.horizontal == HorizontalAlign::Center) {
            offset = -width * 0.5f;
        } else if (settings.horizontal == HorizontalAlign::Right) {
            offset = -width;
        }
        // The largest ascent on the line sets the baseline, so runs of different sizes sit on the
        // same one.
        float baseline = lineTop + line.ascent;
        for (size_t q = line.first; q < endQuad; ++q) {
            out[q].min += Vec2(offset, baseline);
            out[q].max += Vec2(offset, baseline);
        }
        widest = std::max(widest, width);
        lineTop += line.height * settings.lineSpacing;
        ++lineCount;
    };

    // Zero means there is no left neighbour to kern against. It carries over from run to run and
    // is cleared by a newline.
    char32_t previous = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const float scale = run.size / base;
        for (size_t i = 0; i < run.text.size();) {
            char32_t cp = NextCodePoint(run.text, i);
            // Done before the newline test, so a line holding just a newline still gets its run's
            // height.
            line.ascent = std::max(line.ascent, font.Ascent() * scale);
            line.height = std::max(line.height, font.LineHeight() * scale);
            if (cp == U'\n') {
                finishLine(out.size(), penX);
                line = Line{out.size()};
                penX = 0;
                previous = 0;
                lastBreakQuad = SIZE_MAX;
                continue;
            }
            const Glyph& g = font.GetGlyph(cp);
            if (previous) penX += font.Kerning(previous, cp) * scale;
            previous = cp;
            // A space adds no quad and is not tested for overflow. The pen is saved before its
            // advance, so a line broken here does not count that space in its width.
            if (cp == U' ') {
                lastBreakQuad = out.size();
                lastBreakPen = penX;
                penX += g.advance * scale;
                wordPenStart = penX;
                continue;
            }
            float advance = g.advance * scale;
            // Without a space on the current line there is nowhere to break, so a word wider than
            // the box runs past its edge.
            if (wrap && penX + advance > settings.box.x && lastBreakQuad != SIZE_MAX && lastBreakQuad >= line.first) {
                // Move the word after the last space to a new line.
                size_t wordStart = lastBreakQuad;
                // Take a box of 100, glyphs 20 wide and a space of 10. In "aaa bbb" the second b
                // would reach 110, so the line ends with width 60. The first b moves from x = 70
                // to 0, and the pen from 90 to 20.
                finishLine(wordStart, lastBreakPen);
                for (size_t q = wordStart; q < out.size(); ++q) {
                    out[q].min.x -= wordPenStart;
                    out[q].max.x -= wordPenStart;
                }
                penX -= wordPenStart;
                line = Line{wordStart};
                line.ascent = font.Ascent() * scale;
                line.height = font.LineHeight() * scale;
                lastBreakQuad = SIZE_MAX;
            }
            if (g.size.x > 0) {
                GlyphQuad q;
                // The bearing is y up and the output y down, hence the minus sign. The height
                // stays relative to the baseline until finishLine adds the real one.
                q.min = Vec2(penX + g.bearing.x * scale, -g.bearing.y * scale);
                q.max = q.min + g.size * scale;
                q.uv = g.uv;
                q.color = run.color;
                q.size = run.size;
                out.push_back(q);
            }
            penX += advance;
        }
    }
    // The last line has no newline to close it. Empty input therefore still counts as one line.
    finishLine(out.size(), penX);

    // Each line, the last included, adds its height times lineSpacing: two lines of 20 at 1.5 give
    // 60. In a box 100 high, that shifts the text by 20 for the middle or 40 for the bottom.
    float totalHeight = lineTop;
    if (settings.box.y > 0 && settings.vertical != VerticalAlign::Top) {
        float offset = settings.vertical == VerticalAlign::Middle ? (settings.box.y - totalHeight) * 0.5f
                                                                   : settings.box.y - totalHeight;
        for (auto& q : out) {
            q.min.y += offset;
            q.max.y += offset;
        }
    }
    if (metrics) {
        // The width is measured by pen advances, not by the quads, which also carry the
        // distance-field margin.
        metrics->size = Vec2(widest, totalHeight);
        metrics->lines = lineCount;
    }
}

void LayoutText(Font& font, std::string_view text, float size, Color color, const TextLayoutSettings& settings,
                std::vector<GlyphQuad>& out, TextMetrics* metrics) {
    TextRun run{text, size, color};
    LayoutText(font, std::span<const TextRun>(&run, 1), settings, out, metrics);
}

}  // namespace engine
