/*
 * Turns a parsed autoplay report into a two-panel chart. ReadReport checks the JSON and copies it
 * into a PlotRun; DrawRun then scans that run for the totals and the greatest values that fix the
 * scales, and paints it. Later shapes cover earlier ones, so the result bands come first, then
 * each panel's grid, data and axis lines, and last the level labels and legend. Both panels share
 * one column per level, so a level's money, end row and result line up vertically.
 */
#include "tools/reportplot/ReportPlot.h"

#include "tools/reportplot/PlotCanvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reportplot {

using engine::Color;
using engine::Vec2;

// Levels are appended to out as they pass, so after a failure out may hold the levels before the
// bad one; use it only when this returns true.
bool ReadReport(const nlohmann::json& json, const std::string& file, PlotRun& out, std::string& error) {
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return false;
    };
    if (!json.is_object() || !json.contains("levels") || !json["levels"].is_array())
        return fail("/levels", "expected the list of levels of an autoplay report");
    // The seed is optional: a missing, negative or fractional one leaves PlotRun's default of 0
    // instead of failing the report.
    if (json.contains("seed") && json["seed"].is_number_unsigned()) out.seed = json["seed"].get<uint64_t>();
    const nlohmann::json& levels = json["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& l = levels[i];
        std::string at = "/levels/" + std::to_string(i);
        if (!l.is_object()) return fail(at, "expected an object");
        PlotLevel p;
        // These fields are required and checked before the get calls below, which throw on a wrong
        // type. A fractional number or level passes and is truncated by get<int>.
        for (const char* key : {"number", "level", "moneyBefore", "moneyAfter"})
            if (!l.contains(key) || !l[key].is_number()) return fail(at + "/" + key, "expected a number");
        if (!l.contains("result") || !l["result"].is_string()) return fail(at + "/result", "expected text");
        p.number = l["number"].get<int>();
        p.level = l["level"].get<int>();
        p.moneyBefore = l["moneyBefore"].get<double>();
        p.moneyAfter = l["moneyAfter"].get<double>();
        p.result = l["result"].get<std::string>();
        if (l.contains("map") && l["map"].is_string()) p.map = l["map"].get<std::string>();
        // hasEndRow keeps a missing row apart from a real row 0; DrawRun marks the two
        // differently.
        if (l.contains("endRow") && l["endRow"].is_number()) {
            p.hasEndRow = true;
            p.endRow = l["endRow"].get<int>();
        }
        if (l.contains("bought") && l["bought"].is_array())
            for (const nlohmann::json& b : l["bought"])
                if (b.is_string()) p.bought.push_back(b.get<std::string>());
        out.levels.push_back(std::move(p));
    }
    // DrawRun divides the plot width by the number of levels, so an empty run must stop here.
    if (out.levels.empty()) return fail("/levels", "the report has no levels");
    return true;
}

namespace {

using plot::Canvas;
using plot::NiceStep;
using plot::Short;

const Color Ink = Color::FromHex(0x202428);
const Color Faint = Color::FromHex(0x8A9096);
const Color GridLine = Color::FromHex(0xE3E6E9);
const Color WonBand = Color::FromHex(0xDDF2DD);
const Color LostBand = Color::FromHex(0xF6DADA);
const Color OpenBand = Color::FromHex(0xE6E6E6);
const Color WonInk = Color::FromHex(0x2E8B3A);
const Color LostInk = Color::FromHex(0xC0392B);
const Color BeforeInk = Color::FromHex(0x2C6FBB);
const Color AfterInk = Color::FromHex(0xE08A1E);
const Color LevelInk = Color::FromHex(0x7A3FB0);

// Any result other than "won" or "lost" falls to the neutral colour, matching the title, which
// counts all the rest as unfinished.
Color ResultInk(const std::string& r) { return r == "won" ? WonInk : r == "lost" ? LostInk : Faint; }
Color ResultBand(const std::string& r) { return r == "won" ? WonBand : r == "lost" ? LostBand : OpenBand; }

}  // namespace

