// The base of every body that captures people: it owns the catching arm, found at
// "HeadObj/Head/AttackTentacle", and decides through its virtual hooks how long a capture
// takes, when a person gets away and what a capture pays. IsAttack is set from
// EnterAttackRange until FinishAttack; people coming into reach meanwhile are ignored.
#pragma once

#include "engine/core/Math.h"
#include "game/tentacles/BaseVenom.h"

namespace game {

class AttackTentacle;
class Attacked;

class AttackVenom : public BaseVenom {
public:
    bool IsAttack = false;
    AttackTentacle* Attack = nullptr;  // own descendant; nullptr when the body has no arm

    static constexpr const char* AttackTentaclePath = "HeadObj/Head/AttackTentacle";

    // Creation step: the body's set-up, then finds the arm and makes itself its user.
    void Awake() override;
    void Start() override;
    // The body's skin, then the arm's mesh gets the same material. The arm reaches out at
    // the width of the body's tentacles (Wide).
    void SelectSkin() override;

    virtual void EnterAttackRange(Attacked* ai);
    // ai: the person eaten, or nullptr when the capture failed.
    virtual void FinishAttack(Attacked* ai);
    virtual bool IsFull() { return false; }
    virtual void ChackRange() {}
    // Seconds a capture takes; 0 makes it instant.
    virtual float GetAttackTime(float objHp) {
        (void)objHp;
        return 0.0f;
    }
    // True once the person has got away.
    virtual bool IsLose(engine::Transform& target) {
        (void)target;
        return false;
    }
};

}  // namespace game
