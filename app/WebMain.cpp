// The venom page's program: the game in a browser canvas (WebGL 2), driven by the browser's
// frame callback. The world is built by game::GameHost as on the desktop; the page's URL
// takes the options the command line would (see web/README.md):
//   ?autoplay=N&seed=S   the bot plays N run levels headless and writes its report
//   ?quality=low|high|auto  ?level=N  ?ads=ready|never|fail  ?buy=none|cheapest|balanced
//   ?gates=best|worst|random
// Saves live in /save, a folder the page keeps in IndexedDB (web/pre.js mounts it and reads
// it back before this starts); this program asks for a write-through after every change of
// the store file, and the page does one more when it is hidden or left.
#include "app/DemoScenes.h"
#include "app/WebPage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "game/GameHost.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/WorldModel.h"
#include "game/free/FreeVenom.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/BasePanel.h"
#include "game/ui/root/UIRoot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float BotDelta = 1.0f / 60.0f;  // the bot's frame, as in a headless desktop run
constexpr double BotBudgetSeconds = 0.012;  // bot frames run per browser frame, at most this long
constexpr const char* ReportPath = "/tmp/autoplay-report.json";  // in memory, not kept

struct WebGame {
    app::PageOptions options;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<game::AutoplayBot> bot;
    game::AutoplayReportWriter report;  // written as the levels end, as the desktop's is
    int botLevels = 0;                  // levels the bot has ended
    std::string reportText;             // the finished report
    bool paused = false;
    bool botReported = false;
    bool sawMainScreen = false;
    int width = 0, height = 0;  // drawable pixels
    long long frames = 0;
    // What the store file looked like at the last write-through request.
    long long storeStamp = -1;
    std::string state;  // the last StateJson, kept for the page
};

WebGame* g_Game = nullptr;

int Fail(const std::string& message) {
    std::fprintf(stderr, "venom: %s\n", message.c_str());
    app::PageError(message);
    return 1;
}

std::string StorePath() { return std::string(app::SaveFolder) + "/" + game::GameHost::StoreFile; }

// The store file's size and modification time in one number: a change means a save landed.
long long StoreStamp() {
    struct stat s {};
    if (stat(StorePath().c_str(), &s) != 0) return -1;
    return (long long)s.st_mtime * 1000003LL + (long long)s.st_size;
}

void PersistIfSaved(WebGame& g) {
    long long stamp = StoreStamp();
    if (stamp == g.storeStamp) return;
    g.storeStamp = stamp;
    app::PersistSaveFolder();
}

// Centre of an active, laid-out interface object in drawable pixels, or null.
nlohmann::json Centre(engine::GameObject* object) {
    auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !object->IsActiveInHierarchy() || !rect->IsLaidOut()) return nullptr;
    engine::Vec4 b = rect->ScreenBounds();
    return {b.x + b.z * 0.5f, b.y + b.w * 0.5f};
}

nlohmann::json Position(const engine::Vec3& p) { return {p.x, p.y, p.z}; }

// The main panel is up and the loading panel no longer covers it.
bool MainScreenShowing() {
    return game::UIRoot::Inst && game::UIRoot::Inst->GetByName("MainPanel") && !game::UIRoot::Inst->GetByName("LoadPanel");
}

// The panels the state reports: those the interface opens by name, and the level's end.
const std::vector<std::string>& PanelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = game::UIRoot::OpenerNames();
        for (const char* end : {"MainPanel", "NewColorPanel", "NewSkinPanel", "FristFinishPanel", "NextFinishPanel"})
            if (std::find(n.begin(), n.end(), end) == n.end()) n.push_back(end);
        return n;
    }();
    return names;
}

