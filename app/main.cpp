// The venom executable: reads the command line, then runs the game in a window, headless
// (the autoplay bot, scripted frames) or off screen for a screenshot. The world is built by
// game::GameHost the same way for all three; the game starts in "S0".
#include "app/DevInspector.h"
#include "app/DemoScenes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "game/GameHost.h"
#include "game/foundation/GameVersion.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/autoplay/FreeAutoplayBot.h"
#include "game/ui/root/UIRoot.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool autoplayFree = false;  // --autoplay-free
    double minutes = 10;        // --minutes
    bool toPayout = false;   // --to-payout
    std::string openPanel;   // --open-panel
    bool dev = false;
    std::string inspect;     // --inspect
    bool inspectGiven = false;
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
    std::string shippedDir;
    std::string ads = "ready";
    std::string quality;  // --quality; "" = the saved setting
    bool acceptOffers = false;  // --ads ready given: the bot watches the offered videos
    std::string buy = "balanced";  // --buy: the bot's upgrade policy
    std::string gates = "best";    // --gates: which gate of each row the bot takes
    double maxFps = 60.0;
    std::string executable;  // argv[0]
};

constexpr float HeadlessDelta = 1.0f / 60.0f;

int Fail(const std::string& message) {
    std::fprintf(stderr, "venom: %s\n", message.c_str());
    return 1;
}

void Warn(const std::string& message) { std::fprintf(stderr, "venom: warning: %s\n", message.c_str()); }

// ---- stopping on SIGTERM, SIGINT and SIGHUP -----------------------------------------------
// The handler only records the signal; every loop below checks it each frame and then ends
// the run as a player's quit would (the quit save, the report), with status 128 + signal.

volatile std::sig_atomic_t g_StopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_StopSignal = signal; }

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return g_StopSignal != 0; }

// After the quit: says which signal ended the run; its status.
int Stopped() {
    const int signal = int(g_StopSignal);
    std::fprintf(stderr, "venom: stopped by signal %d (%s); progress was saved as on quit\n", signal, strsignal(signal));
    return 128 + signal;
}

// ---- the save folder's lock ----------------------------------------------------------------
// One game per save folder: a second process on the same folder would overwrite the first
// one's progress. The lock (flock on <save dir>/venom.lock) lasts as long as the process.

struct SaveDirLock {
    int fd = -1;
    ~SaveDirLock() {
        if (fd >= 0) close(fd);
    }
    // "" when the folder is now ours; else why not.
    std::string Take(const std::string& dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (std::filesystem::path(dir) / "venom.lock").string();
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder where not even the lock file can be made: the store says what it can do.
        if (fd < 0) return {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
        close(fd);
        fd = -1;
        if (errno == EWOULDBLOCK)
            return "the save folder \"" + dir + "\" is in use by another venom process (" + path +
                   " is locked); close that game or pass another --save-dir";
        return {};
    }
};

// ---- the end of a headless run --------------------------------------------------------------

// A headless run fails when its content was broken or its progress could not be saved.
int HeadlessStatus(const game::GameHost& host) {
    int status = 0;
    if (int problems = engine::Log::ContentErrorCount(); problems > 0)
        status = Fail(std::to_string(problems) + " content problem(s) were logged; see the log above (or venom.log)");
    if (std::string problem = host.SaveProblem(); !problem.empty())
        status = Fail("progress was not saved: " + problem);
    return status;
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
    // (--save-dir "" is refused before this is asked.)
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/venom";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/venom";
    return ".venom";
}

// --content-dir, else $VENOM_CONTENT_DIR, else a content folder by the executable, else the
// source tree's.
std::string ContentDir(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* env = std::getenv("VENOM_CONTENT_DIR"); env && *env) return env;
    std::string found = engine::Resources::FindContentRoot("", o.executable);
    return found.empty() ? VENOM_DEFAULT_CONTENT_DIR : found;
}


