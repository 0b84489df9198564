// The identifiers of the process-wide event bus (EvtDispatcher). The values are fixed:
// scene content names events by number, so never renumber a member (21 stays unused).
#pragma once
#include <cstdint>
#include <string_view>

namespace game {

enum class Events : int32_t {
    None = 0,
    RecordEvent = 1,
    OnSceneInit = 2,
    OnAppPause = 3,
    OnAppAwake = 4,
    OnAppQuit = 5,
    OnMeshChange = 6,
    OnPassingSecond = 7,
    OnTouchStart = 8,
    OnTouch = 9,
    OnTouchEnd = 10,
    OnTutorial = 11,
    OnTutorialFinish = 12,
    OnRefreshTaskUI = 13,
    OnCoinAnim = 14,
    OnNewActivateSkin = 15,
    OnGearActive = 16,
    OnGearMerge = 17,
    OnAccelerate = 18,
    OnRankingListUpdate = 19,
    OnBackMainPanel = 20,
    OnMoneyChange = 22,
    OnCurrencyChange = 23,
    OnCamDistanceChange = 24,
    OnLvAdd = 25,
    OnTimeChange = 26,
    OnItemCreat = 27,
    OnOrderItemNumChange = 28,
    OnOrderTimeChange = 29,
    OnEnterHome = 30,
    OnHomeItemLvUp = 31,
    OnAdvanced = 32,
    OnHatChange = 33,
    OnAIMapReset = 34,
    OnMachineUnlock = 35,
    OnMapUnlock = 36,
    OnAICreat = 37,
    OnHouseOver = 38,
    OnEnterFreeScene = 39,
    OnVenomFull = 40,
    OnDiamondAdd = 41,
    OnFinishRewardVideo = 42,
    OnRewardADStateChange = 43,
    ChangeLanguage = 44,
    // The gene-modification room asks the free-world panel for its upgrade list (no arguments).
    OnShowFreeItemList = 45,
};

// The member's name ("OnMoneyChange"); the number as text for a value with no member.
std::string_view EventName(Events evt);
// The member with this name, or false (for event names typed into scene content).
bool EventFromName(std::string_view name, Events& out);

}  // namespace game
