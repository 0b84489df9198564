// Rich-text markup to text runs: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> and
// <size=N> (canvas units), nested and closed by </color> and </size>; <b> and <i> are
// accepted and drawn plain. A tag that is not one of these, or is malformed (a bad value,
// no closing '>', a closing tag with nothing open) is shown literally; a tag left open
// applies to the end of the text. Runs point into the source text: keep it alive.
#pragma once

#include "engine/text/TextLayout.h"

#include <string_view>
#include <vector>

namespace engine::ui {

// Appends the runs of text to out (cleared first). baseSize and baseColor apply outside tags.
void ParseRichText(std::string_view text, float baseSize, const Color& baseColor, std::vector<TextRun>& out);

// A colour value of a tag: "#RRGGBB", "#RRGGBBAA" or a name ("white", "red", ...).
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace engine::ui
