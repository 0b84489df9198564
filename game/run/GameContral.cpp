/*
 * Builds a run level, starts its play and reports how it ended. Start runs Init, which makes the
 * map first, because the runner's set-up needs to know whether the map holds a boss level. InitMap
 * gathers what it finds into lists; StartPlay starts the rivals, machines and strand clusters from
 * them, and Finish stops the runner and schedules the end panels. Those three lists hold weak
 * references, so an object removed during the run is skipped. The interface and the analytics
 * facade are reached through pointers tested before use, and a missing one costs only its own
 * calls.
 */
#include "game/run/GameContral.h"

#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/SDKManager.h"
#include "game/course/BossLevel.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/course/RewardArea.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/IUiHost.h"
#include "game/foundation/PlayerModel.h"
#include "game/foundation/ResourcesConfig.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/ToolManager.h"
#include "game/foundation/WorldModel.h"
#include "game/run/AIPlayer.h"
#include "game/run/CameraControl.h"
#include "game/run/IRunPanels.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunAI.h"

#include <cstdio>
#include <algorithm>
#include <map>

namespace game {

using engine::Log;

namespace {

// Asked by name after the delay to tell whether an offer is on screen. An offer panel not listed
// here and not queued would count as unopened, and Start would come back while it shows.
constexpr const char* OfferPanels[] = {"UpChangePanel", "UpDoorPanel", "AddYearPanel"};

void SetStartButton(bool active) {
    if (IRunPanels* panels = IRunPanels::Inst) panels->SetStartButton(active);
}

}  // namespace

void GameContral::OpenLevelEndPanels(bool showNewColor, int colorIndex) {
    if (IRunPanels* panels = IRunPanels::Inst) panels->OpenLevelEndPanels(showNewColor, colorIndex);
}

// With no test level, a saved level of 40 gives map 41, 41 gives (41 - 41) % 30 + 12 = 12, 70
// gives map 41 again and 71 returns to 12.
int GameContral::MapNumber(int savedLevel, int testLv) {
    if (testLv != -1) return testLv;
    if (savedLevel > 40) return (savedLevel - 41) % 30 + 12;
    return savedLevel + 1;
}

// Counts from 0, so the level number sent to analytics is this plus one. Without player data it is
// 0.
int GameContral::SavedLevel() { return DataContral::playerData ? DataContral::playerData->Level : 0; }

ICourseRunner* GameContral::LevelRunner() const { return player; }

void GameContral::Awake() {
    Inst = this;
    ICourseLevel::Inst = this;
    IsReady = false;
    if (engine::Transform* t = GetGameObject().GetTransform().Find(PlayerChild))
        player = t->GetGameObject().GetComponent<MainPlayer>();
}

void GameContral::Start() { Init(); }

// The static pointers are cleared only while they still name this object, so a controller that has
// already taken over keeps its place.
void GameContral::OnDestroy() {
    if (m_Listening) EvtDispatcher::RemoveListener(Events::OnTimeChange, EvtHandler::Of<&GameContral::OnTimeChange>(this));
    m_Listening = false;
    if (Inst == this) Inst = nullptr;
    if (ICourseLevel::Inst == this) ICourseLevel::Inst = nullptr;
}

// Counts the event's ticks from Init on; StartPlay sets the count back to zero, so the time Finish
// reports leaves out the wait on the main panel.
void GameContral::OnTimeChange() { ++PlayTime; }

void GameContral::Init() {
    if (player == nullptr) {
        if (engine::Transform* t = GetGameObject().GetTransform().Find(PlayerChild))
            player = t->GetGameObject().GetComponent<MainPlayer>();
        if (player == nullptr)
            Log::Error("GameContral on \"{}\": no child \"{}\" with a MainPlayer; the level has no runner",
                       GetGameObject().Name(), PlayerChild);
    }
    InitMap();
    // A second Init must not add the listener again, or one tick would count twice in PlayTime.
    if (!m_Listening) {
        EvtDispatcher::AddListener(Events::OnTimeChange, EvtHandler::Of<&GameContral::OnTimeChange>(this));
        m_Listening = true;
    }
    if (IRunPanels* panels = IRunPanels::Inst)
        panels->OpenMainPanel();
    else
        Log::Error("GameContral: no interface root; the level starts without its main panel");
    // Comes after InitMap, which sets IsBossLevel, and after the main panel opens, because the
    // runner asks for its level tip there and gets none while that panel is closed.
    if (player) player->Init(IsBossLevel);
    if (CameraControl::Inst) CameraControl::Inst->Init();
    IsReady = true;
    if (SavedLevel() > 1) ScheduleOffer();
}

// Takes Start away until the offer is settled. The delayed action captures nothing and looks up
// the world model and the interface root when it runs, so it does not depend on this controller
// still existing.
void GameContral::ScheduleOffer() {
    SetStartButton(false);
    ToolManager::inst()->DoAction(PanelDelay, [] {
        WorldModel* world = DataContral::CurrentWorld();
        IUiHost* root = IUiHost::Inst;
        if (world == nullptr || root == nullptr) {
            SetStartButton(true);
            return;
        }
        // Taken before the offer is requested, so that a longer queue afterwards means the offer
        // is waiting its turn.
        const size_t queued = root->BackEvtCount();
        world->GetShowPanel();
        // The offer panel shows Start again when it closes; when none could open or wait
        // in the queue, Start comes back now so the level can still be played.
        if (root->BackEvtCount() > queued) return;
        for (const char* name : OfferPanels)
            if (root->IsOpen(name)) return;
        Log::WarningOnce("GameContral.Offer", "GameContral: no offer panel could open; the Start button is shown again");
        SetStartButton(true);
    });
}

void GameContral::InitMap() {
    const int number = MapNumber(SavedLevel(), DataContral::TestLv);
    if (DataContral::Config.LVMapNameList.empty()) {
        // The scene was started without the boot (a direct start, a tool): read the content
        // record here so the level still has its map.
        Log::Info("GameContral: no map list loaded; reading Config/ResourcesConfig");
        if (auto config = PanelTemplates::Get().Load<ResourcesConfig>("Config/ResourcesConfig"))
            DataContral::Config = *config;
    }
    const std::vector<std::string>& names = DataContral::Config.LVMapNameList;
    Map = nullptr;
    // The test for numbers below 1 comes before the cast, which would turn a negative number into
    // a huge index. Map 3 is entry 2 of the list.
    if (number < 1 || size_t(number) > names.size()) {
        Log::Error("GameContral: map {} is not in ResourcesConfig's LVMapNameList ({} entries); the level has no map",
                   number, names.size());
    } else {
        const std::string path = std::string(MapFolder) + names[size_t(number - 1)];
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = &GetWorld();
        Map = PanelTemplates::Get().Instantiate(path, options, errors);
        for (const auto& e : errors.All()) Log::Error("GameContral: {}", e.ToString());
        if (Map == nullptr) Log::Error("GameContral: the map template \"{}\" (map {}) could not be made", path, number);
    }

    AIs.clear();
    {
        std::vector<AIPlayer*> found;
        // Rivals are searched in the whole world, not just under the map, and after the map is
        // made so that its own rivals are found too.
        GetWorld().FindObjectsOfType(found);
        for (AIPlayer* ai : found) AIs.emplace_back(ai);
    }
    MachineList.clear();
    DNAItemList.clear();
    Doors.clear();
    m_BossLevel = nullptr;
    IsBossLevel = false;
    // Without a map the lists above stay cleared and the level counts as a run level, so nothing
    // from an earlier map is left in them.
    if (Map == nullptr) return;
    {
        std::vector<DNAMachine*> machines;
        Map->GetComponentsInChildren(machines, true);
        for (DNAMachine* m : machines) MachineList.emplace_back(m);
        std::vector<DNAItem*> items;
        Map->GetComponentsInChildren(items, true);
        for (DNAItem* item : items) DNAItemList.emplace_back(item);
    }
    if (RewardArea* area = Map->GetComponentInChildren<RewardArea>(true)) area->Init();
    Map->GetComponentsInChildren(Doors, true);
    // Runs after the search has finished because each door is given the complete list.
    for (Door* door : Doors) door->CheckNearDoor(Doors);
    m_BossLevel = Map->GetComponentInChildren<BossLevel>(true);
    IsBossLevel = m_BossLevel.Get() != nullptr;
}

// A null result marks a start event, which carries no result or time. A saved level of 4 is sent
// as "level5" with number 5; without player data the count is 0.
void GameContral::SendLevelEvent(const std::string& message, const std::string& countEvent, const char* result,
                                 int time) {
    const int shown = SavedLevel() + 1;
    // Two kept parameter sets (with and without a result) whose keys stay: filling them
    // again allocates nothing in the frame a level ends.
    static EventParameters withResult, withoutResult;
    EventParameters& params = result ? withResult : withoutResult;
    char name[24];
    std::snprintf(name, sizeof name, "level%d", shown);
    params["level_name"] = std::string(name);
    params["level_number"] = int64_t(shown);
    const int count = DataContral::Player ? DataContral::Player->GetEventNum(countEvent, true) : 0;
    params["level_count"] = int64_t(count);
    if (result) {
        params["result"] = std::string(result);
        params["time"] = int64_t(time);
    }
    if (SDKManager* sdk = SDKManager::Inst()) sdk->SendEvent(message, params);
}

void GameContral::StartPlay() {
    const int shown = SavedLevel() + 1;
    if (SDKManager* sdk = SDKManager::Inst()) sdk->LevelStart(shown);
    for (auto& ai : AIs)
        if (AIPlayer* rival = ai.Get()) rival->StartRun();
    {
        std::vector<RunAI*> people;
        // People are looked up at this moment instead of being kept from InitMap, so those made
        // since then start as well.
        GetWorld().FindObjectsOfType(people);
        for (RunAI* person : people) person->StartRun();
    }
    for (auto& m : MachineList)
        if (DNAMachine* machine = m.Get()) machine->Init();
    for (auto& item : DNAItemList)
        if (DNAItem* cluster = item.Get()) cluster->Init();
    SendLevelEvent("level_start", "level_start", nullptr, 0);
    PlayTime = 0;
    if (CameraControl::Inst) CameraControl::Inst->SwitchCamMode(CameraAnglePreset::Tentacles, CameraSwitchTime);
    if (player) player->GameStart();
    if (IsBossLevel)
        if (BossLevel* boss = GetBossLevel()) boss->StartGame();
}

void GameContral::Finish(bool isWin) {
    const int shown = SavedLevel() + 1;
    LastRunWon = isWin;
    if (player) player->Finish(isWin);
    if (IsBossLevel)
        if (BossLevel* boss = GetBossLevel()) boss->StopGame();
    SDKManager* sdk = SDKManager::Inst();
    if (isWin) {
        WorldModel* world = DataContral::CurrentWorld();
        WorldInfo* info = DataContral::CurrentWorldData();
        const int c = info ? info->UnlockColorIndex : 0;
        // Size is cast before subtracting, so an empty list gives -1 and no new colour instead of
        // wrapping round. With 10 skins, index 8 shows the new-colour panel and index 9 does not.
        const bool showNewColor = info && c < int(info->SkinStates.size()) - 1;
        // Both values are copied before UnlockSkin runs, so the panel gets the colour that was
        // next at the moment of the win, whatever the unlock changes.
        ToolManager::inst()->DoAction(PanelDelay, [showNewColor, c] { OpenLevelEndPanels(showNewColor, c); });
        // Index 9 is unlocked as 8, the cap; without world data the index is 0.
        if (world) world->UnlockSkin(std::min(c, SkinUnlockCap));
        if (sdk) sdk->LevelEnd(shown, true);
        SendLevelEvent("level_finish", "level_finish", "win", PlayTime);
    } else {
        ToolManager::inst()->DoAction(PanelDelay, [] { OpenLevelEndPanels(false, 0); });
        if (sdk) sdk->LevelEnd(shown, false);
        SendLevelEvent("level_finish", "level_finish", "lose", PlayTime);
    }
}

void GameContral::RefreshAITipState(int num) {
    for (auto& ai : AIs)
        if (AIPlayer* rival = ai.Get()) rival->RefreshTipColor(num);
}

// The downcast holds because InitMap is the one place that fills m_BossLevel, and it stores a
// BossLevel or null.
BossLevel* GameContral::GetBossLevel() const { return static_cast<BossLevel*>(m_BossLevel.Get()); }

// Looks at the front entry alone: if that machine's object has gone the result is null until
// NextMachine moves the list on.
DNAMachine* GameContral::Machine() const { return MachineList.empty() ? nullptr : MachineList.front().Get(); }

void GameContral::NextMachine() {
    if (!MachineList.empty()) MachineList.erase(MachineList.begin());
}

}  // namespace game
