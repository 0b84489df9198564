#include "game/foundation/PlayerModel.h"

namespace game {

PlayerModel::PlayerModel(PlayerInfo* data) : Data(data) {
    // The record's list does not change size after this, so the models may point into it.
    for (size_t k = 0; k < data->WorldInfos.size(); ++k) {
        auto world = std::make_unique<WorldModel>();
        world->Init(int(k) + 1, &data->WorldInfos[k]);
        WorldModels.push_back(std::move(world));
    }
}

int PlayerModel::GetEventNum(const std::string& evtName, bool IsAdd) {
    int& count = Data->EvtNum[evtName];
    if (IsAdd) count += 1;
    return count;
}

std::string PlayerModel::GetSceneName() const { return Data->Level % 10 == 5 ? "Boss" : "S1"; }

}  // namespace game
