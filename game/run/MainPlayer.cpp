/*
 * Moves the runner along the track and switches it from the tentacle body to the attack bodies.
 * Update writes the position from m_XPos and m_ZPos each frame, so knocks and long jumps tween
 * those fields instead of the transform, while height is left to physics and tweens. Level, Speed
 * and Range change through AdjustNum, and RefreshValue passes them on to the bodies, the tip and
 * the weapon display. Init has to run before play; Finish sets IsStop, after which Update does
 * nothing.
 */
#include "game/run/MainPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"
#include "game/run/CameraControl.h"
#include "game/fx/GravityControl.h"
#include "game/run/IRunPanels.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using engine::Vec3;

namespace {

constexpr float HitDistance = 3.0f;       // units pushed back
constexpr float HitTime = 0.4f;           // seconds
constexpr float LongJumpDistance = 15.0f; // units forward
constexpr float LongJumpTime = 1.5f;      // seconds
constexpr float LongJumpHeight = 6.0f;    // world height at the top
constexpr float LongJumpHeadLift = 2.0f;  // head's extra local height
constexpr float ChangeCameraTime = 0.5f;  // seconds of a camera switch
const char* const MaxXPositionError =
    "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If you are in the "
    "LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!";

engine::TweenSystem& TweensOf(engine::Component& c) { return engine::TweenSystem::Of(c.GetWorld()); }

}  // namespace

void MainPlayer::Awake() {
    Venom = GetComponentInChildren<RunVenom>(true);
    AttackPlayerList.clear();
    std::vector<AttackPlayer*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    for (AttackPlayer* a : found) AttackPlayerList.emplace_back(a);
    // The attack form is switched off until the change: its animators bind now, not then.
    std::vector<engine::Animator*> animators;
    for (AttackPlayer* a : found) a->GetGameObject().GetComponentsInChildren(animators, true);
    for (engine::Animator* animator : animators) animator->Prepare();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // The attack form's extra gravity, made now and switched on by Change.
    if (!GetComponent<GravityControl>()) GetGameObject().AddComponent<GravityControl>().SetEnabled(false);
    m_StartPosition = GetTransform().Position();
    m_LastPosition = m_StartPosition;
    m_ZPos = m_StartPosition.z;
    m_TargetSpeed = GetDefaultSpeed();
}

// The attack form runs at 80 % of the tentacle speed. Callers store the result in m_TargetSpeed,
// so it has to be asked for again after PlayerState changes.
float MainPlayer::GetDefaultSpeed() const {
    return Const::PlayerMoveSpeed * (PlayerState == BasePlayerState::Tentacle ? 1.0f : 0.8f);
}

// Seconds between attacks: 0.5 at speed 0, 0.3 at speed 400, and 0.1 from speed 800 upwards.
float MainPlayer::AttackInterval(float speed) { return std::max(0.5f - speed / 2000.0f, 0.1f); }
// Every 100 points of range add one unit, so a range of 100 reaches 8.8.
float MainPlayer::AttackReach(float range) { return 7.8f + range / 100.0f; }

engine::GameObject* MainPlayer::VenomObject() const {
    engine::Component* venom = Venom.Get();
    return venom ? &venom->GetGameObject() : nullptr;
}
engine::Transform* MainPlayer::VenomHeadObj() const {
    engine::GameObject* venom = VenomObject();
    return venom ? venom->GetTransform().Find("HeadObj") : nullptr;
}
// The long jump lifts this inner head, while GetPlayerTop reads its parent, HeadObj.
engine::Transform* MainPlayer::VenomHead() const {
    engine::GameObject* venom = VenomObject();
    return venom ? venom->GetTransform().Find("HeadObj/Head") : nullptr;
}

Vec3 MainPlayer::GetPlayerTop() const {
    if (engine::Transform* head = VenomHeadObj()) return head->Position();
    return GetTransform().Position();
}

template <typename F>
void MainPlayer::ForEachAttackPlayer(F&& f) {
    for (auto& body : AttackPlayerList)
        if (AttackPlayer* a = body.Get()) f(*a);
}

