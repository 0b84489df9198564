#include "game/autoplay/AutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameHost.h"
#include "game/course/BossLevel.h"
#include "game/course/BossUnits.h"
#include "game/course/ConveyerBelt.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/course/Gates.h"
#include "game/course/EndItem.h"
#include "game/course/Item.h"
#include "game/course/Traps.h"
#include "game/course/TriggerItem.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/WorldModel.h"
#include "game/run/AIPlayer.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/tutorial/TutorialManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

using Type = engine::InputEvent::Type;

constexpr double SettleTime = 0.5;      // Start tapped to the finger going down
constexpr float LookAhead = 25.0f;      // units of track read ahead of the runner
constexpr float RowDepth = 1.5f;        // gates closer than this in z stand in one row
constexpr double StallTime = 2.0;      // seconds without headway before the finger is lifted
constexpr float FingerStep = 40.0f;     // pixels the finger moves at most per frame
constexpr int MaxEndLanes = 8;          // end-block lanes told apart
constexpr float LaneWidth = 1.5f;       // blocks closer than this in x stand in one lane
constexpr float LaneChangeCost = 8.0f;  // hit points a lane must save to be worth crossing to
constexpr float BlockHalfDepth = 0.6f;  // an end block's half depth along the track
constexpr float CrossMargin = 1.2f;     // no lane change with a block to cross within reach + this
constexpr float SoldierAlarm = 14.0f;   // a soldier this close (z) comes before any gate
constexpr float RivalReach = 1.6f;      // a rival this close sideways is met
// What steers the bot off a lane outweighs any gate (a gate is worth its value, up to a few
// hundred): a rival that would knock the runner back, a lane or a gate where it was thrown back.
constexpr float StrongerRivalScore = -800.0f;  // a lane through a rival that would knock the runner back
constexpr float ShutLaneScore = -500.0f;       // an open lane where the runner was thrown back
constexpr float ShutGateScore = -1000.0f;      // a gate where the runner was thrown back
constexpr float AttackZoneAhead = 30.0f;  // how far ahead the attack form lines up with a target
constexpr float ElementReach = 1.3f;      // a pickup, bomb or box this close sideways is met
constexpr float ShutScore = -200.0f;      // a lane through a bomb or an armed box
constexpr float SlowBeltScore = -6.0f;
constexpr float FastBeltScore = 3.0f;
constexpr float PickupScore = 1.5f;

template <typename T, typename Out>
void Collect(const engine::GameObject& map, Out& out) {
    std::vector<T*> found;
    map.GetComponentsInChildren(found, true);
    out.clear();
    for (T* t : found) out.emplace_back(t);
}

float Money() {
    WorldModel* world = DataContral::CurrentWorld();
    return world ? world->Money() : 0.0f;
}

MainPanel* Panel() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

// What passing a gate is worth: its value for a gain, a penalty for zero or a loss, little
// for a barred gate (it gives nothing and may be a trap).
float GateScore(const Door& door) {
    bool barred = false;
    for (const auto& plank : door.WoodList)
        if (plank.Get()) barred = true;
    if (barred) return -0.5f;
    if (door.Value > 0) return float(door.Value) * (door.DoorType == BaseDoorType::Level ? 2.0f : 1.0f);
    return float(door.Value) - 1.0f;
}

// A well-mixed 64-bit hash (splitmix64's finaliser) for the random gate policy's draws.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

bool AutoplayBot::ParseGatePolicy(std::string_view name, GatePolicy& out) {
    if (name == "best") out = GatePolicy::Best;
    else if (name == "worst") out = GatePolicy::Worst;
    else if (name == "random") out = GatePolicy::Random;
    else return false;
    return true;
}

const char* AutoplayBot::GatePolicyName(GatePolicy policy) {
    switch (policy) {
        case GatePolicy::Best: return "best";
        case GatePolicy::Worst: return "worst";
        case GatePolicy::Random: return "random";
    }
    return "";
}

AutoplayBot::AutoplayBot(GameHost& host, int levels, float frameDelta, double levelTimeLimit)
    : m_Host(host), m_LevelCount(levels), m_LevelTimeLimit(levelTimeLimit), m_Delta(frameDelta) {
    TutorialManager::AutoStart = false;  // a player who knows the runs: no tutorial over them
}

AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::AllFinished() const {
    if (m_Begun < m_LevelCount || m_StreamedUnfinished > 0) return false;
    for (const auto& l : m_Levels)
        if (l.result == "unfinished") return false;
    return true;
}

void AutoplayBot::FlushLevels() {
    if (!m_Sink) return;
    for (const AutoplayLevel& l : m_Levels) {
        if (l.result == "unfinished") ++m_StreamedUnfinished;
        m_Sink(l);
    }
    m_Levels.clear();
}

bool AutoplayBot::InAttackState() const {
    GameContral* c = GameContral::Inst;
    return c && c->player && c->player->PlayerState == BasePlayerState::Attack;
}

bool AutoplayBot::Step() {
    if (m_Done) return false;
    Decide();
    m_Host.World().Tick(m_Delta);
    return !m_Done;
}

void AutoplayBot::BeginLevel() {
    GameContral* c = GameContral::Inst;
    FlushLevels();  // the previous level is over
    AutoplayLevel level;
    level.number = ++m_Begun;
    level.map = c->Map ? c->Map->Name() : "";
    level.scene = m_Host.World().ActiveScene().Name();
    level.moneyBefore = Money();
    m_Levels.push_back(level);
    m_Phase = Phase::WaitStart;
    m_PhaseStart = m_Host.World().GetTime().time;
    m_TapFrames = 0;
    m_FingerDown = false;
    m_Ended = false;
    m_Blocked.clear();
    m_Blocked.reserve(64);  // knock-backs of a level, kept without growing mid-run
    m_EndItems.clear();
    if (c->Map) {
        std::vector<EndItem*> blocks;
        c->Map->GetComponentsInChildren(blocks, true);
        for (EndItem* b : blocks) m_EndItems.emplace_back(b);
    }
    m_Levels.back().hasEndRow = !m_EndItems.empty();
    m_Rivals.clear();
    m_Clusters.clear();
    m_Towers.clear();
    m_Boxes.clear();
    m_Belts.clear();
    m_Pickups.clear();
    if (c->Map) {
        Collect<AIPlayer>(*c->Map, m_Rivals);
        Collect<DNAItem>(*c->Map, m_Clusters);
        Collect<TowerTrap>(*c->Map, m_Towers);
        Collect<BoxTrap>(*c->Map, m_Boxes);
        Collect<ConveyerBelt>(*c->Map, m_Belts);
        Collect<Item>(*c->Map, m_Pickups);
    }
    m_MaxZ = c->player->GetTransform().Position().z;
    m_AimX = 0;
    m_Progress = m_Host.World().GetTime().time;
    engine::Log::Info("autoplay: level {} ({}, {})", level.number, level.map, level.scene);
}

void AutoplayBot::EndLevel(const char* result) {
    AutoplayLevel& level = m_Levels.back();
    level.result = result;
    const double now = m_Host.World().GetTime().time;
    level.seconds = std::round((now - m_RunStart) * 1000.0) / 1000.0;
    if (GameContral* c = GameContral::Inst; c && c->player) {
        level.level = c->player->Level;
        level.speed = c->player->Speed;
        level.range = c->player->Range;
    }
    level.moneyAfter = Money();
    engine::Log::Info("autoplay: level {} {} after {:.2f} s", level.number, level.result, level.seconds);
}

