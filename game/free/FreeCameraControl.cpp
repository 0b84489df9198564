/*
 * Places the free camera and hides buildings that cover the creature. Each Update refreshes the
 * frame's frustum, then moves towards Goal and takes its rotation from Euler; both blend the old
 * and the current preset by Scale, which SwitchCamMode tweens from 0 to 1. MoveTo hands the
 * position to a tween, and Update leaves the camera alone until that tween completes.
 * ClearViewToTarget, called from LateUpdate, switches building meshes off and on and remembers
 * which ones it hid.
 */
#include "game/free/FreeCameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/free/AIMap.h"
#include "game/free/Machines.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

using engine::Vec3;

void FreeCameraControl::Awake() {
    Inst = this;
    m_Transform = &GetTransform();
    Cam = GetComponentInChildren<engine::Camera>();
    // With both presets equal the blend gives the same result for any Scale, until SwitchCamMode
    // sets them apart.
    OldCameraAnglePreset = m_CameraAnglePreset;
    IsMoveing = false;
}

void FreeCameraControl::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

const engine::Frustum& FreeCameraControl::CalculateFrustumPlanes() {
    const uint64_t frame = GetWorld().GetTime().frameCount;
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

// The target's height is dropped, so the camera doesn't bob with it. Halfway from Normal to Focus
// (Scale 0.5) the offset height is (14 + 5.9) / 2 = 9.95. Without a target the camera settles
// around the world origin.
Vec3 FreeCameraControl::Goal() const {
    const engine::GameObject* target = Target.Get();
    const Vec3 t = target ? target->GetTransform().Position() : Vec3(0);
    const float s = std::clamp(Scale, 0.0f, 1.0f);
    const Vec3 from = m_PresetOffsets[size_t(OldCameraAnglePreset)] + m_Offset;
    const Vec3 to = m_PresetOffsets[size_t(m_CameraAnglePreset)] + m_Offset;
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

void FreeCameraControl::LateUpdate() { ClearViewToTarget(); }

namespace {
// Whether the segment from a to b passes through the box (slab test), short of b.
bool SegmentHitsBox(const engine::Vec3& a, const engine::Vec3& b, const engine::Bounds& box) {
    const engine::Vec3 d = b - a, mn = box.Min(), mx = box.Max();
    // t0 to t1 is the part of the segment inside all slabs tested so far, and the box is missed
    // once it is empty. Ending at 0.98 ignores a box that is entered only in the last 2% before b.
    float t0 = 0.0f, t1 = 0.98f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces can't be divided by d: it misses if it starts
        // outside them, else the axis sets no limit.
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < mn[i] || a[i] > mx[i]) return false;
            continue;
        }
        // For a = 0, b = 10 and a box from 4 to 6 this gives u = 0.4 and v = 0.6; a segment
        // running the other way gives them reversed, hence the swap.
        float u = (mn[i] - a[i]) / d[i], v = (mx[i] - a[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

void FreeCameraControl::ClearViewToTarget() {
    engine::GameObject* target = Target.Get();
    if (target == nullptr || m_Transform == nullptr) return;
    if (m_Buildings.empty()) {
        std::vector<AIMap*> houses;
        std::vector<BaseMachine*> machines;
        GetWorld().FindObjectsOfType(houses);
        GetWorld().FindObjectsOfType(machines);
        for (AIMap* h : houses) m_Buildings.push_back({&h->GetGameObject(), {}});
        for (BaseMachine* m : machines) m_Buildings.push_back({&m->GetGameObject(), {}});
        if (m_Buildings.empty()) return;
    }
    const engine::Vec3 eye = Cam ? Cam->GetTransform().Position() : m_Transform->Position();
    const engine::Vec3 body = target->GetTransform().Position() + engine::Vec3(0, 1, 0);
    for (Building& b : m_Buildings) {
        engine::GameObject* root = b.root.Get();
        bool occludes = false;
        m_Meshes.clear();
        if (root && root->IsActiveInHierarchy()) {
            root->GetComponentsInChildren(m_Meshes);
            // The building's box: its shown meshes and those hidden here.
            engine::Bounds box;
            bool any = false;
            for (engine::MeshRenderer* m : m_Meshes) {
                // Meshes hidden here still count, or the box would shrink on the next frame and
                // the building would flicker. Meshes switched off elsewhere are left out.
                const bool mine = std::any_of(b.hidden.begin(), b.hidden.end(), [m](auto& ref) { return ref.Get() == m; });
                if (!m->IsEnabled() && !mine) continue;
                const engine::Bounds w = m->WorldBounds();
                // The first mesh replaces the default box, which would otherwise stretch the
                // result to take in the origin.
                if (!any) box = w;
                box.Encapsulate(w.Min());
                box.Encapsulate(w.Max());
                any = true;
            }
            // Grown by the creature's own size, so a roof over any part of it counts.
            box.extents += engine::Vec3(1.2f);
            // The creature inside the building's yard is under its roof as well.
            occludes = any && !box.Contains(eye) && (box.Contains(body) || SegmentHitsBox(eye, body, box));
        }
        // An inactive or destroyed building ends up here too, so its meshes are handed back. Only
        // those in hidden are enabled, never one that other code switched off.
        if (!occludes) {
            for (auto& ref : b.hidden)
                if (engine::MeshRenderer* m = ref.Get()) m->SetEnabled(true);
            b.hidden.clear();
            continue;
        }
        // This repeats every frame while the building is in the way. Meshes already hidden are
        // disabled and so not listed twice, while one enabled since then is caught.
        for (engine::MeshRenderer* m : m_Meshes)
            if (m->IsEnabled()) {
                m->SetEnabled(false);
                b.hidden.emplace_back(m);
            }
    }
}

void FreeCameraControl::Update() {
    // Taken before the camera moves, so the shared planes are ready even while a scripted move
    // makes Update return early.
    CalculateFrustumPlanes();
    if (IsMoveing) return;
    const Vec3 goal = Goal();
    if (m_SmoothCameraFollow) {
        // At strength 10 a 0.02 s frame covers 0.2 of the remaining distance; from 0.1 s on, k
        // stays at 1, so a long frame lands on the goal instead of overshooting it.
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
    // A blend still running has to go first, or two tweens would write Scale.
    engine::Tweens::Kill(&Scale);
    engine::Tweens::To(Scale, 1.0f, time).SetLink(*this);
}

// Unlike Goal, this keeps the height of pos and uses the current preset's offset unblended: in
// Normal with m_Offset zero, (5, 0, 5) puts the camera at (5, 14, -1.9). The rotation stays as it
// is during the move, since Update returns before setting it.
void FreeCameraControl::MoveTo(const Vec3& pos, float time, std::function<void()> cb) {
    IsMoveing = true;
    m_MoveCB = std::move(cb);
    engine::Tweens::Kill(m_Transform);
    engine::WeakRef<FreeCameraControl> self(this);
    engine::Tweens::Move(*m_Transform, pos + m_PresetOffsets[size_t(m_CameraAnglePreset)] + m_Offset, time)
        .OnComplete([self] {
            FreeCameraControl* c = self.Get();
            if (!c) return;
            // The flag and the stored callback are cleared before the call, so the callback can
            // start another MoveTo without its state being wiped afterwards.
            c->IsMoveing = false;
            std::function<void()> done = std::move(c->m_MoveCB);
            c->m_MoveCB = nullptr;
            if (done) done();
        });
}

}  // namespace game
