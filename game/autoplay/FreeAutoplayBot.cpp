/*
 * Drives the free world by turning what the scene shows into pointer events, frame by frame. Step
 * lifts a tap that was held long enough, lets Enter or Play act, then ticks the world, so a
 * choice's events are pushed ahead of the tick. Play books the figures through Record and, about
 * ten times a second, calls Decide, which takes the first goal that applies from a fixed order and
 * steers or taps towards it. Steering and tapping share one pointer, so a tap lifts the steering
 * finger first. Goals and minutes run on game time, taps and videos on unscaled time.
 */
#include "game/autoplay/FreeAutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameHost.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/DiamondMachineModel.h"
#include "game/free/AI.h"
#include "game/free/AIMap.h"
#include "game/free/AdObjects.h"
#include "game/free/Areas.h"
#include "game/free/BuffMgr.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/Machines.h"
#include "game/free/VenomBase.h"
#include "game/free/panels/FreePanel.h"
#include "game/foundation/FreeItemModel.h"
#include "game/ui/widgets/FreeItemCom.h"
#include "game/run/GameContral.h"
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace game {

using engine::Vec2;
using engine::Vec3;
using Type = engine::InputEvent::Type;

namespace {
constexpr double DecideEvery = 0.1;  // seconds of game time between two choices
constexpr float Reach = 120.0f;      // pixels the finger slides from where it went down
constexpr float Near = 1.5f;         // metres: close enough to stand
constexpr double GoalLimit = 12.0;   // seconds on one goal before choosing afresh

// Distance over the ground: height is left out, so a sign or building whose origin sits higher
// still counts as near.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool Active(const engine::Transform* t) { return t && t->GetGameObject().IsActiveInHierarchy(); }
WorldModel* CurrentWorld() { return DataContral::CurrentWorld(); }
FreeModel* Free() {
    WorldModel* w = CurrentWorld();
    return w ? w->FreeModel.get() : nullptr;
}
bool Loading() { return UIRoot::Inst && UIRoot::Inst->Get<LoadPanel>(); }
}  // namespace

FreeAutoplayBot::FreeAutoplayBot(GameHost& host, double minutes, float frameDelta)
    : m_Host(host), m_MinutesAsked(minutes), m_Delta(frameDelta), m_Trace(std::getenv("VENOM_AUTOPLAY_TRACE") != nullptr) {
    // Room for a crowded map, so the lists of a decision do not grow in play.
    m_Pickups.reserve(64);
    m_People.reserve(256);
}

// A tap sets m_TapFrames to 2 and stays down for two ticks: the next call counts to 1 and only
// ticks, the one after counts to 0, lifts the finger and may choose again at once. Neither Enter
// nor Play runs while the tap is held, so no other pointer event lands in the middle of it.
bool FreeAutoplayBot::Step() {
    if (m_Done) return false;
    engine::World& world = m_Host.World();
    if (m_TapFrames > 0 && --m_TapFrames == 0)
        m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerUp, m_Tap.x, m_Tap.y));
    if (m_TapFrames == 0) {
        if (!m_Entered) Enter();
        else Play();
    }
    world.Tick(m_Delta);
    return !m_Done;
}

// Called until the creature is initialised, unpaused and no load panel is up. Only then are the
// baselines taken (start time, map, upgrade levels) that Play and Record measure against. The
// limit is on unscaled time, so a stopped game clock cannot hold the bot here for good.
void FreeAutoplayBot::Enter() {
    const double now = m_Host.World().GetTime().unscaledTime;
    FreeVenom* venom = FreeVenom::Inst;
    if (venom && venom->IsInit && !venom->IsPause && !Loading()) {
        m_Entered = true;
        m_Start = m_Host.World().GetTime().time;
        if (FreeModel* free = Free()) m_LastMap = free->CurrentIndex();
        if (WorldModel* w = CurrentWorld()) m_LevelsBefore = w->FreeItemNum();
        engine::Log::Info("autoplay-free: in the free world, map {}", m_LastMap);
        return;
    }
    if (now > EnterTimeLimit) {
        engine::Log::Error("autoplay-free: the free world did not open within {} s", EnterTimeLimit);
        m_Done = true;
        return;
    }
    MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    if (!panel || !panel->HomeBtn || !GameContral::Inst || !GameContral::Inst->IsReady || venom) return;
    // Leaves a press two seconds to take effect before the home button is tried again.
    if (now - m_TapTime < 2.0) return;
    if (TapUi(&panel->HomeBtn->GetGameObject())) return;
    // TapUi also fails on a visible button that something covers; that case is simply tried again
    // next frame. Only a hidden button, with no load panel up, gets its callback run directly.
    if (!panel->HomeBtn->GetGameObject().IsActiveInHierarchy() && !Loading()) {
        // Before the third run level the button is not shown yet: run what it does.
        engine::Log::Info("autoplay-free: the home button is hidden on this save; pressing it");
        m_TapTime = now;
        panel->HomeBtnCB();
    }
}

