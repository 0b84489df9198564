// The autoplay bot: plays run levels through scripted pointer input only. Each frame it reads
// the scene (the main panel's Start button, the runner, the gates ahead) and queues the next
// frame's pointer events: a tap on Start at its screen position, then a finger held down to
// run, dragged sideways toward the best gate of the next row (gains first, losses avoided).
// When the level ends it goes through the level-end screens (the new colour, the first finish
// panel's Next, the limb offer, the payout) and the payout panel loads the next level.
// Offers are declined (the plain payout), or, with AcceptOffers, taken for a rewarded video.
//
// Steering reads the gates of the next row ahead; where the runner is thrown back (a trap,
// planks, a bigger rival) the bot marks that lane as shut for the stretch after and tries
// another; with no headway for two seconds it lifts the finger and puts it down again.
// Before the attack form it also reads the pickups (a diamond, a level pickup, a hat), the
// bombs and armed boxes (lanes shut) and the belts (onto a fast one, around a slow one). In
// the attack form it first lines up with the DNA strand clusters ahead (each punch throws a
// strand into the machine), the towers and boxes, then takes the best open gate of the DNA
// machine in play. Past the end trigger it steers toward the lane with the fewest hit
// points left to break (all its standing end blocks ahead), and it counts the highest row it
// broke (the level's "endRow"; 0 when the map has rows and none broke, null when it has none).
// On a boss level (the runner stands in its attack form) it lines up with the nearest soldier
// coming close, else passes through the gain gates coming down, then faces the boss; the
// level counts as won when the boss was killed.
// A level not ended within the level time limit of game time is reported "unfinished" and ends
// the run. VENOM_AUTOPLAY_TRACE=1 logs the runner and the aim once a second.
//
// The caller ticks: Step() queues input, ticks the world one frame and follows the level.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/autoplay/AutoplayBuyer.h"

namespace engine {
class GameObject;
}

namespace game {

class EndItem;
class AIPlayer;
class BaseProp;
class BoxTrap;
class ConveyerBelt;
class Door;
class TriggerItem;
class DNAItem;
class Item;
class MoveBoss;
class MoveEnemy;
class TowerTrap;
class GameHost;

struct AutoplayLevel {
    int number = 0;  // 1-based, in play order
    std::string map, scene;
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    double seconds = 0;                 // game time from Start to the end (or the give-up)
    int level = 0;
    float speed = 0, range = 0;
    float moneyBefore = 0, moneyAfter = 0;
    bool hasEndRow = false;
    int endRow = 0;
    std::vector<std::string> bought;  // upgrades bought since the previous level's start
};

class AutoplayBot {
public:
    // Which gate of each row of the course the bot passes through: the best (gains first,
    // losses avoided; the default), the worst, or one drawn at random from the seed, so the
    // worth of the choices can be measured. Everything else it steers by stays as it is.
    enum class GatePolicy { Best, Worst, Random };
    static constexpr const char* GatePolicyNames = "best|worst|random";
    // false for a name that is not one of GatePolicyNames.
    static bool ParseGatePolicy(std::string_view name, GatePolicy& out);
    static const char* GatePolicyName(GatePolicy policy);

    static constexpr double DefaultLevelTimeLimit = 120.0;  // seconds of game time per level
    static constexpr double StartTimeLimit = 30.0;   // scene start to a tapped Start
    static constexpr double EndScreensTimeLimit = 30.0;  // level end to the next level loading
    static constexpr double VideoStartWait = 1.0;  // after tapping a video button, before anything else

    AutoplayBot(GameHost& host, int levels, float frameDelta, double levelTimeLimit = DefaultLevelTimeLimit);
    ~AutoplayBot();

    // After the last level, tap through the level-end screens up to the payout panel and
    // stop with it open (for pictures); otherwise the bot stops as those screens open.
    bool StopAtPayout = false;
    // Accept what the screens offer for a rewarded video (the offers before a run, the limb
    // offer, the multiplied payout) and wait for the video to end; otherwise decline them.
    bool AcceptOffers = false;
    // Buys upgrades between runs, on the main panel and the first finish panel (none unless
    // its policy is set).
    AutoplayBuyer Buyer;
    GatePolicy Gates = GatePolicy::Best;
    uint64_t GateSeed = 0;  // draws the random policy's gates (the run's seed)

