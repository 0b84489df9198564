// layoutcheck: lays out every panel and scene of the game headless at a few phone and window
// shapes and lists what covers what a player must see (LayoutProbe.h says what counts).
//
//   layoutcheck [--content-dir DIR] [--shipped-dir DIR] [--allow FILE] [--shapes WxH,WxH...]
//               [--levels N] [--free-seconds S] [--table FILE.md] [--list]
//
// Panels: every panel the interface opens by name, over the main screen, and the main screen
// itself. Scenes: the autoplay bot's run levels from the first map (the run, the attack form,
// the level-end panels up to the payout) and the free-world bot's first seconds.
// The allow list names faults that are intended, one a line, tab-separated:
//   SHAPE  PANEL-OR-SCENE  KIND  A  B  REASON     (* in any of the first five matches anything)
// Prints the table of shapes x panels and scenes with the faults not allowed; exit status 1
// when there is any (or an allow line matches nothing: it is stale), 0 otherwise.
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameHost.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/FreeAutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/free/panels/FreePanel.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/root/BasePanel.h"
#include "game/ui/root/UIRoot.h"
#include "tools/layoutcheck/LayoutProbe.h"

#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One frame of simulated time in seconds. Every tick here advances by it, so loop counts read as
// time: 60 ticks are one second, and 60 * 20 ticks are twenty.
constexpr float Delta = 1.0f / 60.0f;

// One line of the allow list. The five fields are patterns in the same order as the values array
// in Allowed, so both must change together. Allowed sets used, and the end of main reports the
// lines where it stayed false by their line number.
struct AllowLine {
    std::string fields[5];
    std::string reason;
    int line = 0;
    bool used = false;
};

struct Options {
    std::string contentDir = "content";
    std::string shippedDir;
    std::string allowFile;
    std::string tableFile;
    std::vector<std::string> shapes = {"540x960", "720x1280", "1080x2400", "1280x720"};
    int levels = 2;
    double freeSeconds = 20;
    bool list = false;
};

using FaultSet = std::set<std::string>;                  // "kind\ta\tb"
using Results = std::map<std::string, std::map<std::string, FaultSet>>;  // place -> shape -> faults

// Returns 1 so that main can end with "return Fail(...)". That is the same exit status as for
// faults found, and only the message on stderr tells them apart.
int Fail(const std::string& message) {
    std::fprintf(stderr, "layoutcheck: %s\n", message.c_str());
    return 1;
}

// Stops at the first malformed line and names it in error. Lines read before it are already in
// out, so a caller must not use out after a false return.
bool ReadAllow(const std::string& path, std::vector<AllowLine>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the allow list " + path;
        return false;
    }
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        // Only a completely empty line or one with # in its first column is skipped. A line of
        // blanks goes on to the field check and is refused there.
        if (text.empty() || text[0] == '#') continue;
        AllowLine line;
        line.line = n;
        std::stringstream fields(text);
        // An empty field between two tabs is accepted and matches only an empty value, which is
        // how a line can name an edge fault, whose b is empty. The reason is read afterwards as
        // the rest of the line, so it may itself contain tabs.
        for (std::string& f : line.fields)
            if (!std::getline(fields, f, '\t')) {
                error = path + ":" + std::to_string(n) + ": expected six tab-separated fields (shape, place, kind, a, b, reason)";
                return false;
            }
        std::getline(fields, line.reason);
        if (line.reason.empty()) {
            error = path + ":" + std::to_string(n) + ": an allowed fault needs its reason";
            return false;
        }
        out.push_back(line);
    }
    return true;
}

