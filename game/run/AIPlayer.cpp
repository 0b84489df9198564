/*
 * Runs a numbered rival that stands on pooled tentacles, glides to an end point and either hits
 * the runner or is eaten. Awake collects the child nodes and foot points that Init, called from
 * Start, then uses to set the label, arm the tentacles and place the head. StartRun launches a
 * routine that waits for the runner before starting the move, and OnTriggerEnter settles the
 * meeting by comparing numbers. The static list All lets RefreshAll recolour the tips together.
 */
#include "game/run/AIPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/Const.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/tentacles/FootPoint.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Transform;
using engine::Vec3;

void AIPlayer::RefreshAll(int num) {
    for (AIPlayer* ai : All) ai->RefreshTipColor(num);
}

void AIPlayer::Awake() {
    Transform& t = GetTransform();
    Head = t.Find("Head");
    HeadModel = t.Find("Head/Model");
    Points.clear();
    if (Transform* points = t.Find("Points"))
        for (Transform* child : points->Children())
            if (auto* slot = child->GetGameObject().GetComponent<FootPoint>()) Points.push_back(slot);
    m_Collider = GetComponent<engine::Collider>();
    Transform* end = t.Find("EndPoint");
    // Taken once as a world position, because EndPoint is a child and would travel along with the
    // moving rival. Without it the target is the rival's own place.
    TargetPos = end ? end->Position() : t.Position();
    Tip = t.Find("Tip");
    Sprite = Tip ? Tip->GetGameObject().GetComponent<engine::Billboard>() : nullptr;
    Transform* num = t.Find("Tip/Num");
    Num = num ? num->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
    Tentacles.reserve(Points.size());
    // The pooled tentacles are parented here, a released one beside its replacement.
    t.ReserveChildren(t.ChildCount() + 2 * int(Points.size()));
    All.push_back(this);
}

void AIPlayer::Start() { Init(); }

void AIPlayer::OnDestroy() {
    MoveTween.Kill();
    // All holds plain pointers, so an entry left behind would dangle in RefreshAll.
    All.erase(std::remove(All.begin(), All.end(), this), All.end());
}

void AIPlayer::Init() {
    if (Num) Num->SetText(std::to_string(InitNum));
    RemoveAllTentacles();
    if (!m_SkinMat) m_SkinMat = BaseVenom::SkinMaterial(0);
    // A negative InitNum counts as 0 here, and the foot points cap the result below.
    const int count = std::max(InitNum, 0) + Const::DefaultTentacleNum;
    if (count > int(Points.size()))
        engine::Log::ErrorOnce("AIPlayer.Points:" + Name(), "rival '" + Name() + "' has " +
                                                                std::to_string(Points.size()) + " foot points, needs " +
                                                                std::to_string(count));
    const int n = std::min(count, int(Points.size()));
    for (int k = 0; k < n; ++k) {
        // The empty slot exists before Arm runs, so index k is already valid while the tentacle
        // initialises. It is filled afterwards only if still empty, and removed again when Arm
        // returns null.
        Tentacles.emplace_back();
        BaseTentacle* tentacle = Arm(k, Points[size_t(k)], GetRandomInitPos());
        if (!tentacle) {
            Tentacles.pop_back();
            break;
        }
        if (!Tentacles[size_t(k)]) Tentacles[size_t(k)] = tentacle;
    }
    OldH = BaseVenom::RideHeight(InitNum);
    if (Head) Head->SetLocalPosition(Vec3(0, OldH, 0));
}

// Null when the pool yields no copy or the copy has no BaseTentacle. Width and skin are set on
// each taken copy because pooled copies keep their last values.
BaseTentacle* AIPlayer::Arm(int index, FootPoint* point, const Vec3& initPos) {
    Transform* taken = VFX::GetTentacle(&GetTransform());
    BaseTentacle* tentacle = taken ? taken->GetGameObject().GetComponent<BaseTentacle>() : nullptr;
    if (!tentacle) return nullptr;
    tentacle->SetWide(BaseVenom::WideFor(InitNum), true);
    if (tentacle->MeshRenderer && m_SkinMat) tentacle->MeshRenderer->SetSharedMaterial(m_SkinMat);
    tentacle->Init(Head ? &Head->GetGameObject() : &GetGameObject(), &GetGameObject(), index, point, initPos);
    return tentacle;
}

