// The run-level camera rig: placed behind and above the runner's head every frame (late
// update, after all movement of the frame), framed by one of five presets and blended from
// the previous preset over a switch. Closes 8 % of the sideways gap to the head per frame
// and looks straight down the track. Also raises the touch event while the screen is held,
// gives a short shake on heavy hits and reports its height (which scales the drag).
// The rig is this component's object; the camera is its first child camera.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/tentacles/IAttackCamera.h"

#include <array>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

enum class CameraAnglePreset { Start = 0, Tentacles = 1, Attack = 2, End = 3, Boss = 4 };

class CameraControl : public engine::Component, public IAttackCamera {
public:
    static inline CameraControl* Inst = nullptr;  // the last created; cleared when it goes

    engine::WeakRef<engine::Camera> Cam;
    CameraAnglePreset m_CameraAnglePreset = CameraAnglePreset::Start;  // editor value, then current
    CameraAnglePreset OldCameraAnglePreset = CameraAnglePreset::Start;
    float Scale = 0;  // blend from the old to the current preset, [0, 1]
    engine::Vec3 m_Offset{0};        // editor value added to every position offset
    engine::Vec3 m_LookAtOffset{0};  // editor value added to every look-at offset
    // Start, Tentacles, Attack, End, Boss. The attack form and the end stretch look down more
    // steeply from higher up, so the two punching bodies stay in the lower part of the screen
    // and the blocks, towers and machine gates they punch stay in view above them; the steeper
    // view also passes over the DNA machine instead of sitting behind it.
    std::array<engine::Vec3, 5> m_PresetOffsets{{
        {0, 3.4f, -6.9f}, {0, 8.1f, -8.7f}, {0, 11.0f, -9.5f}, {0, 10.0f, -9.0f}, {0, 4.0f, -5.36f}}};
    std::array<engine::Vec3, 5> m_PresetLookAtOffsets{{
        {0, -1.8f, 6.0f}, {0, 2.8f, 3.6f}, {0, 2.5f, 9.0f}, {0, 2.5f, 9.0f}, {0, 2.63f, 9.52f}}};
    engine::Transform* m_Transform = nullptr;  // own transform
    float ShakeTimeValue = 0;  // seconds of game time since the last shake

    void Init();
    void SwitchCamMode(CameraAnglePreset newMode, float time);
    float GetH() const;  // the rig's world height
    void Shake() override;

    // The framing offsets in force this frame (old preset blended into the current one).
    engine::Vec3 CurrentOffset() const;
    engine::Vec3 CurrentLookAtOffset() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Tween m_ScaleTween;
};

}  // namespace game
