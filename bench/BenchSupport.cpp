/*
 * Locates the content and shipped folders from the running program's own path, fills the static
 * game data that scenes read, and runs the benchmarks with an exit code that reflects failures.
 * The folder lookups feed both the host options and the data loading, which reports problems
 * through a bool and an error string. Main wraps the chosen reporter in one that notes errors as
 * results pass through, then turns that note into the exit code.
 */
#include "bench/BenchSupport.h"

#include "engine/anim/AnimLibrary.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/ResourcesConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

namespace {

fs::path ProgramPath() {
    // With the error code overload a failed read gives an empty path instead of throwing.
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

// Passes every report to the reporter the command line asked for (console or json) and remembers whether a
// benchmark stopped with an error.
class ErrorWatch : public benchmark::BenchmarkReporter {
public:
    explicit ErrorWatch(std::unique_ptr<benchmark::BenchmarkReporter> inner) : m_Inner(std::move(inner)) {}
    bool ReportContext(const Context& context) override { return m_Inner->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) m_Failed = true;
        // Failed runs are passed on too, so the message still reaches the output; the flag is
        // never cleared, so one failure marks the whole program.
        m_Inner->ReportRuns(runs);
    }
    // Must be forwarded: the JSON reporter writes its closing brackets here.
    void Finalize() override { m_Inner->Finalize(); }
    bool Failed() const { return m_Failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_Inner;
    bool m_Failed = false;
};

std::unique_ptr<benchmark::BenchmarkReporter> DisplayReporter(int argc, char** argv) {
    std::string_view format = "console";
    // The last matching argument wins, and a value other than "json" falls back to the console.
    // The prefix is 19 characters, so "--benchmark_format=json" leaves "json".
    for (int i = 1; i < argc; ++i)
        if (std::string_view arg = argv[i]; arg.starts_with("--benchmark_format=")) format = arg.substr(19);
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    return std::make_unique<benchmark::ConsoleReporter>(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                                               : benchmark::ConsoleReporter::OO_None);
}

}  // namespace

std::string ContentDir() { return engine::Resources::FindContentRoot("", ProgramPath().string()); }

std::string ShippedDir() {
    std::error_code ec;
    const fs::path exe = ProgramPath();
    // Climbs from the program's folder and stops before the root, which is not searched. For
    // build/bench/bench_x it tries build/bench, then build, then the folder above. An empty
    // program path skips the loop.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "StreamingAssets" / game::DataContral::ConfigurationFile, ec))
            return (dir / "StreamingAssets").string();
    return {};
}

game::GameHostOptions HostOptions() {
    game::GameHostOptions o;
    o.contentDir = ContentDir();
    o.shippedDir = ShippedDir();
    o.headless = true;
    // A fixed seed, so that runs can be compared with each other.
    o.seed = 1;
    return o;
}

bool LoadGameData(const std::string& contentDir, std::string& error) {
    game::DataContral::Reset();
    if (contentDir.empty()) {
        error = "no content folder: set VENOM_CONTENT_DIR";
        return false;
    }
    std::vector<std::string> errors;
    // Any reported error counts as failure, even when the read returns true; just the first is
    // passed on. Data read up to that point stays in DataContral until the next reset.
    if (!game::ReadTableDirectory(contentDir + "/tables", game::DataContral::m_data, errors) || !errors.empty()) {
        error = errors.empty() ? contentDir + "/tables: cannot be read" : errors.front();  // names the file
        return false;
    }
    const std::string config = contentDir + "/resources/Config/ResourcesConfig.config.json";
    if (!game::LoadResourcesConfig(config, game::DataContral::Config, error)) return false;  // error names the file
    game::DataContral::playerData = std::make_unique<game::PlayerInfo>();
    game::DataContral::gameData = std::make_unique<game::GameData>();
    // Built after playerData because it is given a raw pointer to that record; replacing the
    // record later means building the model again.
    game::DataContral::Player = std::make_unique<game::PlayerModel>(game::DataContral::playerData.get());
    engine::AnimLibrary::Shared().SetContentDir(contentDir);
    return true;
}

bool LoadDefaultFont(const std::string& contentDir, std::string& error) {
    const std::string file = contentDir + "/fonts/DejaVuSans-Bold.ttf";
    engine::FontPtr font = engine::Font::Load(file, &error);  // error names the file
    // Leaves the current default font in place on failure.
    if (!font) return false;
    font->Prewarm();
    engine::ui::Text::SetDefaultFont(font);
    return true;
}

int Main(int argc, char** argv) {
    // Built before Initialize, which removes the flags it recognises from argv; afterwards the
    // format argument could no longer be found.
    ErrorWatch reporter(DisplayReporter(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}

}  // namespace bench
