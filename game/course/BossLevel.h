// The boss level: the runner stands in its attack form while a column of soldiers, number
// gates and finally the boss walk down the track toward it. BossLevel sits on the boss map;
// its spawning routine draws the units of the level's BossLVData row in random order, one
// every CreatTime seconds, each at a random spawn marker, and moves the three groups they
// are parented to down the track (-z) each at its own speed. The level flow starts it at
// Start (StartGame) and stops it at Finish (StopGame).
//
// Map layout: children "BossGroup", "PropGroup" and "EnemyGroup" (the moving parents) and
// any number of DebugShowPoint spawn markers among its children. The templates are the
// BossLevelOBJs of ResourcesConfig: 0 the boss, 1 a soldier, 2..4 the Level, Speed and
// Range gates.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameConfigurations.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DebugShowPoint;

// Holds one routine on a host component: starting a new one stops the one held.
class IEnumeratorItem {
public:
    // host nullptr: the game clock (GameSupport) hosts the routine.
    explicit IEnumeratorItem(engine::Component* host = nullptr);

    engine::RoutineId item;                // the routine held; empty when none
    engine::WeakRef<engine::Component> OBJ;  // the host that runs it

    void Start(engine::Routine routine);
    // Stops the held routine when there is one and the host still exists.
    void Stop();
};

// Spawn kinds: the index of the template in BossLevelOBJs.
enum class BossSpawn { Boss = 0, Soldier = 1, LevelGate = 2, SpeedGate = 3, RangeGate = 4 };

class BossLevel : public engine::Component {
public:
    float TimeValue = 0;  // twice the seconds of play so far; nothing reads it
    engine::WeakRef<engine::GameObject> BossGroup;
    engine::WeakRef<engine::GameObject> PropGroup;
    engine::WeakRef<engine::GameObject> EnemyGroup;
    std::vector<engine::WeakRef<DebugShowPoint>> Points;  // spawn markers, in tree order
    bool IsStart = false;
    IEnumeratorItem iRun;
    BossLVData Data;

    // The row of m_BossLVData for the saved boss counter (the last row past the end of the
    // table); a default row when the table is empty.
    static BossLVData CurrentData();
    // The spawn list of a row, in the order it is drawn from: the soldiers, then the Level,
    // Speed and Range gates.
    static void BuildSpawnList(const BossLVData& data, std::vector<BossSpawn>& out);
    // Ends the level through the level flow's Finish(false), once: a unit of a boss level
    // that has already stopped ends nothing more. level: the unit's boss level, or nullptr
    // for a unit standing on its own.
    static void EndLevel(BossLevel* level);

    void StartGame();
    void StopGame();
    // Instantiates the template of `kind` at a random spawn marker (never the last of
    // several), under its group and set up for the row; nullptr when it cannot be made.
    engine::GameObject* Creat(BossSpawn kind);

    void Awake() override;
    void Update() override;

private:
    engine::Routine Spawning();
    engine::Transform* GroupOf(BossSpawn kind) const;
    std::vector<BossSpawn> m_List;  // spawns left, reused between runs
};

}  // namespace game
