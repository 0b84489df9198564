/*
 * Empties every hook of RunSeams; a hook added there needs its own line here, or it would outlive
 * a Reset.
 */
#include "game/run/RunSeams.h"

namespace game {

void RunSeams::Reset() {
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
    ShowTip = nullptr;
    PlayEffect = nullptr;
    PlaySound = nullptr;
}

}  // namespace game
