// The venom executable: reads the command line, then runs the game in a window, headless
// (the autoplay bot, scripted frames) or off screen for a screenshot.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameVersion.h"

#include <CLI/CLI.hpp>

#include <cstdio>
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
    std::string saveDir;
    std::string contentDir;
    std::string ads = "ready";
};

int NotAvailableYet(const char* what) {
    std::fprintf(stderr, "venom: %s is not available yet\n", what);
    return 2;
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
    app.add_option("--size", o.size, "Window or screenshot size, WxH");
    app.add_option("--save-dir", o.saveDir, "Folder of the save store, analytics and log");
    app.add_option("--content-dir", o.contentDir, "Folder of the game's content");
    app.add_option("--ads", o.ads, "Rewarded-video stand-in: ready, never or fail")
        ->check(CLI::IsMember({"ready", "never", "fail"}));
    app.add_option("--level", o.level, "Play this map (1-based level)")->check(CLI::Range(1, 100000));
    app.add_flag("--dev", o.dev, "Developer shortcuts");
    app.add_flag("--version", o.version, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);

    if (o.version) {
        std::printf("venom %s\n", game::GameVersion());
        return 0;
    }
    if (o.headless && o.frames >= 0 && !o.autoplay) {
        engine::World world(o.seed);
        for (int i = 0; i < o.frames; ++i) world.Tick(1.0f / 60.0f);
        world.SendApplicationQuit();
        return 0;
    }
    if (o.autoplay) return NotAvailableYet("--autoplay");
    if (!o.screenshot.empty()) return NotAvailableYet("--screenshot");
    return NotAvailableYet("the game window");
}
