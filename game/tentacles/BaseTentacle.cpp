/*
 * Animates a tentacle in two halves. Step decides where the root, curve and bones belong and
 * whether the plant point is out of reach; PoseBones does the postponed placing when the tube or
 * another reader asks, and the pending flags carry the work between them. Scale is shared by
 * growing and pulling back, so one tween on it replaces the other. The life of a tentacle runs
 * from Init to TakeBack to ReturnToPool, and without a head from Init a step does nothing.
 */
#include "game/tentacles/BaseTentacle.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/fx/EffectPools.h"
#include "game/foundation/Const.h"
#include "game/tentacles/FootPoint.h"
#include "game/tentacles/ITentacleOwner.h"
#include "game/tentacles/TentacleLayout.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Tweens;
using engine::Vec3;

Vec3 ITentacleOwner::GetFootPointPos(FootPoint& point) { return point.Pos(); }

void BaseTentacle::Awake() {
    Transform& root = GetTransform();
    std::string problem = tentacle::FindParts(root, "Bones", 1, Points, &PointChilds, Bones);
    GameObject* model = GetGameObject().Find("Model");
    MeshRenderer = model ? model->GetComponent<engine::TubeRenderer>() : nullptr;
    if (problem.empty() && !MeshRenderer) problem = "needs a child \"Model\" with a TubeRenderer";
    if (!problem.empty()) {
        engine::Log::ErrorOnce("BaseTentacle:" + Name(), "tentacle '" + Name() + "': the template " + problem);
        // With the lists empty IsReady is false, and UpdatePos leaves the broken tentacle alone.
        Points.clear();
        PointChilds.clear();
        Bones.clear();
        return;
    }
    InitMat = MeshRenderer->SharedMaterial();
    MeshRenderer->SetBones(Bones);
    MeshRenderer->SetBonesUpdater([this] { PoseBones(); });
    Vec3 initial[5];
    for (int i = 0; i < 5; ++i) initial[i] = PointChilds[size_t(i)]->Position();
    bezier.Init(initial);
}

void BaseTentacle::Init(GameObject* head, GameObject* parent, int index, FootPoint* endPoint, const Vec3& InitPos) {
    CurrentHead = head;
    Parent = parent;
    TargetPoint = endPoint;
    CurrentIndex = index;
    IsStop = false;
    // Compares the squared length, so 1e-10 means a length of 0.00001. A position such as (0, 0,
    // 0.001) gives 1e-6 and counts as given.
    if (glm::dot(InitPos, InitPos) >= 1e-10f) {  // not the zero vector
        CurrentPoint = InitPos;
    } else if (endPoint) {
        // Owner looks on Parent, which therefore has to be set above.
        ITentacleOwner* owner = Owner();
        CurrentPoint = owner ? owner->GetFootPointPos(*endPoint) : endPoint->Pos();
    }
    Scale = 0.0f;
    IsConnect = true;
    // Init starts Scale over from 0, so a tween still running on it has to go first.
    Tweens::Kill(&Scale);
    Tweens::To(Scale, 1.0f, GrowTime).SetLink(*this);
    // This first step may already find the plant point out of reach and call TakeBack, in which
    // case the owner arms a replacement before Init returns.
    Step();
}

void BaseTentacle::SetWide(float value, bool isCreat) {
    Transform& root = GetTransform();
    if (isCreat) {
        Tweens::Kill(&root);
        root.SetLocalScale(Vec3(value));
        OldWide = value;
        return;
    }
    // Finishes a running width step at its target, so the new pop does not start from a width in
    // between.
    Tweens::Complete(&root);
    if (value >= OldWide) WidePop(value, Const::WideAdd, Const::WideAdd2);
    else WidePop(value, Const::WideLess, Const::WideLess2);
}

// Three steps: to value * first, then value * second, then value; each step completes whatever
// still runs on the root before it starts.
void BaseTentacle::WidePop(float value, float first, float second) {
    constexpr float stepTime = Const::ChangeWideTime * 0.33f;
    Transform* root = &GetTransform();
    // Captures the root rather than this object; OnDisable and OnDestroy kill the tweens on it.
    Tweens::Scale(*root, value * first, stepTime).OnComplete([root, value, second] {
        Tweens::Complete(root);
        Tweens::Scale(*root, value * second, stepTime).OnComplete([root, value] {
            Tweens::Complete(root);
            Tweens::Scale(*root, value, stepTime);
        });
    });
}

void BaseTentacle::SetWideFast(float value) {
    const float wide = engine::math::Lerp(Const::MinWide, Const::MaxWide, engine::math::Clamp01(value));
    Tweens::Scale(GetTransform(), wide, 0.1f);
}

Vec3 BaseTentacle::StartPoint() const {
    GameObject* head = CurrentHead.Get();
    return head ? head->GetTransform().Position() : GetTransform().Position();
}

Vec3 BaseTentacle::EndPoint() const {
    if (IsStop && Points.size() == 5) {
        // The points may still wait for the last step's placing, and the drawn tip is read from
        // one of them.
        PlaceProfile();
        return Points[4]->Position();
    }
    return CurrentPoint;
}

