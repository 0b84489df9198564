/*
 * Opens one free map, tracks its progress and leaves it again. Awake registers the object for
 * other code, and Start collects the map's parts and goes on to StartMap, loading the saved
 * records first if there are none. StartMap sets up the houses, then the player, the boss and the
 * machines, and last announces the scene. During play AddAINum raises the saved count, and
 * RefreshLevelPro shows NextLevel once the count reaches TargetNum. Level stops the buffs, saves
 * and changes to the load scene.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/free/FreeControl.h"

#include "game/foundation/IAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/Events.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FreeModel.h"
#include "game/foundation/ToolManager.h"
#include "game/free/AI.h"
#include "game/free/AdObjects.h"
#include "game/free/AIMap.h"
#include "game/free/BuffMgr.h"
#include "game/free/Machines.h"
#include "game/free/FreeVenom.h"
#include "game/free/VenomBase.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <map>
#include <string>

namespace game {

namespace {

// Null until the saved records are loaded; Start uses this to decide whether the map can open
// directly.
FreeModel* Free() {
    WorldModel* world = DataContral::CurrentWorld();
    return world ? world->FreeModel.get() : nullptr;
}

void Send(const std::string& a, const std::string& b, const std::string& c) {
    if (SDKManager* sdk = SDKManager::Inst()) sdk->SendEvent(a, b, c, "");
}

void SendStage(const std::string& message, int number) {
    if (IAnalytics* sdk = IAnalytics::Inst())
        sdk->SendEvent(message, {{"stage_name", "level" + std::to_string(number)}, {"stage_number", int64_t(number)}});
}

}  // namespace

// The index counts from 0 and the scene names from 1: index 0 is "Play1".
std::string FreeControl::SceneName(int index) { return "Play" + std::to_string(index + 1); }

void FreeControl::Awake() {
    Inst = this;
    ICapacityReward::Inst = this;
    IFreeUpgrades::Inst = this;
    FindParts();
    // Bullets hit the creature only, its catch sphere meets only people and pickups: the
    // table's collision rows (already in place when the host built the world).
    PhysicsLayers::Apply(engine::PhysicsWorld::Of(GetWorld()));
}

void FreeControl::FindParts() {
    std::vector<AIMap*> houses;
    GetGameObject().GetComponentsInChildren(houses, false);
    // FindParts runs in Awake and again in Start, so the lists are emptied first or a house found
    // twice would be listed twice. The order found here also becomes the index that InitAIMap
    // passes to each house.
    AIMaps.clear();
    for (AIMap* h : houses) AIMaps.emplace_back(h);
    std::vector<BaseMachine*> machines;
    GetGameObject().GetComponentsInChildren(machines, false);
    Machines.clear();
    for (BaseMachine* m : machines) Machines.emplace_back(m);
    venomBase = GetComponentInChildren<VenomBase>();
    engine::Transform& self = GetTransform();
    // The named children are looked up one by one and may be absent, so code using these pointers
    // checks them first.
    NextLevel = self.Find("NextLevel");
    if (engine::Transform* t = self.Find("FreeVenom")) Player = t->GetGameObject().GetComponent<FreeVenom>();
    if (engine::Transform* t = self.Find("Upgrade")) Upgrade = t->GetGameObject().GetComponent<engine::ParticleSystem>();
    Boss = self.Find("Boss");
    if (engine::Transform* t = self.Find("AD_Capacity")) AD_Capacity = t->GetGameObject().GetComponent<ADOBJ>();
}

void FreeControl::OnDestroy() {
    // Each pointer is cleared only if it still refers to this object, so one already taken over by
    // another map's control is left alone.
    if (Inst == this) Inst = nullptr;
    if (ICapacityReward::Inst == this) ICapacityReward::Inst = nullptr;
    if (IFreeUpgrades::Inst == this) IFreeUpgrades::Inst = nullptr;
}

void FreeControl::Start() {
    // The map's objects are all built by now (a parent wakes before its children exist).
    FindParts();
    if (!Free()) {
        OpenOnItsOwn();
        return;
    }
    StartMap();
}

void FreeControl::OpenOnItsOwn() {
    // Opened without the boot (a developer's --scene): load the saved records and put the
    // counters up first, as the boot would have.
    engine::Log::Info("FreeControl: the map was opened on its own; loading the saved records first");
    if (UIRoot::Inst == nullptr) UIRoot::CreateRoot(GetWorld());
    // The callback holds a weak reference because the map may be gone by the time loading
    // finishes.
    engine::WeakRef<FreeControl> self(this);
    DataContral::LoadData([self] {
        FreeControl* control = self.Get();
        if (!control) return;
        if (!Free()) {
            engine::Log::Error("FreeControl: no saved records could be loaded; the map '{}' cannot start", control->Name());
            return;
        }
        if (UIRoot::Inst) {
            UIRoot::Inst->Init();
            if (MainPanel* panel = UIRoot::Inst->Add<MainPanel>()) panel->HideRunParts();
        }
        control->StartMap();
    });
}

// Needs the saved records: InitAIMap uses the free model without a null check, so both callers
// test Free() first.
void FreeControl::StartMap() {
    BuffMgr::Inst().Prepare<CapacityBuff>();  // the capacity reward is granted without allocating
    InitAIMap();
    if (Player) Player->Init();
    else engine::Log::Error("FreeControl: the map has no \"FreeVenom\" child");
    // The boss roams only while the saved state asks for it.
    const PlayerInfo* player = DataContral::playerData.get();
    FreeBoss* boss = Boss ? Boss->GetGameObject().GetComponent<FreeBoss>() : nullptr;
    // BossIndex must be at least 1 and BossState set; with BossIndex 0, or without player data,
    // the boss object is switched off instead.
    if (boss && player && player->BossIndex - 1 >= 0 && player->BossState) boss->Init(nullptr, engine::Vec3(0));
    else if (Boss) Boss->GetGameObject().SetActive(false);
    for (const auto& ref : Machines)
        if (BaseMachine* machine = ref.Get()) machine->Init();
    HideAD_Capacity();
    RefreshLevelPro();
    // Sent last, so listeners find the houses, player and machines already initialised.
    EvtDispatcher::Trigger(Events::OnEnterFreeScene);
}

// Returns exactly one entry per slot of AIMaps, with a default HouseData where the house or its
// table row is missing. Skipping such a slot would shift the data of all the houses after it.
std::vector<HouseData> FreeControl::GetHouseDatas() const {
    std::vector<HouseData> houses;
    houses.reserve(AIMaps.size());
    for (const auto& ref : AIMaps) {
        const AIMap* house = ref.Get();
        const HouseData* data = house ? DataContral::ExcleData().FindHouseData(house->LV) : nullptr;
        if (!data && house)
            engine::Log::Error("FreeControl: house '{}' has LV {}, which the HouseData table does not have", house->Name(),
                               house->LV);
        houses.push_back(data ? *data : HouseData{});
    }
    return houses;
}

void FreeControl::InitAIMap() {
    FreeModel* free = Free();
    const std::vector<HouseData> houses = GetHouseDatas();
    // Reopening the map that the save already points to leaves the level count alone. Any other
    // map counts as a new level: going from 2 to 3 reports stage_finish for 2 and stage_start for
    // 3, while the very first one, 0 to 1, reports only its start.
    if (free->CurrentIndex() == PlaySceneIndex) {
        free->InitAIMaps(houses, false);
    } else {
        free->LevelCount(free->LevelCount() + 1);
        free->InitAIMaps(houses, true);
        free->CurrentIndex(PlaySceneIndex);
        Send("Free", "NewLevel", std::to_string(PlaySceneIndex + 1));
        if (free->LevelCount() != 1) SendStage("stage_finish", free->LevelCount() - 1);
        SendStage("stage_start", free->LevelCount());
    }
    // Houses start only after the model has been given their data above, and each gets its
    // position in AIMaps as its index.
    for (size_t i = 0; i < AIMaps.size(); ++i)
        if (AIMap* house = AIMaps[i].Get()) house->Init(int(i));
}

// Returns 0 when the table has no entry for this map, which RefreshLevelPro treats as a level that
// can't be finished.
int FreeControl::TargetNum() const {
    const std::vector<int>& targets = DataContral::Config.LevelTargetNum;
    if (PlaySceneIndex < 0 || size_t(PlaySceneIndex) >= targets.size()) {
        engine::Log::ErrorOnce("FreeControl:LevelTargetNum", "ResourcesConfig: LevelTargetNum has no entry for map index " +
                                                                 std::to_string(PlaySceneIndex));
        return 0;
    }
    return targets[size_t(PlaySceneIndex)];
}

void FreeControl::AddAINum() {
    FreeModel* free = Free();
    if (!free) return;
    free->EatAICount(free->EatAICount() + 1);
    // Refreshed right after the count changes, so NextLevel appears with the very catch that
    // reaches the target.
    RefreshLevelPro();
    const int count = free->EatAICount();
    // Only the first nine are reported: on map index 0 the third sends "Level1" and "EatNpcNum3",
    // and the tenth sends nothing.
    if (count <= 9)
        Send("Free", "Level" + std::to_string(PlaySceneIndex + 1), "EatNpcNum" + std::to_string(count));
}

void FreeControl::RefreshLevelPro() {
    FreeModel* free = Free();
    if (!free) return;
    const int target = TargetNum();
    // With a target of 20, a count of 19 keeps NextLevel hidden and 20 shows it. The object is
    // touched only when its state differs, as this runs on every catch.
    const bool finished = target > 0 && free->EatAICount() >= target;
    if (NextLevel && NextLevel->GetGameObject().IsActiveSelf() != finished) NextLevel->GetGameObject().SetActive(finished);
}

void FreeControl::HideAD_Capacity() {
    if (AD_Capacity) AD_Capacity->Hide(false);
}

void FreeControl::GrantCapacity() {
    HideAD_Capacity();
    // Make takes the spare that StartMap prepared if it is still there, and AddBuff decides
    // whether a grant extends a running buff or starts a new one.
    BuffMgr::Inst().AddBuff(BuffMgr::Inst().Make<CapacityBuff>());
}

void FreeControl::RefreshAD(engine::Component& adOBJ) {
    // A component that is not an ADOBJ is ignored.
    if (auto* ad = dynamic_cast<ADOBJ*>(&adOBJ)) ad->RefreshState();
}

void FreeControl::RefreshCapacity() {
    if (Player) Player->RefreshCapacity();
}

void FreeControl::PlayUpgradeEffect() {
    if (Upgrade) Upgrade->Play();
}

void FreeControl::AdjustNum(int num) {
    if (Player) Player->AdjustNum(num);
}

void FreeControl::Level() {
    // Buffs end first, while the map's objects still exist for their end callbacks, and before
    // SaveData, so changes those callbacks make to the records are saved too.
    BuffMgr::Inst().StopAllBuff();
    if (ToolManager* tools = ToolManager::inst()) tools->StopAllRoutines();
    if (UIRoot::Inst) {
        UIRoot::Inst->Add<LoadPanel>();
        UIRoot::Inst->Close<MainPanel>();
    }
    DataContral::SaveData();
    GetWorld().LoadScene("LoadScene");
    if (UIRoot::Inst)
        if (LoadPanel* load = UIRoot::Inst->Add<LoadPanel>()) load->Show(1.0f);
}

void FreeControl::ChangeAIArrowState(bool isOpen) {
    for (const auto& ref : AIMaps)
        if (AIMap* house = ref.Get())
            for (const auto& person : house->AIList)
                if (AI* ai = person.Get(); ai && ai->AIArrow) ai->AIArrow->GetGameObject().SetActive(isOpen);
    // Set even if no arrow was found, so the flag holds the last state asked for.
    IsShowAIArrow = isOpen;
}

}  // namespace game
