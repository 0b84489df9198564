// Frame times of a played run level on the GPU (on a machine without one, Mesa's software
// rasteriser): the autoplay bot plays the first level from a fresh save, off screen, and each
// frame (the world's tick, then waiting for the GPU) is timed and filed under its phase:
// "menu" (the main screen before the run), "running", "attack" (past the end trigger) and
// "payout" (the level-end panels, held open for PayoutFrames). Every quality at every size,
// in one run, then a table of the median and worst frame per phase.
//
//   build/bench/bench_runframes [--quality low,high] [--size 540x960,720x1280] [--frames N]
//                               [--slow MS]   (lists each frame slower than MS)
//
// For the software rasteriser's figures set LP_NUM_THREADS (2 in our targets).
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "game/GameHost.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/root/UIRoot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Plays one level per pair of size and quality and prints how long its frames took in each phase.
// Play boots a game host for one Config, lets the bot drive it, asks PhaseNow where each frame
// belongs and collects the times in a Result. After all runs main turns the results into a table
// with Quantile. The runs share one window and the game's global state, so they must come one
// after another, each host gone before the next is built.
constexpr float Dt = 1.0f / 60.0f;
constexpr int PayoutFrames = 240;   // frames timed with the payout panel open
constexpr int FrameLimit = 20000;   // a level that has not reached its payout by then is a failure

// The position of a name is the phase number that PhaseNow returns, and PhaseCount sizes the
// arrays in Result. A new phase has to be added in all three places.
const char* const Phases[] = {"menu", "running", "attack", "payout"};
constexpr int PhaseCount = 4;

struct Config {
    engine::RenderQuality quality;
    int width, height;
};

// What one run leaves behind. The frame times are kept one by one because the quantiles need the
// whole set. The quality in use at the end is kept as well, since an automatic choice is known
// only after the run.
struct Result {
    Config config;
    std::string gpu, active;
    std::vector<double> ms[PhaseCount];
    int drawCalls[PhaseCount] = {}, triangles[PhaseCount] = {};  // of the last frame of each phase
};

// Finds the content from the location of the program and not from the working directory, so the
// benchmark can be started anywhere. If the link cannot be read the path is empty, the search loop
// does not run and shippedDir keeps its default.
game::GameHostOptions HostOptions(const Config& c, const std::string& saveDir) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    game::GameHostOptions o;
    o.contentDir = engine::Resources::FindContentRoot("", exe.string());
    // Climbs from the program's folder towards the root and takes the first folder that holds the
    // configuration file, so the nearest one wins. The root folder itself is not checked.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "StreamingAssets" / game::DataContral::ConfigurationFile, ec)) {
            o.shippedDir = (dir / "StreamingAssets").string();
            break;
        }
    o.saveDir = saveDir;
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    o.quality = engine::QualityName(c.quality);
    return o;
}

// The order of the tests decides. The payout comes first because the player can still exist, even
// in its attack state, while a panel is open.
int PhaseNow(bool payoutReached) {
    if (payoutReached) return 3;
    if (game::UIRoot::Inst &&
        (game::UIRoot::Inst->GetByName("FristFinishPanel") || game::UIRoot::Inst->GetByName("NextFinishPanel")))
        return 3;
    game::MainPlayer* player = game::GameContral::RunLevelPlayer();
    // Frames before the run level has a player are filed under the menu too, the ones spent
    // booting included.
    if (!player) return 0;
    if (player->PlayerState == game::BasePlayerState::Attack) return 2;
    // A player that has moved no more than half a unit still counts as waiting in the menu.
    return player->m_ZPos > 0.5f ? 1 : 0;
}

double g_SlowMs = 0;  // --slow: frames slower than this are listed as they happen

// Runs one configuration from boot to payout and fills the result. On failure it returns false
// with the reason in the error text, and the result may then be only partly filled.
bool Play(const Config& c, int frames, Result& r, std::string& error) {
    r.config = c;
    std::string saveDir = (fs::temp_directory_path() / "venom-runframes-XXXXXX").string();
    // Replaces the X characters inside the string itself, so from here on saveDir holds the real
    // name of the folder.
    if (!mkdtemp(saveDir.data())) {
        error = "cannot make a temporary save folder";
        return false;
    }
    // Removes the save folder on every way out of the function. It is created before the host and
    // so destroyed after it, when the host no longer uses the folder. The error code overload
    // keeps a failed removal from throwing in a destructor.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{saveDir};
    // Clears what the previous configuration left in the global store, so each run begins from a
    // fresh save.
    game::DataContral::Reset();
    game::GameHost host(HostOptions(c, saveDir));
    if (!host.Build(error)) return false;
    engine::RenderSystem& render = host.Render();
    // The GPU and the target size are set between Build and Start, so the boot scene is already
    // drawn at the size under test.
    if (!render.InitGpu(&error)) return false;
    render.SetTargetSize(c.width, c.height);
    render.SetPresentToWindow(false);
    r.gpu = render.GpuName();
    if (!host.Start()) {
        error = "the boot scene did not start";
        return false;
    }
    game::AutoplayBot bot(host, 1, Dt);
    bot.StopAtPayout = true;
    int payoutLeft = PayoutFrames;
    // Ends after 240 payout frames, after the requested number of frames, or at the limit of
    // 20,000, which is about 333 seconds of game time.
    for (int i = 0; i < FrameLimit && payoutLeft > 0 && (frames <= 0 || i < frames); ++i) {
        auto start = std::chrono::steady_clock::now();
        // Once the bot has stopped at the payout, the world is ticked directly, so the open panel
        // goes on being animated and timed.
        if (!bot.Done()) bot.Step();
        else host.World().Tick(Dt);
        // Belongs to the measured time: without the wait, the GPU's work would show up in a later
        // frame or not at all.
        render.Finish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!host.BootError().empty()) {
            error = "boot stopped: " + host.BootError();
            return false;
        }
        int phase = PhaseNow(bot.Done());
        if (phase == 3) --payoutLeft;
        if (g_SlowMs > 0 && ms > g_SlowMs)
            std::fprintf(stderr, "slow frame %d (%s, %s %dx%d): %.1f ms, %d draw calls\n", i, Phases[phase],
                         engine::QualityName(c.quality), c.width, c.height, ms, render.Stats().drawCalls);
        r.ms[phase].push_back(ms);
        r.drawCalls[phase] = render.Stats().drawCalls;
        r.triangles[phase] = render.Stats().triangles;
    }
    r.active = engine::QualityName(render.ActiveQuality());
    host.Quit();
    // Falling short of the payout is an error only for a whole level. With a frame count given,
    // stopping early is what was asked for.
    if (frames <= 0 && payoutLeft > 0) {
        error = "the level did not reach its payout panel";
        return false;
    }
    return true;
}