// The lateral position to run at past the end trigger: the end-row lane with the fewest hit
// points left ahead; false when no standing block is within reach or ahead.
bool AutoplayBot::EndRowTargetX(float& x) const {
    const MainPlayer* player = GameContral::Inst->player;
    const engine::Vec3 p = player->GetTransform().Position();
    // How far from the runner's centre a block can still be touched: the body's radius (it
    // grows with the body's number) and half a block's depth.
    const auto* body = player->GetComponent<engine::CapsuleCollider>();
    const float reach = (body ? body->Radius() : 1.0f) + BlockHalfDepth;
    const float passedDepth = reach, crossDistance = reach + CrossMargin;
    // The lanes of the end rows: each lane's nearest standing block ahead and the hit points
    // of all its standing blocks ahead (none: value 0). A lane is judged by all it has left,
    // since the runner cannot leave a lane between two close rows.
    struct Lane {
        float x = 0, z = 1e9f;
        int value = 0;
    };
    Lane lanes[MaxEndLanes];
    int count = 0;
    bool ahead = false;
    for (const auto& ref : m_EndItems) {
        const EndItem* b = ref.Get();
        if (!b) continue;
        const engine::Vec3 q = b->GetTransform().Position();
        Lane* lane = nullptr;
        for (int i = 0; i < count; ++i)
            if (std::abs(lanes[i].x - q.x) < LaneWidth * 0.5f) lane = &lanes[i];
        if (!lane) {
            if (count == MaxEndLanes) continue;
            lane = &lanes[count++];
            lane->x = q.x;
        }
        const bool standing = b->GetGameObject().IsActiveInHierarchy() && b->Value > 0;
        if (standing && q.z > p.z - passedDepth) {
            lane->z = std::min(lane->z, q.z);
            lane->value += b->Value;
            ahead = true;
        }
    }
    if (!ahead) return false;
    // The lane the runner is in; it stays there while a block it would cross is close.
    const Lane* current = &lanes[0];
    for (int i = 1; i < count; ++i)
        if (std::abs(lanes[i].x - p.x) < std::abs(current->x - p.x)) current = &lanes[i];
    auto cost = [current](const Lane& l) { return float(l.value) + (&l == current ? 0.0f : LaneChangeCost); };
    const Lane* best = current;
    for (int i = 0; i < count; ++i)
        if (cost(lanes[i]) < cost(*best)) best = &lanes[i];
    const float lo = std::min(best->x, p.x), hi = std::max(best->x, p.x);
    for (int i = 0; i < count; ++i)
        if (lanes[i].x > lo - LaneWidth && lanes[i].x < hi + LaneWidth && lanes[i].z - p.z < crossDistance)
            best = current;
    x = best->x;
    return true;
}

bool AutoplayBot::AttackZoneTargetX(float& x) const {
    GameContral* c = GameContral::Inst;
    const engine::Vec3 p = c->player->GetTransform().Position();
    float bestZ = 1e9f;
    auto nearer = [&](const engine::Component& target) {
        const engine::Vec3 q = target.GetTransform().Position();
        if (q.z < p.z - 0.5f || q.z > p.z + AttackZoneAhead || q.z >= bestZ) return;
        bestZ = q.z;
        x = q.x;
    };
    for (const auto& ref : m_Clusters)
        if (const DNAItem* cluster = ref.Get(); cluster && !cluster->Items.empty() && cluster->GetGameObject().IsActiveInHierarchy())
            nearer(*cluster);
    if (bestZ < 1e8f) return true;
    for (const auto& ref : m_Towers)
        if (TowerTrap* tower = ref.Get(); tower && tower->CanAttack()) nearer(*tower);
    for (const auto& ref : m_Boxes)
        if (const BoxTrap* box = ref.Get(); box && box->Value > 0) nearer(*box);
    if (bestZ < 1e8f) return true;
    // The machine in play: its best open gate (they stand side by side).
    const DNAMachine* machine = c->Machine();
    if (!machine || machine->GetTransform().Position().z < p.z - 0.5f) return false;
    int bestValue = -1;
    for (const auto& ref : machine->DoorList) {
        const OnlyNumDoor* gate = ref.Get();
        const engine::Collider* collider = gate ? gate->m_Collider.Get() : nullptr;
        if (!collider || !collider->IsEnabled() || !gate->GetGameObject().IsActiveInHierarchy() || gate->Value <= bestValue) continue;
        bestValue = gate->Value;
        x = gate->GetTransform().Position().x;
    }
    return bestValue >= 0;
}

float AutoplayBot::TrackElementsScore(float x, float z, float untilZ) const {
    float score = 0;
    auto ahead = [&](const engine::Component& e) {
        const float q = e.GetTransform().Position().z;
        return q > z - 0.5f && q < untilZ;
    };
    for (const auto& ref : m_Pickups) {
        const Item* item = ref.Get();
        if (!item || !item->GetGameObject().IsActiveInHierarchy() || !ahead(*item)) continue;
        if (std::abs(item->GetTransform().Position().x - x) >= ElementReach) continue;
        score += item->Value < 0 ? ShutScore : PickupScore;
    }
    for (const auto& ref : m_Boxes) {
        const BoxTrap* box = ref.Get();
        if (!box || !box->IsTrap || box->Value <= 0 || !ahead(*box)) continue;
        if (std::abs(box->GetTransform().Position().x - x) < ElementReach) score += ShutScore;
    }
    for (const auto& ref : m_Belts) {
        const ConveyerBelt* belt = ref.Get();
        if (!belt || !ahead(*belt)) continue;
        if (std::abs(belt->GetTransform().Position().x - x) < ElementReach) score += belt->SpeedMultiple < 1 ? SlowBeltScore : FastBeltScore;
    }
    return score;
}

