/*
 * Runs one house of the free world: it creates the people, shows production progress and turns
 * into a ruin when the house is used up. Init(int) binds it to an AIMapModel by index, creates the
 * people the model already counts, and only then starts listening for events. From there the model
 * leads: OnAICreat adds a person, OnHouseOver ends the house, and a per-frame callback follows the
 * model's production flag and timer. The model is looked up anew through MapModel on each use, so
 * a missing world or index shows up as null.
 */
#include "game/free/AIMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/tween/Tweens.h"
#include "game/course/Fragment.h"
#include "game/foundation/AIMapModel.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeModel.h"
#include "game/foundation/UpdataEvent.h"
#include "game/free/AI.h"
#include "game/free/FreeControl.h"
#include "game/fx/EffectPools.h"
#include "game/ui/labels/FollowTip.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

Vec3 RandomArea::GetPosition() {
    engine::Random& random = GetWorld().GetRandom();
    const engine::Transform& t = GetTransform();
    const Vec3 s = t.LocalScale();
    switch (type) {
    case _AreaType::Square: {
        // The scale serves as half the side: a scale of 3 gives -3 to 3, an area 6 wide. The
        // offset is then turned with the node.
        const float x = random.Range(-s.x, s.x);
        const float z = random.Range(-s.z, s.z);
        return t.Position() + t.Rotation() * Vec3(x, 0, z);
    }
    case _AreaType::Circle: {
        Vec3 d(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f));
        const float len = glm::length(d);
        d = len > 1e-5f ? d / len : Vec3(0);
        // The largest of the three scales is the radius. Drawing the distance evenly makes points
        // denser towards the centre.
        const float r = random.Range(0.0f, std::max({s.x, s.y, s.z}));
        return t.Position() + (t.Rotation() * d) * r;
    }
    }
    return t.Position();
}

void AIMap::Awake() {
    Unlock::Awake();
    HouseModel = UnlockTra ? UnlockTra->Find("Model") : nullptr;
    AIList.clear();
    std::vector<AI*> present;
    GetGameObject().GetComponentsInChildren(present, true);
    // People already placed under the house join the list here, but are not initialised by it.
    for (AI* ai : present) AIList.emplace_back(ai);
    randomArea = GetComponentInChildren<RandomArea>(true);
    Tip = GetComponentInChildren<FollowTip>(true);
    fragment = GetComponentInChildren<Fragment>(true);
    // The pieces stay hidden until the house explodes.
    if (fragment) fragment->GetGameObject().SetActive(false);
}

void AIMap::OnDestroy() {
    Unlock::OnDestroy();
    UpdataEvent::Inst().Remove(this);
    // Listeners exist only if Init(int) reached its end; it returns early when no model is found.
    if (m_Listening) {
        EvtDispatcher::RemoveListener(Events::OnAICreat, EvtHandler::Of<&AIMap::OnAICreat>(this));
        EvtDispatcher::RemoveListener(Events::OnHouseOver, EvtHandler::Of<&AIMap::OnHouseOver>(this));
    }
    if (AIMapModel* model = MapModel()) model->LevelMap();
}

AIMapModel* AIMap::MapModel() const {
    WorldModel* world = DataContral::CurrentWorld();
    // m_Index below 0 marks a house that is not bound.
    if (!world || !world->FreeModel || m_Index < 0) return nullptr;
    auto& models = world->FreeModel->AIMapModels;
    return size_t(m_Index) < models.size() ? models[size_t(m_Index)].get() : nullptr;
}

void AIMap::Init(int index) {
    m_Index = index;
    AIMapModel* model = MapModel();
    if (!model || !model->Info) {
        engine::Log::Error("AIMap '{}': no house model {} to bind to", Name(), index);
        return;
    }
    model->EnterMap();
    // These people were counted in an earlier state of the model, so they appear at once instead
    // of walking out of the door.
    for (int i = 0; i < model->GroupAINum(); ++i) CreatAI(true);
    Init();
    EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Of<&AIMap::OnAICreat>(this));
    EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Of<&AIMap::OnHouseOver>(this));
    m_Listening = true;
    Refresh();
}

// Only an unlocked house needs the per-frame callback; a locked one is set to react to contact as
// something to unlock.
void AIMap::Init() {
    Unlock::Init();
    if (IsUnlock())
        UpdataEvent::Inst().Add(this, [this](float dt) { OnUpdata(dt); });
    else
        m_CollisionType = CollisionType::Unlock;
}

// There is no separate flag: 0 people inside and 3 outside means unlocked, and 0 with 0 means
// locked.
bool AIMap::IsUnlock() const {
    const AIMapModel* model = MapModel();
    return model && model->Info && model->HouseAINum() + model->GroupAINum() != 0;
}