// The q-quantile (0.5: the median) of the frame times, by the nearest rank.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With 240 times and q = 0.99 the rank is ceil(237.6) = 238, so index 237 is returned. Below
    // 100 times the 0.99 quantile is simply the worst frame. The check on the next line keeps a
    // rank of 0 from wrapping around when 1 is subtracted.
    size_t rank = size_t(std::ceil(q * double(v.size())));
    return v[std::min(v.size() - 1, rank > 0 ? rank - 1 : 0)];
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // Skips empty parts, so "low,,high" gives two names and an empty text gives none.
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        // After the last part this moves start past the end of the text, which ends the loop.
        start = comma + 1;
    }
    return parts;
}

int Usage(const char* why) {
    std::fprintf(stderr, "bench_runframes: %s\nusage: bench_runframes [--quality auto,low,high] [--size WxH,...] [--frames N] [--slow MS]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<engine::RenderQuality> qualities = {engine::RenderQuality::Low, engine::RenderQuality::High};
    std::vector<std::pair<int, int>> sizes = {{540, 960}, {720, 1280}};
    int frames = 0;  // 0: the whole level up to the payout
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so an option at the very end is refused before its name is
        // looked at.
        if (i + 1 >= argc) return Usage(("missing a value after " + arg).c_str());
        std::string value = argv[++i];
        if (arg == "--quality") {
            // A given list replaces the defaults instead of adding to them. The sizes work the
            // same way.
            qualities.clear();
            for (const std::string& name : Split(value)) {
                engine::RenderQuality q;
                if (!engine::ParseQuality(name, q)) return Usage(("--quality: unknown \"" + name + "\"").c_str());
                qualities.push_back(q);
            }
        } else if (arg == "--size") {
            sizes.clear();
            for (const std::string& s : Split(value)) {
                int w = 0, h = 0;
                if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16) return Usage(("--size: bad \"" + s + "\"").c_str());
                sizes.push_back({w, h});
            }
        } else if (arg == "--slow") {
            g_SlowMs = std::atof(value.c_str());
        } else if (arg == "--frames") {
            // Text that is not a number reads as 0 and therefore means the whole level.
            frames = std::atoi(value.c_str());
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    // The window can be tiny because it only supplies the OpenGL context. The frames go to an
    // off-screen target with the size of the configuration.
    wo.placement.width = wo.placement.height = 64;
    std::string error;
    auto window = engine::Window::Create(wo, &error);
    if (!window) {
        std::fprintf(stderr, "bench_runframes: no OpenGL context: %s\n", error.c_str());
        return 1;
    }
    std::vector<Result> results;
    for (auto [w, h] : sizes)
        for (engine::RenderQuality q : qualities) {
            Result r;
            // The first failed run ends the program with code 1 and no table is printed. Wrong
            // options end it with code 2.
            if (!Play({q, w, h}, frames, r, error)) {
                std::fprintf(stderr, "bench_runframes: %s at %dx%d: %s\n", engine::QualityName(q), w, h, error.c_str());
                return 1;
            }
            results.push_back(std::move(r));
        }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("GPU: %s; LP_NUM_THREADS=%s\n\n", results.empty() ? "?" : results[0].gpu.c_str(), threads ? threads : "(unset)");
    std::printf("| phase   | quality  | size     | frames | median ms | p99 ms | worst ms | median fps | draw calls | triangles |\n");
    std::printf("|---------|----------|----------|-------:|----------:|-------:|---------:|-----------:|-----------:|----------:|\n");
    for (int p = 0; p < PhaseCount; ++p)
        for (const Result& r : results) {
            const std::vector<double>& v = r.ms[p];
            // A short run may never reach the later phases. Skipping them also protects the search
            // for the worst frame, which needs at least one value.
            if (v.empty()) continue;
            double median = Quantile(v, 0.5), p99 = Quantile(v, 0.99), worst = *std::max_element(v.begin(), v.end());
            std::string quality = engine::QualityName(r.config.quality);
            // For an automatic choice the column shows both the setting and, after the equals
            // sign, the quality that was in use.
            if (r.config.quality == engine::RenderQuality::Auto) quality += "=" + r.active;
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", r.config.width, r.config.height);
            // The frame rate comes from the median time: 16.67 ms gives about 60 fps.
            std::printf("| %-7s | %-8s | %-8s | %6zu | %9.2f | %6.2f | %8.2f | %10.1f | %10d | %9d |\n", Phases[p], quality.c_str(),
                        size, v.size(), median, p99, worst, 1000.0 / median, r.drawCalls[p], r.triangles[p]);
        }
    return 0;
}
