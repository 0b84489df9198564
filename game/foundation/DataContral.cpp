/*
 * Fills the static data hub at start-up and moves the saved records between memory and the
 * key-value store. LoadData reads the resource lists at once and leaves the rest to a routine,
 * which waits for the configuration file, parses it, loads the two records and builds the player
 * model. That order matters, because repairing the player record reads both Config and m_data.
 * Failures before the records load end in LoadError and skip the callback.
 */
#include "game/foundation/DataContral.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ShippedFiles.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/SavedNumbers.h"
#include "game/foundation/ToolManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <type_traits>

namespace game {

namespace {

// A key for a copy of damaged text that keeps every earlier copy: "<key>.damaged", then
// "<key>.damaged-2", "<key>.damaged-3", ...
std::string FreeDamagedKey(const engine::KeyValueStore& store, const std::string& key) {
    // With "PlayerInfo.damaged" and "PlayerInfo.damaged-2" already stored, the loop tries n = 2,
    // finds it taken, and returns "PlayerInfo.damaged-3".
    std::string candidate = key + ".damaged";
    for (int n = 2; store.Has(candidate); ++n) candidate = key + ".damaged-" + std::to_string(n);
    return candidate;
}

}  // namespace

template <typename T> T DataContral::Load() {
    const std::string key = T::ClassName;
    T result;
    if (Store != nullptr && Store->Has(key)) {
        std::string text = Store->Get(key, "");
        std::string error;
        std::vector<std::string> problems;
        if (FillFromText(result, text, error, &problems)) {
            RepairRanges(result, &problems);
            // Only the player record is checked against the tables, so m_data and Config must be
            // filled before this instantiation runs.
            if constexpr (std::is_same_v<T, PlayerInfo>) RepairSavedNumbers(result, m_data, Config, &problems);
            // Must come before Repaired, which looks up this entry to find the text to set aside.
            m_LoadedTexts[key] = LoadedText{text, false};
            Repaired(key, problems);
            engine::Log::Info("LoadInfo:{}", key);
            return result;
        }
        // The unreadable text is copied to a free key first, since the Save of defaults below
        // writes over the original key.
        const std::string aside = FreeDamagedKey(*Store, key);
        engine::Log::Error("{}: the saved record cannot be read ({}); starting from defaults, old text kept under '{}'", key,
                           error, aside);
        Store->Set(aside, text);
    } else if (Store == nullptr) {
        engine::Log::ErrorOnce("DataContral.Store", "DataContral: no save store; progress will not be kept");
    }
    result.InitDefault();
    Save(result);
    // Later repairs in this session compare against what was just written, so the defaults count
    // as the loaded text.
    if (Store != nullptr) m_LoadedTexts[key] = LoadedText{ToJsonText(result), false};
    return result;
}

void DataContral::Repaired(const std::string& record, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    for (const std::string& p : problems) engine::Log::Warning("{}{}", record, p);
    auto it = m_LoadedTexts.find(record);
    // Without a store or a remembered text there is nothing to copy, and kept stops a second copy
    // for the same load. The warnings above are logged in either case.
    if (Store == nullptr || it == m_LoadedTexts.end() || it->second.kept) return;
    // What was repaired or dropped stays readable, as written, beside the record: once per
    // load, however many repairs follow.
    const std::string aside = FreeDamagedKey(*Store, record);
    if (Store->Set(aside, it->second.text)) engine::Log::Warning("{}: the saved text as it was is kept under '{}'", record, aside);
    it->second.kept = true;
}

bool DataContral::RepairWorldNumber(SavedNumber number, int& value, int highest, const std::string& field) {
    // CurrentWorldId counts from 1 while the path counts from 0: id 3 gives "/WorldInfos/2/...",
    // and id 0 or no player record gives index 0.
    const int world = playerData ? std::max(playerData->CurrentWorldId - 1, 0) : 0;
    const std::string path = "/WorldInfos/" + std::to_string(world) + "/" + (field.empty() ? RuleOf(number).field : field);
    std::vector<std::string> problems;
    const bool changed = RepairSavedNumber(number, value, highest, path, &problems);
    Repaired(PlayerInfo::ClassName, problems);
    return changed;
}

template <typename T> void DataContral::Save(const T& data) {
    if (Store == nullptr) return;
    Store->Set(T::ClassName, ToJsonText(data));
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new record type needs its own pair of lines.
template PlayerInfo DataContral::Load<PlayerInfo>();
template GameData DataContral::Load<GameData>();
template void DataContral::Save<PlayerInfo>(const PlayerInfo&);
template void DataContral::Save<GameData>(const GameData&);

void DataContral::SaveData() {
    if (Store == nullptr) return;
    Store->Batch([] {
        if (playerData) Save(*playerData);
        if (gameData) Save(*gameData);
    });
}

WorldModel* DataContral::CurrentWorld() {
    // The empty check also protects the clamp, whose upper bound would otherwise be -1, below its
    // lower bound. With three worlds, id 5 gives index 2 and id 0 gives index 0.
    if (!Player || Player->WorldModels.empty()) return nullptr;
    int index = std::clamp(Player->Data->CurrentWorldId - 1, 0, int(Player->WorldModels.size()) - 1);
    return Player->WorldModels[size_t(index)].get();
}

WorldInfo* DataContral::CurrentWorldData() {
    WorldModel* world = CurrentWorld();
    return world ? world->Info : nullptr;
}

void DataContral::Reset() {
    // The model holds a raw pointer to the player record, so it is destroyed before that record.
    // The store belongs to whoever opened it and is merely forgotten.
    Player.reset();
    playerData.reset();
    gameData.reset();
    Config = ResourcesConfig();
    m_data = GameConfigurations();
    TestLv = -1;
    Store = nullptr;
    LoadError.clear();
    m_LoadedTexts.clear();
}

namespace {

void FailLoad(std::string message) {
    engine::Log::Error("{}", message);
    DataContral::LoadError = std::move(message);
}

// The finish step: the saved records and the player model over them.
void LoadRecords() {
    // Each record sits on the heap, so the address handed to PlayerModel stays valid for as long
    // as playerData is not replaced.
    DataContral::gameData = std::make_unique<GameData>(DataContral::Load<GameData>());
    DataContral::playerData = std::make_unique<PlayerInfo>(DataContral::Load<PlayerInfo>());
    DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
}

// The path and callback are taken by value because the coroutine outlives the call that started
// it; references would dangle after the first wait.
engine::Routine ILoadGameConfigurations(engine::World* world, std::string path, std::function<void()> InitFinishCB) {
    auto* files = world->GetSystem<engine::ShippedFiles>();
    if (files == nullptr) {
        FailLoad(path + ": cannot be read: no shipped-file service in this world");
        co_return;
    }
    engine::ShippedFileRequestPtr request = files->Read(path);
    engine::Log::Info("StartLoadGameConfigurations");
    // A trivially destructible capture: g++ 12 destroys a lambda temporary inside a co_await
    // expression twice, which frees an owning capture early. `request` keeps the file alive.
    const engine::ShippedFileRequest* pending = request.get();
    // Done covers failure as well as success, so the result has to be checked after resuming.
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });
    if (!request->Succeeded()) {
        FailLoad(request->Error());
        co_return;
    }
    engine::Log::Info("FinishLoadGameConfigurations");
    // Models point into the live tables and records, so a second run must not replace them. The
    // callback below still runs.
    if (DataContral::Player) {
        engine::Log::Info("DataContral: records already loaded; the live ones are kept");
    } else {
        // Parsed into a local first, so a bad file leaves m_data as it was.
        GameConfigurations parsed;
        std::string error;
        if (!ParseGameConfigurations(request->Text(), parsed, error)) {
            FailLoad(path + ": " + error);
            co_return;
        }
        DataContral::m_data = std::move(parsed);
        LoadRecords();
    }
    if (InitFinishCB) InitFinishCB();
}

}  // namespace

