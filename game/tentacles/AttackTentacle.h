// The catching arm: one extra tentacle on a body's head that reaches out to a person,
// holds them while a capture timer runs, and reels them into the head.
//
//   idle (IsStart false, object inactive) -> reaching (Scale 0 -> 1 in 0.25 s)
//   -> capturing (timer of User.GetAttackTime(HP) seconds) -> reeling in (IsGetAI,
//   Scale 1 -> 0 in 0.25 s, the person riding the tip) -> idle (User.FinishAttack(ai)).
//   A person lost while reaching or capturing (User.IsLose) ends it with a 0.1 s
//   pull-back and a null result.
//
// Template (child "AttackTentacle" of a body's "HeadObj/Head"): "Points" (five nodes with
// one child each; point 4's child at zero offset, so the resting end stays put), "Bones"
// (child 0 not driven, 1..n driven), "Model" (TubeRenderer) and "TargetPoint" (the resting
// end, kept at the tip). The root sits on the head and is never moved by the arm.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/tentacles/Bezier.h"

#include <vector>

namespace engine {
class TubeRenderer;
}

namespace game {

class AttackVenom;
class Attacked;

class AttackTentacle : public engine::Component {
public:
    // Room for the parts made with the object: it first wakes in the middle of play, when
    // the body first reaches for a target.
    AttackTentacle() {
        Points.reserve(5);
        m_PointChilds.reserve(5);
        Bones.reserve(32);
    }
    std::vector<engine::Transform*> Points;  // own descendants, found at creation
    std::vector<engine::Transform*> Bones;
    Bezier bezier;
    engine::WeakRef<Attacked> CurrentTargetOBJ;
    float Scale = 0.0f;
    engine::Transform* Tra = nullptr;          // own node
    engine::Transform* TargetPoint = nullptr;  // child "TargetPoint"
    bool IsChackState = false;  // the capture may still be lost
    bool IsStart = false;       // an attack is under way
    bool IsGetAI = false;       // reeling in
    engine::Tween TCapturing;
    engine::Tween TChangeValue;
    engine::TubeRenderer* MeshRenderer = nullptr;  // on "Model"
    engine::WeakRef<AttackVenom> User;

    static constexpr float ReachTime = 0.25f;
    static constexpr float ReelTime = 0.25f;
    static constexpr float LoseTime = 0.1f;
    static constexpr float LiftHeight = 1.5f;
    static constexpr float LiftTime = 0.2f;

    void Init(AttackVenom& venom);
    void Attack(Attacked* ai, float wide);
    // Aborts what is under way: reeling in finishes as a success, anything else as a
    // failure at once; then switches the arm off. Does nothing when idle.
    void Stop();
    engine::Vec3 CurrentPoint() const;
    void UpdatePos();
    float CaptureProgress() const { return m_Progress; }  // 1 -> 0 while capturing

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Step();
    void StartCapturing();
    void GetAI();
    void FailToGetAI(bool IsDeath);
    void StopCapturing();
    void FinishAttack(bool isGet);

    std::vector<engine::Transform*> m_PointChilds;
    float m_Progress = 1.0f;
};

}  // namespace game
