// The runtime face of the saved PlayerInfo: one WorldModel per saved world, event counts
// and the scene of the saved level.
#pragma once
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldModel.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class PlayerModel {
public:
    explicit PlayerModel(PlayerInfo* data);

    PlayerInfo* Data;  // owned by DataContral
    std::vector<std::unique_ptr<WorldModel>> WorldModels;

    // How often the named event was counted; adds one first when IsAdd.
    int GetEventNum(const std::string& evtName, bool IsAdd);
    // "Boss" for saved levels ending in 5 (5, 15, 25, ...), else "S1".
    std::string GetSceneName() const;
};

}  // namespace game
