// The saved-record loader over arbitrary text: Fill of both roots, the range repair, and a
// write-back that must read again without problems.
#include "game/foundation/SaveRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> problems;
    game::PlayerInfo player;
    if (game::FillFromText(player, text, error, &problems)) {
        game::RepairRanges(player, &problems);
        game::PlayerInfo again;
        std::vector<std::string> second;
        game::FillFromText(again, game::ToJsonText(player), error, &second);
        game::RepairRanges(again, &second);
        if (!second.empty()) std::abort();  // what was repaired once stays repaired
    }
    game::GameData clock;
    if (game::FillFromText(clock, text, error, &problems)) game::RepairRanges(clock, &problems);
    return 0;
}
