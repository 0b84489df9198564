/*
 * Binds the course components to the names and fields that content can set.
 * RegisterCourseComponents first registers the TriggerType names, then each component under a
 * string name with pointers to its exposed members; three templates add the field sets that
 * several types share. State that is found or computed at run time, such as MoveBoss's IsFinish or
 * a belt's FX, is left out. The strings are separate from the C++ names, so renaming a member
 * leaves the content key alone, while changing a string breaks content that uses it.
 */
#include "game/course/CourseRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/course/BaseEnemy.h"
#include "game/course/BaseBullet.h"
#include "game/course/BaseJump.h"
#include "game/course/BossLevel.h"
#include "game/course/BossUnits.h"
#include "game/course/ConveyerBelt.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/course/EndItem.h"
#include "game/course/EndWall.h"
#include "game/course/Fragment.h"
#include "game/course/Gates.h"
#include "game/course/Item.h"
#include "game/course/RewardArea.h"
#include "game/course/Soldiers.h"
#include "game/course/Traps.h"
#include "game/course/TriggerItem.h"

namespace game {

namespace {
template <typename T>
engine::TypeRegistration<T> RegisterTrap(engine::ComponentRegistry& registry, const char* name) {
    // T must have all five members below, otherwise the instantiation does not compile.
    auto r = registry.Register<T>(name);
    r.Field("ItemType", &T::ItemType)
        .Field("IsTrap", &T::IsTrap)
        .Field("BackDistance", &T::BackDistance)
        .Field("BackNum", &T::BackNum)
        .Field("HurtNum", &T::HurtNum);
    // Returned so that callers can chain the type's own fields after the shared ones.
    return r;
}

template <typename T>
void ItemFields(engine::TypeRegistration<T> r) {
    // Taken by value, unlike in DoorFields, so the temporary returned by Register can be passed
    // straight in.
    r.Field("ItemType", &T::ItemType)
        .Field("Value", &T::Value)
        .Field("IsMove", &T::IsMove)
        .Field("MoveTime", &T::MoveTime)
        .Field("Delayed", &T::Delayed)
        .Field("EffectName", &T::EffectName);
}

template <typename T>
void DoorFields(engine::TypeRegistration<T>& r) {
    // The parameter is a non-const reference, so callers must keep the registration in a named
    // variable; RandomDoor goes on using that variable for its own fields.
    r.Field("DoorType", &T::DoorType)
        .Field("Value", &T::Value)
        .Field("MaxValue", &T::MaxValue)
        .Field("OnceValue", &T::OnceValue)
        .Field("WoodNum", &T::WoodNum)
        .Field("IsOffset", &T::IsOffset)
        .Field("OffsetValue", &T::OffsetValue)
        .Field("OffsetMoveValue", &T::OffsetMoveValue)
        .Field("OffsetNum", &T::OffsetNum)
        .Field("IsMove", &T::IsMove)
        .Field("MoveTime", &T::MoveTime)
        .Field("Green", &T::Green)
        .Field("Red", &T::Red);
}
}  // namespace

void RegisterCourseComponents(engine::ComponentRegistry& registry) {
    // Maps the names used in content to enum values. A new TriggerType needs an entry here before
    // content can name it.
    registry.Enum<TriggerType>("TriggerType", {{"Num", TriggerType::Num},
                                                {"Diamond", TriggerType::Diamond},
                                                {"Trap", TriggerType::Trap},
                                                {"End", TriggerType::End},
                                                {"Trampoline", TriggerType::Trampoline},
                                                {"Door", TriggerType::Door},
                                                {"Change", TriggerType::Change},
                                                {"Speed", TriggerType::Speed},
                                                {"DNAMachine", TriggerType::DNAMachine},
                                                {"TowerTrap", TriggerType::TowerTrap},
                                                {"EndItem", TriggerType::EndItem},
                                                {"Win", TriggerType::Win},
                                                {"Double", TriggerType::Double}});

    registry.Register<TriggerItem>("TriggerItem").Field("ItemType", &TriggerItem::ItemType);
    RegisterTrap<BaseTrap>(registry, "BaseTrap");
    auto door = RegisterTrap<Door>(registry, "Door");
    DoorFields(door);
    // Built in three layers: 5 trap fields, 13 door fields and 3 of its own make 21.
    auto randomDoor = RegisterTrap<RandomDoor>(registry, "RandomDoor");
    DoorFields(randomDoor);
    randomDoor.Field("MaxNum", &RandomDoor::MaxNum)
        .Field("MinNum", &RandomDoor::MinNum)
        .Field("ChangeTime", &RandomDoor::ChangeTime);
    registry.Register<DoorFragment>("DoorFragment")
        .Field("MaxNum", &DoorFragment::MaxNum)
        .Field("Chips", &DoorFragment::Chips);
    // Listed by hand because only part of the door set is exposed: OnceValue, WoodNum and the
    // offset fields are absent. On gates spawned by BossLevel, Value is overwritten from the table
    // row.
    registry.Register<BaseProp>("BaseProp")
        .Field("ItemType", &BaseProp::ItemType)
        .Field("DoorType", &BaseProp::DoorType)
        .Field("Value", &BaseProp::Value)
        .Field("MaxValue", &BaseProp::MaxValue)
        .Field("IsMove", &BaseProp::IsMove)
        .Field("MoveTime", &BaseProp::MoveTime)
        .Field("Green", &BaseProp::Green)
        .Field("Red", &BaseProp::Red);
    registry.Register<OnlyNumDoor>("OnlyNumDoor")
        .Field("ItemType", &OnlyNumDoor::ItemType)
        .Field("DoorType", &OnlyNumDoor::DoorType)
        .Field("Value", &OnlyNumDoor::Value)
        .Field("Green", &OnlyNumDoor::Green)
        .Field("Red", &OnlyNumDoor::Red);
    registry.Register<ReboundDoor>("ReboundDoor");
    // The key is spelled "Foward" like the member, and content must use the same spelling.
    registry.Register<BaseJump>("BaseJump")
        .Field("ItemType", &BaseJump::ItemType)
        .Field("H", &BaseJump::H)
        .Field("Foward", &BaseJump::Foward);
    registry.Register<Trampoline>("Trampoline")
        .Field("ItemType", &Trampoline::ItemType)
        .Field("H", &Trampoline::H)
        .Field("Foward", &Trampoline::Foward);
    registry.Register<RotateDoorGroup>("RotateDoorGroup")
        .Field("IsForward", &RotateDoorGroup::IsForward)
        .Field("Right", &RotateDoorGroup::Right)
        .Field("Left", &RotateDoorGroup::Left);

    // Pickups, the end area, the DNA machine and the attack targets.
    ItemFields(registry.Register<Item>("Item"));
    // Bomb shares Item's field set, so a field added to ItemFields must exist in both classes.
    ItemFields(registry.Register<Bomb>("Bomb"));
    registry.Register<HatItem>("HatItem").Field("ItemType", &HatItem::ItemType);
    registry.Register<RewardArea>("RewardArea");
    registry.Register<DNAMachine>("DNAMachine").Field("ItemType", &DNAMachine::ItemType);
    registry.Register<DNAItem>("DNAItem")
        .Field("ItemType", &DNAItem::ItemType)
        .Field("IsMove", &DNAItem::IsMove)
        .Field("MoveTime", &DNAItem::MoveTime);
    registry.Register<DNAOBJ>("DNAOBJ")
        .Field("LeftPoints", &DNAOBJ::LeftPoints)
        .Field("RightPoints", &DNAOBJ::RightPoints)
        .Field("Target", &DNAOBJ::Target);
    // No fields are exposed: Plane finds its renderers by path in Awake and derives the tiling
    // from its scale.
    registry.Register<Plane>("Plane");
    // Only the multiple is set from content; the scroll direction FX follows from it in Awake and
    // again in Start.
    registry.Register<ConveyerBelt>("ConveyerBelt")
        .Field("ItemType", &ConveyerBelt::ItemType)
        .Field("SpeedMultiple", &ConveyerBelt::SpeedMultiple);
    // The shared trap fields come first and the chained ones are added to the same registration, 7
    // in total.
    RegisterTrap<BoxTrap>(registry, "BoxTrap").Field("Value", &BoxTrap::Value).Field("DiamondNum", &BoxTrap::DiamondNum);
    RegisterTrap<TowerTrap>(registry, "TowerTrap")
        .Field("Value", &TowerTrap::Value)
        .Field("CubeNum", &TowerTrap::CubeNum)
        .Field("StartColor", &TowerTrap::StartColor)
        .Field("EndColor", &TowerTrap::EndColor);
    registry.Register<Fragment>("Fragment");
    // BaseEnemy carries the trap fields, whereas the boss level's MoveEnemy further down is
    // registered without them.
    RegisterTrap<BaseEnemy>(registry, "BaseEnemy")
        .Field("Value", &BaseEnemy::Value)
        .Field("IsMove", &BaseEnemy::IsMove)
        .Field("MoveTime", &BaseEnemy::MoveTime)
        .Field("DiamondNum", &BaseEnemy::DiamondNum);
    registry.Register<EndItem>("EndItem")
        .Field("ItemType", &EndItem::ItemType)
        .Field("Value", &EndItem::Value)
        .Field("Index", &EndItem::Index);
    registry.Register<EndWall>("EndWall")
        .Field("ItemType", &EndWall::ItemType)
        .Field("Multiple", &EndWall::Multiple)
        .Field("IsBox", &EndWall::IsBox);
    registry.Register<Wall>("Wall").Field("ItemType", &Wall::ItemType);

    // The boss level, its units, the free world's crowd and bullet.
    registry.Register<BossLevel>("BossLevel").Field("TimeValue", &BossLevel::TimeValue).Field("IsStart", &BossLevel::IsStart);
    // When BossLevel spawns the boss, Init replaces Value with the row's hit points, so a Value
    // from content does not last there. DiamondNum stays in force and is what Dead pays.
    registry.Register<MoveBoss>("MoveBoss")
        .Field("ItemType", &MoveBoss::ItemType)
        .Field("Value", &MoveBoss::Value)
        .Field("DiamondNum", &MoveBoss::DiamondNum);
    // Value is likewise overwritten on spawn, by a draw from SoldiersHP. IsMove and MoveTime have
    // no effect on the soldier but stay registered so that content naming them still matches.
    registry.Register<MoveEnemy>("MoveEnemy")
        .Field("ItemType", &MoveEnemy::ItemType)
        .Field("Value", &MoveEnemy::Value)
        .Field("IsMove", &MoveEnemy::IsMove)
        .Field("MoveTime", &MoveEnemy::MoveTime)
        .Field("DiamondNum", &MoveEnemy::DiamondNum);
    registry.Register<Soldiers>("Soldiers").Field("ItemType", &Soldiers::ItemType).Field("Multiple", &Soldiers::Multiple);
    // Here the keys keep the members' exact spelling, prefix and lower case included.
    registry.Register<BaseBullet>("BaseBullet").Field("m_Damage", &BaseBullet::m_Damage).Field("effect", &BaseBullet::effect);
}

}  // namespace game
