// Start-up data work: parsing the configuration file, one full save of both records (one
// WAL transaction with synchronous=FULL on a real file) and one full load (both records
// read, laid over defaults, and the player model built over them).
#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/GameConfigurations.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace game;
namespace fs = std::filesystem;

namespace {

// The shipped file's bytes: the built one beside the program when it is found, else
// compiled from the content tables; "" (with the reason) when neither can be had.
std::string ConfigBytes(std::string& error) {
    if (const std::string shipped = bench::ShippedDir(); !shipped.empty()) {
        const fs::path file = fs::path(shipped) / DataContral::ConfigurationFile;
        std::ifstream in(file, std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        if (in && !body.str().empty()) return body.str();
        error = file.string() + ": cannot be read";
        return {};
    }
    GameConfigurations tables;
    std::vector<std::string> errors;
    const std::string dir = bench::ContentDir() + "/tables";
    if (!ReadTableDirectory(dir, tables, errors)) {
        error = errors.empty() ? dir + ": cannot be read" : errors.front();  // names the file
        return {};
    }
    return SerializeGameConfigurations(tables);
}

// A player part-way through the game: a full save, with every list in use.
bool SetUpData(engine::KeyValueStore& store, std::string& error) {
    if (!bench::LoadGameData(bench::ContentDir(), error)) return false;
    DataContral::Store = &store;
    PlayerInfo& p = *DataContral::playerData;
    p.Level = 57;
    for (int i = 0; i < 40; ++i) p.EvtNum["event_" + std::to_string(i)] = i;
    WorldInfo& w = p.WorldInfos[0];
    w.Money = 123456.0f;
    w.FreeInfo.AIMapInfos.resize(8);
    w.FreeInfo.AIDataList = std::vector<int>(30, 3);
    DataContral::Player = std::make_unique<PlayerModel>(DataContral::playerData.get());
    return true;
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
    std::string error;
    const std::string bytes = ConfigBytes(error);
    GameConfigurations check;
    if (bytes.empty() || !ParseGameConfigurations(bytes, check, error) || check.m_LVData.empty()) {
        state.SkipWithError(("no configuration to parse: " + error).c_str());
        return;
    }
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
    std::string error;
    if (!temp.store.IsOpen() || !SetUpData(temp.store, error)) {
        state.SkipWithError(("set-up failed: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        DataContral::playerData->WorldInfos[0].Money += 1.0f;  // a real change each time
        DataContral::SaveData();
    }
    state.counters["record_bytes"] = double(temp.store.Get("PlayerInfo", "").size());
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMicrosecond);

void BM_FullLoad(benchmark::State& state) {
    TempStore temp;
    std::string error;
    if (!temp.store.IsOpen() || !SetUpData(temp.store, error)) {
        state.SkipWithError(("set-up failed: " + error).c_str());
        return;
    }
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
VENOM_BENCH_MAIN();