void AutoplayBot::CountBrokenRows() {
    AutoplayLevel& level = m_Levels.back();
    for (const auto& ref : m_EndItems)
        if (const EndItem* b = ref.Get(); b && b->Value <= 0) level.endRow = std::max(level.endRow, b->Index + 1);  // rows count from 0
}

bool AutoplayBot::BossWon() const {
    GameContral* c = GameContral::Inst;
    std::vector<MoveBoss*> bosses;
    if (c && c->Map) c->Map->GetComponentsInChildren(bosses, true);
    for (MoveBoss* b : bosses)
        if (b->IsDead()) return true;
    return false;
}

// On a boss level the runner stands still: it lines up with the nearest soldier once one
// comes close (the punches only reach straight ahead), else with the nearest gain gate,
// else with any soldier or the boss.
float AutoplayBot::BossTargetX() {
    GameContral* c = GameContral::Inst;
    const float runnerZ = c->player->GetTransform().Position().z;
    float soldierX = 0, soldierZ = 1e9f, gateX = 0, gateZ = 1e9f, bossX = 0;
    bool boss = false;
    // Read every frame into the kept lists: they grow to the level's size once.
    m_Soldiers.clear();
    m_BossGates.clear();
    m_Bosses.clear();
    if (c->Map) {
        std::vector<MoveEnemy*>& soldiers = m_Soldiers;
        c->Map->GetComponentsInChildren(soldiers);
        for (MoveEnemy* e : soldiers) {
            const engine::Vec3 q = e->GetTransform().Position();
            if (!e->IsDead() && q.z > runnerZ && q.z < soldierZ) {
                soldierZ = q.z;
                soldierX = q.x;
            }
        }
        std::vector<BaseProp*>& gates = m_BossGates;
        c->Map->GetComponentsInChildren(gates);
        for (BaseProp* g : gates) {
            const engine::Vec3 q = g->GetTransform().Position();
            if (g->Value > 0 && q.z > runnerZ + 0.3f && q.z < gateZ) {
                gateZ = q.z;
                gateX = q.x;
            }
        }
        std::vector<MoveBoss*>& bosses = m_Bosses;
        c->Map->GetComponentsInChildren(bosses);
        for (MoveBoss* b : bosses)
            if (!b->IsDead()) {
                boss = true;
                bossX = b->GetTransform().Position().x;
            }
    }
    if (soldierZ < runnerZ + SoldierAlarm) return soldierX;
    if (gateZ < 1e8f) return gateX;
    if (soldierZ < 1e8f) return soldierX;
    return boss ? bossX : 0.0f;
}

