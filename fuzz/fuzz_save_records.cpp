// The saved-record loader over arbitrary text: Fill of both roots, the range repair and the
// repair against the shipped tables and content record (VENOM_CONTENT_DIR, default
// "content"), and a write-back that must read again without problems.
#include "game/foundation/DataTable.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/ResourcesConfig.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/SavedNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Shipped {
    game::GameConfigurations tables;
    game::ResourcesConfig config;
    Shipped() {
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        const std::string content = dir ? dir : "content";
        std::vector<std::string> errors;
        game::ReadTableDirectory(content + "/tables", tables, errors);
        std::string error;
        game::LoadResourcesConfig(content + "/resources/Config/ResourcesConfig.config.json", config, error);
    }
};

void Repair(game::PlayerInfo& player, const Shipped& shipped, std::vector<std::string>* problems) {
    game::RepairRanges(player, problems);
    game::RepairSavedNumbers(player, shipped.tables, shipped.config, problems);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Shipped shipped;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> problems;
    game::PlayerInfo player;
    if (game::FillFromText(player, text, error, &problems)) {
        Repair(player, shipped, &problems);
        game::PlayerInfo again;
        std::vector<std::string> second;
        game::FillFromText(again, game::ToJsonText(player), error, &second);
        Repair(again, shipped, &second);
        if (!second.empty()) std::abort();  // what was repaired once stays repaired
    }
    game::GameData clock;
    if (game::FillFromText(clock, text, error, &problems)) game::RepairRanges(clock, &problems);
    return 0;
}
