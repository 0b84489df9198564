// The venom executable: reads the command line, then runs the game in a window, headless
// (the autoplay bot, scripted frames) or off screen for a screenshot.
#include "app/AllocationHook.h"
#include "app/DemoScenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "game/GameVersion.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool dev = false;
    bool version = false;
    int levels = 1;
    int frames = -1;
    int level = -1;
    uint64_t seed = 1;
    std::string report;
    std::string screenshot;
    std::string scene;
    std::string size = "540x960";
    bool sizeGiven = false;  // --size on the command line (wins over the remembered window size)
    std::string saveDir;
    std::string contentDir;
    std::string ads = "ready";
};

constexpr float HeadlessDelta = 1.0f / 60.0f;
constexpr const char* DefaultScene = "RenderTest";

int NotAvailableYet(const char* what) {
    std::fprintf(stderr, "venom: %s is not available yet\n", what);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "venom: %s\n", message.c_str());
    return 1;
}

// "WxH" with both in [16, 8192].
bool ParseSize(const std::string& text, int& width, int& height, std::string* error) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
        *error = "--size \"" + text + "\": expected WIDTHxHEIGHT, for example 540x960";
        return false;
    }
    if (w < 16 || h < 16 || w > 8192 || h > 8192) {
        *error = "--size \"" + text + "\": width and height must be between 16 and 8192 pixels";
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::string DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/venom";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/venom";
    return ".venom";
}

std::string ContentDir(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* env = std::getenv("VENOM_CONTENT_DIR"); env && *env) return env;
    return VENOM_DEFAULT_CONTENT_DIR;
}

