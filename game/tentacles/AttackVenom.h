// The base of every body that captures people: it owns the catching arm, found at
// "HeadObj/Head/AttackTentacle", and decides through its virtual hooks how long a capture
// takes, when a person gets away and what a capture pays. IsAttack is set from
// EnterAttackRange until FinishAttack; people coming into reach meanwhile are ignored.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class AttackTentacle;
class Attacked;

class AttackVenom : public engine::Component {
public:
    bool IsAttack = false;
    AttackTentacle* Attack = nullptr;  // own descendant; nullptr when the body has no arm
    engine::MaterialPtr SkinMat;       // the body's tentacle material

    static constexpr const char* AttackTentaclePath = "HeadObj/Head/AttackTentacle";

    // Creation step: finds the arm and makes itself its user.
    void Awake() override;
    // Gives the arm's mesh the body's material.
    virtual void SelectSkin();
    // The width of the body's tentacles now; the arm reaches out at this width.
    virtual float Wide() const { return 1.0f; }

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
