// balanceplot CHARTS.json OUT_DIR [--font FILE.ttf]: draws the balance farm's charts (see
// BalancePlot.h), one PNG per chart into OUT_DIR. Exit status 0 on success, 1 on a bad chart
// file or an unwritable picture, 2 on bad usage.
#include "engine/render/PngFile.h"
#include "tools/balance/BalancePlot.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

// Reads the whole chart file into memory, turns it into a list of charts, and then draws and
// writes them one by one. The file is parsed and validated before the font loads, and both come
// before the first picture, so a bad chart file or font stops the run with nothing written. One
// font serves all the charts, and one error string carries the message of whichever step failed.
int main(int argc, char** argv) {
    std::string charts, outDir, fontPath = "content/fonts/DejaVuSans.ttf";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--font" && i + 1 < argc) fontPath = argv[++i];
        else if (charts.empty()) charts = a;
        else if (outDir.empty()) outDir = a;
        else {
            std::fprintf(stderr, "balanceplot: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // The second plain argument fills outDir only once charts is set, so this one test catches
    // both a missing chart file and a missing folder.
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: balanceplot CHARTS.json OUT_DIR [--font FILE.ttf]\n");
        return 2;
    }
    std::ifstream in(charts);
    if (!in) {
        std::fprintf(stderr, "balanceplot: cannot read '%s'\n", charts.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw, which
    // the next test turns into exit status 1.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "balanceplot: %s: not JSON\n", charts.c_str());
        return 1;
    }
    std::vector<balanceplot::Chart> list;
    std::string error;
    if (!balanceplot::ReadCharts(json, charts, list, error)) {
        std::fprintf(stderr, "balanceplot: %s\n", error.c_str());
        return 1;
    }
    engine::FontPtr font = engine::Font::Load(fontPath, &error);
    if (!font) {
        std::fprintf(stderr, "balanceplot: the font: %s (give one with --font)\n", error.c_str());
        return 1;
    }
    for (const balanceplot::Chart& chart : list) {
        const std::string path = outDir + "/" + chart.file;
        engine::Image image = balanceplot::DrawChart(chart, *font);
        // The first picture that fails ends the run; those written before it stay on disk.
        if (!engine::WritePng(image, path, &error)) {
            std::fprintf(stderr, "balanceplot: %s\n", error.c_str());
            return 1;
        }
        std::printf("balanceplot: wrote %s (%dx%d)\n", path.c_str(), image.width, image.height);
    }
    return 0;
}
