/*
 * Turns a JSON description of charts into images in two steps. ReadCharts checks the document and
 * fills Chart values, reading each panel through ReadPanel, which uses ReadValues and ReadColor;
 * the first fault stops the reading with an error that names its place in the JSON. DrawChart then
 * stacks a chart's panels on one canvas and has DrawPanel paint each of them. The drawing does no
 * checks of its own: it relies on the reader having given each panel at least one category and
 * each series lists of exactly that length.
 */
#include "tools/balance/BalancePlot.h"

#include "tools/reportplot/PlotCanvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balanceplot {

using engine::Color;
using engine::Vec2;

namespace {

// Fills out with one entry per category, where an empty entry is a gap. An absent key is no error
// and gives all gaps, so DrawPanel can index values, low and high by category without looking at
// their sizes.
bool ReadValues(const nlohmann::json& j, const char* key, size_t count, std::vector<std::optional<double>>& out,
                const std::string& at, std::string& error) {
    out.assign(count, std::nullopt);
    if (!j.contains(key)) return true;
    const nlohmann::json& list = j[key];
    if (!list.is_array() || list.size() != count) {
        error = at + "/" + key + ": expected a list of " + std::to_string(count) + " numbers or nulls (one per category)";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (list[i].is_null()) continue;
        if (!list[i].is_number()) {
            error = at + "/" + key + "/" + std::to_string(i) + ": expected a number or null";
            return false;
        }
        out[i] = list[i].get<double>();
    }
    return true;
}

// Takes "#RRGGBB" only: the length of 7 rules out the short and the alpha forms. The digits after
// the # are read as one hexadecimal number, so "#202428" becomes 0x202428.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned value = 0;
    if (std::sscanf(s.c_str() + 1, "%6x", &value) != 1) return false;
    out = Color::FromHex(value);
    return true;
}

// Fills p as it goes, so after a failure p is half read and the caller has to drop it. The returns
// use the comma operator to set the error and yield false in one expression.
bool ReadPanel(const nlohmann::json& j, const std::string& at, Panel& p, std::string& error) {
    if (!j.is_object()) return (error = at + ": expected an object", false);
    if (!j.contains("categories") || !j["categories"].is_array() || j["categories"].empty())
        return (error = at + "/categories: expected a list of names", false);
    // A category that is not a string is shown as its JSON text, so the number 5 becomes the label
    // "5".
    for (const auto& c : j["categories"]) p.categories.push_back(c.is_string() ? c.get<std::string>() : c.dump());
    p.title = j.value("title", "");
    p.xlabel = j.value("xlabel", "");
    if (j.contains("ymin") && j["ymin"].is_number()) p.ymin = j["ymin"].get<double>();
    if (j.contains("ymax") && j["ymax"].is_number()) p.ymax = j["ymax"].get<double>();
    if (!j.contains("series") || !j["series"].is_array()) return (error = at + "/series: expected a list", false);
    for (size_t i = 0; i < j["series"].size(); ++i) {
        const nlohmann::json& s = j["series"][i];
        const std::string sat = at + "/series/" + std::to_string(i);
        if (!s.is_object()) return (error = sat + ": expected an object", false);
        Series out;
        out.name = s.value("name", "");
        if (!s.contains("color") || !ReadColor(s["color"], out.color))
            return (error = sat + "/color: expected a colour as \"#RRGGBB\"", false);
        const std::string kind = s.value("kind", "line");
        if (kind == "line") out.kind = Series::Kind::Line;
        else if (kind == "bars") out.kind = Series::Kind::Bars;
        else if (kind == "band") out.kind = Series::Kind::Band;
        else return (error = sat + "/kind: expected line, bars or band", false);
        // Categories must be read before the series, since their count is the length each list is
        // held to.
        const size_t n = p.categories.size();
        if (!ReadValues(s, "values", n, out.values, sat, error) || !ReadValues(s, "low", n, out.low, sat, error) ||
            !ReadValues(s, "high", n, out.high, sat, error))
            return false;
        p.series.push_back(std::move(out));
    }
    // Marks are optional, and unlike a bad series, an entry without a numeric value is skipped
    // without an error.
    if (j.contains("marks") && j["marks"].is_array())
        for (const auto& m : j["marks"])
            if (m.is_object() && m.contains("value") && m["value"].is_number())
                p.marks.push_back({m["value"].get<double>(), m.value("label", "")});
    return true;
}

const Color Ink = Color::FromHex(0x202428);
const Color Faint = Color::FromHex(0x8A9096);
const Color GridLine = Color::FromHex(0xE3E6E9);
const Color MarkInk = Color::FromHex(0xB03A48);

