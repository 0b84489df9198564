// Draws an autoplay report (the JSON of `venom --autoplay --report`) as a picture of the run:
// per level its result, the money before and after it, the run's level number at its end and
// the end row reached, on labelled axes.
#pragma once

#include "engine/assets/Image.h"
#include "engine/text/Font.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace reportplot {

struct PlotLevel {
    int number = 0;
    std::string map, result;  // result: "won", "lost" or "unfinished"
    double moneyBefore = 0, moneyAfter = 0;
    int level = 0;
    bool hasEndRow = false;
    int endRow = 0;
    std::vector<std::string> bought;  // upgrades bought before the level, if the report has them
};

struct PlotRun {
    uint64_t seed = 0;
    std::vector<PlotLevel> levels;
};

// Reads the report; false with error naming the file and the JSON path of the problem.
bool ReadReport(const nlohmann::json& json, const std::string& file, PlotRun& out, std::string& error);

// The picture, `width` wide at least (it widens for long runs).
engine::Image DrawRun(const PlotRun& run, engine::Font& font, int width, int height);

}  // namespace reportplot
