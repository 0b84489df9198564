/*
 * Places the camera rig from the runner's head position and a blend of two framing presets.
 * SwitchCamMode remembers the former preset, restarts Scale at 0 and lets a tween raise it to 1;
 * CurrentOffset and CurrentLookAtOffset read Scale, and LateUpdate turns their results into the
 * rig's position and aim. Update ages the shake timer and raises the touch event, while Shake
 * turns the child camera and leaves the rig's own rotation to LateUpdate.
 */
#include "game/run/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"

#include <algorithm>

namespace game {

using engine::Vec3;

namespace {
constexpr float SideFollow = 0.08f;      // fraction of the sideways gap closed per frame
constexpr float ShakeInterval = 0.3f;    // seconds; a shake within this of the last is ignored
constexpr float ShakeTime = 0.2f;        // seconds
constexpr int ShakeVibrato = 20;
const Vec3 ShakePunch{0.3f, 0, 0};       // degrees
const Vec3 NoPlayerTop{0, 1, 0};
}  // namespace

void CameraControl::Awake() {
    Inst = this;
    IAttackCamera::Inst = this;
    Cam = GetComponentInChildren<engine::Camera>(true);
    m_Transform = &GetTransform();
    OldCameraAnglePreset = m_CameraAnglePreset;
}

void CameraControl::OnDestroy() {
    // A rig created later may already have taken over these pointers, so each is cleared only if
    // it still names this one.
    if (Inst == this) Inst = nullptr;
    if (IAttackCamera::Inst == this) IAttackCamera::Inst = nullptr;
}

void CameraControl::Init() {
    m_Transform = &GetTransform();
    SwitchCamMode(CameraAnglePreset::Start, 0.01f);
}

void CameraControl::SwitchCamMode(CameraAnglePreset newMode, float time) {
    OldCameraAnglePreset = m_CameraAnglePreset;
    m_CameraAnglePreset = newMode;
    // The running blend must stop first, or two tweens would write Scale at once.
    m_ScaleTween.Kill();
    Scale = 0;
    m_ScaleTween = engine::TweenSystem::Of(GetWorld()).To(Scale, 1.0f, time).SetLink(*this);
}

float CameraControl::GetH() const { return GetTransform().Position().y; }

Vec3 CameraControl::CurrentOffset() const {
    float s = std::clamp(Scale, 0.0f, 1.0f);
    Vec3 from = m_PresetOffsets[size_t(OldCameraAnglePreset)] + m_Offset;
    Vec3 to = m_PresetOffsets[size_t(m_CameraAnglePreset)] + m_Offset;
    return from + (to - from) * s;
}

Vec3 CameraControl::CurrentLookAtOffset() const {
    float s = std::clamp(Scale, 0.0f, 1.0f);
    Vec3 from = m_PresetLookAtOffsets[size_t(OldCameraAnglePreset)] + m_LookAtOffset;
    Vec3 to = m_PresetLookAtOffsets[size_t(m_CameraAnglePreset)] + m_LookAtOffset;
    return from + (to - from) * s;
}

void CameraControl::Update() {
    ShakeTimeValue += GetWorld().GetTime().deltaTime;
    if (const auto* input = GetWorld().GetSystem<engine::Input>(); input && input->GetMouseButton(0))
        EvtDispatcher::Trigger(Events::OnTouchStart);
}

void CameraControl::LateUpdate() {
    MainPlayer* player = GameContral::RunLevelPlayer();
    Vec3 top = player ? player->GetPlayerTop() : NoPlayerTop;
    Vec3 offset = CurrentOffset();
    Vec3 lookAt = CurrentLookAtOffset();
    engine::Transform& rig = *m_Transform;
    float x = rig.Position().x;
    Vec3 position(x + (top.x + offset.x - x) * SideFollow, top.y + offset.y, top.z + offset.z);
    rig.SetPosition(position);
    // Aims relative to the rig's own x, not the head's, so the view does not swing sideways while
    // the rig lags behind.
    rig.LookAt(Vec3(position.x + lookAt.x, top.y + lookAt.y, top.z + lookAt.z));
}

void CameraControl::Shake() {
    if (ShakeTimeValue < ShakeInterval) return;
    ShakeTimeValue = 0;
    engine::Camera* cam = Cam.Get();
    if (!cam) return;
    engine::Transform& t = cam->GetTransform();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // Ends a punch still running and resets the rotation, so tilt cannot build up from one shake
    // to the next.
    tweens.Complete(&t);
    t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    tweens.PunchRotation(t, ShakePunch, ShakeTime, ShakeVibrato, 1.0f);
}

}  // namespace game
