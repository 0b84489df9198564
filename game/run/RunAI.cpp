/*
 * Moves a person from its start to its end point and stops it when it is caught. StartRun waits in
 * a routine until the runner is near, then StartMove hands the movement to a tween that calls
 * EndMove on arrival. Capture also goes through EndMove, so the animator, routine and tween are
 * left in the same state whichever way the run ends.
 */
#include "game/run/RunAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackVenom.h"

#include <algorithm>

namespace game {

using engine::Transform;
using engine::Vec3;

void RunAI::Awake() {
    Attacked::Awake();
    Transform& t = GetTransform();
    Transform* model = t.Find("Model");
    animator = model ? model->GetGameObject().GetComponent<engine::Animator>() : nullptr;
    InitPos = OldPos = t.Position();
    Transform* tentacle = t.Find("Tentacle");
    Tentacle = tentacle ? &tentacle->GetGameObject() : nullptr;
    if (Tentacle) Tentacle->SetActive(false);
    Transform* end = t.Find("EndPoint");
    // Stored as a world position now, because "EndPoint" is a child and would move along with the
    // person. Without it the target is the person's own place.
    TargetPos = end ? end->Position() : t.Position();
}

// Sends the remembered state to the animator again whenever the object is switched on.
void RunAI::OnEnable() {
    if (animator) animator->SetBool("IsCaughted", m_IsCaughted);
}

void RunAI::OnDestroy() { MoveTween.Kill(); }

void RunAI::StartRun() {
    StopRoutine(m_RunRoutine);
    m_RunRoutine = StartRoutine(IStartRun());
}

engine::Routine RunAI::IStartRun() {
    co_await RunVenom::WaitUntilRunnerWithin(&GetTransform(), StartMoveDistance);
    StartMove();
}

void RunAI::StartMove() {
    if (animator) animator->SetBool("IsRun", true);
    // Constant speed: 12 units at Speed 4 take 3 seconds. The lower bound keeps a Speed of 0 from
    // dividing by zero.
    const float duration = glm::distance(GetTransform().Position(), TargetPos) / std::max(Speed, 0.001f);
    MoveTween.Kill();
    MoveTween = engine::TweenSystem::Of(GetWorld()).Move(GetTransform(), TargetPos, duration);
    MoveTween.SetEase(engine::Ease::Linear).SetLink(*this).OnComplete([this] { EndMove(); });
}

// Stops the waiting routine as well as the tween, so a person caught before it started does not
// set off later.
void RunAI::EndMove() {
    StopRoutine(m_RunRoutine);
    MoveTween.Kill();
    if (animator) animator->SetBool("IsRun", false);
}

void RunAI::OnTriggerEnter(engine::Component& other) {
    AttackVenom* venom = other.GetComponent<AttackVenom>();
    if (!venom) venom = other.GetComponentInChildren<AttackVenom>();
    if (venom) venom->EnterAttackRange(this);
}

void RunAI::StartCaptured() {
    Attacked::StartCaptured();
    EndMove();
    if (Tentacle) Tentacle->SetActive(true);
}

// A failed catch clears the caught flag but does not resume the run.
void RunAI::EndCaptured(bool isCaptured) {
    Attacked::EndCaptured(isCaptured);
    m_IsCaughted = isCaptured;
    EndMove();
    if (animator) animator->SetBool("IsCaughted", isCaptured);
    if (Tentacle) Tentacle->SetActive(false);
}

}  // namespace game