// The game's state for the page and its tests: what a player would see, read from the game.
std::string StateJson(WebGame& g) {
    nlohmann::json s;
    s["frames"] = g.frames;
    s["paused"] = g.paused;
    s["screen"] = {g.width, g.height};
    s["bootError"] = g.host ? g.host->BootError() : "not built";
    if (!g.host) return s.dump();
    s["scene"] = g.host->World().ActiveScene().Name();
    s["level"] = game::DataContral::playerData ? game::DataContral::playerData->Level : -1;
    game::WorldModel* world = game::DataContral::CurrentWorld();
    s["money"] = world ? world->Money() : 0.0f;
    game::MainPanel* panel = game::UIRoot::Inst ? game::UIRoot::Inst->Get<game::MainPanel>() : nullptr;
    s["mainScreen"] = MainScreenShowing();
    s["start"] = panel && panel->StartBtn ? Centre(&panel->StartBtn->GetGameObject()) : nullptr;
    s["home"] = panel && panel->HomeBtn ? Centre(&panel->HomeBtn->GetGameObject()) : nullptr;
    game::GameContral* c = game::GameContral::Inst;
    s["ready"] = c && c->IsReady;
    s["runner"] = nullptr;
    if (game::MainPlayer* p = game::GameContral::RunLevelPlayer()) {
        s["runner"] = Position(p->GetTransform().Position());
        s["runnerLevel"] = p->Level;
        s["runnerStopped"] = p->IsStop;
    }
    // The open panels, and where their answer buttons are ("decline", "next"), so that a
    // test can go through them as a player would.
    nlohmann::json panels = nlohmann::json::array(), answers = nlohmann::json::object();
    if (game::UIRoot::Inst)
        for (const std::string& name : PanelNames())
            if (game::BasePanel* panel = game::UIRoot::Inst->GetByName(name)) {
                panels.push_back(name);
                for (const char* path : {"Root/No", "Root/Other/No", "Root/Next", "Root/Close"})
                    if (nlohmann::json at = Centre(panel->GetGameObject().Find(path)); !at.is_null())
                        answers[name + "/" + path] = at;
            }
    s["panels"] = panels;
    s["answers"] = answers;
    // The tutorial's pointing hand, where it asks for a tap (its focus ring is the target).
    s["hand"] = nullptr;
    if (game::BasePanel* tutorial = game::UIRoot::Inst ? game::UIRoot::Inst->GetByName("TutorialPanel") : nullptr)
        s["hand"] = Centre(tutorial->GetGameObject().Find("ClickRoot/Hand/Focus"));
    s["creature"] = game::FreeVenom::Inst ? Position(game::FreeVenom::Inst->GetTransform().Position()) : nullptr;
    s["quality"] = engine::QualityName(g.host->Render().ActiveQuality());
    s["gpu"] = g.host->Render().GpuName();
    if (g.bot) {
        s["bot"] = {{"done", g.botReported}, {"levels", g.botLevels}};
        if (g.botReported) s["report"] = g.reportText;
    }
    return s.dump();
}

void FrameBot(WebGame& g) {
    const double start = engine::Window::Now();
    while (!g.bot->Done() && engine::Window::Now() - start < BotBudgetSeconds) {
        g.bot->Step();
        ++g.frames;
        if (!g.host->BootError().empty()) break;
    }
    if (g.bot->Done() && !g.botReported) {
        g.botReported = true;
        g.host->Quit();  // the quit save first, as the desktop run does, so the report tells of saved progress
        g.bot->FlushLevels();
        std::string error;
        if (!g.report.Close(g.bot->ReportRest(), error)) Fail(error);
        std::ifstream in(ReportPath);
        std::stringstream text;
        text << in.rdbuf();
        g.reportText = text.str();
        PersistIfSaved(g);
        app::PageReport(g.reportText);
    }
}

// One frame, called by the browser: the window's events, then the world, then the picture.
void Frame() {
    WebGame& g = *g_Game;
    if (g.bot) {
        if (!g.botReported) FrameBot(g);
        return;
    }
    g.window->PumpEvents();
    if (g.paused) return;
    double dt = g.window->LimitFrameRate(0.0);
    g.host->World().Tick(float(std::min(dt, 0.1)), float(dt));
    g.window->Present();
    if (++g.frames == 1) app::PageMark("firstFrame");
    if (!g.sawMainScreen && MainScreenShowing()) {
        g.sawMainScreen = true;
        app::PageMark("mainScreen");
    }
    PersistIfSaved(g);
}