float AutoplayBot::TargetX() {
    GameContral* c = GameContral::Inst;
    const engine::Vec3 p = c->player->GetTransform().Position();
    const float edge = c->player->m_MaxXPosition;
    if (c->IsBossLevel) return std::clamp(BossTargetX(), -edge, edge);
    if (c->player->PlayerState == BasePlayerState::Attack) {
        float x = 0;
        if (AttackZoneTargetX(x) || EndRowTargetX(x)) return std::clamp(x, -edge, edge);
    }
    // Where the runner was thrown back before: something there stops it.
    // An open lane is shut near where the runner was thrown back, a gate when it stands
    // just past that place.
    auto blocked = [this](float x, float z, float before, float after) {
        for (const engine::Vec2& b : m_Blocked)
            if (std::abs(b.x - x) < 0.45f && z - b.y > before && z - b.y < after) return true;
        return false;
    };
    float rowZ = 1e9f;
    for (Door* d : c->Doors) {
        if (!d || !d->GetGameObject().IsActiveInHierarchy()) continue;
        float z = d->GetTransform().Position().z;
        if (z > p.z + 0.5f && z < p.z + LookAhead) rowZ = std::min(rowZ, z);
    }
    // Open lanes (gates stand clear of the middle one) first, the gates of the next row after.
    float bestX = 0.0f, bestScore = -1e9f;
    auto consider = [&](float x, float score) {
        if (score > bestScore || (score == bestScore && std::abs(x - p.x) < std::abs(bestX - p.x))) {
            bestScore = score;
            bestX = x;
        }
    };
    // Rivals before the next row of gates, read off their signs: a weaker one is worth
    // eating (its number joins the body's), a stronger one shuts its lane.
    const RunVenom* venom = c->player->GetComponentInChildren<RunVenom>();
    const int bodyNum = venom ? venom->InitNum : 0;
    auto rivalPenalty = [&](float x) {
        for (const auto& ref : m_Rivals) {
            const AIPlayer* r = ref.Get();
            if (!r || r->IsEaten || !r->GetGameObject().IsActiveInHierarchy() || r->InitNum <= bodyNum) continue;
            const engine::Vec3 q = r->GetTransform().Position();
            if (q.z > p.z - 0.5f && q.z < std::min(rowZ, p.z + LookAhead) && std::abs(q.x - x) < RivalReach)
                return StrongerRivalScore;
        }
        return 0.0f;
    };
    const float untilZ = std::min(rowZ, p.z + LookAhead);
    for (float lane : {0.0f, -1.0f, 1.0f, -2.0f, 2.0f, -2.5f, 2.5f})
        consider(lane, (blocked(lane, p.z, -3.0f, 10.0f) ? ShutLaneScore : -0.05f * std::abs(lane)) + rivalPenalty(lane) +
                           TrackElementsScore(lane, p.z, untilZ));
    for (const auto& ref : m_Rivals) {
        const AIPlayer* r = ref.Get();
        if (!r || r->IsEaten || !r->GetGameObject().IsActiveInHierarchy() || r->InitNum > bodyNum) continue;
        const engine::Vec3 q = r->GetTransform().Position();
        if (q.z > p.z + 0.5f && q.z < std::min(rowZ, p.z + LookAhead))
            consider(q.x, float(std::max(r->InitNum, 1)) + rivalPenalty(q.x));
    }
    if (rowZ < 1e8f) {
        m_RowGates.clear();
        for (Door* d : c->Doors) {
            if (!d || !d->GetGameObject().IsActiveInHierarchy()) continue;
            const float z = d->GetTransform().Position().z;
            if (z >= rowZ - 0.01f && z <= rowZ + RowDepth) m_RowGates.push_back(d);
        }
        // Under the worst or random policy one gate of the row is taken whatever else the
        // lanes offer (unless the runner was thrown back there): the lowest scoring, or one
        // drawn from the seed, the level and the row (the same on every frame).
        const Door* chosen = nullptr;
        if (Gates == GatePolicy::Worst) {
            for (const Door* d : m_RowGates)
                if (!chosen || GateScore(*d) < GateScore(*chosen)) chosen = d;
        } else if (Gates == GatePolicy::Random && !m_RowGates.empty()) {
            std::sort(m_RowGates.begin(), m_RowGates.end(), [](const Door* a, const Door* b) {
                return a->GetTransform().Position().x < b->GetTransform().Position().x;
            });
            const uint64_t row = uint64_t(int64_t(std::lround(rowZ * 4.0f)));
            const uint64_t draw = Mix(GateSeed ^ Mix(uint64_t(m_Begun) ^ Mix(row)));
            chosen = m_RowGates[size_t(draw % m_RowGates.size())];
        }
        constexpr float TakenScore = 2000.0f;  // above every gate and every lane left open
        for (Door* d : m_RowGates) {
            engine::Vec3 q = d->GetTransform().Position();
            const bool shut = blocked(q.x, q.z, -1.0f, 15.0f);
            // The taken gate waits while its lane is shut where the runner stands (it was
            // thrown back there): the bot goes round first.
            const bool taken = d == chosen && !blocked(q.x, p.z, -3.0f, 10.0f);
            consider(q.x, (shut ? ShutGateScore : taken ? TakenScore : GateScore(*d)) + rivalPenalty(q.x) +
                              TrackElementsScore(q.x, p.z, q.z));
        }
    }
    return std::clamp(bestX, -edge, edge);
}

