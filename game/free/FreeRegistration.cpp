/*
 * Describes the free world's component types to the content loader, so that a map file can create
 * them by name and set chosen members. The strings here are the content format itself: a component
 * or field name must match what the map files write, while the C++ member behind it can be renamed
 * freely. Enum tables come first, then the components, and along the way two animation callbacks
 * go into a separate global table.
 */
#include "game/free/FreeRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/Const.h"
#include "game/free/AI.h"
#include "game/free/AdObjects.h"
#include "game/free/AIMap.h"
#include "game/free/Areas.h"
#include "game/free/Machines.h"
#include "engine/anim/AnimMethods.h"
#include "game/free/DiamondObj.h"
#include "game/free/FreeCameraControl.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/LookAtArrow.h"
#include "game/free/Unlock.h"
#include "game/free/VenomBase.h"

namespace game {

// Derived machines are registered but BaseMachine itself is not, so content must name a concrete
// kind. A new component needs its own entry here before a map file can use it.
void RegisterFreeComponents(engine::ComponentRegistry& registry) {
    // Content writes enum values as these words, so reordering the C++ enum leaves the files
    // valid, while a new value needs a new pair here.
    registry.Enum<ADType>("ADType", {{"None", ADType::None}, {"Resources", ADType::Resources}, {"RefreshMap", ADType::RefreshMap},
                                      {"MaxCapacity", ADType::MaxCapacity}, {"SaveScale", ADType::SaveScale}});
    registry.Enum<Currency>("Currency", {{"Diamond", Currency::Diamond}, {"Money", Currency::Money}});
    registry.Enum<UI_3DType>("UI_3DType", {{"None", UI_3DType::None}, {"NextLevel", UI_3DType::NextLevel}});
    registry.Register<FreeControl>("FreeControl")
        .Field("PlaySceneIndex", &FreeControl::PlaySceneIndex)
        .Field("IsShowAIArrow", &FreeControl::IsShowAIArrow);
    registry.Register<ChildTriggerEvent>("ChildTriggerEvent");
    registry.Register<Unlock>("Unlock").Field("m_CollisionType", &Unlock::m_CollisionType);
    // "type" names the component in content files, so the area kind is read as "AreaType".
    registry.Register<RandomArea>("RandomArea").Field("AreaType", &RandomArea::type);
    registry.Register<AIMap>("AIMap").Field("LV", &AIMap::LV).Field("TargetAI", &AIMap::TargetAI);
    registry.Register<AI>("AI").Field("LV", &AI::LV);
    registry.Register<FatAI>("FatAI").Field("LV", &FatAI::LV);
    registry.Register<AttackAI>("AttackAI").Field("LV", &AttackAI::LV).Field("AttackRange", &AttackAI::AttackRange);
    registry.Register<FreeBoss>("FreeBoss");
    registry.Register<FreeVenom>("FreeVenom").Field("Speed", &FreeVenom::Speed);
    registry.Register<VenomBase>("VenomBase");
    registry.Register<FreeCameraControl>("FreeCameraControl")
        .Field("Target", &FreeCameraControl::Target)
        .Field("m_SmoothCameraFollow", &FreeCameraControl::m_SmoothCameraFollow)
        .Field("m_SmoothCameraFollowStrength", &FreeCameraControl::m_SmoothCameraFollowStrength);
    registry.Register<LookAtArrow>("LookAtArrow").Field("HideDistance", &LookAtArrow::HideDistance);
    registry.Register<MeatArea>("MeatArea").Field("m_CollisionType", &MeatArea::m_CollisionType);
    registry.Register<DiamondArea>("DiamondArea").Field("m_CollisionType", &DiamondArea::m_CollisionType);
    // MachineIndex selects the slot of the saved payments and of the prices. Two machines given
    // the same index would share one payment. BaseMachine::Awake replaces a value outside 0 to 2
    // with 0.
    registry.Register<DiamondMachine>("DiamondMachine").Field("MachineIndex", &DiamondMachine::MachineIndex);
    registry.Register<GeneModificationRoom>("GeneModificationRoom").Field("MachineIndex", &GeneModificationRoom::MachineIndex);
    registry.Register<MeatGrinder>("MeatGrinder").Field("MachineIndex", &MeatGrinder::MachineIndex);
    registry.Register<MachineAnimatorCB>("MachineAnimatorCB");
    // These names go into a table that does not belong to the registry passed in, so they outlast
    // it. The check lets this function run again for another registry without adding them twice.
    if (!engine::AnimMethods::IsRegistered("Finish")) engine::AnimMethods::Register<MachineAnimatorCB>("Finish", &MachineAnimatorCB::Finish);
    if (!engine::AnimMethods::IsRegistered("End")) engine::AnimMethods::Register<MachineAnimatorCB>("End", &MachineAnimatorCB::End);
    registry.Register<DiamondObj>("DiamondObj").Field("CurrencyType", &DiamondObj::CurrencyType);

    registry.Register<WorldButton>("WorldButton");
    registry.Register<ADOBJ>("ADOBJ").Field("adType", &ADOBJ::adType);
    registry.Register<ADTip>("ADTip").Field("adType", &ADTip::adType);
    // Uses its own key for the same reason as AreaType above: "type" is taken by the component's
    // name.
    registry.Register<UI_3D>("UI_3D").Field("UI_3DType", &UI_3D::type);
    registry.Register<RandomMovePoint>("RandomMovePoint").Field("Value", &RandomMovePoint::Value);
}

}  // namespace game