void AIMap::CreatAI(bool IsInit) {
    engine::Transform* people = GetTransform().Find("People");
    engine::GameObject* copy = TargetAI.Instantiate(people ? people : &GetTransform());
    AI* ai = copy ? copy->GetComponent<AI>() : nullptr;
    if (!ai) {
        engine::Log::ErrorOnce("AIMap:" + TargetAI.path, "AIMap '" + Name() + "': person template '" + TargetAI.path +
                                                           "' is missing or has no AI component");
        // A template without an AI component has still been copied, so the copy is removed again.
        if (copy) GetWorld().Destroy(*copy);
        return;
    }
    if (IsInit) {
        copy->GetTransform().SetPosition(randomArea ? randomArea->GetPosition() : GetTransform().Position());
        // A second draw, so the centre of wandering differs from the spot where the person stands.
        ai->Init(this, randomArea ? randomArea->GetPosition() : GetTransform().Position());
    } else {
        copy->GetTransform().SetPosition(GetTransform().Position());
        ai->Init(this, randomArea ? randomArea->GetPosition() : GetTransform().Position());
        engine::Transform* door = GetTransform().Find("Door");
        // Replaces the random walk that Init just started; after the door, wandering goes on
        // around the drawn centre.
        ai->Go(door ? door->Position() : GetTransform().Position(), nullptr);
    }
    if (ai->AIArrow) ai->AIArrow->GetGameObject().SetActive(FreeControl::Inst && FreeControl::Inst->IsShowAIArrow);
    AIList.emplace_back(ai);
}

// Tests only for navigation mesh within 1 unit of pos, not for closeness to this house.
bool AIMap::IsInRange(const Vec3& pos) const {
    engine::NavMeshHit hit;
    return engine::NavMeshWorld::Of(GetWorld()).SamplePosition(pos, 1.0f, hit);
}

void AIMap::OnUpdata(float) {
    AIMapModel* model = MapModel();
    if (!model) return;
    // Refreshes only on a change, because Refresh restarts the house animation.
    if (IsCreatNpc != model->IsCreatIng) Refresh();
    // Shows the elapsed share: 3 of 12 gives 0.25. The check for above 0 avoids dividing by zero.
    if (IsCreatNpc && Tip && model->Data.NpcCreatTime > 0) Tip->UpdateValue(model->TimeValue / model->Data.NpcCreatTime);
}

void AIMap::Refresh() {
    AIMapModel* model = MapModel();
    IsCreatNpc = model && model->IsCreatIng;
    if (Tip && Tip->GetGameObject().IsActiveSelf() != IsCreatNpc) Tip->GetGameObject().SetActive(IsCreatNpc);
    if (!HouseModel) return;
    if (IsCreatNpc) {
        // The old tween is removed first so that two do not scale the house at once.
        engine::Tweens::Kill(HouseModel);
        engine::Tweens::Scale(*HouseModel, Vec3(0.9f, 1, 1), 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    } else {
        engine::Tweens::Kill(HouseModel);
    }
}

void AIMap::OnAICreat(EvtParams params) {
    // The event reaches all listening houses, so each compares the index. A missing argument reads
    // as -1, which no bound house has.
    if (EvtArg<int>(params, 0, -1) == m_Index) CreatAI(false);
}

void AIMap::OnHouseOver(EvtParams params) {
    if (EvtArg<int>(params, 0, -1) != m_Index) return;
    Explosion();
    RefreshState();
    // The callback goes before the tip is hidden; otherwise OnUpdata could show it again.
    UpdataEvent::Inst().Remove(this);
    if (Tip) Tip->GetGameObject().SetActive(false);
    if (HouseModel) engine::Tweens::Kill(HouseModel);
}

void AIMap::Explosion() {
    // The house shatters (the fragment leaves with its pieces); the ruin ("Lock") shows once
    // the state refreshes. A house without pieces only bursts.
    if (Fragment* f = fragment) {
        // Cleared first, so the pieces are used once and a later call takes the plain burst
        // instead.
        fragment = nullptr;
        f->Explosion();
    } else if (engine::Transform* fx = VFX::GetResources("Explosioncar")) {
        fx->SetPosition(GetTransform().Position());
    }
}

// Lowers the model's figures first, then drops the person along with entries whose person no
// longer exists.
void AIMap::DestroyAI(AI& ai) {
    if (AIMapModel* model = MapModel()) model->DestroyAI();
    AIList.erase(std::remove_if(AIList.begin(), AIList.end(),
                                [&](const engine::WeakRef<AI>& r) { return r.Get() == nullptr || r.Get() == &ai; }),
                 AIList.end());
}

}  // namespace game
