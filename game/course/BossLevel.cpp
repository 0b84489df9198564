/*
 * Runs a boss level as one coroutine that feeds three moving parents. StartGame launches Spawning,
 * which raises IsStart, copies the table row into Data and expands it into m_List; each pass
 * removes one entry, hands it to Creat and waits, and the boss follows once the list is empty.
 * Update shifts the groups by the speeds in Data while IsStart holds. StopGame clears IsStart,
 * which both freezes the groups and makes EndLevel ignore later calls from this level's units.
 * Awake must come first, since it finds the groups and markers and binds the routine to this
 * component.
 */
#include "game/course/BossLevel.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/course/BossUnits.h"
#include "game/course/CourseHost.h"
#include "game/course/Gates.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/GameClock.h"
#include "game/foundation/IUiHost.h"
#include "game/foundation/SaveRecords.h"
#include "game/fx/SmallComponents.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using engine::Log;

// ---- IEnumeratorItem ----

IEnumeratorItem::IEnumeratorItem(engine::Component* host) : OBJ(host ? host : GameClock::Inst()) {}

void IEnumeratorItem::Start(engine::Routine routine) {
    // The host is held weakly and may be gone by now; in that case item stays as it was and the
    // new routine is dropped.
    engine::Component* host = OBJ.Get();
    if (!host) {
        Log::ErrorOnce("IEnumeratorItem.NoHost", "IEnumeratorItem: its host is gone; the routine does not run");
        return;
    }
    host->StopRoutine(item);
    item = host->StartRoutine(std::move(routine));
}

void IEnumeratorItem::Stop() {
    if (!item) return;
    // With the host gone there is nobody to ask, so only the id is cleared and the next Stop
    // returns at once.
    if (engine::Component* host = OBJ.Get())
        host->StopRoutine(item);
    else
        item = {};
}

// ---- BossLevel ----

namespace {

// Element i of a list read from a table, or `fallback` past its end.
template <typename T>
T At(const std::vector<T>& list, size_t i, T fallback) {
    return i < list.size() ? list[i] : fallback;
}

engine::GameObject* ChildObject(engine::Transform& t, const char* name) {
    engine::Transform* c = t.Find(name);
    if (!c) Log::Error("BossLevel on \"{}\": no child \"{}\"; its units stand still", t.GetGameObject().Name(), name);
    return c ? &c->GetGameObject() : nullptr;
}

void MoveGroup(const engine::WeakRef<engine::GameObject>& group, float distance) {
    // A group that was not found or no longer exists is skipped, so the other groups keep moving.
    if (engine::GameObject* g = group.Get()) g->GetTransform().Translate({0, 0, -distance}, true);
}

}  // namespace

BossLVData BossLevel::CurrentData() {
    const std::vector<BossLVData>& rows = DataContral::ExcleData().m_BossLVData;
    if (rows.empty()) {
        Log::ErrorOnce("BossLevel.NoRows", "BossLevel: the BossLVData table has no rows; the boss level spawns only a boss");
        return {};
    }
    // Without a save the counter counts as 0. The clamp covers both ends: with 4 rows, a counter
    // of 6 gives row 3 and -1 gives row 0.
    const int counter = DataContral::playerData ? DataContral::playerData->BossIndex : 0;
    return rows[size_t(std::clamp(counter, 0, int(rows.size()) - 1))];
}

void BossLevel::BuildSpawnList(const BossLVData& data, std::vector<BossSpawn>& out) {
    out.clear();
    // Counts are floored at 0 before the cast, because a negative int turned into size_t would ask
    // for a huge insert. In the prop lists element 1 is the count and element 0 the gate's value,
    // used in Creat: LevelProp {5, 2} gives two Level gates of value 5.
    out.insert(out.end(), size_t(std::max(data.SoldiersNum, 0)), BossSpawn::Soldier);
    out.insert(out.end(), size_t(std::max(At(data.LevelProp, 1, 0), 0)), BossSpawn::LevelGate);
    out.insert(out.end(), size_t(std::max(At(data.RateProp, 1, 0), 0)), BossSpawn::SpeedGate);
    out.insert(out.end(), size_t(std::max(At(data.RangeProp, 1, 0), 0)), BossSpawn::RangeGate);
}

void BossLevel::EndLevel(BossLevel* level) {
    // The once-only rule rests on the level flow calling StopGame at Finish, which clears IsStart.
    if (level && !level->IsStart) return;
    if (ICourseLevel::Inst)
        ICourseLevel::Inst->Finish(false);
    else
        Log::WarningOnce("BossLevel.NoController", "BossLevel: no level controller; a boss-level unit ended nothing");
}

void BossLevel::Awake() {
    engine::Transform& t = GetTransform();
    BossGroup = ChildObject(t, "BossGroup");
    PropGroup = ChildObject(t, "PropGroup");
    EnemyGroup = ChildObject(t, "EnemyGroup");
    std::vector<DebugShowPoint*> points;
    GetGameObject().GetComponentsInChildren(points, true);
    Points.clear();
    for (DebugShowPoint* p : points) Points.emplace_back(p);
    if (Points.empty()) Log::Error("BossLevel on \"{}\": no spawn marker (DebugShowPoint); units appear at the level's origin",
                                   GetGameObject().Name());
    // Replaces the default holder, whose host is the game clock, so that the spawning routine runs
    // on this component.
    iRun = IEnumeratorItem(this);
    m_List.reserve(64);
}

