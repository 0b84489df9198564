// A house of the free world and the area its people walk in.
//
// AIMap is bound by the map's controller to house model i of the free model (the release
// timer lives there and ticks on the game clock's frame, also outside the map): it places
// the house's people out on the map when the map loads, adds one at the door on every
// OnAICreat of its index, pulses and shows its release tip while the timer runs, and turns
// into its ruin ("Lock" child) with an explosion on OnHouseOver. Children: "Unlock/Model"
// (the standing house, pulses), "Lock" (the ruin), "People" (where people are created),
// "Door" (where released people walk out to); a RandomArea and a FollowTip (release
// progress) among the descendants.
//
// RandomArea: a square (local scale x and z are the half sizes) or a circle (the largest
// local scale component is the radius) of spots around its node.
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/free/Unlock.h"

#include <vector>

namespace game {

class AI;
class Fragment;
class AIMapModel;
class FollowTip;

enum class _AreaType : int { Square = 0, Circle = 1 };

class RandomArea : public engine::Component {
public:
    _AreaType type = _AreaType::Square;
    engine::Color Color{0, 1, 0, 0.3f};  // editor display only

    engine::Vec3 GetPosition();
};

class AIMap : public Unlock {
public:
    int LV = 1;                              // the HouseData level of this house
    std::vector<engine::WeakRef<AI>> AIList; // the house's people now in the map
    engine::PrefabRef TargetAI;              // the person template
    RandomArea* randomArea = nullptr;
    FollowTip* Tip = nullptr;
    bool IsCreatNpc = false;
    engine::Transform* HouseModel = nullptr; // "Unlock/Model"
    Fragment* fragment = nullptr;            // the pieces it shatters into, hidden until then

    void Awake() override;
    void OnDestroy() override;
    // Binds the house to its model (index `index` of the free model) and brings its people out.
    void Init(int index);
    void Init() override;
    bool IsUnlock() const override;

    // The model this house is bound to, or nullptr before Init (or once the models changed).
    AIMapModel* MapModel() const;
    void DestroyAI(AI& ai);
    void CreatAI(bool IsInit);
    // True when a navigation-mesh point lies within 1 unit of pos.
    bool IsInRange(const engine::Vec3& pos) const;
    int Index() const { return m_Index; }

private:
    void OnUpdata(float deltaTime);
    void Refresh();
    void OnAICreat(EvtParams params);
    void OnHouseOver(EvtParams params);
    // The house blowing apart (the ruin then shows).
    void Explosion();

    int m_Index = -1;
    bool m_Listening = false;
};

}  // namespace game