// Moves the held finger so the runner's lateral target goes toward TargetX. The drag that
// moves the target one unit is measured by the runner's response, so the bot reads only
// where it is and where it aims.
void AutoplayBot::Steer() {
    engine::Input& input = m_Host.GetInput();
    const float width = float(input.ScreenWidth());
    const float height = float(input.ScreenHeight());
    MainPlayer* player = GameContral::Inst->player;
    // A knock-back (the runner thrown back) means the gate aimed at is shut: avoid it.
    const float z = player->GetTransform().Position().z;
    // The runner of a boss level stands: no headway is expected there.
    if (GameContral::Inst->IsBossLevel) m_Progress = m_Host.World().GetTime().time;
    if (z < m_MaxZ - 0.3f) {
        m_Blocked.push_back({m_AimX, m_MaxZ});
        m_MaxZ = z;
    }
    if (z > m_MaxZ + 0.05f) m_Progress = m_Host.World().GetTime().time;
    m_MaxZ = std::max(m_MaxZ, z);
    // No headway for a while with the finger down: lift it and put it down again, as a
    // player would.
    if (m_FingerDown && m_Host.World().GetTime().time - m_Progress > StallTime) {
        m_Progress = m_Host.World().GetTime().time;
        // Held up on the way to a gate it was set to take (the worst or random policy), the
        // bot counts that lane as shut there, so the next aim goes round what holds it.
        if (Gates != GatePolicy::Best && GameContral::Inst->player->PlayerState != BasePlayerState::Attack)
            m_Blocked.push_back({m_AimX, m_MaxZ});
        input.Push(engine::InputEvent::Pointer(Type::PointerUp, m_FingerX, m_FingerY));
        m_FingerDown = false;
        engine::Log::Info("autoplay: no headway at z {:.2f}; lifting the finger", z);
        return;
    }
    m_AimX = TargetX();
    const float error = m_AimX - player->m_TargetPosition;
    // SetDeltaPosition: target += (dx / width * 2) * 4 * gain, gain >= 1.
    float dx = std::clamp(error * width / 8.0f, -FingerStep, FingerStep);
    if (std::abs(error) < 0.05f) dx = 0;
    if (!m_FingerDown) {
        m_FingerX = width * 0.5f;
        m_FingerY = height * 0.6f;
        input.Push(engine::InputEvent::Pointer(Type::PointerDown, m_FingerX, m_FingerY));
        m_FingerDown = true;
        return;
    }
    float next = m_FingerX + dx;
    if (next < 0 || next > width) {
        // Out of screen: lift for a frame and put the finger down in the middle again.
        input.Push(engine::InputEvent::Pointer(Type::PointerUp, m_FingerX, m_FingerY));
        m_FingerDown = false;
        return;
    }
    if (dx != 0) {
        m_FingerX = next;
        input.Push(engine::InputEvent::Pointer(Type::PointerMove, m_FingerX, m_FingerY));
    }
}

engine::GameObject* AutoplayBot::PanelButton(std::string_view panelClass, std::string_view path) const {
    BasePanel* panel = UIRoot::Inst ? UIRoot::Inst->GetByName(panelClass) : nullptr;
    return panel ? panel->GetGameObject().Find(path) : nullptr;
}

bool AutoplayBot::VideoShowing() const {
    // A video starts a few frames after its button is tapped: the bot waits that long too.
    if (m_Host.World().GetTime().time - m_VideoTapTime < VideoStartWait) return true;
    const auto* ads = m_Host.World().GetSystem<engine::AdMediation>();
    return ads && ads->IsShowing();
}

bool AutoplayBot::AnswerOffer(std::string_view panelClass, std::string_view videoPath, std::string_view noPath) {
    if (!AcceptOffers) return TapWhenReachable(PanelButton(panelClass, noPath));
    if (!TapWhenReachable(PanelButton(panelClass, videoPath))) return false;
    m_VideoTapTime = m_Host.World().GetTime().time;
    return true;
}