void BossLevel::StartGame() { iRun.Start(Spawning()); }

void BossLevel::StopGame() {
    iRun.Stop();
    IsStart = false;
}

void BossLevel::Update() {
    const float dt = GetWorld().GetTime().deltaTime;
    // Advances before the IsStart check, so it also counts time while the level is stopped.
    TimeValue += 2.0f * dt;
    if (!IsStart) return;
    MoveGroup(BossGroup, Data.BossSpeed * dt);
    MoveGroup(PropGroup, Data.PropSpeed * dt);
    MoveGroup(EnemyGroup, Data.EnemySpeed * dt);
}

engine::Routine BossLevel::Spawning() {
    IsStart = true;
    // Data must be filled before anything spawns, because Creat, the waits and Update all read it.
    // BuildSpawnList also clears what a run stopped midway left in m_List.
    Data = CurrentData();
    BuildSpawnList(Data, m_List);
    engine::Random& random = GetWorld().GetRandom();
    while (!m_List.empty()) {
        // Every entry but the last may be drawn, so the last one listed comes out last.
        const int index = m_List.size() > 1 ? random.Range(0, int(m_List.size()) - 1) : 0;
        // The int Range leaves out its upper bound: with 4 entries the draw is 0, 1 or 2.
        const BossSpawn kind = m_List[size_t(index)];
        m_List.erase(m_List.begin() + index);
        Creat(kind);
        // CreatTime {1, 3} waits between 1 and 3 seconds, {2} waits 2, and an empty list gives a
        // wait of 0. The wait also follows the last listed unit, so the boss comes one interval
        // after it.
        const float least = At(Data.CreatTime, 0, 0.0f);
        const float most = At(Data.CreatTime, 1, least);
        co_await engine::WaitSeconds(random.Range(std::min(least, most), std::max(least, most)));
    }
    Creat(BossSpawn::Boss);
}

engine::Transform* BossLevel::GroupOf(BossSpawn kind) const {
    // All three gate kinds end up in PropGroup. A null result leaves the unit without a moving
    // parent, so Update does not carry it down the track.
    const engine::WeakRef<engine::GameObject>& group =
        kind == BossSpawn::Boss ? BossGroup : kind == BossSpawn::Soldier ? EnemyGroup : PropGroup;
    engine::GameObject* g = group.Get();
    return g ? &g->GetTransform() : nullptr;
}

engine::GameObject* BossLevel::Creat(BossSpawn kind) {
    // The enum's number is the template index, so reordering BossSpawn or the configured list
    // would spawn the wrong units.
    const size_t id = size_t(kind);
    const std::vector<std::string>& names = DataContral::Config.BossLevelOBJs;
    if (id >= names.size()) {
        Log::ErrorOnce("BossLevel.Templates",
                       fmt::format("BossLevel: ResourcesConfig's BossLevelOBJs has {} entries; kind {} has no template",
                                   names.size(), int(id)));
        return nullptr;
    }
    engine::ContentErrors errors;
    engine::InstantiateOptions options;
    options.world = &GetWorld();
    options.parent = GroupOf(kind);
    engine::GameObject* unit = PanelTemplates::Get().Instantiate(names[id], options, errors);
    for (const auto& e : errors.All()) Log::Error("BossLevel: {}", e.ToString());
    if (!unit) {
        Log::ErrorOnce("BossLevel.Instantiate", fmt::format("BossLevel: the template \"{}\" could not be made", names[id]));
        return nullptr;
    }
    // A marker drawn from all but the last (the only one when there is one).
    const int count = int(Points.size());
    const int pick = count > 1 ? GetWorld().GetRandom().Range(0, count - 1) : 0;
    const DebugShowPoint* point = count > 0 ? Points[size_t(pick)].Get() : nullptr;
    // Placed after parenting, at the marker itself, so the distance the group has already
    // travelled does not shift the spawn point.
    unit->GetTransform().SetPosition(point ? point->Pos() : GetTransform().Position());

    engine::Random& random = GetWorld().GetRandom();
    switch (kind) {
    case BossSpawn::Boss:
        if (auto* boss = unit->GetComponent<MoveBoss>()) boss->Init(Data.BossIndex, int(Data.BossHP));
        break;
    case BossSpawn::Soldier:
        if (auto* soldier = unit->GetComponent<MoveEnemy>()) {
            // The + 1 makes the upper hit points reachable: {2, 5} becomes Range(2, 6), which
            // draws 2 to 5. A single number is used as it is, and an empty list gives 1.
            const int least = At(Data.SoldiersHP, 0, 1);
            const int most = At(Data.SoldiersHP, 1, least);
            soldier->Value = random.Range(std::min(least, most), std::max(least, most) + 1);
        }
        break;
    case BossSpawn::LevelGate:
    case BossSpawn::SpeedGate:
    case BossSpawn::RangeGate:
        if (auto* gate = unit->GetComponent<BaseProp>()) {
            const std::vector<int>& prop =
                kind == BossSpawn::LevelGate ? Data.LevelProp : kind == BossSpawn::SpeedGate ? Data.RateProp : Data.RangeProp;
            gate->Value = At(prop, 0, 0);
        }
        break;
    }
    return unit;
}

}  // namespace game