void BaseTentacle::GetV3(Transform& tra, const Vec3& start, const Vec3& end, float xz, float y) {
    tra.SetPosition(tentacle::Weighted(start, end, xz, y));
}

void BaseTentacle::UpdatePos() {
    if (!IsReady()) return;
    // Read the end before the root moves: a paused tentacle's end is its drawn tip, which
    // travels with the body (the tentacle's parent) but must not follow the head's bobbing.
    const Vec3 end = EndPoint();
    const Vec3 start = StartPoint();
    GetTransform().SetPosition(start);
    // The profile, the curve and the bones' parent space are taken now, so points and bones
    // placed later get the locals they would get now.
    // Both are taken below the root: its parent (the body) stands still until the next step.
    if (tentacle::LayProfileLater(Points, PointChilds, GetTransform(), start, end, tentacle::WalkProfile, m_CurveFrame)) {
        m_ProfilePending = m_CurvePending = true;
    } else {
        // Settles an older postponed profile and clears its flag; otherwise a later call would put
        // the points back where that step wanted them.
        PlaceProfile();
        tentacle::LayProfile(Points, PointChilds, start, end, tentacle::WalkProfile, bezier);
        m_CurvePending = false;
    }
    m_BonesPending = tentacle::CanLayBonesLater(Bones, GetTransform(), m_BoneFrame);
    if (m_BonesPending) {
        // Keeps the Scale of this step, because its tween may move on before the bones are laid.
        m_BoneCoverage = Scale;
    } else {
        // The bones are laid at once here, so a curve still waiting to be read must reach bezier
        // first. No bones are pending, so this call stops after the curve.
        PoseBones();
        tentacle::LayBones(Bones, bezier, Scale);
    }
}

void BaseTentacle::PlaceProfile() const {
    if (!m_ProfilePending) return;
    m_ProfilePending = false;
    tentacle::PlaceProfile(Points, m_CurveFrame);
}

// The order is points, control points, bones, as each stage reads the one before. The flags are
// cleared on the way, so a second call in the same step costs nothing.
void BaseTentacle::PoseBones() {
    if (m_CurvePending) {
        m_CurvePending = false;
        PlaceProfile();
        tentacle::ReadControlPoints(m_CurveFrame, bezier);
    }
    if (!m_BonesPending) return;
    m_BonesPending = false;
    tentacle::LayBones(Bones, bezier, m_BoneCoverage, m_BoneFrame.Make());
}

void BaseTentacle::Update() { Step(); }

void BaseTentacle::Step() {
    if (!CurrentHead.Get()) return;
    UpdatePos();
    // A paused tentacle is still laid above, so it moves with its body, but it is not tested for
    // reach.
    if (IsStop || !IsConnect) return;
    FootPoint* slot = TargetPoint.Get();
    if (!slot) return;
    const Vec3 p = slot->Pos();
    const float dx = CurrentPoint.x - p.x, dz = CurrentPoint.z - p.z;
    const float reach = slot->MaxDistance * Const::PlayerScale;
    // Compares squares of the horizontal distance. With a reach of 2, an offset of 1.5 on both
    // axes gives 4.5 against 4 and the tentacle lets go.
    if (dx * dx + dz * dz > reach * reach) TakeBack(true);
}

ITentacleOwner* BaseTentacle::Owner() const {
    GameObject* parent = Parent.Get();
    return parent ? parent->GetComponent<ITentacleOwner>() : nullptr;
}

void BaseTentacle::TakeBack(bool needRefresh) {
    // The replacement is armed while this one is still full length, so for GrowTime both can be
    // seen in the slot.
    if (needRefresh)
        if (ITentacleOwner* owner = Owner()) owner->ReleaseTentacle(*this, CurrentIndex, TargetPoint.Get());
    // Keeps Step from calling TakeBack again while the tentacle shrinks.
    IsConnect = false;
    Tweens::Kill(&Scale);
    Tweens::To(Scale, 0.0f, GrowTime).SetLink(*this).OnComplete([this] { ReturnToPool(); });
}

void BaseTentacle::ReturnToPool() {
    // Without a head Step returns at once, so a pooled tentacle stays still.
    CurrentHead.Reset();
    if (MeshRenderer) MeshRenderer->SetSharedMaterial(InitMat);
    VFX::RemoveTentacle(&GetTransform());
}

void BaseTentacle::Restore() {
    // The bones may not be laid yet, and the tip read below has to be the one last decided.
    PoseBones();
    if (!Bones.empty()) {
        const Vec3 tip = Bones.back()->Position();
        CurrentPoint = Vec3(tip.x, 0.0f, tip.z);
    }
    IsStop = false;
}

void BaseTentacle::OnDisable() { Tweens::Kill(&GetTransform()); }

void BaseTentacle::OnDestroy() {
    // The updater captures this object and must not be called after it is gone.
    if (MeshRenderer) MeshRenderer->SetBonesUpdater({});
    Tweens::Kill(&GetTransform());
    Tweens::Kill(&Scale);
}

}  // namespace game
