// The free-world bot: plays the free world through scripted pointer input only. From the run
// level the boot opens it taps the main panel's home button (pressed through its own click
// while the button is still hidden, before the third run level), then, on each map, with a
// finger on the on-screen joystick it: pays into a locked building when it has the money,
// drains the diamond machine when its stock is worth a visit, collects a meat stack, takes
// the ad pickups whose video is ready (tapping the capacity offer's video button), buys the
// upgrade cards it can pay for in the gene-modification room's list (then Back), hunts
// the nearest person (or the boss) while it has room and delivers at the nest when full,
// and once the next-map sign shows walks to it and taps its button. Every decision reads
// the scene; every action is a pointer event.
//
// The report gives, per minute of game time, the people eaten (all maps), diamonds, money,
// buildings unlocked, the map index, the upgrade levels bought (in the minute and in all) and
// the diamonds earned so far.
// VENOM_AUTOPLAY_TRACE=1 logs the creature and its goal once a second.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class ADOBJ;
class AI;
class GameHost;

struct FreeAutoplayMinute {
    int minute = 0;
    int eaten = 0;
    int mapEaten = 0;  // of them on the map in play
    float diamonds = 0, money = 0;
    int unlocked = 0;
    int map = 0;
    int upgrades = 0, upgradesTotal = 0;  // attack and capacity levels bought in the minute, in all
    float earned = 0;  // diamonds gained since the free world opened (spending not counted)
};

class FreeAutoplayBot {
public:
    static constexpr double EnterTimeLimit = 60.0;  // boot to the first map's creature

    FreeAutoplayBot(GameHost& host, double minutes, float frameDelta);

    // One frame; false once the minutes are played (or the free world never opened).
    bool Step();
    bool Entered() const { return m_Entered; }
    const std::vector<FreeAutoplayMinute>& Minutes() const { return m_Minutes; }
    nlohmann::json Report(uint64_t seed) const;

private:
    enum class Goal { None, Person, Nest, Lock, Machine, Meat, Pickup, Sign, Room };

    void Enter();
    void Play();
    void Decide(double now);
    void SteerTo(const engine::Vec3& at, bool stand);
    void FingerUp();
    bool TapUi(engine::GameObject* button);
    bool TapWorld(const engine::Vec3& at);
    void Record(double now);

    GameHost& m_Host;
    double m_MinutesAsked;
    float m_Delta;
    bool m_Trace;               // VENOM_AUTOPLAY_TRACE: the creature and its goal once a second
    bool m_Entered = false;
    bool m_Done = false;
    double m_Start = -1;        // game time the first map opened
    double m_Decided = -1e9;    // when the goal was last chosen
    double m_GoalStart = 0;     // when the current goal was chosen
    double m_TapTime = -1e9;    // when the last tap went out
    double m_VideoTime = -1e9;  // when a video was last started
    int m_TapFrames = 0;        // frames left before the tap's finger lifts
    engine::Vec2 m_Tap{0};
    bool m_FingerDown = false;
    engine::Vec2 m_Finger{0};
    Goal m_Goal = Goal::None;
    engine::Vec3 m_Target{0};
    int m_EatenBefore = 0;      // eaten on maps left behind
    int m_LastMap = -1;
    int m_LastMapEaten = 0;
    int m_LevelsBefore = 0;     // attack and capacity levels when the free world opened
    float m_LastCurrency = -1;  // diamonds at the previous frame (-1: not read yet)
    float m_Earned = 0;         // every rise of the diamonds since the free world opened
    double m_Progress = 0;      // when the creature last moved on while steered
    engine::Vec3 m_ProgressAt{0};
    double m_DetourUntil = -1;  // sliding sideways until then
    float m_DetourSide = 1;
    double m_SkipPickups = -1;  // pickups out of reach are left alone until then
    double m_UpgradedAt = -1e9; // when the upgrade list was last left
    double m_BackOffUntil = -1;  // backing away from a person the arm ignores until then
    engine::Vec3 m_BackOff{0};
    int m_Idle = 0;             // decisions stood beside a person without a catch
    std::vector<FreeAutoplayMinute> m_Minutes;
    std::vector<ADOBJ*> m_Pickups;  // scratch lists of a decision, kept between them
    std::vector<AI*> m_People;
};

}  // namespace game