// Tests one fault, given as "kind, a, b" joined by tabs, and marks the lines that match it as
// used. The loop goes on after a match on purpose: if it stopped, a broad line could keep a
// narrower one further down from being marked, and main would report that one as stale.
bool Allowed(std::vector<AllowLine>& allow, const std::string& shape, const std::string& place, const std::string& fault) {
    std::string parts[3];
    std::stringstream s(fault);
    for (std::string& p : parts) std::getline(s, p, '\t');
    const std::string values[5] = {shape, place, parts[0], parts[1], parts[2]};
    bool any = false;
    for (AllowLine& line : allow) {
        bool match = true;
        // Each field is a whole fnmatch pattern, not just a lone star. With flags 0 a star also
        // matches slashes, so one star can span several levels of an object path. An object name
        // that contains [, ? or a backslash needs escaping in the list.
        for (int i = 0; i < 5 && match; ++i) match = fnmatch(line.fields[i].c_str(), values[i].c_str(), 0) == 0;
        if (match) line.used = any = true;
    }
    return any;
}

// Boots one game at one screen size and samples it. Panels, Run and Free are alternatives: each
// does its own Boot and shuts the host down at the end, and RunPass calls just one of them per
// process. The options and results are held by reference and must outlive the object.
class ShapeRun {
public:
    ShapeRun(const Options& o, int width, int height, Results& results, std::string shape)
        : m_O(o), m_Width(width), m_Height(height), m_Results(results), m_Shape(std::move(shape)) {}

    // The order matters: Build makes the host, then the renderer and the interface both get the
    // pass's size before Start and the first tick, and the probe comes last, since it needs the
    // running host's world and font.
    bool Boot(std::string& error) {
        game::GameHostOptions h;
        h.contentDir = m_O.contentDir;
        h.shippedDir = m_O.shippedDir;
        h.screenWidth = m_Width;
        h.screenHeight = m_Height;
        m_Host = std::make_unique<game::GameHost>(h);
        if (!m_Host->Build(error)) return false;
        m_Host->Render().SetTargetSize(m_Width, m_Height);
        m_Host->Ui().SetScreenSize(engine::Vec2(float(m_Width), float(m_Height)));
        if (!m_Host->Start()) {
            error = "the game did not start";
            return false;
        }
        m_Probe = std::make_unique<layoutcheck::LayoutProbe>(m_Host->World(), m_Host->Font().get(), m_Width, m_Height);
        return true;
    }
    // Waits up to 1200 ticks, twenty simulated seconds, for MainPanel to exist, then gives it one
    // more second before anything is measured. A boot error and a timeout both return false, and
    // Panels reports them with the same message.
    bool TickUntilMainScreen() {
        for (int i = 0; i < 60 * 20; ++i) {
            m_Host->World().Tick(Delta);
            if (!m_Host->BootError().empty()) return false;
            if (game::UIRoot::Inst && game::UIRoot::Inst->GetByName("MainPanel")) {
                for (int k = 0; k < 60; ++k) m_Host->World().Tick(Delta);
                return true;
            }
        }
        return false;
    }
    void Sample(const std::string& place, bool world) {
        m_Probe->Collect();
        std::vector<layoutcheck::Fault> faults;
        m_Probe->InterfaceFaults(faults);
        if (world) m_Probe->WorldFaults(faults);
        if (const char* dump = std::getenv("LAYOUTCHECK_DUMP"); dump && place == dump) {
            for (const auto* items : {&m_Probe->Interface(), &m_Probe->WorldItems()})
                for (const auto& item : *items)
                    std::printf("  %d %-60s %6.0f %6.0f %6.0f %6.0f  d=%.1f\n", int(item.kind), item.name.c_str(), item.box.x0,
                                item.box.y0, item.box.x1, item.box.y1, item.depth);
            std::printf("--\n");
        }
        // Indexing creates the entry even when there are no faults, so a place that was looked at
        // still gets its table row. The set keeps a fault seen in many samples of one place as a
        // single entry.
        FaultSet& set = m_Results[place][m_Shape];
        for (const auto& f : faults) set.insert(f.kind + "\t" + f.a + "\t" + f.b);
    }
    // The newest open panel's class (the object's name), "" when none is open.
    static std::string TopPanel() {
        // Names the place to sample. An empty result makes the callers skip the frame, so nothing
        // is recorded while no panel is open.
        game::UIRoot* root = game::UIRoot::Inst;
        if (!root || root->OpenCount() == 0) return "";
        // A rewarded video covers the screen over any panel.
        if (root->GetGameObject().GetTransform().Find("Root/RewardedVideoPanel")) {
            engine::Transform* video = root->GetGameObject().GetTransform().Find("Root/RewardedVideoPanel");
            if (video->GetGameObject().IsActiveInHierarchy()) return "RewardedVideoPanel";
        }
        game::BasePanel* panel = root->OpenAt(root->OpenCount() - 1);
        std::string name = panel ? panel->GetGameObject().Name() : "";
        // Instances carry a suffix after the panel's name: "MainPanel(Clone)" becomes "MainPanel",
        // the form the callers compare with and the allow list uses.
        if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
        return name;
    }

