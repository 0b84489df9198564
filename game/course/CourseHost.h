// What the course elements reach above them: the runner they change, the level they end and
// the money they pay out. The run implements the first two (MainPlayer, GameContral), the
// interface the third (the main panel); each sets Inst while it exists, so the course calls
// them without including them. Without an implementation the call does what it does with no
// level or no panel: nothing, or (money) the plain change of the current world.
#pragma once
#include "engine/core/Math.h"
#include "game/course/BaseDoorType.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class DNAMachine;
class Door;

// The player's runner as a course element sees it (found on what entered a trigger).
class ICourseRunner {
public:
    virtual bool IsStopped() const = 0;
    virtual void AdjustNum(BaseDoorType doorType, int value) = 0;
    virtual void Hit(const engine::Vec3& startPos, float length = 0.0f) = 0;
    virtual void Jump(float power, float foward) = 0;  // a jump pad
    virtual void Jump() = 0;                           // the long jump of a trampoline
    virtual void Change() = 0;
    virtual void ToEnd() = 0;
    virtual engine::GameObject* VenomObject() const = 0;
    // The forward speed it runs at by default, and the speed it eases toward (a belt).
    virtual float GetDefaultSpeed() const = 0;
    virtual void SetTargetSpeed(float speed) = 0;

protected:
    ~ICourseRunner() = default;
};

// The level controller of the loaded run level.
class ICourseLevel {
public:
    static inline ICourseLevel* Inst = nullptr;
    // The runner of the level; nullptr without one.
    static ICourseRunner* Runner() { return Inst ? Inst->LevelRunner() : nullptr; }

    virtual void Finish(bool isWin) = 0;
    virtual const std::vector<Door*>& LevelDoors() const = 0;
    virtual ICourseRunner* LevelRunner() const = 0;
    // The DNA machine in play (the first ahead); nullptr when none is left.
    virtual DNAMachine* Machine() const = 0;
    // The runner passed the machine in play: the next one takes the strands.
    virtual void NextMachine() = 0;

protected:
    ~ICourseLevel() = default;
};

// Money and diamonds paid by the course, and the doubling sign's button. The main panel,
// while open, takes the change so its texts follow.
class ICoursePanels {
public:
    static inline ICoursePanels* Inst = nullptr;

    static void ChangeMoney(float value);
    static void ChangeCurrency(float value);
    // The plain change of the current world's money (or diamonds), logged when there is none.
    static void ApplyMoney(float value, bool isCurrency);
    static void ChangeToDouble() {
        if (Inst) Inst->ShowDouble();
    }
    // Money flying from a point of the world to the money counter (nothing without a panel).
    static void ShowMoneyFrom(const engine::Vec3& worldPos) {
        if (Inst) Inst->ShowMoneyTra(worldPos);
    }

    // False when no main panel is open (the change is then made without it).
    virtual bool TakeMoney(float value, bool isCurrency) = 0;
    virtual void ShowDouble() = 0;
    virtual void ShowMoneyTra(const engine::Vec3& worldPos) = 0;

protected:
    ~ICoursePanels() = default;
};

}  // namespace game
