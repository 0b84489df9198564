// uipreview: builds the sample interface panel headless, fills its draw list and renders
// it on the CPU into a PNG, so the interface can be looked at without a GL context.
//
//   uipreview OUT.png [--size WxH] [--supersample N] [--font FILE] [--crop X,Y,W,H] [--letterbox] [--icons]
//                     [--panel NAME]
//
// --panel opens a game panel by class name ("SettingPanel", "LoadPanel", "DebugPanel",
// "RewardedVideoPanel", "AdDebugPanel") on the interface root, or instantiates a template
// under it ("UI/Tips/LevelTip"), from the content folder (VENOM_CONTENT_DIR or ./content).
//
// The size is the output picture in pixels (default 540x960); the panel is laid out for
// that screen (--icons draws the icon set instead; --letterbox fits the portrait layout into a landscape window); --crop keeps part of the picture (pixels of the output) for a closer look. Exit status 0 on success, 1 with a message on bad arguments or I/O errors.
#include "engine/core/World.h"
#include "engine/ui/SamplePanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tools/uipreview/PanelPreview.h"
#include "tools/uipreview/SoftwareRaster2D.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

using namespace engine;

namespace {

void WriteToFile(void* context, void* data, int size) { std::fwrite(data, 1, size_t(size), static_cast<FILE*>(context)); }

int Fail(const std::string& message) {
    std::fprintf(stderr, "uipreview: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int width = 540, height = 960, supersample = 2;
    int crop[4] = {0, 0, 0, 0};
    bool letterbox = false, icons = false;
    std::string panel;
    const char* contentDir = std::getenv("VENOM_CONTENT_DIR");
    std::string fontPath = std::string(contentDir ? contentDir : "content") + "/fonts/DejaVuSans-Bold.ttf";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--size") {
            const char* v = value("--size");
            if (!v || std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 || height > 8192)
                return Fail("--size needs WxH between 16 and 8192, for example 540x960");
        } else if (arg == "--supersample") {
            const char* v = value("--supersample");
            if (!v || (supersample = std::atoi(v)) < 1 || supersample > 4) return Fail("--supersample needs 1 to 4");
        } else if (arg == "--crop") {
            const char* v = value("--crop");
            if (!v || std::sscanf(v, "%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]) != 4 || crop[2] <= 0 || crop[3] <= 0)
                return Fail("--crop needs X,Y,W,H in output pixels, for example 0,0,540,300");
        } else if (arg == "--panel") {
            const char* v = value("--panel");
            if (!v) return Fail("--panel needs a panel class name or a template path");
            panel = v;
        } else if (arg == "--icons") {
            icons = true;
        } else if (arg == "--letterbox") {
            letterbox = true;
        } else if (arg == "--font") {
            const char* v = value("--font");
            if (!v) return Fail("--font needs a file");
            fontPath = v;
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option " + arg + " (use: OUT.png [--size WxH] [--supersample N] [--font FILE])");
        } else {
            out = arg;
        }
    }
    if (out.empty()) return Fail("no output file (use: OUT.png [--size WxH] [--supersample N] [--font FILE])");

    std::string error;
    FontPtr font = Font::Load(fontPath, &error);
    if (!font) return Fail("cannot load font " + fontPath + ": " + error);
    ui::Text::SetDefaultFont(font);

    World world;
    ui::UiSystem& system = ui::UiSystem::Get(world);
    system.SetScreenSize(Vec2(width * supersample, height * supersample));
    if (!panel.empty()) {
        std::string error;
        if (!uipreview::BuildPanelPreview(world, contentDir ? contentDir : "content", panel, error)) return Fail(error);
        uipreview::SettlePanelPreview(world, panel);
    } else {
        ui::Canvas& canvas = icons ? ui::BuildIconSheet(world) : *ui::BuildSamplePanel(world).canvas;
        if (letterbox) canvas.scaler.mode = ui::ScaleMode::Letterbox;
        world.Tick(1.0f / 60.0f);
        world.Tick(1.0f / 60.0f);
    }

    SoftwareRaster2D raster(width * supersample, height * supersample, Color::FromHex(0x000000));
    raster.Draw(system.GetDrawList());
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = raster.Resolve(supersample, w, h);
    if (crop[2] > 0) {
        int x0 = std::min(crop[0], w - 1), y0 = std::min(crop[1], h - 1);
        int cw = std::min(crop[2], w - x0), ch = std::min(crop[3], h - y0);
        std::vector<uint8_t> part(size_t(cw) * size_t(ch) * 4);
        for (int y = 0; y < ch; ++y)
            std::copy_n(&pixels[(size_t(y0 + y) * size_t(w) + size_t(x0)) * 4], size_t(cw) * 4, &part[size_t(y) * size_t(cw) * 4]);
        pixels.swap(part);
        w = cw;
        h = ch;
    }
    FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return Fail("cannot write " + out + ": " + std::strerror(errno));
    int ok = stbi_write_png_to_func(WriteToFile, file, w, h, 4, pixels.data(), w * 4);
    bool closed = std::fclose(file) == 0;
    if (!ok || !closed) return Fail("writing " + out + " failed");
    std::printf("uipreview: wrote %s (%dx%d, %zu triangles)\n", out.c_str(), w, h, system.GetDrawList().Indices().size() / 3);
    return 0;
}