// Returns before the tables and records are ready; code that needs them belongs in InitFinishCB. A
// missing resource list is only logged, whereas a missing ToolManager stops the load, as the
// routine has nothing to run on.
void DataContral::LoadData(std::function<void()> InitFinishCB) {
    const std::string path = GetStreamingAssetsPath() + "/" + ConfigurationFile;
    LoadError.clear();
    engine::Log::Info("LoadResourcesConfig!");
    if (auto config = engine::Resources::Global().Load<ResourcesConfig>("Config/ResourcesConfig")) Config = *config;
    else engine::Log::Error("DataContral: Config/ResourcesConfig could not be loaded; its lists stay empty");
    ToolManager* tools = ToolManager::inst();
    if (tools == nullptr) {
        FailLoad(path + ": cannot be read: no world to load in");
        return;
    }
    tools->StartRoutine(ILoadGameConfigurations(&tools->GetWorld(), path, std::move(InitFinishCB)));
}

std::string DataContral::GetStreamingAssetsPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Absolute, so that the shipped-file service (which reads relative names from this same
    // folder) never joins a relative folder twice.
    auto absolute = [&](const std::string& dir) {
        // Joins a relative folder to the working folder and folds dots: "a/../b" run from "/srv"
        // becomes "/srv/b". If that fails, the folder is returned as given.
        fs::path p = fs::absolute(dir, ec);
        return ec ? dir : p.lexically_normal().string();
    };
    if (!StreamingAssetsOverride.empty()) return absolute(StreamingAssetsOverride);
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VENOM_STREAMING_ASSETS"); env && *env) return absolute(env);
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path nextToExe = exe.parent_path() / "StreamingAssets";
        // Only this candidate is tested for existence. An override or variable naming a wrong
        // folder is returned anyway and shows up later as a failed read.
        if (fs::is_directory(nextToExe, ec)) return nextToExe.string();
    }
    return (fs::current_path(ec) / "StreamingAssets").string();
}

}  // namespace game