game::GameHostOptions HostOptions(const app::PageOptions& o, bool headless, int width, int height) {
    game::GameHostOptions h;
    h.seed = o.seed;
    h.headless = headless;
    h.contentDir = app::ContentFolder;
    h.shippedDir = app::ShippedFolder;
    h.saveDir = app::SaveFolder;
    engine::ParseAdMode(o.ads, h.ads);
    h.level = o.level;
    h.frameRateCap = 0.0;  // the browser paces the frames
    h.screenWidth = width;
    h.screenHeight = height;
    h.quality = o.quality;
    return h;
}

int StartBot(WebGame& g) {
    std::string error;
    g.width = 540;
    g.height = 960;
    g.host = std::make_unique<game::GameHost>(HostOptions(g.options, true, g.width, g.height));
    if (!g.host->Build(error)) return Fail(error);
    app::RegisterDemoScenes(g.host->World());
    if (!g.host->Start(game::GameHost::FirstScene)) return Fail("the first scene did not load");
    g.bot = std::make_unique<game::AutoplayBot>(*g.host, g.options.autoplayLevels, BotDelta);
    game::AutoplayBot& bot = *g.bot;
    bot.AcceptOffers = g.options.acceptOffers;
    game::AutoplayBuyer::ParsePolicy(g.options.buy, bot.Buyer.policy);
    game::AutoplayBot::ParseGatePolicy(g.options.gates, bot.Gates);
    bot.GateSeed = g.options.seed;
    if (!g.report.Open(ReportPath, bot.ReportHead(g.options.seed), error)) return Fail(error);
    bot.StreamLevels([&g](const game::AutoplayLevel& level) {
        g.report.Level(game::AutoplayBot::LevelReport(level));
        ++g.botLevels;
        std::printf("level %d (%s): %s in %.2f s\n", level.number, level.map.c_str(), level.result.c_str(), level.seconds);
    });
    return 0;
}

int StartGame(WebGame& g) {
    std::string error;
    engine::WindowOptions wo;
    wo.placement.width = g.options.cssWidth;
    wo.placement.height = g.options.cssHeight;
    g.window = engine::Window::Create(wo, &error);
    if (!g.window) return Fail(error);
    g.window->DrawableSize(g.width, g.height);
    g.host = std::make_unique<game::GameHost>(HostOptions(g.options, false, g.width, g.height));
    if (!g.host->Build(error)) return Fail(error);
    auto& render = g.host->Render();
    if (!render.InitGpu(&error)) return Fail("renderer: " + error);
    g.host->SetScreenSize(g.width, g.height);
    engine::WindowHooks hooks;
    hooks.onEvent = [&g](const void* sdlEvent) { g.host->OnWindowEvent(sdlEvent); };
    hooks.onResize = [&g](int w, int h) {
        g.width = w;
        g.height = h;
        g.host->SetScreenSize(w, h);
    };
    g.window->SetHooks(std::move(hooks));
    app::RegisterDemoScenes(g.host->World());
    if (!g.host->Start(game::GameHost::FirstScene)) return Fail("the first scene did not load");
    engine::Log::Info("web: {}x{} pixels, {}", g.width, g.height, render.GpuName());
    return 0;
}

}  // namespace

// Called by the page (web/pre.js).
extern "C" {

// The game's state as JSON; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* venom_state() {
    if (!g_Game) return "{}";
    g_Game->state = StateJson(*g_Game);
    return g_Game->state.c_str();
}

// The page was hidden (true) or shown again (false): the game pauses and saves as it does
// when its window loses the focus, and the save is written through at once.
EMSCRIPTEN_KEEPALIVE void venom_page_hidden(int hidden) {
    if (!g_Game || !g_Game->host || g_Game->bot) return;
    if (bool(hidden) == g_Game->paused) return;
    g_Game->paused = hidden != 0;
    g_Game->host->OnFocus(!hidden);
    if (hidden) {
        g_Game->storeStamp = StoreStamp();
        app::PersistSaveFolder();
    }
}

}  // extern "C"

int main() {
    static WebGame game;
    g_Game = &game;
    game.options = app::ReadPageOptions();
    if (!game.options.error.empty()) return Fail(game.options.error);
    int status = game.options.autoplayLevels > 0 ? StartBot(game) : StartGame(game);
    if (status != 0) return status;
    game.storeStamp = StoreStamp();
    app::RunPageFrames(Frame);
    return 0;
}
