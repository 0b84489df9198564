// The walking tentacle: a tube whose bones are laid every frame along a degree-4 Bézier
// curve from the head to a plant point on the ground. When the body has carried its foot
// slot too far from the plant point the tentacle pulls back into the head (and its owner
// arms a fresh one in the same slot); a pulled-back tentacle returns to the effects pool.
//
// Template ("Tentacl_UV"): children "Bones" (child 0 the chain's root, not driven; 1..n
// the driven bones, head to tip, n >= 2), "Points" (five nodes with one child each: the
// children's offsets bend the curve) and "Model" (the TubeRenderer drawn over the bones).
// The root's uniform scale is the tentacle's width.
//
// Each step decides the profile points' places, the curve and the bones' pose; all are worked
// out when someone reads them: the tube before drawing, Restore, a paused tentacle's drawn
// end, and any other reader after PoseBones(). A run that draws nothing (headless play) so
// skips the work of laying them every frame.
//
// Use: take one from the effects pool (VFX::GetTentacle), SetWide(width, true), set the mesh material, Init. From
// then on it animates itself; it never leaves the owner's list on its own (the owner hears
// of a step through ITentacleOwner::ReleaseTentacle). Nothing here allocates per frame.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tentacles/Bezier.h"
#include "game/tentacles/TentacleLayout.h"

#include <vector>

namespace engine {
class TubeRenderer;
}

namespace game {

class FootPoint;
class ITentacleOwner;

class BaseTentacle : public engine::Component {
public:
    // Own descendants, found at creation (they live and die with this object).
    std::vector<engine::Transform*> Points;       // the five profile points
    std::vector<engine::Transform*> PointChilds;  // child 0 of each point: the control points
    std::vector<engine::Transform*> Bones;        // children 1..n of "Bones"
    engine::WeakRef<engine::GameObject> CurrentHead;  // empty once released
    engine::WeakRef<FootPoint> TargetPoint;
    engine::Vec3 CurrentPoint{0};  // the plant point, world space
    int CurrentIndex = 0;          // slot index in the owner's foot points
    engine::TubeRenderer* MeshRenderer = nullptr;  // on "Model"
    engine::MaterialPtr InitMat;   // the template's material, restored on return to the pool
    float Scale = 0.0f;            // [0, 1]: how much of the curve the bones cover
    bool IsConnect = false;        // planted; false while pulling back
    Bezier bezier;                 // the curve of the last step, once PoseBones has run
    bool IsStop = false;           // paused: the end stays where it was drawn (on the body), no steps
    float OldWide = 1.0f;          // the width given at creation
    engine::WeakRef<engine::GameObject> Parent;  // the owning body

    static constexpr float GrowTime = 0.25f;  // seconds to grow or pull back

    // Arms a tentacle just taken from the pool. A zero InitPos plants it under the slot
    // (through the owner's GetFootPointPos); any other value plants it exactly there.
    void Init(engine::GameObject* head, engine::GameObject* parent, int index, FootPoint* endPoint,
              const engine::Vec3& InitPos);
    // isCreat: set the width at once and remember it; else the three-step width pop.
    void SetWide(float value, bool isCreat);
    // value in [0, 1] mapped onto Const::MinWide..MaxWide, over 0.1 s.
    void SetWideFast(float value);
    void UpdatePos();
    static void GetV3(engine::Transform& tra, const engine::Vec3& start, const engine::Vec3& end, float xz, float y);
    engine::Vec3 StartPoint() const;
    engine::Vec3 EndPoint() const;
    // Pulls back and returns to the pool. needRefresh first asks the owner for a
    // replacement in the same slot; pass false when removing the tentacle for good.
    virtual void TakeBack(bool needRefresh);
    void Stop() { IsStop = true; }
    // Re-plants under the drawn tip at height 0.
    void Restore();
    // Places the profile points, reads the curve of the last step and lays the bones along it
    // if that is not done yet. Call before reading `bezier` or the points', control points' or
    // bones' transforms.
    void PoseBones();

    ITentacleOwner* Owner() const;  // on Parent, or nullptr
    bool IsReady() const { return Points.size() == 5 && Bones.size() >= 2; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Step();
    void ReturnToPool();
    void WidePop(float value, float first, float second);
    // Places the points as the last step decided, if that is not done yet.
    void PlaceProfile() const;

    // The last step's profile: where the points go and where the control points stood.
    mutable tentacle::ProfileFrame m_CurveFrame;
    mutable bool m_ProfilePending = false;  // the points are not placed yet
    bool m_CurvePending = false;            // bezier not yet read from them
    tentacle::LaterChainFrame m_BoneFrame;  // the bones' parent space at the last step
    float m_BoneCoverage = 0.0f;       // Scale at the last step
    bool m_BonesPending = false;       // the last step's pose is not laid yet
};

}  // namespace game
