#include "game/run/RunSeams.h"

namespace game {

void RunSeams::Reset() {
    RunLevelPlayer = nullptr;
    FindVenom = nullptr;
    VenomInit = nullptr;
    VenomMatchLevel = nullptr;
    VenomPause = nullptr;
    VenomRestore = nullptr;
    VenomSelectSkin = nullptr;
    FindAttackPlayers = nullptr;
    AttackPlayerDo = nullptr;
    AttackPlayerRefreshData = nullptr;
    AttackPlayerFinish = nullptr;
    LevelTip = nullptr;
    RefreshWeaponPro = nullptr;
    AddMoney = nullptr;
    AddCurrency = nullptr;
    ShowDoubleButton = nullptr;
    ChangeToDouble = nullptr;
    ShowTip = nullptr;
    PlayEffect = nullptr;
    PlaySound = nullptr;
}

}  // namespace game
