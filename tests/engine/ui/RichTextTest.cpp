/*
 * Checks that ParseRichText splits tagged text into runs of one size and colour, and that tags it
 * cannot use stay in the text as written. A table pairs inputs with the expected runs, parsed with
 * size 30 and a dark grey as the values outside any tag.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

struct ExpectedRun {
    std::string text;
    float size;
    uint32_t rgb;  // of the colour, as 0xRRGGBB
    float alpha = 1.0f;
};

// Rounds instead of truncating, as a channel such as 16 / 255 may come back from the
// multiplication just below 16.
uint32_t Rgb(const Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(v * 255.0f)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

}  // namespace

TEST(RichText, ParsesTagsIntoRunsAndShowsMalformedTagsLiterally) {
    const Color base = Color::FromHex(0x101010);
    // An eight-digit colour ends in alpha: 0x80 is 128 / 255. Tags for bold and italic vanish but
    // still split the runs. When tags cross, a closing tag ends its own kind, so c keeps size 10
    // and returns to the base colour.
    struct Case {
        const char* input;
        std::vector<ExpectedRun> runs;
    } cases[] = {
        {"plain", {{"plain", 30, 0x101010}}},
        {"a<color=#FF0000>red</color>b", {{"a", 30, 0x101010}, {"red", 30, 0xFF0000}, {"b", 30, 0x101010}}},
        {"<color=#00FF0080>half</color>", {{"half", 30, 0x00FF00, 128 / 255.0f}}},
        {"<size=20><color=white>lv </color></size>7", {{"lv ", 20, 0xFFFFFF}, {"7", 30, 0x101010}}},
        {"<color=#0000FF>x<size=50>y</size>z</color>", {{"x", 30, 0x0000FF}, {"y", 50, 0x0000FF}, {"z", 30, 0x0000FF}}},
        {"<size=40>open to the end", {{"open to the end", 40, 0x101010}}},
        {"<b>bold</b> <i>it</i>", {{"bold", 30, 0x101010}, {" ", 30, 0x101010}, {"it", 30, 0x101010}}},
        // Malformed or unknown: kept as written.
        {"<blink>x</blink>", {{"<blink>x</blink>", 30, 0x101010}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", 30, 0x101010}}},
        {"<size=big>x", {{"<size=big>x", 30, 0x101010}}},
        {"a < b and c>d", {{"a < b and c>d", 30, 0x101010}}},
        {"x</color>", {{"x</color>", 30, 0x101010}}},
        {"<color=#FF0000", {{"<color=#FF0000", 30, 0x101010}}},
        {"<color=red>a<size=10>b</color>c</size>", {{"a", 30, 0xFF0000}, {"b", 10, 0xFF0000}, {"c", 10, 0x101010}}},
        {"", {}},
    };
    // Shared by the cases, so the parser must clear it; the empty input expects no runs after a
    // case that left three.
    std::vector<TextRun> out;
    for (const Case& c : cases) {
        ParseRichText(c.input, 30, base, out);
        // An ASSERT, because the loop below indexes the expected runs by the parsed count.
        ASSERT_EQ(c.runs.size(), out.size()) << c.input;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(c.runs[i].text, std::string(out[i].text)) << c.input << " run " << i;
            EXPECT_EQ(c.runs[i].size, out[i].size) << c.input << " run " << i;
            EXPECT_EQ(c.runs[i].rgb, Rgb(out[i].color)) << c.input << " run " << i;
            EXPECT_NEAR(c.runs[i].alpha, out[i].color.a, 1e-3f) << c.input << " run " << i;
        }
    }
}