    // Samples the main screen over four simulated seconds, 24 times, because what moves over it
    // changes the overlaps. The remaining panels are then opened one at a time, each measured once
    // and closed before the next.
    bool Panels(std::string& error) {
        if (!Boot(error)) return false;
        if (!TickUntilMainScreen()) {
            error = "the main screen never came up";
            return false;
        }
        // The main screen of a first run, with the tutorial's hand moving over it.
        for (int i = 0; i < 240; ++i) {
            m_Host->World().Tick(Delta);
            if (i % 10 == 0) Sample("MainPanel", true);
        }
        // The other panels as a player past the first run sees them, without the tutorial's hand.
        if (game::DataContral::playerData) {
            game::DataContral::playerData->ShowNewPlayerTutorial = true;
            game::DataContral::playerData->ShowUpgradeTutorial = true;
        }
        game::UIRoot::Inst->CloseByName("TutorialPanel");
        game::TutorialManager::hasShow = false;
        for (const std::string& name : game::UIRoot::OpenerNames()) {
            // MainPanel has just been sampled and stays open underneath the others, TutorialPanel
            // was closed above, and LoadPanel is sampled in Run while it is really loading.
            if (name == "MainPanel" || name == "LoadPanel" || name == "TutorialPanel") continue;
            game::UIRoot::Inst->OpenByName(name);
            // Gives the panel 45 ticks, 0.75 seconds, before the single measurement. The ten ticks
            // after closing keep it from running into the next panel's opening.
            for (int i = 0; i < 45; ++i) m_Host->World().Tick(Delta);
            Sample(name, false);
            game::UIRoot::Inst->CloseByName(name);
            for (int i = 0; i < 10; ++i) m_Host->World().Tick(Delta);
        }
        m_Host->Quit();
        // The probe goes before the host because it keeps a reference to the host's world.
        m_Probe.reset();
        m_Host.reset();
        return true;
    }

    bool Run(std::string& error) {
        if (!Boot(error)) return false;
        game::AutoplayBot bot(*m_Host, m_O.levels, Delta);
        bot.StopAtPayout = true;
        int frame = 0;
        // The cap of 14400 frames is four simulated minutes. Reaching it is not an error: the pass
        // ends normally with the samples taken so far.
        while (bot.Step() && frame < 60 * 60 * 4) {
            if (++frame % 6 != 0) continue;
            std::string top = TopPanel();
            // Asked before the top panel is used, so that frames under the loading screen are
            // filed under LoadPanel and not under whichever panel is newest.
            if (game::UIRoot::Inst && game::UIRoot::Inst->GetByName("LoadPanel")) {
                Sample("LoadPanel", false);  // the loading screen covers the scene on purpose
                continue;
            }
            // With MainPanel on top the course is in play, so the place is named after the bot's
            // state and world faults count too. With another panel on top, the sample goes under
            // that panel's name without them.
            const bool scene = top == "MainPanel";
            if (scene) top = bot.InAttackState() ? "run: attack form" : "run";
            if (!top.empty()) Sample(top, scene);
        }
        // Keeps watching for two more seconds after the bot has stopped, 20 samples, so that
        // panels still changing by then are covered as well.
        for (int i = 0; i < 120; ++i) {
            m_Host->World().Tick(Delta);
            if (i % 6 == 0 && !TopPanel().empty()) Sample(TopPanel(), false);
        }
        m_Host->Quit();
        m_Probe.reset();
        m_Host.reset();
        return true;
    }