game::GameHostOptions HostOptions(const Options& o, bool headless, int width, int height) {
    game::GameHostOptions h;
    h.seed = o.seed;
    h.headless = headless;
    h.contentDir = ContentDir(o);
    h.saveDir = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    h.shippedDir = o.shippedDir;
    engine::ParseAdMode(o.ads, h.ads);
    h.dev = o.dev;
    h.level = o.level;
    h.frameRateCap = o.maxFps;
    h.screenWidth = width;
    h.screenHeight = height;
    h.quality = o.quality;
    return h;
}

// The scenes a run may start in: the demo scenes and every scene file.
std::string KnownScenes(const std::string& contentDir) {
    std::vector<std::string> names = {"RenderTest"};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir + "/scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// Adds the demo scenes to a built host and starts it in --scene (default "S0"). False with
// a message printed when the scene is unknown.
bool StartHost(game::GameHost& host, const Options& o) {
    app::RegisterDemoScenes(host.World());
    std::string name = o.scene.empty() ? game::GameHost::FirstScene : o.scene;
    if (!host.World().HasScene(name)) {
        std::fprintf(stderr, "venom: unknown scene \"%s\" (known: %s)\n", name.c_str(),
                     KnownScenes(host.Options().contentDir).c_str());
        return false;
    }
    return host.Start(name);
}

// The boot stopped (missing or bad configuration file): say why, quit as a player would.
int BootFailed(game::GameHost& host) {
    host.Quit();
    return Fail("start-up stopped: " + host.BootError());
}

// Checks that the report file can be written, without leaving a file behind (a run that
// stops at start-up writes no report); "" when fine.
std::string CheckReportPath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    {
        std::ofstream out(path, std::ios::app);
        if (!out) return "--report \"" + path + "\": cannot write the report file there";
    }
    if (!existed) std::filesystem::remove(path, ec);
    return {};
}

// What one headless mode does with a built, started game. Everything around it (the size,
// the report path, the save folder's lock, the boot, signals, the quit save, the report and
// the exit status) is RunHeadlessMode's, the same for every mode.
struct HeadlessMode {
    std::function<bool()> step;  // one frame; false once the run reached its end
    // The report (only with --report): begun before the first frame (it may stream as the
    // run goes), ended after the quit save, and abandoned (no file left) when the boot stops.
    std::function<bool(std::string& error)> beginReport, endReport;
    std::function<void()> abandonReport;
    std::function<std::string()> shortfall;  // after the run: "" when it did all it was asked, else why not
    std::function<void()> summary;           // lines on stdout once the report is written
    std::shared_ptr<void> keep;              // what the functions above use (the bot): gone before the game
};

int RunHeadlessMode(const Options& o, const std::function<HeadlessMode(game::GameHost&)>& make) {
    int width = 540, height = 960;
    std::string error;
    if (o.sizeGiven && !ParseSize(o.size, width, height, &error)) return Fail(error);
    if (error = CheckReportPath(o.report); !error.empty()) return Fail(error);
    game::GameHost host(HostOptions(o, true, width, height));
    SaveDirLock lock;
    if (error = lock.Take(host.Options().saveDir); !error.empty()) return Fail(error);
    if (!host.Build(error)) return Fail(error);
    if (!StartHost(host, o)) return 1;
    HeadlessMode mode = make(host);
    const bool reporting = !o.report.empty();
    if (reporting && mode.beginReport && !mode.beginReport(error)) return Fail(error);
    while (!StopRequested() && mode.step())
        if (!host.BootError().empty()) {
            if (reporting && mode.abandonReport) mode.abandonReport();
            return BootFailed(host);
        }
    host.Quit();  // the quit save comes first, so the report tells of saved progress
    if (reporting && mode.endReport && !mode.endReport(error)) return Fail(error);
    if (mode.summary) mode.summary();
    if (StopRequested()) return Stopped();
    int status = HeadlessStatus(host);
    if (std::string missing = mode.shortfall ? mode.shortfall() : std::string(); !missing.empty()) return Fail(missing);
    return status;
}

// --headless alone: boots, runs --frames frames, quits as a player would.
int RunHeadless(const Options& o) {
    return RunHeadlessMode(o, [&o](game::GameHost& host) {
        HeadlessMode mode;
        mode.step = [&host, frames = o.frames, done = 0]() mutable {
            if (done >= frames) return false;
            host.World().Tick(HeadlessDelta);
            ++done;
            return true;
        };
        return mode;
    });
}

