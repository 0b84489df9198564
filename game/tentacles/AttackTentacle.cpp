/*
 * Drives one capture through a single float, Scale: tweened up it stretches the bones out along
 * the curve, tweened down it draws them back, and Step lays them from it on each update. The
 * phases are chained by tween completions, from Attack to StartCapturing to GetAI to FinishAttack,
 * with FailToGetAI as the way out before the person is held. IsStart gates the stepping,
 * IsChackState the test for a lost person, and IsGetAI tells Stop which ending applies.
 */
#include "game/tentacles/AttackTentacle.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/tentacles/AttackVenom.h"
#include "game/tentacles/Attacked.h"
#include "game/tentacles/TentacleLayout.h"

namespace game {

using engine::Transform;
using engine::Tweens;
using engine::Vec3;

void AttackTentacle::Awake() {
    Tra = &GetTransform();
    std::string problem = tentacle::FindParts(*Tra, "Bones", 1, Points, &m_PointChilds, Bones);
    TargetPoint = Tra->Find("TargetPoint");
    engine::GameObject* model = GetGameObject().Find("Model");
    MeshRenderer = model ? model->GetComponent<engine::TubeRenderer>() : nullptr;
    if (problem.empty() && !TargetPoint) problem = "needs a child \"TargetPoint\"";
    if (problem.empty() && !MeshRenderer) problem = "needs a child \"Model\" with a TubeRenderer";
    if (!problem.empty()) {
        engine::Log::ErrorOnce("AttackTentacle:" + Name(), "attack tentacle '" + Name() + "': the template " + problem);
        // Empty lists make UpdatePos return at its size check, before it touches TargetPoint,
        // which may be null here.
        Points.clear();
        Bones.clear();
        return;
    }
    MeshRenderer->SetBones(Bones);
    Vec3 initial[5];
    for (int i = 0; i < 5; ++i) initial[i] = m_PointChilds[size_t(i)]->Position();
    bezier.Init(initial);
}

void AttackTentacle::Init(AttackVenom& venom) { User = &venom; }

Vec3 AttackTentacle::CurrentPoint() const {
    // Aims one unit above the person's origin. Without a person the arm's own TargetPoint serves,
    // so a pull-back keeps the end where UpdatePos last put it.
    if (Attacked* target = CurrentTargetOBJ.Get()) return target->GetTransform().Position() + engine::math::Up;
    return TargetPoint ? TargetPoint->Position() : GetTransform().Position();
}

void AttackTentacle::Attack(Attacked* ai, float wide) {
    IsChackState = true;
    IsStart = true;
    CurrentTargetOBJ = ai;
    GetTransform().SetLocalScale(Vec3(wide));
    Scale = 0.0f;
    TChangeValue.Kill();
    TChangeValue = Tweens::To(Scale, 1.0f, ReachTime).SetLink(*this).OnComplete([this] { StartCapturing(); });
    // Runs after the reach tween exists: if the person is already lost, FailToGetAI kills that
    // tween and puts the pull-back in its place. In the other order the reach would overwrite it.
    Step();
}

void AttackTentacle::Update() { Step(); }

void AttackTentacle::Step() {
    if (!IsStart) return;
    // Comes before the loss test, so TargetPoint already holds the latest end when FailToGetAI
    // drops the person.
    UpdatePos();
    if (!IsChackState) return;
    AttackVenom* user = User.Get();
    Attacked* target = CurrentTargetOBJ.Get();
    // A person destroyed mid-capture counts as lost.
    if (!target || (user && user->IsLose(target->GetTransform()))) FailToGetAI(false);
}

void AttackTentacle::UpdatePos() {
    if (Points.size() != 5 || Bones.size() < 2) return;
    const Vec3 start = GetTransform().Position();
    tentacle::LayProfile(Points, m_PointChilds, start, CurrentPoint(), tentacle::AttackProfile, bezier);
    tentacle::LayBones(Bones, bezier, Scale);
    // Needs the curve just laid; this is the place CurrentPoint falls back to.
    TargetPoint->SetPosition(bezier.GetPoint(1.0f));
}

// IsChackState stays on here, so Step can still end the capture while the timer runs.
void AttackTentacle::StartCapturing() {
    TCapturing.Kill();
    Attacked* target = CurrentTargetOBJ.Get();
    AttackVenom* user = User.Get();
    if (!target) {
        FailToGetAI(false);
        return;
    }
    target->StartCaptured();
    m_Progress = 1.0f;
    // Without an owner the duration is 0 and the capture is instant.
    const float duration = user ? user->GetAttackTime(target->HP()) : 0.0f;
    if (duration <= 0.0f) {  // an instant capture: no timer, no frame in between
        m_Progress = 0.0f;
        target->RefreshCapturedProgress(m_Progress);
        GetAI();
        return;
    }
    // Linear, so the progress shows the share of time left: with a duration of 2 s it stands at
    // 0.75 after 0.5 s.
    TCapturing = Tweens::To(m_Progress, 0.0f, duration)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(*this)
                     .OnUpdate([this] {
                         if (Attacked* t = CurrentTargetOBJ.Get()) t->RefreshCapturedProgress(m_Progress);
                     })
                     .OnComplete([this] { GetAI(); });
}

void AttackTentacle::GetAI() {
    Attacked* target = CurrentTargetOBJ.Get();
    if (!target) {
        FailToGetAI(false);
        return;
    }
    IsGetAI = true;
    // From here the person can no longer get away, and Step skips the IsLose test.
    IsChackState = false;
    target->EndCaptured(true);
    // Following fixes x and z and leaves the height alone, which frees y for the lift tween.
    target->SetFollow(&GetTransform());
    Tweens::MoveY(target->GetTransform(), LiftHeight, LiftTime);
    TChangeValue.Kill();
    // The same value shortens the arm and places the model on the curve, so the two stay together.
    // InQuad starts slowly: halfway through the time Scale is still 1 - 0.5 * 0.5 = 0.75.
    TChangeValue = Tweens::To(Scale, 0.0f, ReelTime)
                       .SetEase(engine::Ease::InQuad)
                       .SetLink(*this)
                       .OnUpdate([this] {
                           Attacked* t = CurrentTargetOBJ.Get();
                           if (t && t->Model) t->Model->SetPosition(bezier.GetPoint(Scale));
                       })
                       .OnComplete([this] { FinishAttack(true); });
}

void AttackTentacle::FailToGetAI(bool IsDeath) {
    IsChackState = false;
    // Must precede the Reset below, because it reads the person from CurrentTargetOBJ to release
    // them.
    StopCapturing();
    CurrentTargetOBJ.Reset();
    TChangeValue.Kill();
    if (IsDeath) {
        Scale = 0.0f;
        // Lays the bones once more at zero length, since no later step will do it before the arm
        // is finished.
        UpdatePos();
        FinishAttack(false);
        return;
    }
    TChangeValue = Tweens::To(Scale, 0.0f, LoseTime)
                       .SetEase(engine::Ease::InQuad)
                       .SetLink(*this)
                       .OnComplete([this] { FinishAttack(false); });
}

void AttackTentacle::StopCapturing() {
    TCapturing.Kill();
    if (Attacked* target = CurrentTargetOBJ.Get()) target->EndCaptured(false);
}

void AttackTentacle::FinishAttack(bool isGet) {
    IsGetAI = false;
    Attacked* target = CurrentTargetOBJ.Get();
    if (isGet && target) {
        target->SetFollow(nullptr);
        if (target->Model) target->Model->SetLocalPosition(Vec3(0, -0.1f, 0));
        if (target->Collider) target->Collider->SetEnabled(false);
        target->GetGameObject().SetActive(false);
    }
    // Goes off before the owner is told, so an attack begun inside that call is not cancelled on
    // return.
    IsStart = false;
    // A person destroyed while being reeled in is reported as nullptr, just like a failure.
    if (AttackVenom* user = User.Get()) user->FinishAttack(isGet ? target : nullptr);
}

void AttackTentacle::Stop() {
    if (!IsStart) return;
    TChangeValue.Kill();
    if (IsGetAI) FinishAttack(true);
    else FailToGetAI(true);
    GetGameObject().SetActive(false);
}

void AttackTentacle::OnDestroy() {
    // The tween callbacks capture this object, so they must not outlive it.
    TChangeValue.Kill();
    TCapturing.Kill();
}

}  // namespace game