// The index follows the order in which Awake found the bodies: 0 main, 1 double, 2 triple. A
// missing body is logged once and nothing is shown.
void MainPlayer::ShowAttackPlayer(size_t index) {
    AttackPlayer* body = index < AttackPlayerList.size() ? AttackPlayerList[index].Get() : nullptr;
    if (!body) {
        engine::Log::ErrorOnce("MainPlayer.AttackPlayerList",
                               "MainPlayer: AttackPlayerList needs three attack bodies (main, double, triple)");
        return;
    }
    body->Show();
}

// The tip is made before RefreshValue so that it can show the level, and RefreshValue runs before
// the tentacle body's Init, which sets that body's own number. The attack bodies get their owner
// before their Init and are then hidden.
void MainPlayer::Init(bool isBossLevel) {
    IsBossLevel = isBossLevel;
    PlayerState = BasePlayerState::Tentacle;
    m_StartPosition = GetTransform().Position();
    m_ZPos = m_StartPosition.z;
    m_Speed = 0;
    m_TargetSpeed = GetDefaultSpeed();
    ForEachAttackPlayer([this](AttackPlayer& a) {
        a.Player = this;
        a.Init();
        a.Hide();
    });
    IRunPanels* panels = IRunPanels::Inst;
    UITip = panels ? panels->ShowLevelTip(GetTransform(), Vec3(0, -1, 0)) : nullptr;
    RefreshValue(true);
    if (RunVenom* venom = Venom.Get()) venom->Init();
    // A boss level starts in the attack form. The main body's object is only switched on here; its
    // Show waits for GameStart.
    if (IsBossLevel) {
        PlayerState = BasePlayerState::Attack;
        if (engine::GameObject* venom = VenomObject()) venom->SetActive(false);
        if (!AttackPlayerList.empty())
            if (engine::Component* main = AttackPlayerList[0].Get()) main->GetGameObject().SetActive(true);
    }
}

void MainPlayer::GameStart() {
    if (!IsBossLevel) return;
    // Stops the advance along the track but not the sideways movement, since Update still computes
    // its step from the speed.
    IsGoForward = false;
    ShowAttackPlayer(0);
    // Init chose the target speed while the state was still Tentacle, so the attack form's speed
    // is set here.
    m_TargetSpeed = GetDefaultSpeed();
    if (IRunPanels* panels = IRunPanels::Inst) panels->ShowDoubleButton();
}

// With isInit the numbers are read afresh from the world model and the current skin, dropping what
// doors changed; otherwise the current numbers are just passed on. Without a world model they stay
// as they are.
void MainPlayer::RefreshValue(bool isInit) {
    if (isInit) {
        if (WorldModel* world = DataContral::CurrentWorld()) {
            const SkinData& skin = world->CurrentSkinData();
            Level = world->GetInitLevel();
            Speed = world->Speed.Value() + float(skin.Speed);
            Range = world->Range.Value() + skin.Range;
        } else {
            engine::Log::ErrorOnce("MainPlayer.NoWorld", "MainPlayer: no player model; the run's numbers stay as set");
        }
    }
    // Before its Init the body has no tentacles to keep in step; Init sets its number.
    if (RunVenom* venom = Venom.Get(); venom && venom->IsInit) venom->AdjustNum(venom->GetInitNum() - venom->InitNum);
    // Speed and Range are turned into seconds and units once here, so the attack bodies share the
    // same values.
    const float interval = AttackInterval(Speed), reach = AttackReach(Range);
    ForEachAttackPlayer([&](AttackPlayer& a) { a.RefreshData(Level, interval, reach); });
    if (engine::GameObject* tip = UITip.Get())
        if (engine::GameObject* num = tip->Find("Num"))
            if (auto* text = num->GetComponent<engine::ui::Text>()) text->SetText(std::to_string(Level));
    if (IRunPanels* panels = IRunPanels::Inst) panels->RefreshWeaponPro();
}

