/*
 * Makes the run components and their enums known to the registry under text names, pairing each
 * listed field name with a member pointer. The names are plain strings, separate from the C++
 * identifiers: renaming a member leaves its string as it was, while changing a string breaks data
 * that refers to it.
 */
#include "game/run/RunRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/course/BaseDoorType.h"
#include "game/run/CameraControl.h"
#include "game/run/CameraFollow.h"
#include "game/fx/GravityControl.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"

namespace game {

void RegisterRunComponents(engine::ComponentRegistry& registry) {
    // Each enumerator is listed by hand with its text, so a new one needs an entry here before it
    // can be named in data. The same holds for the two enums below.
    registry.Enum<CameraAnglePreset>("CameraAnglePreset", {{"Start", CameraAnglePreset::Start},
                                                            {"Tentacles", CameraAnglePreset::Tentacles},
                                                            {"Attack", CameraAnglePreset::Attack},
                                                            {"End", CameraAnglePreset::End},
                                                            {"Boss", CameraAnglePreset::Boss}});
    registry.Enum<BasePlayerState>("BasePlayerState",
                                   {{"Tentacle", BasePlayerState::Tentacle}, {"Attack", BasePlayerState::Attack}});
    registry.Enum<BaseDoorType>("BaseDoorType", {{"Range", BaseDoorType::Range},
                                                  {"Speed", BaseDoorType::Speed},
                                                  {"Level", BaseDoorType::Level},
                                                  {"Diamond", BaseDoorType::Diamond}});

    // Exposes tuning values and two switches; Level, Speed and Range are left out because Init
    // loads them from the player model. The switches are starting values: Change turns
    // m_AutoMoveForward on, Finish turns it off, and GameStart clears IsGoForward on a boss level.
    registry.Register<MainPlayer>("MainPlayer")
        .Field("m_AccelerationSpeed", &MainPlayer::m_AccelerationSpeed)
        .Field("m_DecelerationSpeed", &MainPlayer::m_DecelerationSpeed)
        .Field("m_HorizontalSpeedFactor", &MainPlayer::m_HorizontalSpeedFactor)
        .Field("m_MaxXPosition", &MainPlayer::m_MaxXPosition)
        .Field("m_AutoMoveForward", &MainPlayer::m_AutoMoveForward)
        .Field("IsGoForward", &MainPlayer::IsGoForward);
    registry.Register<InputManager>("InputManager").Field("m_SteerSpeed", &InputManager::m_SteerSpeed);
    registry.Register<GravityControl>("GravityControl").Field("GravityScale", &GravityControl::GravityScale);
    registry.Register<CameraControl>("CameraControl")
        .Field("m_CameraAnglePreset", &CameraControl::m_CameraAnglePreset)
        .Field("m_Offset", &CameraControl::m_Offset)
        .Field("m_LookAtOffset", &CameraControl::m_LookAtOffset);
    registry.Register<CameraFollow>("CameraFollow")
        .Field("player", &CameraFollow::player)
        .Field("offset", &CameraFollow::offset)
        .Field("smooth", &CameraFollow::smooth)
        .Field("IsStop", &CameraFollow::IsStop);
}

}  // namespace game
