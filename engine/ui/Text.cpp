/*
 * Lays out a label's string into glyph quads and draws them from the font's distance-field atlas.
 * Emit calls Relayout with the current rectangle, which compares a key of all layout inputs and,
 * on a change, runs LayoutAt once or as a size search and then places the caret. Colour is not
 * part of the key: untagged runs hold a marker that Emit swaps for the label's colour, so tinting
 * and fading cost no layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {
// Runs outside colour tags carry this marker and take the label's colour when drawn.
constexpr Color InheritColor{-1, -1, -1, 1};
bool Inherits(const Color& c) { return c.r < -0.5f; }

// A function-local static is built on first use, so it works whatever the initialisation order of
// other globals.
FontPtr& DefaultFontSlot() {
    static FontPtr font;
    return font;
}
}  // namespace

void Text::SetDefaultFont(FontPtr font) { DefaultFontSlot() = std::move(font); }
const FontPtr& Text::DefaultFont() { return DefaultFontSlot(); }

void Text::SetText(std::string_view text) {
    // Equal text keeps the version, so the layout key still matches. The key holds this number in
    // place of the string.
    if (text == m_Text) return;
    m_Text.assign(text);
    ++m_Version;
}

Font* Text::ResolveFont() const { return font ? font.get() : DefaultFontSlot().get(); }

void Text::LayoutAt(Font& f, float size, const Vec2& box) {
    if (richText) {
        ParseRichText(m_Text, size, InheritColor, m_Runs);
        if (size != fontSize && fontSize > 0)  // best fit: tagged sizes scale with the label
            for (TextRun& run : m_Runs)
                if (run.size != size) run.size *= size / fontSize;
    } else {
        m_Runs.clear();
        m_Runs.push_back({m_Text, size, InheritColor});
    }
    TextLayoutSettings settings;
    settings.box = box;
    settings.horizontal = horizontal;
    settings.vertical = vertical;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    LayoutText(f, m_Runs, settings, m_Glyphs, &m_Metrics);
    m_AppliedSize = size;
}

void Text::Relayout(const Vec2& box) {
    Font* f = ResolveFont();
    if (!f) {
        m_Glyphs.clear();
        m_Metrics = {};
        return;
    }
    LayoutKey key{m_Version, f, box, fontSize, minSize, maxSize, lineSpacing, horizontal, vertical, wrap, richText, bestFit};
    if (key == m_Key) return;
    m_Key = key;
    // A box without area can't be fitted to, so the label uses fontSize.
    if (!bestFit || box.x <= 0 || box.y <= 0) {
        LayoutAt(*f, fontSize, box);
    } else {
        // Half a unit of slack absorbs rounding. Width counts only without wrapping.
        auto fits = [&] { return m_Metrics.size.y <= box.y + 0.5f && (wrap || m_Metrics.size.x <= box.x + 0.5f); };
        float lo = std::min(minSize, maxSize), hi = std::max(minSize, maxSize);
        LayoutAt(*f, hi, box);
        if (!fits()) {
            // Each step halves the interval, so eight steps bring a range of 10 to 80 within about
            // 0.3 units. lo moves only to sizes that fitted.
            for (int step = 0; step < 8; ++step) {
                float mid = (lo + hi) * 0.5f;
                LayoutAt(*f, mid, box);
                (fits() ? lo : hi) = mid;
            }
            // The last trial may have been too big, so the glyphs are rebuilt at lo. If nothing
            // fitted, this is close to or at the lower bound, and the text may overflow.
            LayoutAt(*f, lo, box);
        }
    }
    UpdateCaret(*f, box);
}

void Text::UpdateCaret(Font& f, const Vec2& box) {
    float size = m_AppliedSize;
    float lineHeight = f.LineHeight() * size / f.BaseSize() * lineSpacing;
    // Empty text still counts as one line, which gives an empty input field a caret.
    int lines = std::max(m_Metrics.lines, 1);
    float total = std::max(m_Metrics.size.y, lineHeight);
    float top = 0;
    if (box.y > 0 && vertical == VerticalAlign::Middle) top = (box.y - total) * 0.5f;
    if (box.y > 0 && vertical == VerticalAlign::Bottom) top = box.y - total;
    float lineTop = top + float(lines - 1) * lineHeight;
    float x = 0;
    if (!m_Glyphs.empty()) {
        x = m_Glyphs.back().max.x;
        size_t trailing = 0;
        while (trailing < m_Text.size() && m_Text[m_Text.size() - 1 - trailing] == ' ') ++trailing;
        // Trailing spaces are added by their advance so the caret follows them: an advance of 20
        // in a font of base size 64 adds 10 per space at size 32.
        x += float(trailing) * f.GetGlyph(U' ').advance * size / f.BaseSize();
    } else if (horizontal == HorizontalAlign::Center) {
        x = box.x * 0.5f;
    } else if (horizontal == HorizontalAlign::Right) {
        x = box.x;
    }
    float width = std::max(2.0f, size * 0.07f);
    m_CaretMin = Vec2(x + width * 0.5f, lineTop + lineHeight * 0.12f);
    m_CaretMax = Vec2(x + width * 1.5f, lineTop + lineHeight * 0.92f);
}

void Text::Emit(const DrawContext& ctx) {
    Vec2 box = ctx.rect.Size();
    Relayout(box);
    Font* f = ResolveFont();
    if (!f) return;
    Color base = FinalColor(ctx.alpha);
    if (base.a <= 0.0f) return;
    float pixelsPerEm = std::max(m_AppliedSize * ctx.pixelsPerUnit, 1.0f);
    // Converts one screen pixel to a step in the distance field. Base size 64, spread 8 and 32
    // pixels per em give 0.125, so softness is 0.0625 and a 2 pixel outline is 0.25. The 0.45 cap
    // limits the outline to 3.6 pixels there.
    float alphaPerPixel = 0.5f * f->BaseSize() / (f->DistanceSpread() * pixelsPerEm);
    float softness = std::clamp(alphaPerPixel * 0.5f, 0.002f, 0.45f);
    float outline = std::clamp(outlineWidth * ctx.pixelsPerUnit * alphaPerPixel, 0.0f, 0.45f);
    Color outlineC = outlineColor;
    outlineC.a *= base.a;
    ctx.list->SetState(&f->Atlas(), Fill2D::DistanceField, ctx.clip, softness, outline, outlineC);
    // Layout runs down from the top-left while the rectangle's y runs up, so the lower corner of a
    // quad comes from q.max.y.
    auto toLocal = [&](const Vec2& p) { return Vec2(ctx.rect.min.x + p.x, ctx.rect.max.y - p.y); };
    for (const GlyphQuad& q : m_Glyphs) {
        Color c = Inherits(q.color) ? base : Color(q.color.r, q.color.g, q.color.b, q.color.a * base.a);
        Vec2 lo = toLocal(Vec2(q.min.x, q.max.y)), hi = toLocal(Vec2(q.max.x, q.min.y));
        ctx.Quad(lo, hi, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.w}, c);
    }
    if (showCaret) {
        Color c = caretColor;
        c.a *= base.a;
        // The caret is a plain quad, so it needs its own state, set after the glyphs are queued.
        ctx.list->SetState(nullptr, Fill2D::Texture, ctx.clip);
        ctx.Quad(toLocal(Vec2(m_CaretMin.x, m_CaretMax.y)), toLocal(Vec2(m_CaretMax.x, m_CaretMin.y)), Vec2(0), Vec2(1), c);
    }
}

}  // namespace engine::ui