    bool Free(std::string& error) {
        if (!Boot(error)) return false;
        // The seconds are divided by 60 for the bot, so the default 20 is passed as about 0.33.
        game::FreeAutoplayBot bot(*m_Host, m_O.freeSeconds / 60.0, Delta);
        int frame = 0;
        while (bot.Step()) {
            // Step must run on each frame, so the thinning to every tenth frame happens inside the
            // loop. Frames before the bot has entered the free world are dropped.
            if (++frame % 10 != 0 || !bot.Entered()) continue;
            std::string top = TopPanel();
            const bool scene = top == "FreePanel" || top == "MainPanel";
            if (scene) top = "free world";
            if (!top.empty()) Sample(top, scene);
        }
        // The upgrade list the gene room slides in.
        if (game::FreePanel* panel = game::UIRoot::Inst ? game::UIRoot::Inst->Get<game::FreePanel>() : nullptr) {
            panel->ShowItemLIst();
            for (int i = 0; i < 40; ++i) m_Host->World().Tick(Delta);
            Sample("FreePanel: upgrade list", false);
        }
        m_Host->Quit();
        m_Probe.reset();
        m_Host.reset();
        return true;
    }

private:
    const Options& m_O;
    int m_Width, m_Height;
    Results& m_Results;
    std::string m_Shape;
    std::unique_ptr<game::GameHost> m_Host;
    std::unique_ptr<layoutcheck::LayoutProbe> m_Probe;
};