    // One frame; false once every level is played (or given up).
    bool Step();
    bool Done() const { return m_Done; }
    // True when every level was played to its end.
    bool AllFinished() const;
    const std::vector<AutoplayLevel>& Levels() const { return m_Levels; }
    int LevelsBegun() const { return m_Begun; }
    // Hands each level to sink once it is over (when the next one begins, or at
    // FlushLevels) instead of keeping it: Levels() then holds the level in play only, so a
    // long run's memory stays flat. Set it before the first Step.
    void StreamLevels(std::function<void(const AutoplayLevel&)> sink) { m_Sink = std::move(sink); }
    void FlushLevels();  // hands the kept levels to the sink (after the last Step)
    // Whether the runner is in the attack form at this frame (for screenshots).
    bool InAttackState() const;
    nlohmann::json Report(uint64_t seed) const;  // the whole report of the kept levels
    // The report in parts, for a report written as the run goes: the keys known before
    // the first level, one level's entry, and the keys known at the end.
    nlohmann::json ReportHead(uint64_t seed) const;
    static nlohmann::json LevelReport(const AutoplayLevel& level);
    nlohmann::json ReportRest() const;

private:
    enum class Phase { WaitLevel, WaitStart, Running, Ended };
    // Taps a button through the pointer once a finger at its centre would touch it; the
    // release follows two frames later. False while it cannot be touched yet.
    bool TapWhenReachable(engine::GameObject* button);
    // The button at `path` of the open panel of that class, or nullptr.
    engine::GameObject* PanelButton(std::string_view panelClass, std::string_view path) const;
    // One frame's decision: the release of a tap under way, else the phase's own.
    void Decide();
    void FinishTap();
    void DecideWaitLevel();
    void DecideWaitStart();
    void DecideRunning();
    void DecideEnded();
    // Whether the stopped runner stands at or past the map's win trigger.
    bool RunnerPassedWin() const;
    // Whether a rewarded video covers the screen, or is about to (the bot waits for it).
    bool VideoShowing() const;
    // Answers the offer on the open panel of that class: taps its video button with
    // AcceptOffers (and waits for the video), its decline button otherwise.
    bool AnswerOffer(std::string_view panelClass, std::string_view videoPath, std::string_view noPath);
    void BeginLevel();
    void EndLevel(const char* result);
    void Steer();
    float TargetX();
    // The lateral position to stand at on a boss level.
    float BossTargetX();
    // Whether the boss of this boss level was killed.
    bool BossWon() const;
    // The x of the end-row lane with the fewest hit points standing ahead; false without one.
    bool EndRowTargetX(float& x) const;
    // In the attack form before the end rows: the strand cluster ahead with strands left,
    // else the tower or box ahead still standing, else the best open gate of the DNA machine
    // in play; false with none of them ahead.
    bool AttackZoneTargetX(float& x) const;
    // What the pickups, bombs, boxes and belts ahead make a lane at x worth before the attack
    // form: bombs and armed boxes shut it, a slow belt costs, a fast belt and pickups gain.
    float TrackElementsScore(float x, float z, float untilZ) const;
    // Raises the level's endRow to the highest row whose block is broken.
    void CountBrokenRows();

    GameHost& m_Host;
    int m_LevelCount;
    double m_LevelTimeLimit;
    float m_Delta;
    Phase m_Phase = Phase::WaitLevel;
    bool m_Done = false;
    double m_PhaseStart = 0;
    double m_RunStart = 0;
    bool m_FingerDown = false;
    float m_FingerX = 0, m_FingerY = 0;
    int m_TapFrames = 0;  // frames left of the current tap
    bool m_StartTapped = false;  // the current tap is the Start button's
    bool m_PayoutTapped = false; // this level's payout was answered (plain or video)
    double m_VideoTapTime = -1e9;  // when a video button was last tapped
    bool m_Ended = false;
    bool m_WaitTransit = false;
    double m_Progress = 0;  // game time the runner last moved on
    float m_MaxZ = 0, m_AimX = 0;
    std::vector<glm::vec2> m_Blocked;  // where the runner was thrown back this level: x aimed at, z
    std::vector<Door*> m_RowGates;  // TargetX's gates of the next row (kept: no per-frame allocation)
    mutable std::vector<TriggerItem*> m_Triggers;  // RunnerPassedWin's search (kept likewise)
    std::vector<AutoplayLevel> m_Levels;
    std::function<void(const AutoplayLevel&)> m_Sink;
    int m_Begun = 0;            // levels begun, streamed ones included
    int m_StreamedUnfinished = 0;  // streamed levels that were not played to their end
    std::vector<engine::WeakRef<EndItem>> m_EndItems;  // the level's end blocks
    std::vector<engine::WeakRef<AIPlayer>> m_Rivals;   // the level's rival bodies
    // The level's course elements the bot steers by, read when the level begins.
    std::vector<engine::WeakRef<DNAItem>> m_Clusters;
    std::vector<engine::WeakRef<TowerTrap>> m_Towers;
    std::vector<engine::WeakRef<BoxTrap>> m_Boxes;
    std::vector<engine::WeakRef<ConveyerBelt>> m_Belts;
    std::vector<engine::WeakRef<Item>> m_Pickups;  // pickups and bombs
    // BossTargetX's per-frame reading of the boss level (kept, so a frame allocates nothing).
    std::vector<MoveEnemy*> m_Soldiers;
    std::vector<BaseProp*> m_BossGates;
    std::vector<MoveBoss*> m_Bosses;
};

}  // namespace game