// The bot plays --levels run levels headless; exit 0 when each was played to its end. The
// report is written as the levels end, so memory stays flat however many are played.
int RunAutoplay(const Options& o) {
    return RunHeadlessMode(o, [&o](game::GameHost& host) {
        struct Run {
            Run(game::GameHost& host, int levels) : bot(host, levels, HeadlessDelta) {}
            game::AutoplayBot bot;
            game::AutoplayReportWriter report;
        };
        auto run = std::make_shared<Run>(host, o.levels);
        game::AutoplayBot& bot = run->bot;
        game::AutoplayReportWriter& report = run->report;
        bot.AcceptOffers = o.acceptOffers;
        game::AutoplayBuyer::ParsePolicy(o.buy, bot.Buyer.policy);
        game::AutoplayBot::ParseGatePolicy(o.gates, bot.Gates);
        bot.GateSeed = o.seed;
        bot.StreamLevels([&report](const game::AutoplayLevel& level) {
            if (report.IsOpen()) report.Level(game::AutoplayBot::LevelReport(level));
            std::printf("level %d (%s): %s in %.2f s\n", level.number, level.map.c_str(), level.result.c_str(), level.seconds);
        });
        HeadlessMode mode;
        mode.keep = run;
        mode.step = [&bot] { return bot.Step(); };
        mode.beginReport = [&, seed = o.seed, path = o.report](std::string& error) {
            return report.Open(path, bot.ReportHead(seed), error);
        };
        mode.abandonReport = [&report, path = o.report] {
            std::error_code ec;
            std::string ignored;
            if (report.IsOpen() && report.Close({}, ignored)) std::filesystem::remove(path, ec);  // no report of a failed boot
        };
        mode.endReport = [&](std::string& error) {
            bot.FlushLevels();
            return !report.IsOpen() || report.Close(bot.ReportRest(), error);
        };
        mode.summary = [&bot] { bot.FlushLevels(); };  // the levels print as they end, also without --report
        mode.shortfall = [&bot] { return bot.AllFinished() ? std::string() : "autoplay: not every level was played to its end"; };
        return mode;
    });
}

// The free-world bot plays --minutes of game time in the free world; exit 0 when it got there.
int RunAutoplayFree(const Options& o) {
    return RunHeadlessMode(o, [&o](game::GameHost& host) {
        auto kept = std::make_shared<game::FreeAutoplayBot>(host, o.minutes, HeadlessDelta);
        game::FreeAutoplayBot& bot = *kept;
        HeadlessMode mode;
        mode.keep = kept;
        mode.step = [&bot] { return bot.Step(); };
        mode.endReport = [&bot, seed = o.seed, path = o.report](std::string& error) {
            std::ofstream out(path, std::ios::trunc);
            out << bot.Report(seed).dump(2) << "\n";
            out.close();
            if (out) return true;
            error = "--report \"" + path + "\": writing the report failed";
            return false;
        };
        mode.summary = [&bot] {
            for (const auto& m : bot.Minutes())
                std::printf("minute %d: map %d, %d eaten, %.0f diamonds, %.0f money, %d unlocked\n", m.minute, m.map, m.eaten,
                            m.diamonds, m.money, m.unlocked);
        };
        mode.shortfall = [&bot] { return bot.Entered() ? std::string() : "autoplay-free: the free world never opened"; };
        return mode;
    });
}