void AIPlayer::RemoveAllTentacles() {
    while (!Tentacles.empty()) {
        if (BaseTentacle* last = Tentacles.back().Get()) last->TakeBack(false);
        Tentacles.pop_back();
    }
}

void AIPlayer::ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) {
    (void)tentacle;
    if (index < 0 || index >= int(Tentacles.size())) return;
    // Cleared first so that the check after Arm can tell an empty slot from one already refilled.
    // If no tentacle can be had, the slot stays empty and the other indices keep their meaning.
    Tentacles[size_t(index)].Reset();
    BaseTentacle* fresh = Arm(index, point, Vec3(0));
    if (fresh && !Tentacles[size_t(index)]) Tentacles[size_t(index)] = fresh;
}

Vec3 AIPlayer::GetRandomInitPos() {
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 p = GetTransform().Position();
    const float a = float(random.Range(-1, 1));
    const float r = random.Range(0.5f, 1.0f);
    // Flipping the sign on each call puts successive points on opposite sides in z, 0.5 to 1 times
    // PlayerScale away.
    TentaclePosSign = -TentaclePosSign;
    return Vec3(p.x + a, 0, p.z + r * float(TentaclePosSign) * Const::PlayerScale);
}

void AIPlayer::RefreshTipColor(int num) {
    // Uses the same comparison as OnTriggerEnter: for a rival of 10, 9 shows Red while 10 shows
    // Green.
    const engine::Color c = num < InitNum ? Red : Green;
    if (Sprite) Sprite->color = c;
}

void AIPlayer::StartRun() {
    // Ends a wait still pending, so two routines never start the move.
    StopRoutine(m_RunRoutine);
    m_RunRoutine = StartRoutine(IStartRun());
}

engine::Routine AIPlayer::IStartRun() {
    co_await RunVenom::WaitUntilRunnerWithin(&GetTransform(), StartMoveDistance);
    // A distance of 6 at Speed 3 gives 2 seconds; the lower bound keeps a zero or negative Speed
    // from breaking the division.
    const float duration = glm::distance(GetTransform().Position(), TargetPos) / std::max(Speed, 0.001f);
    MoveTween = engine::TweenSystem::Of(GetWorld()).Move(GetTransform(), TargetPos, duration);
    MoveTween.SetEase(engine::Ease::Linear).SetLink(*this);
}

void AIPlayer::Hide() { GetGameObject().SetActive(false); }

void AIPlayer::OnTriggerEnter(engine::Component& other) {
    if (IsEaten) return;
    RunVenom* venom = other.GetComponent<RunVenom>();
    if (!venom) venom = other.GetComponentInChildren<RunVenom>();
    if (!venom) return;
    // Ties go to the runner: against a rival of 10, 9 is hit, while 10 eats it and AdjustNum
    // receives 10. A hit leaves IsEaten false, so the rival can strike again.
    if (venom->InitNum < InitNum) {
        if (MainPlayer* runner = venom->Runner()) runner->Hit(GetTransform().Position());
        return;
    }
    // Set before the effects and the number change, so a further trigger call returns at once and
    // the rival is counted once.
    IsEaten = true;
    if (m_Collider) m_Collider->SetEnabled(false);
    if (Transform* fx = VFX::GetResources("Death")) fx->SetPosition(Head ? Head->Position() : GetTransform().Position());
    MoveTween.Kill();
    GetGameObject().SetActive(false);
    static constexpr const char* Eat[3] = {"EatBlack1", "EatBlack2", "EatBlack3"};
    SFX::ShowSound(Eat[GetWorld().GetRandom().Range(0, 3)]);
    venom->AdjustNum(InitNum);
}

}  // namespace game
