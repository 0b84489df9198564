/*
 * Places the camera at the target's ground point plus a preset offset, and turns it to the
 * preset's angles. Update does this every frame from Goal and Euler, which both mix the old and
 * the new preset by Scale; a preset switch therefore only has to restart Scale. A scripted move
 * takes over the position through a tween and holds Update back with IsMoveing until it completes.
 */
#include "game/free/FreeCameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

using engine::Vec3;

void FreeCameraControl::Awake() {
    Inst = this;
    m_Transform = &GetTransform();
    Cam = GetComponentInChildren<engine::Camera>();
    OldCameraAnglePreset = m_CameraAnglePreset;
    IsMoveing = false;
}

void FreeCameraControl::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

const engine::Frustum& FreeCameraControl::CalculateFrustumPlanes() {
    const uint64_t frame = GetWorld().GetTime().frameCount;
    // The frame number is stored only after a real computation, so without a camera the last
    // volume is returned and the next call tries again.
    if (frame != m_PlanesFrame && Cam) {
        mTempCameraPlanes = Cam->GetFrustum();
        m_PlanesFrame = frame;
    }
    return mTempCameraPlanes;
}

bool FreeCameraControl::Check_WoldPointIsVisableInMainCamera_ByBonds(const Vec3& center, const Vec3& size) {
    (void)size;
    bounds.center = center;
    return CalculateFrustumPlanes().Intersects(bounds);
}

Vec3 FreeCameraControl::Goal() const {
    const engine::GameObject* target = Target.Get();
    const Vec3 t = target ? target->GetTransform().Position() : Vec3(0);
    const float s = std::clamp(Scale, 0.0f, 1.0f);
    const Vec3 from = m_PresetOffsets[size_t(OldCameraAnglePreset)] + m_Offset;
    const Vec3 to = m_PresetOffsets[size_t(m_CameraAnglePreset)] + m_Offset;
    // The target's height is ignored. With the Normal preset and no extra offset, a target at (3,
    // 2, 5) puts the camera at (3, 14, -1.9).
    return Vec3(t.x, 0, t.z) + glm::mix(from, to, s);
}

Vec3 FreeCameraControl::Euler() const {
    const float s = std::clamp(Scale, 0.0f, 1.0f);
    const Vec3 from = m_PresetLookAtOffsets[size_t(OldCameraAnglePreset)] + m_LookAtOffset;
    const Vec3 to = m_PresetLookAtOffsets[size_t(m_CameraAnglePreset)] + m_LookAtOffset;
    return glm::mix(from, to, s);
}

void FreeCameraControl::Snap() {
    m_Transform->SetPosition(Goal());
    m_Transform->SetLocalEulerAngles(Euler());
}

void FreeCameraControl::Update() {
    CalculateFrustumPlanes();
    if (IsMoveing) return;
    const Vec3 goal = Goal();
    if (m_SmoothCameraFollow) {
        // At 60 frames a second and strength 10, about a sixth of the gap is closed per frame. The
        // clamp stops a frame longer than 0.1 s from overshooting the goal.
        const float k = std::clamp(GetWorld().GetTime().deltaTime * m_SmoothCameraFollowStrength, 0.0f, 1.0f);
        m_Transform->SetPosition(glm::mix(m_Transform->Position(), goal, k));
    } else {
        m_Transform->SetPosition(goal);
    }
    m_Transform->SetLocalEulerAngles(Euler());
}

void FreeCameraControl::SwitchCamMode(FreeCameraType newMode, float time) {
    OldCameraAnglePreset = m_CameraAnglePreset;
    m_CameraAnglePreset = newMode;
    Scale = 0;
    // A blend still running would write Scale as well, so it is killed before the new one starts.
    engine::Tweens::Kill(&Scale);
    engine::Tweens::To(Scale, 1.0f, time).SetLink(*this);
}

void FreeCameraControl::MoveTo(const Vec3& pos, float time, std::function<void()> cb) {
    IsMoveing = true;
    m_MoveCB = std::move(cb);
    engine::Tweens::Kill(m_Transform);
    engine::WeakRef<FreeCameraControl> self(this);
    engine::Tweens::Move(*m_Transform, pos + m_PresetOffsets[size_t(m_CameraAnglePreset)] + m_Offset, time)
        .OnComplete([self] {
            FreeCameraControl* c = self.Get();
            if (!c) return;
            c->IsMoveing = false;
            // The callback is taken out of the member first, so it may itself call MoveTo and
            // store a new one.
            std::function<void()> done = std::move(c->m_MoveCB);
            c->m_MoveCB = nullptr;
            if (done) done();
        });
}

}  // namespace game
