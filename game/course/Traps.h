// The traps that are also attack targets. BoxTrap: a numbered box (Value hit points, shown
// without sign on "Num") that the attack form breaks; armed, it knocks the runner back like
// any trap. TowerTrap: a stack of two cubes ("List", children 0 and 1) holding a gate up
// in the air; each cube has Value hit points and fades from grey to red as they fall
// ("Hexagon"'s colour, "HP" shows them); a broken cube lowers the gate by 0.8 and the stack
// by 1, and once both are gone the gate comes down open and can be passed for its value.
//
// Box template: "Num" (WorldText), "AttackTra" (aimed at), "Model" (the box, jolted by hits).
// Tower template: "List" with the cubes, each with "Hexagon" (MeshRenderer), "HP"
// (WorldText) and "AttackPoint"; a Door among the tower's children.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"

#include <vector>

namespace engine {
class WorldText;
}

namespace game {

class Door;

class BoxTrap : public BaseTrap, public IAttack {
public:
    static constexpr float PunchDistance = 0.2f;
    static constexpr float PunchTime = 0.15f;

    int Value = 0;       // hit points, shown without sign
    int DiamondNum = 1;  // kept for content; not read
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> Model;

    void Awake() override;
    void Start() override { RefreshUI(); }
    void Trigger() override { Hide(); }  // the runner passes a disarmed box

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

    void RefreshUI();
    // Broken: the box and its number go, the collider goes off, the effect "Box".
    void Dead();
};

class TowerTrap : public BaseTrap, public IAttack {
public:
    static constexpr float GateDrop = 0.8f;   // the gate comes down this much per cube
    static constexpr float StackDrop = 1.0f;  // the stack sinks this much per cube
    static constexpr float DropTime = 0.25f;
    static constexpr int NoCubesHP = 999;

    int Value = 0;    // hit points of each cube
    int CubeNum = 2;  // kept for content; the tower uses the first two children of "List"
    std::vector<engine::WeakRef<engine::GameObject>> CubeList;    // standing, child 0 first
    std::vector<engine::WeakRef<engine::GameObject>> AttackList;  // still to be aimed at
    engine::WeakRef<game::Door> Door;  // the gate held up
    int HP = 0;  // left in the current cube
    engine::Color StartColor = Color32(111, 111, 111, 255);
    engine::Color EndColor = Color32(205, 0, 0, 255);
    engine::WeakRef<engine::GameObject> List;
    float DoorH = 0;  // the gate's height

    TowerTrap() { ItemType = TriggerType::TowerTrap; }

    void Awake() override;
    void Start() override;  // the held gate cannot be passed
    void Trigger() override { Hide(); }

    bool CanAttack() override { return !AttackList.empty(); }
    // The first cube still to be aimed at; a punch that will break it moves the aim on.
    engine::Transform* GetAttackTarget(float power) override;
    void OnceAttack(engine::Transform* obj, float power) override;
    void DestroyCube();
};

}  // namespace game
