// The static hub of the game's data: the content record (Config), the configuration tables
// (ExcleData), the saved records (gameData, playerData) and the player model built over them.
// Start-up fills them once; they live until the process ends and models point into them, so
// they are never replaced. Load and Save move the records through the save store; the store
// is owned by whoever opened it (start-up) and handed in through Store.
#pragma once
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/PlayerModel.h"
#include "game/foundation/ResourcesConfig.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/SavedNumbers.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace game {

class DataContral {
public:
    DataContral() = delete;

    static inline ResourcesConfig Config;
    static inline GameConfigurations m_data;
    static const GameConfigurations& ExcleData() { return m_data; }
    static inline std::unique_ptr<GameData> gameData;
    static inline std::unique_ptr<PlayerInfo> playerData;
    static inline std::unique_ptr<PlayerModel> Player;
    static inline int TestLv = -1;
    static inline engine::KeyValueStore* Store = nullptr;

    // The record under T's class name laid over fresh defaults, its numbers brought into
    // range (RepairRanges; "LoadInfo:<class>" logged); when the key is missing, or its text
    // cannot be parsed, a defaulted record that is written at once. Text that could not be
    // read, or had fields repaired or dropped, is kept as it was under "<class>.damaged"
    // (then "<class>.damaged-2", ...: earlier copies are never written over).
    template <typename T> static T Load();
    // A saved number repaired after the load, by the code that reads it against its map
    // (SavedNumbers.h): each problem is logged as the load's are ("PlayerInfo/...: ..."), and
    // the record's text as it was loaded is kept aside (as Load does) once per load.
    static void Repaired(const std::string& record, const std::vector<std::string>& problems);
    // RepairSavedNumber on a number of the current world's record (field: its path in the
    // world, the rule's own when empty), then Repaired. True when the value changed.
    static bool RepairWorldNumber(SavedNumber number, int& value, int highest, const std::string& field = {});
    // Writes the record whole under T's class name.
    template <typename T> static void Save(const T& data);
    // playerData then gameData, in one transaction; members still empty are skipped.
    static void SaveData();

    // Start-up: logs "LoadResourcesConfig!" and reads Config from the resources, then, on a
    // routine of the ToolManager object, reads GetStreamingAssetsPath() +
    // "/GameConfigurations.bin" through the shipped-files service (a frame or more later),
    // parses it into m_data, loads GameData then PlayerInfo, builds Player and calls
    // InitFinishCB. A file that is missing or cannot be parsed is logged as an error and
    // stored in LoadError; nothing is loaded, InitFinishCB never runs. Called again with the
    // records already loaded (the boot scene entered again), the live records are kept.
    static void LoadData(std::function<void()> InitFinishCB);
    // The folder of the read-only files shipped with the game: StreamingAssetsOverride when
    // set, else $VENOM_STREAMING_ASSETS, else "StreamingAssets" next to the executable, else
    // "StreamingAssets" in the working folder.
    static std::string GetStreamingAssetsPath();
    static inline std::string StreamingAssetsOverride;
    static constexpr const char* ConfigurationFile = "GameConfigurations.bin";
    // Why start-up stopped ("" while it has not): the file and the problem.
    static inline std::string LoadError;

    // Element CurrentWorldId - 1 of the player's worlds (clamped); nullptr before Player exists.
    static WorldModel* CurrentWorld();
    static WorldInfo* CurrentWorldData();

    // Clears every member (tests and a fresh start-up).
    static void Reset();

private:
    struct LoadedText {
        std::string text;   // the record's text in the store when it was loaded
        bool kept = false;  // already copied aside
    };
    static inline std::map<std::string, LoadedText> m_LoadedTexts;
};

}  // namespace game
