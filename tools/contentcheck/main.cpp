// contentcheck CONTENT_DIR: checks every content file and prints each problem as
// "file: place: problem". Exit status 0 when clean, 1 on any problem, 2 on bad usage.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tools/contentcheck/ContentChecker.h"
#include "tools/contentcheck/Registrations.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentcheck CONTENT_DIR\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "contentcheck: '%s' is not a folder\n", argv[1]);
        return 2;
    }
    // Problems are printed below; the loaders' own log lines would repeat them.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Resources& resources = engine::Resources::Global();
    contentcheck::RegisterEverything(engine::ComponentRegistry::Global(), resources);
    contentcheck::CheckSummary summary = contentcheck::CheckContent(argv[1], resources);
    for (const engine::ContentError& e : summary.errors.All()) std::printf("%s\n", e.ToString().c_str());
    std::printf("contentcheck: %d files, %zu problems\n", summary.files, summary.errors.Size());
    return summary.errors.Empty() ? 0 : 1;
}