// Range and Speed stop at 0 and Level at 1. Diamonds change money and none of the run's numbers,
// yet the refresh at the end still runs.
void MainPlayer::AdjustNum(BaseDoorType doorType, int value) {
    switch (doorType) {
    case BaseDoorType::Range: Range = std::max(Range + float(value), 0.0f); break;
    case BaseDoorType::Speed: Speed = std::max(Speed + float(value), 0.0f); break;
    case BaseDoorType::Level:
        if (engine::GameObject* tip = UITip.Get()) {
            engine::Transform& t = tip->GetTransform();
            TweensOf(*this).Complete(&t);  // a punch started mid-punch would end off its scale
            TweensOf(*this).PunchScale(t, Vec3(0.2f), 0.2f, 10, 1.0f);
        }
        Level = std::max(Level + value, 1);
        // The tip shows the door's value, not the loss after the limit: at level 3 a value of -5
        // leaves level 1 and shows -5.
        if (value < 0) ShowLevelDropTip(value);
        break;
    case BaseDoorType::Diamond:
        ICoursePanels::ChangeMoney(float(value));
        break;
    }
    RefreshValue(false);
}

void MainPlayer::ShowLevelDropTip(int value) {
    engine::Random& random = GetWorld().GetRandom();
    float dx = random.Range(-1.0f, 1.0f);
    float dy = random.Range(-1.0f, 1.0f);
    // The random offset of up to one unit each way keeps tips from quick successive drops from
    // lying exactly on each other.
    Vec3 ui = ToolManager::GetUIPos(GetTransform().Position() + Vec3(dx, dy, 0));
    std::string text = fmt::format("{}\nLevel", value);
    IRunPanels* panels = IRunPanels::Inst;
    if (!panels || !panels->ShowFloatingTip("AttackTip", engine::Color(1, 0, 0, 1), text, 50.0f, ui))
        engine::Log::ErrorOnce("MainPlayer.AttackTip",
                               "MainPlayer: the tip template \"AttackTip\" (or the interface root) is missing; "
                               "level drops show no tip");
}

// Adds the drag to the target, not to the current position, so the target can run ahead and Update
// catches up. A maximum of 0 logs an error and pins the target to 0.
void MainPlayer::SetDeltaPosition(float normalizedDeltaPosition) {
    if (m_MaxXPosition == 0) engine::Log::Error("{}", MaxXPositionError);
    float h = CameraControl::Inst ? CameraControl::Inst->GetH() : 0.0f;
    float a = (h - 6.0f) / 6.0f;
    // The gain is 1 up to a camera height of 6, 1.25 at 9 and 1.5 from 12 on. A drag of 0.5 at
    // height 9 moves the target 0.5 * 4 * 1.25 = 2.5 units.
    float gain = a < 0 ? 1.0f : 1.0f + 0.5f * std::min(a, 1.0f);
    m_TargetPosition = std::clamp(m_TargetPosition + normalizedDeltaPosition * 4.0f * gain, -m_MaxXPosition,
                                  m_MaxXPosition);
    m_HasInput = true;
}

void MainPlayer::Update() {
    if (IsStop) return;
    float dt = GetWorld().GetTime().deltaTime;
    if (m_AutoMoveForward || m_HasInput) {
        // Speed approaches the target from either side and the max or min stops it there, so a
        // long frame cannot overshoot.
        if (m_Speed > m_TargetSpeed) m_Speed = std::max(m_Speed - m_DecelerationSpeed * dt, m_TargetSpeed);
        else m_Speed = std::min(m_Speed + m_AccelerationSpeed * dt, m_TargetSpeed);
    } else {
        m_Speed = std::max(m_Speed - m_DecelerationSpeed * dt, 0.0f);
    }
    float step = dt * (m_Speed + FowardSpeed);
    if (IsGoForward) m_ZPos += step;
    if (m_HasInput) {
        // Sideways movement scales with the forward step, so a runner with no speed does not
        // slide. It closes the share k of the gap, but at most k units: with k = 0.2 a gap of 3
        // closes by 0.2, not 0.6, and a gap of 0.5 by 0.1.
        float k = step * m_HorizontalSpeedFactor;
        float move = (m_TargetPosition - m_XPos) * std::clamp(k, 0.0f, 1.0f);
        m_XPos += std::clamp(move, -k, k);
    }
    engine::Transform& t = GetTransform();
    // Height is read back from the transform so that gravity and the jump tweens keep effect; x
    // and z set there by other code are overwritten.
    Vec3 position(m_XPos, t.Position().y, m_ZPos);
    t.SetPosition(position);
    m_LastPosition = position;
}