engine::FontPtr LoadUiFont(const Options& o) {
    std::string error;
    for (const std::string& path : {ContentDir(o) + "/fonts/DejaVuSans-Bold.ttf",
                                    std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")})
        if (auto font = engine::Font::Load(path, &error)) return font;
    engine::Log::Warning("render: no font for world text and the overlay: {}", error);
    return nullptr;
}

// The scene to start: --scene, else the demo scene. False (with a message) when unknown.
bool LoadStartScene(engine::World& world, const Options& o) {
    std::string name = o.scene.empty() ? DefaultScene : o.scene;
    if (!world.HasScene(name)) {
        std::fprintf(stderr, "venom: unknown scene \"%s\" (known: %s)\n", name.c_str(), DefaultScene);
        return false;
    }
    return world.LoadSceneNow(name);
}

int RunHeadless(const Options& o) {
    engine::World world(o.seed);
    world.AddSystem<engine::RenderSystem>();  // no GPU: draws nothing, same frame loop
    app::RegisterDemoScenes(world);
    if (!o.scene.empty() && !LoadStartScene(world, o)) return 1;
    for (int i = 0; i < o.frames; ++i) world.Tick(HeadlessDelta);
    world.SendApplicationQuit();
    return 0;
}

int RunScreenshot(const Options& o) {
    int width = 0, height = 0;
    std::string error;
    if (!ParseSize(o.size, width, height, &error)) return Fail(error);
    // No display is needed: SDL's off-screen driver gives a GL context without one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    wo.placement.width = 64;
    wo.placement.height = 64;
    auto window = engine::Window::Create(wo, &error);
    if (!window) return Fail(error);
    engine::World world(o.seed);
    auto& render = world.AddSystem<engine::RenderSystem>();
    if (!render.InitGpu(&error)) return Fail("renderer: " + error);
    render.SetTargetSize(width, height);
    render.SetPresentToWindow(false);
    auto font = LoadUiFont(o);
    render.SetDefaultFont(font);
    // --dev shows the developer overlay in the picture too.
    engine::DevOverlay overlay(font);
    overlay.SetVisible(o.dev);
    render.AddDrawList(&overlay.List());
    app::RegisterDemoScenes(world);
    if (!LoadStartScene(world, o)) return 1;
    int frames = std::max(1, o.frames < 0 ? 30 : o.frames);
    std::string gpu = render.GpuName();
    for (int i = 0; i < frames; ++i) {
        uint64_t before = app::AllocationCount();
        world.Tick(HeadlessDelta);
        engine::DevOverlayFigures figures;
        figures.frameMs = HeadlessDelta * 1000.0f;
        figures.averageMs = figures.frameMs;
        figures.objects = world.ObjectCount();
        figures.allocations = (long long)(app::AllocationCount() - before);
        figures.render = render.Stats();
        figures.gpu = gpu.c_str();
        overlay.Update(figures);  // shows in the next frame
    }
    engine::Image picture;
    if (!render.ReadPixels(picture)) return Fail("renderer: could not read the frame back");
    render.RemoveDrawList(&overlay.List());
    if (!engine::WritePng(picture, o.screenshot, &error)) return Fail(error);
    engine::Log::Info("screenshot: {} ({}x{}, {} frames, {})", o.screenshot, width, height, frames, render.GpuName());
    world.SendApplicationQuit();
    return 0;
}

int RunWindow(const Options& o) {
    std::string error;
    std::string saveDir = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    engine::WindowOptions wo;
    wo.settingsPath = saveDir + "/window.cfg";
    if (std::filesystem::exists(wo.settingsPath) && !wo.placement.Load(wo.settingsPath, &error))
        engine::Log::Warning("window: {}; using the default size", error);
    int width = 0, height = 0;
    if (o.sizeGiven) {
        if (!ParseSize(o.size, width, height, &error)) return Fail(error);
        wo.placement.width = width;
        wo.placement.height = height;
    }
    auto window = engine::Window::Create(wo, &error);
    if (!window) return Fail(error);

    engine::World world(o.seed);
    auto& render = world.AddSystem<engine::RenderSystem>();
    if (!render.InitGpu(&error)) return Fail("renderer: " + error);
    window->DrawableSize(width, height);
    render.SetTargetSize(width, height);
    auto font = LoadUiFont(o);
    render.SetDefaultFont(font);
    engine::DevOverlay overlay(font);
    overlay.SetVisible(o.dev);
    render.AddDrawList(&overlay.List());
    std::string gpu = render.GpuName();

    bool paused = false;
    engine::WindowHooks hooks;
    // The input module connects here: each raw SDL_Event is handed on before the window's
    // own handling (FeedSdlEvent(input, event)).
    hooks.onEvent = nullptr;
    hooks.onFocus = [&](bool focus) {
        paused = !focus;
        world.SendApplicationFocus(focus);
        world.SendApplicationPause(!focus);
    };
    hooks.onResize = [&](int w, int h) { render.SetTargetSize(w, h); };
    hooks.onToggleOverlay = [&] { overlay.Toggle(); };
    window->SetHooks(std::move(hooks));

    app::RegisterDemoScenes(world);
    if (!LoadStartScene(world, o)) return 1;
    engine::Log::Info("window: {}x{} pixels, {}, vsync {}", width, height, gpu, window->IsVsync() ? "on" : "off");

    double average = 1.0 / 60.0;
    uint64_t allocationsBefore = app::AllocationCount();
    while (window->PumpEvents(paused ? 0.1 : 0.0)) {
        if (paused) continue;  // the game is told through OnApplicationPause; nothing runs
        // A frame limiter over vsync: 60 frames per second at most, and a long stall (a drag
        // of the window, a breakpoint) counts as one slow frame, not a jump.
        double dt = window->LimitFrameRate(60.0);
        average += (dt - average) * 0.05;
        uint64_t before = app::AllocationCount();
        world.Tick(float(std::min(dt, 0.1)), float(dt));
        engine::DevOverlayFigures figures;
        figures.frameMs = float(dt * 1000.0);
        figures.averageMs = float(average * 1000.0);
        figures.objects = world.ObjectCount();
        figures.allocations = (long long)(before - allocationsBefore);
        figures.render = render.Stats();
        figures.gpu = gpu.c_str();
        overlay.Update(figures);
        window->Present();
        allocationsBefore = app::AllocationCount();
        (void)before;
    }
    render.RemoveDrawList(&overlay.List());
    world.SendApplicationQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"venom: steer the venom creature down the track"};
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--autoplay", o.autoplay, "Let the bot play run levels (with --headless)");
    app.add_option("--levels", o.levels, "Run levels the bot plays")->check(CLI::Range(1, 100000));
    app.add_option("--frames", o.frames, "Frames to run headless, then quit")->check(CLI::Range(0, 100000000));
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--report", o.report, "Where the bot writes its JSON report");
    app.add_option("--screenshot", o.screenshot, "Render off screen and save this PNG");
    app.add_option("--scene", o.scene, "Scene to load for the screenshot");
    auto* sizeOption = app.add_option("--size", o.size, "Window or screenshot size, WxH");
    app.add_option("--save-dir", o.saveDir, "Folder of the save store, analytics and log");
    app.add_option("--content-dir", o.contentDir, "Folder of the game's content");
    app.add_option("--ads", o.ads, "Rewarded-video stand-in: ready, never or fail")
        ->check(CLI::IsMember({"ready", "never", "fail"}));
    app.add_option("--level", o.level, "Play this map (1-based level)")->check(CLI::Range(1, 100000));
    app.add_flag("--dev", o.dev, "Developer shortcuts");
    app.add_flag("--version", o.version, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);
    o.sizeGiven = sizeOption->count() > 0;

    if (o.version) {
        std::printf("venom %s\n", game::GameVersion());
        return 0;
    }
    if (o.autoplay) return NotAvailableYet("--autoplay");
    if (!o.screenshot.empty()) return RunScreenshot(o);
    if (o.headless) return RunHeadless(o);
    return RunWindow(o);
}