// Presses the button only if a raycast at its centre hits it or one of its descendants, such as a
// label drawn on top. True means the press went out; Step pushes the matching lift. A false return
// leaves m_TapTime untouched, so callers can retry without waiting.
bool FreeAutoplayBot::TapUi(engine::GameObject* button) {
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !button->IsActiveInHierarchy() || !rect->IsLaidOut()) return false;
    // The bounds are x, y, width and height: {100, 200, 80, 40} has its centre at 140, 220.
    const engine::Vec4 b = rect->ScreenBounds();
    const Vec2 centre{b.x + b.z * 0.5f, b.y + b.w * 0.5f};
    engine::GameObject* hit = m_Host.Ui().Raycast(centre);
    bool reachable = false;
    for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == button) reachable = true;
    if (!reachable) return false;
    FingerUp();
    m_Tap = centre;
    m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerDown, centre.x, centre.y));
    m_TapFrames = 2;
    m_TapTime = m_Host.World().GetTime().unscaledTime;
    engine::Log::Info("autoplay-free: tapping {} at {:.0f}, {:.0f}", button->Name(), centre.x, centre.y);
    return true;
}

// For buttons that stand in the scene rather than on a panel. Unlike TapUi it does no raycast, so
// true says that the press was sent, not that it hit anything.
bool FreeAutoplayBot::TapWorld(const Vec3& at) {
    engine::Camera* cam = engine::Camera::Main(m_Host.World());
    if (!cam) return false;
    const Vec3 p = cam->WorldToScreenPoint(at);
    if (p.z <= 0) return false;
    // The projected point counts y from the bottom and pointer events from the top, hence the
    // flip: y 300 on a 1280 pixel high view becomes 980.
    const Vec2 screen{p.x, float(cam->PixelHeight()) - p.y};
    FingerUp();
    m_Tap = screen;
    m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerDown, screen.x, screen.y));
    m_TapFrames = 2;
    m_TapTime = m_Host.World().GetTime().unscaledTime;
    engine::Log::Info("autoplay-free: tapping the scene at {:.0f}, {:.0f}", screen.x, screen.y);
    return true;
}

// Does nothing when the steering finger is already up, so any branch may call it without checking.
void FreeAutoplayBot::FingerUp() {
    if (!m_FingerDown) return;
    m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerUp, m_Finger.x, m_Finger.y));
    m_FingerDown = false;
}