// Paints one panel into the given plot rectangle; titles, legend and axis labels go outside it. y
// grows downwards, so top is the smaller number. Later shapes cover earlier ones, which makes the
// order of the blocks matter.
void DrawPanel(plot::Canvas& c, const Panel& p, float top, float bottom, float left, float right) {
    // The value range: every value, band edge and mark, from 0 unless told otherwise.
    double lo = 0, hi = 1e-9;
    bool any = false;
    auto take = [&](const std::optional<double>& v) {
        if (!v) return;
        lo = std::min(lo, *v);
        hi = std::max(hi, *v);
        any = true;
    };
    for (const Series& s : p.series)
        for (size_t i = 0; i < p.categories.size(); ++i) {
            take(s.values[i]);
            take(s.low[i]);
            take(s.high[i]);
        }
    for (const Mark& m : p.marks) take(m.value);
    // A fixed end replaces the one found from the data, but is still rounded outwards to a whole
    // step below.
    if (p.ymin) lo = *p.ymin;
    if (p.ymax) hi = *p.ymax;
    const double step = plot::NiceStep(hi - lo, 5);
    // Both ends move out to multiples of the step: with a step of 20, a range of -3 to 87 becomes
    // -20 to 100. Keeping yHi at least one step above yLo prevents a division by zero in y().
    const double yLo = std::floor(lo / step) * step, yHi = std::max(std::ceil(hi / step) * step, yLo + step);
    // Maps a value to a pixel row: with yLo 0, yHi 100, top 100 and bottom 400, the value 25 lands
    // on 400 - 0.25 * 300 = 325.
    auto y = [&](double v) { return bottom - float((v - yLo) / (yHi - yLo)) * (bottom - top); };
    // The small slack keeps the top grid line when repeated adding of step ends slightly above
    // yHi.
    for (double v = yLo; v <= yHi + 1e-9; v += step) {
        c.Rect(left, y(v) - 0.5f, right, y(v) + 0.5f, GridLine);
        c.Text(plot::Short(v), left - 8, y(v) + 5, 13, Ink, 1);
    }
    c.Text(p.title, left, top - 12, 16, Ink);
    const int n = int(p.categories.size());
    const float colW = (right - left) / float(n);
    auto cx = [&](int i) { return left + colW * (float(i) + 0.5f); };

    // Bands first, then bars side by side, then lines and dots over them.
    for (const Series& s : p.series) {
        if (s.kind != Series::Kind::Band) continue;
        Color fill = s.color;
        fill.a = 0.28f;
        for (int i = 0; i < n; ++i)
            if (s.low[size_t(i)] && s.high[size_t(i)])
                c.Rect(left + colW * float(i) + 0.5f, y(*s.high[size_t(i)]), left + colW * float(i + 1) - 0.5f,
                       y(*s.low[size_t(i)]), fill);
    }
    int bars = 0;
    for (const Series& s : p.series) bars += s.kind == Series::Kind::Bars;
    int bar = 0;
    for (const Series& s : p.series) {
        if (s.kind != Series::Kind::Bars) continue;
        // Bars share the middle 80% of a column. With columns 100 wide and two bar series, each
        // bar gets 40: the first spans 10 to 50, the second 50 to 90, less half a unit at each
        // side.
        const float w = colW * 0.8f / float(std::max(bars, 1));
        for (int i = 0; i < n; ++i) {
            if (!s.values[size_t(i)]) continue;
            const float x0 = left + colW * float(i) + colW * 0.1f + w * float(bar);
            // Bars stand on zero, or on the panel's floor when the axis starts above zero.
            c.Rect(x0 + 0.5f, y(std::max(*s.values[size_t(i)], yLo)), x0 + w - 0.5f, y(std::max(0.0, yLo)), s.color);
        }
        // Counts once per bar series, even one full of gaps, so a series keeps the same slot in
        // each column.
        ++bar;
    }
    for (const Series& s : p.series) {
        // Only bars are skipped, so a band that also has values gets a line drawn over its fill.
        if (s.kind == Series::Kind::Bars) continue;
        for (int i = 0; i < n; ++i) {
            const auto& v = s.values[size_t(i)];
            if (!v) continue;
            const Vec2 at(cx(i), y(*v));
            // A segment needs a value at both ends, so a gap breaks the line; a value between two
            // gaps still shows as a dot.
            if (i + 1 < n && s.values[size_t(i + 1)]) c.Line(at, Vec2(cx(i + 1), y(*s.values[size_t(i + 1)])), 2.0f, s.color);
            c.Dot(at, std::clamp(colW * 0.12f, 1.5f, 4.0f), s.color);
        }
    }
    for (const Mark& m : p.marks) {
        // Dashes of 7 with spaces of 5, the last one cut off at the right edge.
        for (float x = left; x < right; x += 12) c.Rect(x, y(m.value) - 0.75f, std::min(x + 7, right), y(m.value) + 0.75f, MarkInk);
        c.Text(m.label, right - 4, y(m.value) - 5, 12, MarkInk, 1);
    }
    c.Rect(left, bottom - 1, right, bottom + 1, Ink);
    c.Rect(left - 1, top, left + 1, bottom, Ink);
    // Categories: every one when there is room, else every 5th or 10th.
    float widest = 0;
    for (const std::string& name : p.categories) widest = std::max(widest, c.TextWidth(name, 12));
    // With a widest name of 40, columns of 50 label each category, columns of 10 each 5th (50 >=
    // 46), and columns of 8 each 10th.
    const int every = colW >= widest + 6 ? 1 : colW * 5 >= widest + 6 ? 5 : 10;
    for (int i = 0; i < n; ++i) {
        // Counting from 1 puts thinned labels on the 5th, 10th and so on; the first category is
        // labelled as well.
        if (every != 1 && (i + 1) % every != 0 && i != 0) continue;
        c.Rect(cx(i) - 0.5f, bottom, cx(i) + 0.5f, bottom + 5, Ink);
        c.Text(p.categories[size_t(i)], cx(i), bottom + 19, 12, Ink, 0.5f);
    }
    if (!p.xlabel.empty()) c.Text(p.xlabel, (left + right) / 2, bottom + 36, 13, Faint, 0.5f);
    // The legend, right-aligned over the panel.
    float x = right;
    // Placed from the right edge leftwards, so walking the series backwards makes the legend read
    // in their order.
    for (auto it = p.series.rbegin(); it != p.series.rend(); ++it) {
        if (it->name.empty()) continue;
        const float w = c.TextWidth(it->name, 12);
        x -= w;
        c.Text(it->name, x, top - 12, 12, Ink);
        Color key = it->color;
        if (it->kind == Series::Kind::Band) key.a = 0.35f;
        c.Rect(x - 18, top - 22, x - 6, top - 10, key);
        x -= 34;
    }
}

}  // namespace

