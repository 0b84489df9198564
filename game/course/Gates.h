// The other gates: a plain number gate without planks (BaseProp), the gate a DNA machine
// opens (OnlyNumDoor), a barrier that knocks the runner back (ReboundDoor) and a pair of
// gate halves that turn round when their group slides past its start (RotateDoorGroup).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/course/Door.h"
#include "game/course/TriggerItem.h"
#include "game/course/BaseDoorType.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace game {

class DNAMachine;

// Child paths as for Door: "Num", "OnceNum", "Name", "DoorColor", optional "Other/TipColor".
class BaseProp : public TriggerItem, public GateFace {
public:
    using GateFace::Name;  // the name text (the object's name stays GetGameObject().Name())
    void Awake() override;
    void Start() override;
    void Hide() override;  // passing it: the value goes to the runner
    void OnTrigger(engine::Component& other) override { (void)other; Hide(); }
    void RefreshUI();
    void RefreshData();

    static std::string_view NameText(BaseDoorType type);  // fixed, not localized

private:
    void FindParts();
};

// Closed (collider off, grey pane) from Init until its machine opens it.
class OnlyNumDoor : public TriggerItem, public GatePane {
public:
    engine::WeakRef<DNAMachine> Machine;  // the owning machine

    OnlyNumDoor() { Red = Color32(125, 125, 125, 255); }  // a closed gate is grey

    void Awake() override;
    void Init(DNAMachine* machine, int value);
    void SetState(bool state);
    void RefreshUI();
    void OnTrigger(engine::Component& other) override;
};

// Knocks the runner back when its venom body runs into it.
class ReboundDoor : public engine::Component {
public:
    engine::WeakRef<engine::BoxCollider> Collider;

    void Awake() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnCollisionEnter(engine::Component& other) override { OnTriggerEnter(other); }
};

class RotateDoorGroup : public engine::Component {
public:
    bool IsForward = true;
    engine::WeakRef<engine::GameObject> Right;
    engine::WeakRef<engine::GameObject> Left;
    engine::Transform* Tra = nullptr;
    float InitX = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace game
