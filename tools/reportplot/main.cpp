// reportplot REPORT.json OUT.png [--font FILE.ttf] [--size WxH]: draws an autoplay report as a
// PNG (see ReportPlot.h). Exit status 0 on success, 1 on a bad report or an unwritable
// picture, 2 on bad usage.
#include "engine/assets/Resources.h"
#include "engine/render/PngFile.h"
#include "tools/reportplot/ReportPlot.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    // The game's font, found as the game finds its content: VENOM_CONTENT_DIR, else a
    // "content" folder beside this program or up to two levels above it, so the tool works
    // from any folder.
    std::string report, out, fontPath;
    int width = 1200, height = 760;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 400 || height < 300 ||
                width > 8000 || height > 8000) {
                std::fprintf(stderr, "reportplot: --size takes WxH, from 400x300 to 8000x8000 (got '%s')\n", argv[i]);
                return 2;
            }
        } else if (report.empty()) {
            report = a;
        } else if (out.empty()) {
            out = a;
        } else {
            std::fprintf(stderr, "reportplot: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: reportplot REPORT.json OUT.png [--font FILE.ttf] [--size WxH]\n");
        return 2;
    }
    std::ifstream in(report);
    if (!in) {
        std::fprintf(stderr, "reportplot: cannot read '%s'\n", report.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "reportplot: %s: not JSON\n", report.c_str());
        return 1;
    }
    reportplot::PlotRun run;
    std::string error;
    if (!reportplot::ReadReport(json, report, run, error)) {
        std::fprintf(stderr, "reportplot: %s\n", error.c_str());
        return 1;
    }
    if (fontPath.empty()) {
        const std::string content = engine::Resources::FindContentRoot("", "");
        if (content.empty()) {
            std::fprintf(stderr, "reportplot: no content folder beside %s or above it to take the font from; "
                                 "give one with --font FILE.ttf or set VENOM_CONTENT_DIR\n", argv[0]);
            return 1;
        }
        fontPath = content + "/fonts/DejaVuSans.ttf";
    }
    engine::FontPtr font = engine::Font::Load(fontPath, &error);
    if (!font) {
        std::fprintf(stderr, "reportplot: the font: %s (give one with --font)\n", error.c_str());
        return 1;
    }
    engine::Image image = reportplot::DrawRun(run, *font, width, height);
    if (!engine::WritePng(image, out, &error)) {
        std::fprintf(stderr, "reportplot: %s\n", error.c_str());
        return 1;
    }
    std::printf("reportplot: wrote %s (%dx%d, %zu levels)\n", out.c_str(), image.width, image.height, run.levels.size());
    return 0;
}