engine::Image DrawRun(const PlotRun& run, engine::Font& font, int width, int height) {
    const int n = int(run.levels.size());
    width = std::max(width, 150 + n * 10);  // at least 10 pixels a level
    // Only the Canvas is told of this factor; every coordinate below stays in pixels of the final
    // picture.
    constexpr int Super = 2;
    Canvas c(font, float(Super));
    c.Rect(0, 0, float(width), float(height), Color::White());

    int won = 0, lost = 0;
    // The maxima start at 1, not 0, so a run whose values are all zero still gets a scale that can
    // be divided by.
    double moneyTop = 1;
    int rowTop = 1, levelTop = 1;
    for (const PlotLevel& l : run.levels) {
        won += l.result == "won";
        lost += l.result == "lost";
        moneyTop = std::max({moneyTop, l.moneyBefore, l.moneyAfter});
        rowTop = std::max(rowTop, l.endRow);
        levelTop = std::max(levelTop, l.level);
    }
    char title[160];
    std::snprintf(title, sizeof title, "Autoplay run, seed %llu: %d levels, %d won, %d lost, %d unfinished",
                  static_cast<unsigned long long>(run.seed), n, won, lost, n - won - lost);
    c.Text(title, 20, 34, 22, Ink);

    const float left = 90, right = float(width) - 80;
    const float colW = (right - left) / float(n);
    auto cx = [&](int i) { return left + colW * (float(i) + 0.5f); };
    // With a height of 760 the money panel ends at 395.2 and the lower one runs from 455.2 to 670,
    // leaving 90 pixels below for level numbers, map names, the axis title and the legend.
    const float mTop = 80, mBottom = float(height) * 0.52f;
    const float rTop = mBottom + 60, rBottom = float(height) - 90;

    // Result bands behind both panels, one column a level.
    for (int i = 0; i < n; ++i) {
        Color band = ResultBand(run.levels[size_t(i)].result);
        c.Rect(left + colW * float(i) + 0.5f, mTop, left + colW * float(i + 1) - 0.5f, mBottom, band);
        c.Rect(left + colW * float(i) + 0.5f, rTop, left + colW * float(i + 1) - 0.5f, rBottom, band);
    }

    // Money: before (blue) and after (orange) each level, joined level to level.
    const double mStep = NiceStep(moneyTop, 5);
    // Rounds the top up to a whole number of steps so no point lies above the panel: with a step
    // of 200, a maximum of 870 gives 1000.
    const double mMax = std::ceil(moneyTop / mStep) * mStep;
    // Picture y grows downwards, so 0 maps to mBottom and mMax to mTop.
    auto my = [&](double v) { return mBottom - float(v / mMax) * (mBottom - mTop); };
    // The small tolerance keeps the top grid line when repeated adding of mStep lands just above
    // mMax.
    for (double v = 0; v <= mMax + 1e-9; v += mStep) {
        c.Rect(left, my(v) - 0.5f, right, my(v) + 0.5f, GridLine);
        c.Text(Short(v), left - 8, my(v) + 5, 13, Ink, 1);
    }
    c.Text("money", 20, mTop - 10, 15, Ink);
    for (int i = 0; i < n; ++i) {
        const PlotLevel& l = run.levels[size_t(i)];
        // The two points sit a quarter column either side of the centre, which puts all points
        // half a column apart, within a level and between neighbours.
        Vec2 before(cx(i) - colW * 0.25f, my(l.moneyBefore)), after(cx(i) + colW * 0.25f, my(l.moneyAfter));
        c.Line(before, after, 1.5f, Faint);  // the level itself
        // A slope on this joining line is money that changed between two levels, not during one.
        if (i + 1 < n) c.Line(after, Vec2(cx(i + 1) - colW * 0.25f, my(run.levels[size_t(i + 1)].moneyBefore)), 1.5f, Faint);
        float r = std::clamp(colW * 0.12f, 2.0f, 4.5f);
        c.Dot(before, r, BeforeInk);
        c.Dot(after, r, AfterInk);
        if (!l.bought.empty() && colW >= 14) {
            std::string b = std::to_string(l.bought.size());
            c.Text(b, before.x, before.y - 8, 11, BeforeInk, 0.5f);
        }
    }
    c.Rect(left, mBottom - 1, right, mBottom + 1, Ink);
    c.Rect(left - 1, mTop, left + 1, mBottom, Ink);

    // End row reached (bars) and the run's level number at the end (purple, right axis).
    const double rStep = NiceStep(rowTop, 4), rMax = std::ceil(rowTop / rStep) * rStep;
    // The lower panel has two independent scales, rows on the left and run level on the right.
    // Only the row scale gets grid lines, since the ticks of the two need not coincide.
    const double lStep = NiceStep(levelTop, 4), lMax = std::ceil(levelTop / lStep) * lStep;
    auto ry = [&](double v) { return rBottom - float(v / rMax) * (rBottom - rTop); };
    auto ly = [&](double v) { return rBottom - float(v / lMax) * (rBottom - rTop); };
    for (double v = 0; v <= rMax + 1e-9; v += rStep) {
        c.Rect(left, ry(v) - 0.5f, right, ry(v) + 0.5f, GridLine);
        c.Text(Short(v), left - 8, ry(v) + 5, 13, Ink, 1);
    }
    for (double v = 0; v <= lMax + 1e-9; v += lStep) c.Text(Short(v), right + 8, ly(v) + 5, 13, LevelInk);
    c.Text("end row reached", 20, rTop - 10, 15, Ink);
    c.Text("run level at the end", right + 75, rTop - 10, 15, LevelInk, 1);
    for (int i = 0; i < n; ++i) {
        const PlotLevel& l = run.levels[size_t(i)];
        // A recorded row 0 has no height to draw and leaves the column without a bar or a dash;
        // the dash is for a missing row only.
        if (l.hasEndRow && l.endRow > 0)
            c.Rect(cx(i) - std::min(colW * 0.3f, 24.0f), ry(l.endRow), cx(i) + std::min(colW * 0.3f, 24.0f), rBottom,
                   ResultInk(l.result));
        else if (!l.hasEndRow && colW >= 14)
            c.Text("-", cx(i), rBottom - 6, 13, Faint, 0.5f);
        Vec2 p(cx(i), ly(l.level));
        if (i + 1 < n) c.Line(p, Vec2(cx(i + 1), ly(run.levels[size_t(i + 1)].level)), 2.0f, LevelInk);
        c.Dot(p, std::clamp(colW * 0.1f, 2.0f, 4.0f), LevelInk);
    }
    c.Rect(left, rBottom - 1, right, rBottom + 1, Ink);
    c.Rect(left - 1, rTop, left + 1, rBottom, Ink);
    c.Rect(right - 1, rTop, right + 1, rBottom, LevelInk);

    // The level axis: every level's number when there is room, else every 5th or 10th.
    const int every = colW >= 28 ? 1 : colW >= 7 ? 5 : 10;
    for (int i = 0; i < n; ++i) {
        const PlotLevel& l = run.levels[size_t(i)];
        // Tests the level's own number, not its index, so a report starting at level 37 with every
        // at 5 is labelled 40, 45, 50.
        if (l.number % every != 0 && every != 1) continue;
        c.Rect(cx(i) - 0.5f, rBottom, cx(i) + 0.5f, rBottom + 5, Ink);
        c.Text(std::to_string(l.number), cx(i), rBottom + 20, 13, Ink, 0.5f);
        if (colW >= 44 && !l.map.empty()) c.Text(l.map, cx(i), rBottom + 36, 11, Faint, 0.5f);
    }
    c.Text("level played", (left + right) / 2, float(height) - 30, 15, Ink, 0.5f);

    // Legend.
    float x = 20, y = float(height) - 10;
    // Each call moves x past its own entry, so the order of calls is the order from left to right:
    // a label 60 pixels wide moves x from 20 to 122.
    auto key = [&](const Color& col, const std::string& label) {
        c.Rect(x, y - 11, x + 14, y + 1, col);
        c.Text(label, x + 20, y, 13, Ink);
        x += 20 + c.TextWidth(label, 13) + 22;
    };
    key(WonBand, "won");
    key(LostBand, "lost");
    key(BeforeInk, "money before the level");
    key(AfterInk, "money after it");
    key(LevelInk, "run level at the end");
    key(WonInk, "end row (won)");
    key(LostInk, "end row (lost)");
    if (std::any_of(run.levels.begin(), run.levels.end(), [](const PlotLevel& l) { return !l.bought.empty(); }))
        key(BeforeInk, "n: upgrades bought");

    // width may have been raised at the top, so callers should take the size from the returned
    // image.
    return c.Resolve(width, height);
}

}  // namespace reportplot