// Pushes the joystick towards a point, or lets go of it when told to stand. The first call after a
// lift only puts the finger down; a later call slides it. Calls must keep coming for the direction
// to follow the creature as it moves.
void FreeAutoplayBot::SteerTo(const Vec3& at, bool stand) {
    FreeVenom* venom = FreeVenom::Inst;
    if (!venom) return;
    const Vec3 from = venom->GetTransform().Position();
    float dx = at.x - from.x, dz = at.z - from.z;
    // The distance test also keeps the division by length further down away from zero. Restarting
    // the progress clock here means that time spent standing is not taken for being walled in.
    if (stand || std::hypot(dx, dz) < 0.05f) {
        FingerUp();
        m_Progress = m_Host.World().GetTime().time;
        m_ProgressAt = from;
        return;
    }
    // Walled in (a house, a fence, a rock): slide off sideways for a moment, turning the
    // other way each time.
    const double now = m_Host.World().GetTime().time;
    if (Flat(from, m_ProgressAt) > 0.5f) {
        m_Progress = now;
        m_ProgressAt = from;
    } else if (now - m_Progress > 1.0 && now > m_DetourUntil) {
        // Less than half a metre gained in over a second starts a detour of 0.8 s. The clock
        // restarts with it, so if the creature is still stuck the next detour, to the other side,
        // can begin about 0.2 s after this one ends.
        m_DetourUntil = now + 0.8;
        m_DetourSide = -m_DetourSide;
        m_Progress = now;
    }
    if (now < m_DetourUntil) {
        // A quarter turn of the direction with its length kept: (3, 4) with side -1 becomes (4,
        // -3).
        const float px = -dz * m_DetourSide, pz = dx * m_DetourSide;
        dx = px;
        dz = pz;
    }
    const float length = std::hypot(dx, dz);
    engine::Input& input = m_Host.GetInput();
    if (!m_FingerDown) {
        // Down on the joystick's area, which covers the field below the counters.
        engine::ui::Joystick* stick = venom->joystick.Get();
        auto* rect = stick ? stick->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) return;
        const engine::Vec4 b = rect->ScreenBounds();
        m_Finger = {b.x + b.z * 0.5f, b.y + b.w * 0.6f};
        input.Push(engine::InputEvent::Pointer(Type::PointerDown, m_Finger.x, m_Finger.y));
        m_FingerDown = true;
        return;  // the slide goes out next frame, after the pad has appeared where it went down
    }
    // The slide is measured from where the finger went down, not from its last position, so its
    // length stays at Reach. Screen y grows downwards, so a larger z means a smaller y: an offset
    // of (3, 4) moves the finger 72 pixels right and 96 up.
    input.Push(engine::InputEvent::Pointer(Type::PointerMove, m_Finger.x + dx / length * Reach, m_Finger.y - dz / length * Reach));
}

// Record comes before the time check and the pause check, so earnings are followed on frames where
// the bot itself does nothing.
void FreeAutoplayBot::Play() {
    engine::World& world = m_Host.World();
    const double now = world.GetTime().time;
    Record(now);
    if (now - m_Start >= m_MinutesAsked * 60.0) {
        FingerUp();
        m_Done = true;
        return;
    }
    FreeVenom* venom = FreeVenom::Inst;
    FreeModel* free = Free();
    if (!venom || !venom->IsInit || venom->IsPause || Loading() || !free || !FreeControl::Inst) {
        FingerUp();
        m_Goal = Goal::None;
        return;
    }
    if (free->CurrentIndex() != m_LastMap) {
        engine::Log::Info("autoplay-free: map {} opened", free->CurrentIndex());
        // The old map's last count has to be banked before the counter is read from the new map.
        // With 40 eaten on the first map and 5 on the next, the total is 40 + 5 = 45.
        m_EatenBefore += m_LastMapEaten;
        m_LastMap = free->CurrentIndex();
        m_LastMapEaten = 0;
    }
    m_LastMapEaten = free->EatAICount();
    // Between two decisions no event is pushed, so the finger keeps its last slide.
    if (now - m_Decided < DecideEvery) return;
    if (m_Trace && int(now) != int(m_Decided)) {
        const Vec3 p = venom->GetTransform().Position();
        engine::Log::Info("autoplay-free: {:.0f} s at {:.1f} {:.1f}, goal {}, load {}/{}, finger {}, arm {}", now - m_Start, p.x,
                          p.z, int(m_Goal), venom->MeatNum(), venom->Capacity(), m_FingerDown, venom->IsAttack);
    }
    m_Decided = now;
    Decide(now);
}