// Pushes the runner level with the ground, straight away from startPos. From z = 8 with the source
// at z = 10 and the same x, the target is z = 5.
void MainPlayer::Hit(const Vec3& startPos, float length) {
    (void)length;
    Vec3 position = GetTransform().Position();
    Vec3 away(position.x - startPos.x, 0, position.z - startPos.z);
    float len = glm::length(away);
    // A source at the runner's own spot gives no direction; zero avoids dividing by zero and
    // leaves the runner in place.
    Vec3 direction = len < 0.00001f ? Vec3(0) : away / len;
    Vec3 target = position + direction * HitDistance;
    target.x = std::clamp(target.x, -m_MaxXPosition, m_MaxXPosition);
    // An earlier push still waiting would otherwise complete the new push's tweens when its own
    // time ran out.
    StopRoutine(m_HitRoutine);
    m_HitRoutine = StartRoutine(IHit(target.x, target.z));
    if (PlayerState == BasePlayerState::Attack && !AttackPlayerList.empty())
        if (AttackPlayer* main = AttackPlayerList[0].Get()) main->Hit();
    SFX::ShowSound("Back");
}

engine::Routine MainPlayer::IHit(float targetX, float targetZ) {
    m_HasInput = false;
    engine::TweenSystem& tweens = TweensOf(*this);
    // Ends whatever tween still drives these fields, including the forward tween of a long jump,
    // so that two do not write one value.
    tweens.Kill(&m_XPos);
    tweens.Kill(&m_ZPos);
    tweens.To(m_XPos, targetX, HitTime).SetLink(*this);
    tweens.To(m_ZPos, targetZ, HitTime).SetLink(*this);
    co_await engine::WaitSeconds(HitTime);
    // Routines resume before this frame's tween pass: land the push first, so the target
    // is where the runner ends up and a held finger causes no drift.
    tweens.Complete(&m_XPos);
    tweens.Complete(&m_ZPos);
    m_TargetPosition = m_XPos;
}

void MainPlayer::Jump(float power, float foward) {
    if (engine::Rigidbody* rb = m_Rigidbody.Get()) {
        // Clearing the velocity first makes the jump independent of how fast the runner was
        // falling.
        rb->SetVelocity(Vec3(0));
        rb->AddForce(Vec3(0, power, 0), engine::ForceMode::Force);
    }
    // The forward boost fades evenly to zero in one second, so a value of 10 adds about 5 units
    // while the runner advances. The older fade is killed so it cannot pull down the new boost.
    FowardTweener.Kill();
    FowardSpeed = foward;
    FowardTweener = TweensOf(*this).To(FowardSpeed, 0.0f, 1.0f).SetEase(engine::Ease::Linear).SetLink(*this);
}

void MainPlayer::Jump() {
    float targetZ = GetTransform().Position().z + LongJumpDistance;
    StopRoutine(m_JumpRoutine);
    m_JumpRoutine = StartRoutine(IJump(targetZ));
}