bool AutoplayBot::TapWhenReachable(engine::GameObject* button) {
    auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !button->IsActiveInHierarchy() || !rect->IsLaidOut()) return false;
    engine::Vec4 b = rect->ScreenBounds();
    engine::Vec2 centre{b.x + b.z * 0.5f, b.y + b.w * 0.5f};
    // Only once the button is what a finger there would touch (the loading panel covers the
    // screen for a moment after a scene loads).
    engine::GameObject* hit = m_Host.Ui().Raycast(centre);
    bool reachable = false;
    for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == button) reachable = true;
    if (!reachable) return false;
    m_FingerX = centre.x;
    m_FingerY = centre.y;
    m_Host.GetInput().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, m_FingerX, m_FingerY));
    m_TapFrames = 2;
    engine::Log::Info("autoplay: tapping {} at {:.0f}, {:.0f}", button->Name(), m_FingerX, m_FingerY);
    return true;
}

void AutoplayBot::Decide() {
    if (m_TapFrames > 0) {
        FinishTap();
        return;
    }
    switch (m_Phase) {
        case Phase::WaitLevel: DecideWaitLevel(); return;
        case Phase::WaitStart: DecideWaitStart(); return;
        case Phase::Running: DecideRunning(); return;
        case Phase::Ended: DecideEnded(); return;
    }
}

void AutoplayBot::FinishTap() {
    if (--m_TapFrames > 0) return;
    m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerUp, m_FingerX, m_FingerY));
    if (m_StartTapped) {
        m_StartTapped = false;
        m_RunStart = m_Host.World().GetTime().time;
        m_Phase = Phase::Running;
    }
}

void AutoplayBot::DecideWaitLevel() {
    engine::World& world = m_Host.World();
    const double now = world.GetTime().time;
    GameContral* c = GameContral::Inst;
    if (m_WaitTransit) {
        if (world.ActiveScene().Name() == "LoadScene") m_WaitTransit = false;
    } else if (c && c->IsReady && c->player) {
        BeginLevel();
    }
    if (m_Phase == Phase::WaitLevel && now - m_PhaseStart > StartTimeLimit) {
        engine::Log::Error("autoplay: no run level became ready within {} s", StartTimeLimit);
        m_Done = true;
    }
}

void AutoplayBot::DecideWaitStart() {
    const double now = m_Host.World().GetTime().time;
    GameContral* c = GameContral::Inst;
    if (!c || !c->player) return;
    // An offer before the run (from the third level on): declined, like a player who
    // wants to run, or taken for its video.
    if (VideoShowing()) return;
    for (const char* offer : {"UpChangePanel", "UpDoorPanel", "AddYearPanel"})
        if (AnswerOffer(offer, "Root/ADButton", "Root/No")) return;
    MainPanel* panel = Panel();
    engine::ui::Button* start = panel ? panel->StartBtn : nullptr;
    if (Buyer.Step([this](engine::GameObject* card) { return TapWhenReachable(card); })) return;
    if (start && TapWhenReachable(&start->GetGameObject())) {
        m_StartTapped = true;
        m_Levels.back().bought = Buyer.TakeBought();
        return;
    }
    if (now - m_PhaseStart > StartTimeLimit) {
        engine::Log::Error("autoplay: level {}: the Start button never became tappable", m_Levels.back().number);
        m_RunStart = now;
        EndLevel("unfinished");
        m_Done = true;
    }
}

bool AutoplayBot::RunnerPassedWin() const {
    GameContral* c = GameContral::Inst;
    m_Triggers.clear();
    if (c->Map) c->Map->GetComponentsInChildren(m_Triggers, true);
    const float z = c->player->GetTransform().Position().z;
    for (TriggerItem* t : m_Triggers)
        if (t->ItemType == TriggerType::Win && z >= t->GetTransform().Position().z - 3.0f) return true;
    return false;
}