// The branches are in order of priority and each one that applies returns, so moving a block
// changes what the bot prefers. Play has already checked that FreeControl::Inst and
// FreeVenom::Inst exist.
void FreeAutoplayBot::Decide(double now) {
    FreeControl& control = *FreeControl::Inst;
    FreeVenom& venom = *FreeVenom::Inst;
    WorldModel* world = CurrentWorld();
    const Vec3 at = venom.GetTransform().Position();
    const double unscaled = m_Host.World().GetTime().unscaledTime;

    // The capacity offer is open: take its video, once.
    if (UIRoot::Inst)
        if (CapacityPanel* offer = UIRoot::Inst->Get<CapacityPanel>()) {
            FingerUp();
            // The time is stored only when the tap really went out, so a covered button is tried
            // again at the next decision while a pressed one is left alone for 20 s.
            if (unscaled - m_VideoTime > 20.0)
                if (engine::Transform* b = offer->GetTransform().Find("Root/ADButton"); b && TapUi(&b->GetGameObject()))
                    m_VideoTime = unscaled;
            return;
        }

    // The map is done: to the sign, and tap its button once it has risen.
    if (Active(control.NextLevel)) {
        const Vec3 sign = control.NextLevel->Position();
        if (Flat(at, sign) > Near) {
            SteerTo(sign, false);
        } else if (unscaled - m_TapTime > 2.0) {
            FingerUp();
            engine::Transform* ui = control.NextLevel->Find("UI");
            engine::Transform* button = control.NextLevel->Find("UI/Root/ADButton");
            if (ui && button && ui->LocalScale().x > 0.9f) TapWorld(button->Position());
        }
        return;
    }

    // Keep a goal that still holds for a while; choose afresh when it is done or stale.
    auto standAt = [&](const Vec3& p) {
        if (Flat(at, p) > Near) SteerTo(p, false);
        else SteerTo(p, true);
    };

    const float money = world ? world->Money() : 0.0f;
    // A locked building we can pay for.
    for (const auto& ref : control.Machines) {
        BaseMachine* m = ref.Get();
        if (!m || m->IsUnlock() || !Active(m->LockTra) || money < float(m->RequiredNum())) continue;
        // Stamped only when the goal changes, so the time on one goal adds up across decisions;
        // the room and pickup branches hold it against GoalLimit.
        if (m_Goal != Goal::Lock) m_GoalStart = now;
        m_Goal = Goal::Lock;
        standAt(m->LockTra->Position());
        return;
    }
    // The diamond machine, once its stock is worth the walk (or full).
    for (const auto& ref : control.Machines) {
        auto* m = dynamic_cast<DiamondMachine*>(ref.Get());
        DiamondMachineModel* model = m ? m->diamondMachineModel : nullptr;
        if (!m || !model || !m->IsUnlock() || !Active(m->UnlockTra)) continue;
        // Two thresholds keep the creature from walking off halfway: with Once() at 5 it sets out
        // at a stock of 15, but once this is the goal it stays until the machine is empty.
        const bool worth = model->IsFull() || model->Num() >= float(std::max(m->Once(), 1)) * 3.0f;
        if (!(m_Goal == Goal::Machine ? !model->IsNull() : worth)) continue;
        if (m_Goal != Goal::Machine) m_GoalStart = now;
        m_Goal = Goal::Machine;
        standAt(m->GetTransform().Position());
        return;
    }
    // A meat stack.
    for (const auto& ref : control.Machines) {
        auto* grinder = dynamic_cast<MeatGrinder*>(ref.Get());
        MeatArea* area = grinder ? grinder->meatArea : nullptr;
        if (!area || area->Num() == 0 || !area->GetGameObject().IsActiveInHierarchy()) continue;
        if (m_Goal != Goal::Meat) m_GoalStart = now;
        m_Goal = Goal::Meat;
        standAt(area->GetTransform().Position());
        return;
    }
    // Upgrades: with diamonds for a card, into the gene-modification room; with its list
    // up, press the cards it can pay for, then Back.
    FreePanel* hud = UIRoot::Inst ? UIRoot::Inst->Get<FreePanel>() : nullptr;
    auto affordable = [hud]() -> FreeItemCom* {
        // Attack is looked at before Capacity, so it is bought first when both can be paid for.
        // Without a hud both entries are null and the result is null.
        for (FreeItemCom* card : {hud ? hud->Attack : nullptr, hud ? hud->Capacity : nullptr})
            if (card && card->ItemModel && !card->ItemModel->IsMax() && card->ItemModel->CanUp() && card->Btn &&
                card->Btn->IsInteractable())
                return card;
        return nullptr;
    };
    // A visible Back button is the sign that the list is open. One card is pressed per tap, at
    // least half a second apart, and the cards are checked afresh each time; Back follows when
    // none is left to buy.
    if (hud && hud->Back && hud->Back->GetGameObject().IsActiveInHierarchy()) {
        FingerUp();
        if (unscaled - m_TapTime < 0.5) return;
        if (FreeItemCom* card = affordable()) TapUi(&card->Btn->GetGameObject());
        else if (TapUi(&hud->Back->GetGameObject())) m_UpgradedAt = now;
        return;
    }
    if (now - m_UpgradedAt > 30.0 && affordable())
        for (const auto& ref : control.Machines)
            if (auto* room = dynamic_cast<GeneModificationRoom*>(ref.Get()); room && room->IsUnlock()) {
                if (m_Goal != Goal::Room) m_GoalStart = now;
                m_Goal = Goal::Room;
                // Giving up is booked like a finished visit, which keeps the room off the list for
                // 30 s and lets the pickups and the hunt below have their turn.
                if (now - m_GoalStart > GoalLimit) {
                    m_UpgradedAt = now;  // out of reach for now
                    break;
                }
                standAt(room->GetTransform().Position());
                return;
            }
    // The ad pickups whose video is ready (walk through them; the video does the rest).
    std::vector<ADOBJ*>& pickups = m_Pickups;
    pickups.clear();
    control.GetGameObject().GetComponentsInChildren(pickups, false);
    for (ADOBJ* ad : pickups) {
        const bool wanted = (ad->adType == ADType::Resources) ||
                            (ad->adType == ADType::MaxCapacity && !BuffMgr::Inst().HasBuff(ICapacityReward::BuffName));
        if (!ad->State || !ad->isADReady || !wanted || unscaled - m_VideoTime < 20.0 || now < m_SkipPickups) continue;
        if (m_Goal != Goal::Pickup) m_GoalStart = now;
        if (now - m_GoalStart > GoalLimit) {
            // This also rules out the remaining pickups of this pass, since they test the same
            // time. A goal begun at 100 s and still unreached at 112.1 s leaves pickups alone
            // until 172.1 s.
            m_SkipPickups = now + 60.0;  // out of reach for now
            continue;
        }
        m_Goal = Goal::Pickup;
        const Vec3 p = ad->GetTransform().Position();
        if (Flat(at, p) < 0.6f) m_VideoTime = unscaled;  // inside: its video starts
        // No standing at Near here: a pickup has to be walked into, and stopping 1.5 m short would
        // not reach it.
        SteerTo(p, false);
        return;
    }

    // Hunt: the nearest free person (or the boss) while there is room, else the nest.
    if (now < m_BackOffUntil) {
        SteerTo(m_BackOff, false);
        return;
    }
    // Covers the walk to the nest as well; toNest tells the two apart below.
    m_Goal = Goal::Person;
    Vec3 goal = control.venomBase ? control.venomBase->GetTransform().Position() : at;
    bool toNest = true;
    if (!venom.IsFull()) {
        // While the arm is at work the test on IsCaptured turns round: only captured people are
        // considered, so the creature stays by its catch instead of leaving for someone new. If
        // none is found, its own position is the goal and it stands still.
        const bool holding = venom.IsAttack;
        if (holding) goal = at;
        float best = 1e9f;
        std::vector<AI*>& people = m_People;
        people.clear();
        control.GetGameObject().GetComponentsInChildren(people, false);
        for (AI* ai : people) {
            if (ai->IsCaptured != holding || !ai->GetGameObject().IsActiveInHierarchy()) continue;
            const float d = Flat(ai->GetTransform().Position(), at);
            if (d < best) {
                best = d;
                goal = ai->GetTransform().Position();
                toNest = false;
            }
        }
        if (holding) toNest = false;
    }
    if (Flat(at, goal) >= Near) {
        SteerTo(goal, false);
        // Waiting is counted in decisions, roughly 0.1 s each: about 3 s at the nest and 1 s
        // beside a person before backing off. An arm at work extends the wait without limit.
        m_Idle = 0;
    } else if (venom.IsAttack || (toNest ? m_Idle < 30 : m_Idle < 10)) {
        SteerTo(goal, true);
        ++m_Idle;
    } else {
        // Beside someone the arm ignores, or at the nest without unloading (the catch sphere
        // and the nest react to a body entering them; the creature may have filled up
        // inside): back off for a moment and come again.
        m_BackOffUntil = now + 0.8;
        // A point on the far side of the creature, four times as distant as the goal: standing at
        // x 10 with the goal at x 11 gives x 6. The 0.8 s usually end the retreat, not arrival.
        m_BackOff = at - (goal - at) * 4.0f;
        SteerTo(m_BackOff, false);
        m_Idle = 0;
    }
}