// Carries the tentacle form through the long jump without forces: Pause on the body at the start
// is matched by Restore after the landing.
engine::Routine MainPlayer::IJump(float targetZ) {
    m_HasInput = false;
    if (RunVenom* venom = Venom.Get()) venom->Pause();
    engine::TweenSystem& tweens = TweensOf(*this);
    engine::Transform& t = GetTransform();
    float y0 = t.Position().y;
    engine::Transform* head = VenomHead();
    float h0 = head ? head->LocalPosition().y : 0.0f;
    if (head) tweens.LocalMoveY(*head, h0 + LongJumpHeadLift, LongJumpTime * 0.3f).SetEase(engine::Ease::OutCubic);
    // The rise takes 0.75 s, and its completion starts a fall of the same length back to y0, so
    // both end with the 1.5 s wait below.
    tweens.MoveY(t, LongJumpHeight, LongJumpTime * 0.5f)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([&t, y0] {
            engine::TweenSystem::Of(t.GetGameObject().GetWorld())
                .MoveY(t, y0, LongJumpTime * 0.5f)
                .SetEase(engine::Ease::InCubic);
        });
    // Linear easing over 15 units in 1.5 s gives a steady 10 units per second.
    tweens.Kill(&m_ZPos);
    tweens.To(m_ZPos, targetZ, LongJumpTime).SetEase(engine::Ease::Linear).SetLink(*this);
    co_await engine::WaitSeconds(LongJumpTime);
    // The head is looked up again because the body may have gone during the wait; h0 brings it
    // back to its height before the jump.
    if (engine::Transform* h = VenomHead()) tweens.LocalMoveY(*h, h0, LongJumpTime * 0.3f).SetEase(engine::Ease::OutBack);
    // Drops the sideways target left from before the jump, which would otherwise pull the runner
    // aside on landing.
    m_TargetPosition = m_XPos;
    if (RunVenom* venom = Venom.Get()) venom->Restore();
}

// PlayerState is set first because GetDefaultSpeed below depends on it.
void MainPlayer::Change() {
    PlayerState = BasePlayerState::Attack;
    if (engine::GameObject* venom = VenomObject()) venom->SetActive(false);
    ShowAttackPlayer(0);
    if (CameraControl::Inst) CameraControl::Inst->SwitchCamMode(CameraAnglePreset::Attack, ChangeCameraTime);
    m_AutoMoveForward = true;
    m_TargetSpeed = GetDefaultSpeed();
    if (IRunPanels* panels = IRunPanels::Inst) {
        panels->ShowDoubleButton();
        panels->ShowDouble();
    }
    if (engine::Transform* fx = VFX::GetResources("Transform")) fx->SetPosition(GetTransform().Position() + Vec3(0, 2, 0));
    // Hands the height over to physics, so the runner can fall and take the force of Jump; ToEnd
    // reverses these two settings.
    if (engine::Rigidbody* rb = m_Rigidbody.Get()) {
        rb->SetUseGravity(true);
        rb->SetKinematic(false);
    }
    auto* gravity = GetComponent<GravityControl>();
    if (!gravity) gravity = &GetGameObject().AddComponent<GravityControl>();
    gravity->SetEnabled(true);
    gravity->Init(Const::PlayerGravityScale);
}

void MainPlayer::ToEnd() {
    if (engine::Rigidbody* rb = m_Rigidbody.Get()) {
        rb->SetUseGravity(false);
        rb->SetKinematic(true);
    }
    if (CameraControl::Inst) CameraControl::Inst->SwitchCamMode(CameraAnglePreset::End, ChangeCameraTime);
    ForEachAttackPlayer([](AttackPlayer& a) { a.IsEnd = true; });
}

// IsStop ends position updates altogether, so the runner halts at once instead of slowing down.
void MainPlayer::Finish(bool isWin) {
    m_AutoMoveForward = false;
    ForEachAttackPlayer([isWin](AttackPlayer& a) { a.Finish(isWin); });
    IsStop = true;
    if (IRunPanels* panels = IRunPanels::Inst) panels->HideCloneButtons();
}

void MainPlayer::AddDoublePerson() { ShowAttackPlayer(1); }
void MainPlayer::AddTriplePerson() { ShowAttackPlayer(2); }

// Hidden attack bodies get the skin too, so it is already in place when they are shown.
void MainPlayer::RefreshSkin() {
    if (RunVenom* venom = Venom.Get()) venom->SelectSkin();
    ForEachAttackPlayer([](AttackPlayer& a) { a.SelectSkin(); });
}

}  // namespace game
