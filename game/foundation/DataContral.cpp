#include "game/foundation/DataContral.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>

namespace game {

template <typename T> T DataContral::Load() {
    const std::string key = T::ClassName;
    T result;
    if (Store != nullptr && Store->Has(key)) {
        std::string text = Store->Get(key, "");
        std::string error;
        std::vector<std::string> problems;
        if (FillFromText(result, text, error, &problems)) {
            for (const std::string& p : problems) engine::Log::Warning("{}{}", key, p);
            engine::Log::Info("LoadInfo:{}", key);
            return result;
        }
        engine::Log::Error("{}: the saved record cannot be read ({}); starting from defaults, old text kept under '{}.damaged'", key,
                           error, key);
        Store->Set(key + ".damaged", text);
    } else if (Store == nullptr) {
        engine::Log::ErrorOnce("DataContral.Store", "DataContral: no save store; progress will not be kept");
    }
    result.InitDefault();
    Save(result);
    return result;
}

template <typename T> void DataContral::Save(const T& data) {
    if (Store == nullptr) return;
    Store->Set(T::ClassName, ToJsonText(data));
}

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
    if (!Player || Player->WorldModels.empty()) return nullptr;
    int index = std::clamp(Player->Data->CurrentWorldId - 1, 0, int(Player->WorldModels.size()) - 1);
    return Player->WorldModels[size_t(index)].get();
}

WorldInfo* DataContral::CurrentWorldData() {
    WorldModel* world = CurrentWorld();
    return world ? world->Info : nullptr;
}

void DataContral::Reset() {
    Player.reset();
    playerData.reset();
    gameData.reset();
    Config = ResourcesConfig();
    m_data = GameConfigurations();
    TestLv = -1;
    Store = nullptr;
}

}  // namespace game