void FreeAutoplayBot::Record(double now) {
    // Minutes count from 1: 59.9 s after the start is still minute 1, and 60.0 s is minute 2.
    const int minute = int((now - m_Start) / 60.0) + 1;
    WorldModel* world = CurrentWorld();
    if (!world) return;
    const float currency = world->Currency();
    // Only rises are added, and the first reading just sets the baseline. Readings of 50, 80, 20,
    // 35 earn 30 + 15 = 45.
    if (m_LastCurrency >= 0 && currency > m_LastCurrency) m_Earned += currency - m_LastCurrency;
    m_LastCurrency = currency;
    if (minute > int(std::ceil(m_MinutesAsked))) return;  // the last frame closes the last minute
    if (m_Minutes.empty() || m_Minutes.back().minute != minute) {
        m_Minutes.push_back({});
        m_Minutes.back().minute = minute;
    }
    // The entry is overwritten on each call within its minute, so what remains is the state at the
    // minute's end.
    FreeAutoplayMinute& m = m_Minutes.back();
    m.eaten = m_EatenBefore + m_LastMapEaten;
    m.diamonds = world->Currency();
    m.money = world->Money();
    m.map = m_LastMap;
    m.mapEaten = m_LastMapEaten;
    m.earned = m_Earned;
    // Levels gained on the attack and capacity cards: the bot raises them only by buying.
    m.upgradesTotal = world->FreeItemNum() - m_LevelsBefore;
    // The previous entry's total is taken off: totals of 3 and then 5 give 2 for the second
    // minute. The first minute has nothing before it and keeps its whole total.
    m.upgrades = m.upgradesTotal - (m_Minutes.size() > 1 ? m_Minutes[m_Minutes.size() - 2].upgradesTotal : 0);
    int unlocked = 0;
    if (FreeControl::Inst)
        for (const auto& ref : FreeControl::Inst->Machines)
            if (BaseMachine* b = ref.Get(); b && b->IsUnlock()) ++unlocked;
    m.unlocked = unlocked;
}

nlohmann::json FreeAutoplayBot::Report(uint64_t seed) const {
    // Created as an array up front, so a run that never entered the free world reports [] here
    // rather than null.
    nlohmann::json minutes = nlohmann::json::array();
    for (const FreeAutoplayMinute& m : m_Minutes)
        minutes.push_back({{"minute", m.minute},
                           {"eaten", m.eaten},
                           {"mapEaten", m.mapEaten},
                           {"diamonds", m.diamonds},
                           {"money", m.money},
                           {"unlocked", m.unlocked},
                           {"upgrades", m.upgrades},
                           {"upgradesTotal", m.upgradesTotal},
                           {"earned", m.earned},
                           {"map", m.map}});
    return {{"seed", seed},
            {"minutesAsked", m_MinutesAsked},
            {"entered", m_Entered},
            {"minutes", minutes},
            {"notes", nlohmann::json::array({"per minute of game time in the free world, at its end: people eaten "
                                             "on every map so far and on the map in play, diamonds, money, buildings of the map unlocked, "
                                             "the map index (0 to 6), attack and capacity levels bought in the "
                                             "minute and in all, diamonds earned since the free world opened (what was spent "
                                             "not taken off)"})}};
}

}  // namespace game
