/*
 * Splits marked-up text into runs of constant size and colour in a single pass. Open tags sit on a
 * small stack; when a tag is accepted, the text before it is emitted in the old style and the new
 * style is worked out from the stack. Anything that fails a check is stepped over by one character
 * and so remains part of the current run.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    uint32_t rgb;
};
constexpr Named NamedColors[] = {
    {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000},     {"green", 0x008000},  {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF},
    {"grey", 0x808080},  {"gray", 0x808080},  {"orange", 0xFFA500},  {"purple", 0x800080}, {"brown", 0xA52A2A},
    {"lime", 0x00FF00},  {"navy", 0x000080},  {"maroon", 0x800000},  {"olive", 0x808000},  {"teal", 0x008080},
    {"silver", 0xC0C0C0}, {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
};

enum class TagKind { Color, Size, Bold, Italic };

// An entry for one open tag; restyle reads only the field that matches its kind.
struct Style {
    TagKind kind;
    float size;
    Color color;
};

bool ParseSize(std::string_view value, float& out) {
    if (value.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be consumed, so "12px" fails, and writing the test as !(v > 0) rejects
    // NaN along with zero and negatives.
    if (ec != std::errc() || end != value.data() + value.size() || !(v > 0) || v > 10000) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseColorValue(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        // These two lengths leave an even number of digits after the '#', which keeps value[i + 1]
        // in range below. "#FFC12E" gives 255, 193 and 46, with alpha staying at 255.
        if (value.size() != 7 && value.size() != 9) return false;
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 1; i < value.size(); i += 2) {
            int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[(i - 1) / 2] = uint8_t(hi * 16 + lo);
        }
        out = Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
        return true;
    }
    // Names match exactly, including case: "red" is found and "Red" is not.
    for (const Named& n : NamedColors)
        if (value == n.name) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    return false;
}

void ParseRichText(std::string_view text, float baseSize, const Color& baseColor, std::vector<TextRun>& out) {
    out.clear();
    constexpr int MaxDepth = 16;
    Style stack[MaxDepth];
    int depth = 0;
    float size = baseSize;
    Color color = baseColor;
    // Replays the stack from the base style, so the innermost tag wins and an entry can be removed
    // from the middle without saved styles to restore.
    auto restyle = [&] {
        size = baseSize;
        color = baseColor;
        for (int i = 0; i < depth; ++i) {
            if (stack[i].kind == TagKind::Size) size = stack[i].size;
            if (stack[i].kind == TagKind::Color) color = stack[i].color;
        }
    };
    size_t runStart = 0;
    auto flush = [&](size_t end) {
        if (end > runStart) out.push_back({text.substr(runStart, end - runStart), size, color});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // In "2 < 3 <b>" the first '<' meets another '<' before any '>', so it is plain text and
        // the later tag is still found.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // not a tag: shown as written
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        std::string_view name = body, value;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
            // The length test stops a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
        }
        TagKind kind;
        if (name == "color") kind = TagKind::Color;
        else if (name == "size") kind = TagKind::Size;
        else if (name == "b") kind = TagKind::Bold;
        else if (name == "i") kind = TagKind::Italic;
        else {
            ++i;
            continue;
        }
        bool recognised = false;
        if (closing) {
            if (value.empty())
                for (int k = depth - 1; k >= 0; --k)
                    if (stack[k].kind == kind) {
                        for (int m = k; m + 1 < depth; ++m) stack[m] = stack[m + 1];
                        --depth;
                        recognised = true;
                        break;
                    }
        } else if (depth < MaxDepth) {
            Style s{kind, size, color};
            bool hasValue = kind == TagKind::Color || kind == TagKind::Size;
            // Requires '=' for color and size and forbids it for b and i, so "<color>" and "<b=1>"
            // are both refused.
            if (hasValue != (body.find('=') != std::string_view::npos)) recognised = false;
            else if (kind == TagKind::Color) recognised = ParseColorValue(value, s.color);
            else if (kind == TagKind::Size) recognised = ParseSize(value, s.size);
            else recognised = true;
            if (recognised) stack[depth++] = s;
        }
        if (!recognised) {
            ++i;
            continue;
        }
        // The stack has already changed, but size and color have not, so the flush must come
        // before restyle.
        flush(i);
        restyle();
        i = close + 1;
        runStart = i;
    }
    flush(text.size());
}

}  // namespace engine::ui
