// mapgen --seed S --difficulty D OUT.json [--name NAME]: writes a run map (see
// MapGenerator.h); the name defaults to the file's stem. Exit status 0 on success, 1 when the
// file cannot be written, 2 on bad usage.
#include "tools/mapgen/MapGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Succeeds only when strtoll has read at least one character and stopped at the terminator, so
// "12x" and an empty text both fail. An overflowing number comes back as the largest or smallest
// long long, which the range test rejects for the ranges used here. The output is written even on
// failure, so it may be used only after a true result.
bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= lo && out <= hi;
}

int Usage() {
    std::fprintf(stderr, "usage: mapgen --seed S --difficulty D OUT.json [--name NAME]\n"
                         "  S: 0 to 4294967295; D: %d (a first level) to %d\n",
                 mapgen::MinDifficulty, mapgen::MaxDifficulty);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // -1 marks an option not given yet; since both valid ranges start at 0 or above, a seed of 0
    // still counts as given.
    long long seed = -1, difficulty = -1;
    std::string out, name;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option in last place has no value, matches none of the option branches and ends up as
        // an unexpected argument.
        const bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) {
            if (!ParseInt(argv[++i], 0, 4294967295LL, seed)) {
                std::fprintf(stderr, "mapgen: --seed takes a whole number from 0 to 4294967295 (got '%s')\n", argv[i]);
                return 2;
            }
        } else if (a == "--difficulty" && hasValue) {
            if (!ParseInt(argv[++i], mapgen::MinDifficulty, mapgen::MaxDifficulty, difficulty)) {
                std::fprintf(stderr, "mapgen: --difficulty takes %d to %d (got '%s')\n", mapgen::MinDifficulty,
                             mapgen::MaxDifficulty, argv[i]);
                return 2;
            }
        } else if (a == "--name" && hasValue) {
            name = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            out = a;
        } else {
            std::fprintf(stderr, "mapgen: unexpected argument '%s'\n", a.c_str());
            return Usage();
        }
    }
    if (seed < 0 || difficulty < 0 || out.empty()) return Usage();
    if (name.empty()) name = std::filesystem::path(out).stem().string();
    mapgen::Json map = mapgen::Generate(uint32_t(seed), int(difficulty), name);
    std::ofstream file(out, std::ios::binary);
    // Binary mode keeps the line ends the same on every platform, and the file is closed before
    // the test below so that a failure while flushing also shows in the stream's state.
    file << map.dump(1) << "\n";
    file.close();
    if (!file) {
        std::fprintf(stderr, "mapgen: cannot write '%s'\n", out.c_str());
        return 1;
    }
    std::printf("mapgen: wrote %s (seed %lld, difficulty %lld)\n", out.c_str(), seed, difficulty);
    return 0;
}
