// Start-up data work: parsing the configuration file, one full save of both records (one
// WAL transaction with synchronous=FULL on a real file) and one full load (both records
// read, laid over defaults, and the player model built over them).
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/GameConfigurations.h"
#include "game/foundation/ResourcesConfig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace game;
namespace fs = std::filesystem;

namespace {

// The content folder: VENOM_CONTENT_DIR, or the first "content" above the working folder.
fs::path ContentDir() {
    if (const char* dir = std::getenv("VENOM_CONTENT_DIR")) return dir;
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "content" / "tables")) return p / "content";
        if (p == p.parent_path()) break;
    }
    return "content";
}

// The shipped file's bytes: the built one when it is found, else compiled from the tables.
std::string ConfigBytes() {
    for (fs::path candidate : {fs::path("StreamingAssets/GameConfigurations.bin"), fs::path("build/StreamingAssets/GameConfigurations.bin")}) {
        std::ifstream in(candidate, std::ios::binary);
        if (!in) continue;
        std::stringstream body;
        body << in.rdbuf();
        return body.str();
    }
    GameConfigurations tables;
    std::vector<std::string> errors;
    ReadTableDirectory((ContentDir() / "tables").string(), tables, errors);
    return SerializeGameConfigurations(tables);
}

// A player part-way through the game: a full save, with every list in use.
void SetUpData(engine::KeyValueStore& store) {
    DataContral::Reset();
    std::string error;
    ParseGameConfigurations(ConfigBytes(), DataContral::m_data, error);
    LoadResourcesConfig((ContentDir() / "resources/Config/ResourcesConfig.json").string(), DataContral::Config, error);
    DataContral::Store = &store;
    DataContral::gameData = std::make_unique<GameData>();
    DataContral::playerData = std::make_unique<PlayerInfo>();
    PlayerInfo& p = *DataContral::playerData;
    p.Level = 57;
    for (int i = 0; i < 40; ++i) p.EvtNum["event_" + std::to_string(i)] = i;
    WorldInfo& w = p.WorldInfos[0];
    w.Money = 123456.0f;
    w.FreeInfo.AIMapInfos.resize(8);
    w.FreeInfo.AIDataList = std::vector<int>(30, 3);
    DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
}

struct TempStore {
    fs::path dir = fs::temp_directory_path() / ("venom_config_bench_" + std::to_string(::getpid()));
    engine::KeyValueStore store;
    TempStore() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        store.Open((dir / "save.db").string());
    }
    ~TempStore() {
        store.Close();
        DataContral::Reset();
        fs::remove_all(dir);
    }
};

void BM_ParseConfiguration(benchmark::State& state) {
    const std::string bytes = ConfigBytes();
    for (auto _ : state) {
        GameConfigurations config;
        std::string error;
        benchmark::DoNotOptimize(ParseGameConfigurations(bytes, config, error));
        benchmark::DoNotOptimize(config.m_LVData.data());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ParseConfiguration)->Unit(benchmark::kMicrosecond);

void BM_FullSave(benchmark::State& state) {
    TempStore temp;
    SetUpData(temp.store);
    for (auto _ : state) {
        DataContral::playerData->WorldInfos[0].Money += 1.0f;  // a real change each time
        DataContral::SaveData();
    }
    state.counters["record_bytes"] = double(temp.store.Get("PlayerInfo", "").size());
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMicrosecond);

void BM_FullLoad(benchmark::State& state) {
    TempStore temp;
    SetUpData(temp.store);
    DataContral::SaveData();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);  // "LoadInfo:" lines each round
    for (auto _ : state) {
        DataContral::Player.reset();
        DataContral::gameData = std::make_unique<GameData>(DataContral::Load<GameData>());
        DataContral::playerData = std::make_unique<PlayerInfo>(DataContral::Load<PlayerInfo>());
        DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
        benchmark::DoNotOptimize(DataContral::CurrentWorld());
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
