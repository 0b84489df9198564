// Number gates: a glossy frame with a coloured pane and big numbers that adds its signed
// Value to one of the runner's four numbers when passed. Green pane for a gain, red for zero
// or a loss. A gate may be barred by wooden planks (DoorFragment): a barred gate gives
// nothing, may be an armed trap, and is opened plank by plank by the attack form's hits,
// which then raise its value. Of two gates standing side by side (NearDoor) only the one
// passed counts.
//
// Child paths: "Num", "OnceNum", "Name" (WorldText), "DoorColor" (MeshRenderer, the pane),
// "Wood" (DoorFragment), optional "Other/TipColor" (MeshRenderer).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"
#include "game/course/BaseDoorType.h"

#include <string_view>
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace game {

// The planks barring a gate: the first MaxNum children of its object. Chips (optional)
// holds one group of debris pieces per plank, in plank order; a broken plank's group flies
// apart and shrinks away.
class DoorFragment : public engine::Component {
public:
    static constexpr float ExplosionForce = 250.0f;
    static constexpr float ExplosionRadius = 2.0f;
    static constexpr float ShrinkDelay = 2.0f;
    static constexpr float ShrinkTime = 1.0f;

    int MaxNum = 0;
    int CurrentValue = 0;
    engine::WeakRef<engine::GameObject> Chips;

    void ResetSelf();
    void SetNum(int value);
    void DestroyOnce();
    void Show(int index);
    engine::Transform* CurrentItem() const;
    int RemainingNum() const { return CurrentValue; }
    engine::Transform* Plank(int index) const;  // nullptr outside the children
};

// What every number gate shows: the number it changes and its signed value on "Num", over
// a pane coloured Green for a gain and Red otherwise (the machine's gate greys it instead).
struct GatePane {
    BaseDoorType DoorType = BaseDoorType::Range;
    int Value = 0;
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::MeshRenderer> DoorColor;
    engine::Color Green = Color32(10, 255, 0, 255);
    engine::Color Red = Color32(255, 11, 0, 255);

    // Finds "Num" and "DoorColor" under the gate.
    void FindPane(const engine::Transform& gate);
    // "Num" shows Value by the sign rule.
    void ShowNumber();
    // The pane takes `color`.
    void ColorPane(const engine::Color& color);
    // Where the passing effect plays: the pane, else the gate itself.
    engine::Vec3 PanePosition(const engine::Transform& gate) const;
};

// The face of the gates placed in the map (Door and BaseProp): the pane, the once-value and
// name texts, the optional tip and the sideways slide.
struct GateFace : GatePane {
    static constexpr float MoveX = 1.76f;  // the slide runs from +MoveX to -MoveX

    int MaxValue = 0;
    bool IsMove = false;
    float MoveTime = 3.0f;
    float InitZ = 0;
    engine::WeakRef<engine::WorldText> OnceNum;
    engine::WeakRef<engine::WorldText> Name;
    engine::WeakRef<engine::MeshRenderer> TipColor;

    // The pane and "OnceNum", "Name", optional "Other/TipColor".
    void FindFace(const engine::Transform& gate);
    // Num shows Value; the pane is Green for Value > 0, else Red.
    void ShowValue();
    // With IsMove: x set to MoveX and slid to -MoveX over MoveTime, linear, back and forth.
    void StartSlide(engine::Component& gate);
};

class Door : public BaseTrap, public GateFace, public IAttack {
public:
    int OnceValue = 0;
    int WoodNum = 0;
    bool IsOffset = false;
    int OffsetValue = 0;
    float OffsetMoveValue = 0.2f;
    int OffsetNum = 0;
    engine::WeakRef<Door> NearDoor;
    engine::WeakRef<DoorFragment> Fragment;
    std::vector<engine::WeakRef<engine::GameObject>> WoodList;  // planks still to be hit, in hit order

    Door() { ItemType = TriggerType::Door; }
    using GateFace::Name;  // the name text (the object's name stays GetGameObject().Name())

    static constexpr float NearDistance = 0.5f;

    void Awake() override;
    void Start() override;
    void Hide() override;
    void Trigger() override;

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

    virtual void RefreshUI();
    void RefreshData();
    // NearDoor = the last other gate of the list whose z is within NearDistance of its own.
    void CheckNearDoor(const std::vector<Door*>& doors);
    void CheckNearDoor();  // over the level's gate list (the level controller's Doors)

    // The localized name of a gate type ("" outside the four).
    static std::string_view NameTerm(BaseDoorType type);
    engine::Vec3 PanePosition() const { return GatePane::PanePosition(GetTransform()); }

private:
    void FindParts();
};

class RandomDoor : public Door {
public:
    int MaxNum = 10;
    int MinNum = -10;
    float ChangeTime = 3.0f;

    void Start() override { Door::Start(); }
    void RefreshUI() override {}  // the template decides what its number shows
};

// Colours a pane and spawns the passing effect and sound: red and "LessNum" for value <= 0,
// green and "AddNum" otherwise.
void PlayGateEffect(int value, const engine::Vec3& panePosition);

}  // namespace game
