// A sample interface panel built in code, for previews, screenshots and benchmarks: a
// counter bar with coin and diamond icons and numbers, a title, a filled progress bar, a
// clipped scroll list of upgrade rows with price buttons, a radial cooldown, and two
// large buttons. Portrait layout on a 1080 x 1920 reference canvas. Uses the default
// font of Text (set it first).
#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine::ui {

struct SamplePanel {
    Canvas* canvas = nullptr;
    Text* coins = nullptr;
    Text* diamonds = nullptr;
    Image* levelFill = nullptr;
    Text* levelPercent = nullptr;
    ScrollView* list = nullptr;
    std::vector<Button*> rowButtons;
    Button* play = nullptr;
    Button* settings = nullptr;
    Button* video = nullptr;
    Image* videoCooldown = nullptr;
};

// rows: number of upgrade rows in the scroll list.
SamplePanel BuildSamplePanel(World& world, int rows = 8);

// Every built-in icon at 48, 96 and 160 units on light and dark backing, for checking
// the icon set by eye.
Canvas& BuildIconSheet(World& world);

}  // namespace engine::ui