// A fresh save folder for a screenshot without --save-dir, so pictures never read or change
// a player's progress; removed when the run ends.
struct TemporarySaveDir {
    std::string path;
    TemporarySaveDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "venom-shot-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporarySaveDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// --open-panel names a panel the interface can open (known once the host is built).
std::string CheckPanelName(const std::string& name) {
    std::vector<std::string> names = game::UIRoot::OpenerNames();
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return {};
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return "--open-panel: no panel named \"" + name + "\" (known: " + list + ")";
}

int RunScreenshot(const Options& given) {
    Options o = given;
    TemporarySaveDir fresh;
    if (o.saveDir.empty()) {
        if (fresh.path.empty()) return Fail("could not make a temporary save folder; pass --save-dir");
        o.saveDir = fresh.path;
    }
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
    game::GameHost host(HostOptions(o, true, width, height));
    SaveDirLock lock;
    if (error = lock.Take(host.Options().saveDir); !error.empty()) return Fail(error);
    if (!host.Build(error)) return Fail(error);
    if (error = CheckPanelName(o.openPanel); !error.empty()) return Fail(error);
    auto& render = host.Render();
    if (!render.InitGpu(&error)) return Fail("renderer: " + error);
    render.SetTargetSize(width, height);
    render.SetPresentToWindow(false);
    // --dev --inspect shows the developer inspector in the picture too.
    std::unique_ptr<app::DevInspector> inspector;
    if (o.dev && o.inspectGiven) {
        inspector = std::make_unique<app::DevInspector>(host);
        inspector->Open(o.inspect);
    }
    if (!StartHost(host, o)) return 1;
    int frames = std::max(1, o.frames < 0 ? 30 : o.frames);
    std::string gpu = render.GpuName();
    // --autoplay: the bot plays while the frames run, so the picture shows a run in progress.
    // Once it has played its levels the world runs on, so the screens it left open animate.
    std::unique_ptr<game::AutoplayBot> bot;
    if (o.autoplay) bot = std::make_unique<game::AutoplayBot>(host, o.levels, HeadlessDelta);
    // --autoplay-free: the free-world bot plays instead, for pictures of a map in play.
    std::unique_ptr<game::FreeAutoplayBot> freeBot;
    if (o.autoplayFree) freeBot = std::make_unique<game::FreeAutoplayBot>(host, o.minutes, HeadlessDelta);
    if (bot) {
        bot->StopAtPayout = o.toPayout;
        bot->AcceptOffers = o.acceptOffers;
        game::AutoplayBuyer::ParsePolicy(o.buy, bot->Buyer.policy);
        game::AutoplayBot::ParseGatePolicy(o.gates, bot->Gates);
        bot->GateSeed = o.seed;
    }
    bool panelOpened = o.openPanel.empty();
    int mainScreenFrames = 0;  // frames since the main screen came up
    for (int i = 0; i < frames && !StopRequested(); ++i) {
        if (inspector) inspector->BeginFrame();
        if (bot && !bot->Done()) bot->Step();
        else if (!freeBot || !freeBot->Step()) host.World().Tick(HeadlessDelta);
        // --open-panel: the panel opens over the main screen half a second after that is up
        // (as a player's tap would, once the top bar has its own canvas).
        if (!panelOpened && game::UIRoot::Inst && game::UIRoot::Inst->GetByName("MainPanel") && ++mainScreenFrames > 30) {
            panelOpened = true;
            if (!game::UIRoot::Inst->OpenByName(o.openPanel)) return Fail("--open-panel: no panel named \"" + o.openPanel + "\"");
        }
        if (inspector) {
            inspector->AfterTick(width, height);  // shows in the next frame
            inspector->EndFrame();
        }
    }
    if (StopRequested()) {
        inspector.reset();
        host.Quit();
        return Stopped();
    }
    engine::Image picture;
    if (!render.ReadPixels(picture)) return Fail("renderer: could not read the frame back");
    inspector.reset();
    if (!engine::WritePng(picture, o.screenshot, &error)) return Fail(error);
    engine::Log::Info("screenshot: {} ({}x{}, {} frames, {})", o.screenshot, width, height, frames, render.GpuName());
    if (bot) std::printf("screenshot after %d frames of autoplay; runner in the %s state\n", frames,
                         bot->InAttackState() ? "attack" : "tentacle");
    host.Quit();
    return 0;
}

int RunWindow(const Options& o) {
    std::string error;
    std::string saveDir = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    SaveDirLock lock;
    if (error = lock.Take(saveDir); !error.empty()) return Fail(error);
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
    window->DrawableSize(width, height);

    game::GameHost host(HostOptions(o, false, width, height));
    if (!host.Build(error)) return Fail(error);
    engine::World& world = host.World();
    auto& render = host.Render();
    if (!render.InitGpu(&error)) return Fail("renderer: " + error);
    host.SetScreenSize(width, height);
    host.GetInput().EnableControllers();  // a gamepad plays; attach and loss are handled while playing
    std::string gpu = render.GpuName();
    // --dev: F3 opens the developer inspector (--inspect opens it at start).
    std::unique_ptr<app::DevInspector> inspector;
    if (o.dev) inspector = std::make_unique<app::DevInspector>(host);
    if (inspector && o.inspectGiven) inspector->Open(o.inspect);

    bool paused = false;
    engine::WindowHooks hooks;
    hooks.onEvent = [&](const void* sdlEvent) {
        if (!inspector || !inspector->OnEvent(sdlEvent)) host.OnWindowEvent(sdlEvent);
    };
    hooks.onFocus = [&](bool focus) {
        paused = !focus;
        host.OnFocus(focus);
    };
    hooks.onResize = [&](int w, int h) {
        host.SetScreenSize(w, h);
        width = w;
        height = h;
    };
    hooks.onToggleInspector = [&] {
        if (inspector) inspector->Toggle();
    };
    window->SetHooks(std::move(hooks));

    if (!StartHost(host, o)) return 1;
    engine::Log::Info("window: {}x{} pixels, {}, vsync {}", width, height, gpu, window->IsVsync() ? "on" : "off");

    if (inspector) inspector->BeginFrame();
    while (!StopRequested() && window->PumpEvents(paused ? 0.1 : 0.0)) {
        if (paused) continue;  // the game is told through OnApplicationPause; nothing runs
        // A frame limiter over vsync (--max-fps, 0 for none), and a long stall (a drag of the
        // window, a breakpoint) counts as one slow frame, not a jump.
        double dt = window->LimitFrameRate(host.FrameRateCap() > 0.0 ? host.FrameRateCap() : 1e9);
        world.Tick(float(std::min(dt, 0.1)), float(dt));
        if (inspector) inspector->AfterTick(width, height);
        window->Present();
        if (inspector) {
            inspector->EndFrame();
            inspector->BeginFrame();  // the next frame's count starts with its events
        }
    }
    inspector.reset();
    host.Quit();
    if (StopRequested()) return Stopped();
    if (std::string problem = host.SaveProblem(); !problem.empty()) Warn("progress was not saved: " + problem);
    return 0;
}

// Options that do nothing in the mode chosen are named on stderr (the run goes on); values
// that cannot work are refused. "" when the options can run.
std::string CheckOptionsForMode(const Options& o, const CLI::App& app) {
    auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };
    if (given("--save-dir") && o.saveDir.empty())
        return "--save-dir \"\": name a folder (leave the option out for the default, " + DefaultSaveDir() + ")";
    if (given("--content-dir") && o.contentDir.empty())
        return "--content-dir \"\": name a folder (leave the option out for the content folder found by the program)";
    if (o.autoplay && o.autoplayFree) return "--autoplay and --autoplay-free: choose one of the two bots";
    const bool screenshot = !o.screenshot.empty();
    const bool autoplay = o.autoplay;
    const bool free = o.autoplayFree;
    const bool window = !screenshot && !o.headless;
    auto unused = [&](const char* name, const char* needs) {
        if (given(name)) Warn(std::string(name) + " does nothing " + needs + "; ignored");
    };
    if (!autoplay) unused("--levels", "without --autoplay");
    if (!autoplay && !free) unused("--report", "without --autoplay or --autoplay-free");
    else if (screenshot) unused("--report", "with --screenshot (a picture has no report)");
    if (!autoplay) unused("--buy", "without --autoplay");
    if (!free) unused("--minutes", "without --autoplay-free");
    if (!autoplay) unused("--gates", "without --autoplay");
    if (!(screenshot && autoplay)) unused("--to-payout", "without --screenshot --autoplay");
    if (!screenshot) unused("--open-panel", "without --screenshot");
    if (!window) unused("--max-fps", "outside a window");
    if (autoplay && !screenshot) unused("--frames", "with --autoplay (the bot plays --levels levels)");
    if (free && !screenshot) unused("--frames", "with --autoplay-free (the bot plays --minutes minutes)");
    if (window) unused("--frames", "in a window (add --headless or --screenshot)");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"venom: steer the venom creature down the track"};
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--autoplay", o.autoplay, "Let the bot play run levels (with --headless)");
    app.add_flag("--autoplay-free", o.autoplayFree, "Let the free-world bot play (with --headless or --screenshot)");
    app.add_option("--minutes", o.minutes, "Minutes of game time the free-world bot plays")->check(CLI::Range(0.0, 100000.0));
    app.add_option("--levels", o.levels, "Run levels the bot plays")->check(CLI::Range(1, 100000));
    app.add_flag("--to-payout", o.toPayout, "With --screenshot --autoplay: after the last level, go on to the payout panel");
    app.add_option("--open-panel", o.openPanel, "With --screenshot: open this panel once the main screen is up");
    app.add_option("--frames", o.frames, "Frames to run headless, then quit")->check(CLI::Range(0, 100000000));
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--report", o.report, "Where the bot writes its JSON report");
    app.add_option("--screenshot", o.screenshot, "Render off screen and save this PNG");
    app.add_option("--scene", o.scene, "Scene to start in (default S0; RenderTest is the demo scene)");
    auto* sizeOption = app.add_option("--size", o.size, "Window or screenshot size, WxH");
    app.add_option("--save-dir", o.saveDir, "Folder of the save store, analytics and log");
    app.add_option("--content-dir", o.contentDir, "Folder of the game's content");
    app.add_option("--shipped-dir", o.shippedDir, "Folder of the shipped read-only files (GameConfigurations.bin)");
    app.add_option("--max-fps", o.maxFps, "Frame rate cap in a window (0: none)")->check(CLI::Range(0.0, 1000.0));
    auto* adsOption = app.add_option("--ads", o.ads, "Rewarded-video stand-in: ready, never or fail (with --autoplay, "
                                                     "ready also has the bot accept the offered videos)")
                          ->check(CLI::IsMember({"ready", "never", "fail"}));
    app.add_option("--quality", o.quality, "Graphics quality for this run: auto (low on a software renderer), low or high; "
                                           "default: the saved setting")
        ->check(CLI::IsMember({"auto", "low", "high"}));
    app.add_option("--buy", o.buy, "The bot's upgrades between runs: none, cheapest or balanced (default)")
        ->check(CLI::IsMember({"none", "cheapest", "balanced"}));
    app.add_option("--gates", o.gates, "Which gate of each row the bot takes: best (default), worst or random")
        ->check(CLI::IsMember({"best", "worst", "random"}));
    app.add_option("--level", o.level, "Play this map (1-based level)")->check(CLI::Range(1, 100000));
    app.add_flag("--dev", o.dev, "Developer shortcuts and the inspector (F3)");
    auto* inspectOption = app.add_option("--inspect", o.inspect, "With --dev: open the inspector at start, with the "
                                                                 "object at this path selected (\"\" for none)");
    app.add_flag("--version", o.version, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);
    InstallStopSignals();
    o.acceptOffers = adsOption->count() > 0 && o.ads == "ready";
    o.executable = argc > 0 ? argv[0] : "";
    o.sizeGiven = sizeOption->count() > 0;
    o.inspectGiven = inspectOption->count() > 0;

    if (o.inspectGiven && !o.dev) return Fail("--inspect opens the developer inspector: add --dev");
    if (o.version) {
        std::printf("venom %s\n", game::GameVersion());
        return 0;
    }
    if (std::string error = CheckOptionsForMode(o, app); !error.empty()) return Fail(error);
    if (!o.screenshot.empty()) return RunScreenshot(o);
    if (o.autoplayFree) {
        if (!o.headless) return Fail("--autoplay-free runs headless: add --headless (or --screenshot)");
        return RunAutoplayFree(o);
    }
    if (o.autoplay) {
        if (!o.headless) return Fail("--autoplay runs headless: add --headless (or --screenshot)");
        return RunAutoplay(o);
    }
    if (o.headless) return RunHeadless(o);
    return RunWindow(o);
}
