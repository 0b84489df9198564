/*
 * Translates event identifiers to their names and back by searching one constant table from the
 * start. Both directions share that table, so an event missing from it prints as a number and
 * cannot be found by name.
 */
#include "game/foundation/Events.h"

#include <array>
#include <string>
#include <utility>

namespace game {

namespace {
// A new member of Events needs a pair here and a larger count. Too many pairs do not compile, but
// too few do: the remainder is filled with None and an empty name, which EventFromName would then
// match for an empty text.
constexpr std::array<std::pair<Events, std::string_view>, 45> Names{{
    {Events::None, "None"}, {Events::RecordEvent, "RecordEvent"}, {Events::OnSceneInit, "OnSceneInit"},
    {Events::OnAppPause, "OnAppPause"}, {Events::OnAppAwake, "OnAppAwake"}, {Events::OnAppQuit, "OnAppQuit"},
    {Events::OnMeshChange, "OnMeshChange"}, {Events::OnPassingSecond, "OnPassingSecond"},
    {Events::OnTouchStart, "OnTouchStart"}, {Events::OnTouch, "OnTouch"}, {Events::OnTouchEnd, "OnTouchEnd"},
    {Events::OnTutorial, "OnTutorial"}, {Events::OnTutorialFinish, "OnTutorialFinish"},
    {Events::OnRefreshTaskUI, "OnRefreshTaskUI"}, {Events::OnCoinAnim, "OnCoinAnim"},
    {Events::OnNewActivateSkin, "OnNewActivateSkin"}, {Events::OnGearActive, "OnGearActive"},
    {Events::OnGearMerge, "OnGearMerge"}, {Events::OnAccelerate, "OnAccelerate"},
    {Events::OnRankingListUpdate, "OnRankingListUpdate"}, {Events::OnBackMainPanel, "OnBackMainPanel"},
    {Events::OnMoneyChange, "OnMoneyChange"}, {Events::OnCurrencyChange, "OnCurrencyChange"},
    {Events::OnCamDistanceChange, "OnCamDistanceChange"}, {Events::OnLvAdd, "OnLvAdd"},
    {Events::OnTimeChange, "OnTimeChange"}, {Events::OnItemCreat, "OnItemCreat"},
    {Events::OnOrderItemNumChange, "OnOrderItemNumChange"}, {Events::OnOrderTimeChange, "OnOrderTimeChange"},
    {Events::OnEnterHome, "OnEnterHome"}, {Events::OnHomeItemLvUp, "OnHomeItemLvUp"},
    {Events::OnAdvanced, "OnAdvanced"}, {Events::OnHatChange, "OnHatChange"}, {Events::OnAIMapReset, "OnAIMapReset"},
    {Events::OnMachineUnlock, "OnMachineUnlock"}, {Events::OnMapUnlock, "OnMapUnlock"},
    {Events::OnAICreat, "OnAICreat"}, {Events::OnHouseOver, "OnHouseOver"},
    {Events::OnEnterFreeScene, "OnEnterFreeScene"}, {Events::OnVenomFull, "OnVenomFull"},
    {Events::OnDiamondAdd, "OnDiamondAdd"}, {Events::OnFinishRewardVideo, "OnFinishRewardVideo"},
    {Events::OnRewardADStateChange, "OnRewardADStateChange"}, {Events::ChangeLanguage, "ChangeLanguage"},
    {Events::OnShowFreeItemList, "OnShowFreeItemList"},
}};
}  // namespace

std::string_view EventName(Events evt) {
    for (const auto& [value, name] : Names)
        if (value == evt) return name;
    // The returned view needs storage that outlives the call. Each thread has its own buffer, and
    // the next unknown value on that thread overwrites it, so copy the text to keep it. Value 21,
    // for example, gives "21".
    static thread_local std::string number;
    number = std::to_string(int32_t(evt));
    return number;
}

// The match is exact and case-sensitive. On failure out keeps its value, and number texts such as
// "21" from EventName are not converted back.
bool EventFromName(std::string_view name, Events& out) {
    for (const auto& [value, text] : Names)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace game