// Appends to out, each chart only once it is fully read; after a failure, the charts before the
// faulty one remain in out.
bool ReadCharts(const nlohmann::json& json, const std::string& file, std::vector<Chart>& out, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    if (!json.is_object() || !json.contains("charts") || !json["charts"].is_array() || json["charts"].empty())
        return fail("/charts: expected a list of charts");
    for (size_t i = 0; i < json["charts"].size(); ++i) {
        const nlohmann::json& j = json["charts"][i];
        const std::string at = "/charts/" + std::to_string(i);
        if (!j.is_object() || !j.contains("file") || !j["file"].is_string() || j["file"].get<std::string>().empty())
            return fail(at + "/file: expected the picture's file name");
        Chart chart;
        chart.file = j["file"].get<std::string>();
        if (chart.file.find('/') != std::string::npos || chart.file.find("..") != std::string::npos)
            return fail(at + "/file: a plain file name is expected (no folders)");
        chart.title = j.value("title", "");
        // A missing or non-integer width leaves the Chart's default in place.
        if (j.contains("width") && j["width"].is_number_integer()) chart.width = std::clamp(j["width"].get<int>(), 400, 8000);
        if (!j.contains("panels") || !j["panels"].is_array() || j["panels"].empty())
            return fail(at + "/panels: expected a list of panels");
        for (size_t k = 0; k < j["panels"].size(); ++k) {
            Panel p;
            std::string e;
            if (!ReadPanel(j["panels"][k], at + "/panels/" + std::to_string(k), p, e)) return fail(e);
            chart.panels.push_back(std::move(p));
        }
        out.push_back(std::move(chart));
    }
    return true;
}

engine::Image DrawChart(const Chart& chart, engine::Font& font) {
    constexpr int Super = 2;
    size_t most = 1;
    for (const Panel& p : chart.panels) most = std::max(most, p.categories.size());
    // Widens the picture so that each category has at least about 8 units: 200 categories need 160
    // + 1600 = 1760, whatever width was asked for.
    const int width = std::max(chart.width, 160 + int(most) * 8);
    const int height = 60 + int(chart.panels.size()) * (chart.panelHeight + 70);
    plot::Canvas c(font, float(Super));
    c.Rect(0, 0, float(width), float(height), Color::White());
    c.Text(chart.title, 20, 34, 22, Ink);
    // The extra 40 leaves room for the panel's title and legend, which DrawPanel puts above top.
    float top = 60 + 40;
    for (const Panel& p : chart.panels) {
        DrawPanel(c, p, top, top + float(chart.panelHeight), 80, float(width) - 30);
        top += float(chart.panelHeight) + 70;
    }
    return c.Resolve(width, height);
}

}  // namespace balanceplot