void AutoplayBot::DecideRunning() {
    engine::World& world = m_Host.World();
    const double now = world.GetTime().time;
    GameContral* c = GameContral::Inst;
    if (!c || !c->player) {
        EndLevel("unfinished");
        m_Done = true;
        return;
    }
    if (now - m_RunStart < SettleTime) return;
    CountBrokenRows();
    if (c->player->IsStop) {
        // The level ended: a win past the win trigger, a loss before it. A boss level ends
        // through a loss either way; a dead boss is the win.
        const bool won = c->IsBossLevel ? BossWon() : RunnerPassedWin();
        EndLevel(won ? "won" : "lost");
        if (m_FingerDown) m_Host.GetInput().Push(engine::InputEvent::Pointer(Type::PointerUp, m_FingerX, m_FingerY));
        m_FingerDown = false;
        m_Phase = Phase::Ended;
        m_PhaseStart = now;
        m_PayoutTapped = false;
        return;
    }
    if (now - m_RunStart > m_LevelTimeLimit) {
        EndLevel("unfinished");
        m_Done = true;
        return;
    }
    Steer();
    if (std::getenv("VENOM_AUTOPLAY_TRACE") && world.GetTime().frameCount % 60 == 0) {
        MainPanel* panel = Panel();
        engine::Log::Info("autoplay trace: t {:.1f} level {} z {:.2f} x {:.2f} target {:.2f} aim {:.2f} start {} finger {} {:.0f}",
                          now - m_RunStart, c->player->Level, c->player->GetTransform().Position().z, c->player->GetTransform().Position().x,
                          c->player->m_TargetPosition, TargetX(),
                          panel && panel->StartBtn && panel->StartBtn->GetGameObject().IsActiveInHierarchy(),
                          m_FingerDown, m_FingerX);
    }
}

void AutoplayBot::DecideEnded() {
    engine::World& world = m_Host.World();
    const double now = world.GetTime().time;
    // The level-end screens: the first finish panel's Next, then the payout panel's plain
    // payout ("No"); the payout panel then loads the next level itself.
    if (m_Begun >= m_LevelCount) {
        const bool atPayout = StopAtPayout && PanelButton("NextFinishPanel", "Root/Other/No");
        if (atPayout || (!StopAtPayout && now - m_PhaseStart > GameContral::PanelDelay + 0.1)) {
            m_Done = true;
            return;
        }
    }
    if (world.ActiveScene().Name() == "LoadScene") {
        m_WaitTransit = false;
        m_Phase = Phase::WaitLevel;
        m_PhaseStart = now;
        return;
    }
    // The new colour after a win is acknowledged; the limb offer and the multiplied payout
    // are declined like the offers, or taken for their videos.
    if (VideoShowing()) return;
    if (TapWhenReachable(PanelButton("NewColorPanel", "Root/No"))) return;
    if (AnswerOffer("NewSkinPanel", "Root/ADButton", "Root/No")) return;
    if (Buyer.Step([this](engine::GameObject* card) { return TapWhenReachable(card); })) return;
    if (TapWhenReachable(PanelButton("FristFinishPanel", "Root/Next"))) return;
    if (!m_PayoutTapped && AnswerOffer("NextFinishPanel", "Root/Other/ADButton", "Root/Other/No")) {
        m_PayoutTapped = true;  // the panel pays and loads the next level by itself
        return;
    }
    if (now - m_PhaseStart > EndScreensTimeLimit) {
        engine::Log::Error("autoplay: level {}: the level-end screens did not lead to the next level",
                           m_Levels.back().number);
        m_Done = true;
    }
}

nlohmann::json AutoplayBot::LevelReport(const AutoplayLevel& l) {
    return {{"number", l.number},
            {"map", l.map},
            {"scene", l.scene},
            {"result", l.result},
            {"seconds", l.seconds},
            {"level", l.level},
            {"speed", l.speed},
            {"range", l.range},
            {"moneyBefore", l.moneyBefore},
            {"moneyAfter", l.moneyAfter},
            {"endRow", l.hasEndRow ? nlohmann::json(l.endRow) : nlohmann::json(nullptr)},
            {"bought", l.bought}};
}

nlohmann::json AutoplayBot::ReportHead(uint64_t seed) const {
    return {{"seed", seed}, {"levelsAsked", m_LevelCount}, {"buy", AutoplayBuyer::PolicyName(Buyer.policy)},
            {"gates", GatePolicyName(Gates)}};
}

nlohmann::json AutoplayBot::ReportRest() const {
    return {{"allFinished", AllFinished()},
            {"notes", nlohmann::json::array({"offers before a run are declined; after each level the bot "
                                             "takes Next on the first finish panel and the plain payout",
                                             "endRow: the highest end row broken in the level (rows count "
                                             "from 1; 0 when none broke, null when the map has none)"})}};
}

nlohmann::json AutoplayBot::Report(uint64_t seed) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const AutoplayLevel& l : m_Levels) levels.push_back(LevelReport(l));
    nlohmann::json report = ReportHead(seed);
    report.update(ReportRest());
    report["levels"] = std::move(levels);
    return report;
}

}  // namespace game
