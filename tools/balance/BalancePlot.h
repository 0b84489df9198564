// The pictures of the balance farm: a chart file (JSON, written by tools/balance/balance) of
// charts, each a picture of panels stacked top to bottom; a panel has categories along the
// bottom (levels, maps, minutes) and series over them: lines, bars side by side, and shaded
// bands between a low and a high value (a percentile range), with dashed marks of goals.
#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Math.h"
#include "engine/text/Font.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace balanceplot {

struct Series {
    std::string name;
    engine::Color color;
    enum class Kind { Line, Bars, Band } kind = Kind::Line;
    std::vector<std::optional<double>> values, low, high;  // one per category; missing: none
};

struct Mark {
    double value = 0;
    std::string label;
};

struct Panel {
    std::string title, xlabel;
    std::vector<std::string> categories;
    std::vector<Series> series;
    std::vector<Mark> marks;
    std::optional<double> ymin, ymax;
};

struct Chart {
    std::string file, title;
    int width = 1400, panelHeight = 300;
    std::vector<Panel> panels;
};

// Reads the chart file; false with error naming the file and the JSON path of the problem.
bool ReadCharts(const nlohmann::json& json, const std::string& file, std::vector<Chart>& out, std::string& error);

engine::Image DrawChart(const Chart& chart, engine::Font& font);

}  // namespace balanceplot
