// What the benchmark programs share: finding the content and the shipped files from the
// program's own path (so a benchmark runs from any working folder), loading the data a
// game scene reads as the boot does, the interface font, and a main that exits with 1 when
// a benchmark stopped with an error (state.SkipWithError), so that a set-up that fails
// shows instead of timing nothing.
//
//   VENOM_BENCH_MAIN();  // in place of BENCHMARK_MAIN()
#pragma once

#include "game/GameHost.h"

#include <string>

namespace bench {

// The content root: VENOM_CONTENT_DIR, else the "content" folder beside or above the
// program (build/bench/bench_x finds <root>/content); "" when there is none.
std::string ContentDir();
// The folder holding the built configuration file (StreamingAssets) above the program; ""
// when there is none.
std::string ShippedDir();
// A headless host over the content and shipped folders found above, the store in memory.
game::GameHostOptions HostOptions();

// The game data as the boot leaves it, without a host: the tables read from the content
// folder's text form, the resources configuration, a fresh player over default records
// (DataContral is reset first) and the animation library reading from the content folder.
// False, with the file and the problem, when any of it fails.
bool LoadGameData(const std::string& contentDir, std::string& error);
// The interface font from the content folder, prewarmed and made the default of every Text.
bool LoadDefaultFont(const std::string& contentDir, std::string& error);

// Runs the benchmarks named on the command line; 1 when any stopped with an error.
int Main(int argc, char** argv);

}  // namespace bench

#define VENOM_BENCH_MAIN() \
    int main(int argc, char** argv) { return bench::Main(argc, argv); }
