// The controller of one free-world map scene (its root object; everything else of the map
// is below it). When created it finds the map's parts; when it starts (after every object
// of the map was created) it binds the houses to the free model's house records (starting
// them afresh when another map than the saved one is entered, and counting one more
// LevelCount then), sets the creature up, shows the next-map sign once the map's target is
// eaten and raises OnEnterFreeScene. Level() saves and leaves for the run levels.
//
// Children: "FreeVenom" (the creature), "NextLevel" (the next-map sign), "Upgrade" (the
// upgrade particles), "AD_Capacity", "Boss"; houses (AIMap) and the nest (VenomBase)
// anywhere below.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/foundation/Const.h"
#include "game/foundation/GameConfigurations.h"

#include <vector>
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/widgets/FreeItemCom.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ADOBJ;
class AIMap;
class BaseMachine;
class FreeVenom;
class VenomBase;

class FreeControl : public engine::Component, public ICapacityReward, public IFreeUpgrades {
public:
    static inline FreeControl* Inst = nullptr;
    static constexpr int MapCount = Const::FreeMapCount;

    int PlaySceneIndex = 0;  // this map's index, 0 to 6
    std::vector<engine::WeakRef<BaseMachine>> Machines;  // hierarchy order
    std::vector<engine::WeakRef<AIMap>> AIMaps;  // house i <-> house model i <-> saved record i
    FreeVenom* Player = nullptr;
    VenomBase* venomBase = nullptr;
    engine::Transform* NextLevel = nullptr;
    engine::ParticleSystem* Upgrade = nullptr;
    engine::Transform* Boss = nullptr;
    ADOBJ* AD_Capacity = nullptr;  // the capacity pickup, child "AD_Capacity"
    bool IsShowAIArrow = false;

    // The scene name of map index i ("Play" + (i + 1)).
    static std::string SceneName(int index);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FindParts();
    void StartMap();
    void OpenOnItsOwn();
    void InitAIMap();
    std::vector<HouseData> GetHouseDatas() const;
    void AddAINum();
    void RefreshLevelPro();
    void HideAD_Capacity();
    // ICapacityReward: the capacity offer's video was watched.
    void GrantCapacity() override;
    void RefreshAD(engine::Component& adOBJ) override;
    // IFreeUpgrades: an upgrade card was paid.
    void RefreshCapacity() override;
    void PlayUpgradeEffect() override;
    void AdjustNum(int num) override;
    void Level();
    void ChangeAIArrowState(bool isOpen);
    // The people to eat on this map (LevelTargetNum), 0 when the content has no entry.
    int TargetNum() const;
};

}  // namespace game
