// The controller of a run level. One sits in each run-level scene, on the object whose
// child "MainPlayer" is the runner. When the scene's objects start it builds the level's
// map from the template chosen by the saved level, opens the main panel, sets up the
// runner and the run camera and (from the third level on) schedules an offer panel; Start
// on the main panel calls StartPlay; the win trigger, end blocks and boss units call
// Finish. Level start and end go to the analytics facade.
//
// The rival bodies, the run-level people, the DNA machines and strand clusters, the end
// area, the boss level and the level-end panels are called directly.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/course/CourseHost.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class AIPlayer;
class BossLevel;
class DNAItem;
class DNAMachine;
class Door;
class MainPlayer;

class GameContral : public engine::Component, public ICourseLevel {
public:
    static constexpr const char* PlayerChild = "MainPlayer";
    static constexpr const char* MapFolder = "Map/";
    static constexpr float PanelDelay = 1.5f;       // Finish to the level-end panels; scene start to the offer
    static constexpr float CameraSwitchTime = 0.5f;  // Start to the tentacle view
    static constexpr int SkinUnlockCap = 8;

    static inline GameContral* Inst = nullptr;
    // The runner of the loaded run level (Inst's player); nullptr without a level controller.
    static MainPlayer* RunLevelPlayer() { return Inst ? Inst->player : nullptr; }

    MainPlayer* player = nullptr;
    const std::vector<Door*>& LevelDoors() const override { return Doors; }
    ICourseRunner* LevelRunner() const override;
    engine::GameObject* Map = nullptr;
    std::vector<engine::WeakRef<AIPlayer>> AIs;
    std::vector<Door*> Doors;
    std::vector<engine::WeakRef<DNAMachine>> MachineList;  // under the map, in scene order; the first is in play
    std::vector<engine::WeakRef<DNAItem>> DNAItemList;
    int PlayTime = 0;
    bool IsBossLevel = false;
    bool IsReady = false;
    bool LastRunWon = true;  // the result of the level just decided, for the level-end screens

    // The map number for a saved level (1-based): TestLv when set (not -1), else level + 1
    // up to 41, then 12..41 in a cycle of 30.
    static int MapNumber(int savedLevel, int testLv);
    // The level-end panels, opened 1.5 seconds after Finish: the new-colour panel initialised
    // with colorIndex when showNewColor, else the first finish panel. Nothing without an
    // interface root.
    static void OpenLevelEndPanels(bool showNewColor, int colorIndex);

    void Init();
    void InitMap();
    void StartPlay();
    void Finish(bool isWin) override;
    void RefreshAITipState(int num);
    // The machine in play (the first of MachineList); nullptr when none is left.
    DNAMachine* Machine() const override;
    // The map's boss level; nullptr on a run level.
    BossLevel* GetBossLevel() const;
    void NextMachine() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTimeChange();
    void ScheduleOffer();
    static int SavedLevel();
    static void SendLevelEvent(const std::string& message, const std::string& countEvent, const char* result, int time);

    engine::WeakRef<engine::Component> m_BossLevel;  // a BossLevel
    bool m_Listening = false;
};

}  // namespace game
