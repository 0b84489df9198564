// The DNA machine and its strand cluster. A cluster (DNAItem) stands on the track as an
// attack target: each punch tears one strand out of its active set and throws it (a
// physics push, then a Catmull-Rom flight in the fixed step) into the mouth ("Worm_Egg") of
// the level's current machine further ahead. Every strand fills the machine's progress by
// ProgressPerStrand, shown on the "Rolling-Door/Rolling-Door" material's "_Offset"; at each
// third one of its three OnlyNumDoor gates opens (after the 6th, 12th and 18th strand).
// The runner takes one open gate for its value, which closes the other two for good;
// running into the machine itself hands the level on to its next machine.
//
// Machine template: three OnlyNumDoor gates among its children (tree order), the mesh
// "Rolling-Door/Rolling-Door", the mouth "Worm_Egg" with an Animator (flag "IsOpen").
// Cluster template: "Strands" holds one strand set per DNA-item stage; each strand is a
// model with a disabled CapsuleCollider, moved to the physics layer "DNA" when thrown.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/course/BossLevel.h"
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"

#include <deque>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class Transform;
class WorldText;
class World;
}  // namespace engine

namespace game {

class OnlyNumDoor;

class DNAMachine : public TriggerItem {
public:
    static constexpr float ProgressPerStrand = 0.056f;
    static constexpr double GateStep = 0.333;   // progress per gate
    static constexpr float ProgressTime = 0.1f;
    static constexpr float MouthOpenTime = 2.0f;
    static constexpr float PushWait = 0.8f;     // the push to the flight
    static constexpr float FlightSpeed = 15.0f;  // units per second
    static constexpr float ExtraGravity = 3.0f;
    static constexpr float LaneX = -5.15f;      // the flight runs up the track's left side

    std::vector<engine::WeakRef<OnlyNumDoor>> DoorList;
    engine::WeakRef<engine::MeshRenderer> RollingDoor;
    float Progress = 0;
    int DoorIndex = 0;
    engine::WeakRef<engine::GameObject> EatModel;
    IEnumeratorItem iOpen;
    engine::WeakRef<engine::Animator> animator;

    DNAMachine() { ItemType = TriggerType::DNAMachine; }

    void Awake() override;
    // Once the runner's body is through the machine's front, the machine stands between the
    // run camera and the body: its meshes are hidden from then on, so it never covers the body.
    void LateUpdate() override;
    // Called by the level flow at the start of play: the gates' values for the world's
    // machine stage, all closed, and the stage's material at no progress.
    void Init();
    // Throws the strand into the mouth; it is destroyed there and counts as progress.
    void AddDNA(engine::Transform& tra);
    void AddProgress();
    // Opens the next gate when value has reached its third (at most one per call).
    void RefreshProgress(float value);
    // Closes all three gates (after one is passed the others cannot be).
    void HideAll();

private:
    std::vector<engine::WeakRef<engine::MeshRenderer>> m_Meshes;  // found at Awake
    std::vector<engine::WeakRef<engine::WorldText>> m_Texts;      // its gates' signs, found at Awake
    float m_FarZ = 0;          // the front of the meshes' bounds (world z, nearest the runner), from the first frame
    bool m_FarZKnown = false;
    bool m_HiddenBehind = false;

public:
    void Hide() override;  // collider off and HideAll
    void OnTrigger(engine::Component& other) override;  // the level flow's NextMachine

    // Puts the physics layer table in place (PhysicsLayers::Apply): the strands, on "DNA",
    // pass through the runner and the targets.
    static void SetUpLayer(engine::World& world);

private:
    engine::Routine Throw(engine::WeakRef<engine::GameObject> strand);
    engine::Routine OpenMouth();
};

class DNAItem : public TriggerItem, public IAttack {
public:
    static constexpr float MoveX = 1.8f;  // the sweep runs from +MoveX to -MoveX

    std::vector<engine::WeakRef<engine::GameObject>> Items;  // strands not yet torn out
    engine::WeakRef<engine::GameObject> ListTra;             // the active strand set
    int Num = 0;                                             // strands in the set at start
    std::deque<engine::WeakRef<engine::GameObject>> Indexs;  // torn out, not yet thrown
    engine::WeakRef<engine::GameObject> StrandRoot;          // "Strands": one set per stage
    bool IsMove = false;
    float MoveTime = 3.0f;

    void Awake() override;
    // Called by the level flow at the start of play: the world's DNA-item stage picks the set.
    void Init();

    // A random strand is torn out of the set and queued; the emptied cluster's collider goes
    // off, so it is no longer found.
    engine::Transform* GetAttackTarget(float power) override;
    // The oldest queued strand flies into the level's current machine.
    void OnceAttack(engine::Transform* obj, float power) override;
    bool CanAttack() override { return true; }
};

// A layout aid of a strand model: the two rails bend toward Target. Nothing in the game
// calls RefreshPos.
class DNAOBJ : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::GameObject>> LeftPoints;
    std::vector<engine::WeakRef<engine::GameObject>> RightPoints;
    engine::WeakRef<engine::GameObject> Target;

    void RefreshPos();
};

}  // namespace game