// One pass in a child process (the game keeps its singletons for the process, so every
// pass starts from a fresh one), its faults read back through a pipe.
bool RunPass(const Options& o, int w, int h, const std::string& shape, const std::string& pass, Results& results,
             std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    // Text still in the buffer would otherwise be copied into the child by fork and could be
    // printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        error = "cannot start a process";
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        Results mine;
        ShapeRun run(o, w, h, mine, shape);
        std::string why;
        bool ok = pass == "panels" ? run.Panels(why) : pass == "run" ? run.Run(why) : run.Free(why);
        // The results travel as lines: P with a place that was sampled, F with a place and a
        // fault, E with the reason for a failure. P is sent separately so that places without
        // faults reach the parent too.
        std::string out;
        for (const auto& [place, byShape] : mine)
            for (const auto& [s, faults] : byShape) {
                out += "P\t" + place + "\n";
                for (const std::string& f : faults) out += "F\t" + place + "\t" + f + "\n";
            }
        if (!ok) out += "E\t" + why + "\n";
        // A write to a pipe may take only part of the data, so the loop goes on from where the
        // last one ended.
        for (size_t at = 0; at < out.size();) {
            ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) _exit(2);
            at += size_t(n);
        }
        close(fds[1]);
        // Ends the child here. Returning would let it carry on with main's loop and start the
        // remaining passes itself.
        _exit(ok ? 0 : 1);
    }
    // The parent must give up its own copy of the write end, or the read loop below would never
    // see the end of the data and would hang.
    close(fds[1]);
    std::string text;
    char buffer[65536];
    // Everything is read before waitpid. Waiting first could block both processes for good, once
    // the child's output filled the pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E\t", 0) == 0) error = line.substr(2);
        else if (line.rfind("P\t", 0) == 0) results[line.substr(2)][shape];
        else if (line.rfind("F\t", 0) == 0) {
            // The search starts behind the "F" and its tab. For "F, MainPanel, edge, Coin" and an
            // empty last field, the tab is found at 11, the place is the 9 characters from 2, and
            // the rest keeps its inner and trailing tabs, so it equals the key the child had.
            const size_t tab = line.find('\t', 2);
            results[line.substr(2, tab - 2)][shape].insert(line.substr(tab + 1));
        }
    }
    // A child killed by a signal did not exit normally and left no E line, so it gets the general
    // message. The number in it is the raw wait status, not the exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error.empty()) error = "the pass crashed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Read before the arguments, so --content-dir wins over the environment.
    if (const char* dir = std::getenv("VENOM_CONTENT_DIR")) o.contentDir = dir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like, or gives an empty string at the end of
        // the line. A missing number then reads as 0, which the range check refuses for --levels
        // and which skips the free-world pass for --free-seconds.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--content-dir") o.contentDir = value();
        else if (arg == "--shipped-dir") o.shippedDir = value();
        else if (arg == "--allow") o.allowFile = value();
        else if (arg == "--table") o.tableFile = value();
        else if (arg == "--list") o.list = true;
        else if (arg == "--levels") o.levels = std::atoi(value().c_str());
        else if (arg == "--free-seconds") o.freeSeconds = std::atof(value().c_str());
        else if (arg == "--shapes") {
            // The given list replaces the default shapes instead of adding to them.
            o.shapes.clear();
            std::stringstream s(value());
            for (std::string shape; std::getline(s, shape, ',');) o.shapes.push_back(shape);
        } else return Fail("unknown option " + arg);
    }
    if (o.levels < 1 || o.levels > 20) return Fail("--levels needs 1 to 20");
    std::vector<AllowLine> allow;
    std::string error;
    // Read before the first pass, so a mistake in the list shows at once and not after all the
    // simulated play.
    if (!o.allowFile.empty() && !ReadAllow(o.allowFile, allow, error)) return Fail(error);

    Results results;
    std::vector<std::string> places;
    for (const std::string& shape : o.shapes) {
        int w = 0, h = 0;
        if (std::sscanf(shape.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
            return Fail("--shapes: \"" + shape + "\" is not WIDTHxHEIGHT between 64 and 8192");
        for (const char* pass : {"panels", "run", "free world"}) {
            if (std::string(pass) == "free world" && o.freeSeconds <= 0) continue;
            // The first pass that fails ends the program without a table, since counts from only
            // some of the passes would mislead.
            if (!RunPass(o, w, h, shape, pass, results, error)) return Fail(shape + ": " + pass + ": " + error);
        }
    }

    // The table, and the faults that are not allowed.
    std::ostringstream table;
    table << "| panel or scene |";
    for (const auto& s : o.shapes) table << " " << s << " |";
    table << "\n|---|";
    for (size_t i = 0; i < o.shapes.size(); ++i) table << "---:|";
    table << "\n";
    int total = 0, allowedTotal = 0;
    std::ostringstream details;
    for (const auto& [place, byShape] : results) {
        table << "| " << place << " |";
        // Follows the order of the options, not of the map, so the cells line up with the header.
        // A shape in which the place never came up shows 0.
        for (const auto& shape : o.shapes) {
            int count = 0, allowed = 0;
            auto it = byShape.find(shape);
            if (it != byShape.end())
                for (const std::string& fault : it->second) {
                    // Has to be called for each fault, even where only the count matters, because
                    // it also marks the allow lines as used. The same fault in two shapes counts
                    // twice in the totals.
                    if (Allowed(allow, shape, place, fault)) {
                        ++allowed;
                        continue;
                    }
                    ++count;
                    details << shape << "\t" << place << "\t" << fault << "\n";
                }
            total += count;
            allowedTotal += allowed;
            table << " " << count;
            // Two refused and three allowed faults give the cell "2 (+3 allowed)".
            if (allowed) table << " (+" << allowed << " allowed)";
            table << " |";
        }
        table << "\n";
    }
    std::printf("%s\n%d faults not allowed, %d allowed\n", table.str().c_str(), total, allowedTotal);
    if (o.list || total > 0) std::printf("\n%s", details.str().c_str());
    if (!o.tableFile.empty()) std::ofstream(o.tableFile) << table.str();
    // Stale means that no fault of this run matched the line. Lines for a shape left out by
    // --shapes, or for the free world when its pass is skipped, therefore count as stale too and
    // make the exit status 1.
    int stale = 0;
    for (const AllowLine& line : allow)
        if (!line.used) {
            std::printf("%s:%d: allows a fault that no longer occurs; remove the line\n", o.allowFile.c_str(), line.line);
            ++stale;
        }
    return total > 0 || stale > 0 ? 1 : 0;
}
