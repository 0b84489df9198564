/*
 * Keeps a body's tentacles, their width, the head's height and the shown number in step with one
 * value, InitNum. Init picks the skin and lets ResetNum build the tentacles from nothing, while
 * AdjustNum adds or removes just the difference; both end in OnNumRefresh, which spreads the new
 * size. Arm is the shared way to a tentacle: AddTentacle uses it to open a slot at the end of
 * Tentacles, ReleaseTentacle to refill the slot of one that steps. InitNum must be set before
 * either runs, as the default Wide() reads it.
 */
#include "game/tentacles/BaseVenom.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/WorldModel.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/tentacles/FootPoint.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Transform;
using engine::Vec3;

int BaseVenom::TentacleCount(int n) { return std::min(std::max(n, 0), Const::MaxTentacleNum) + Const::DefaultTentacleNum; }

// The fraction is taken in float, since integer division would give 0 for every count below the
// cap. With limits 0.25 and 1.5 and a cap of 50, n = 25 gives 0.25 + 1.25 * 0.5 = 0.875.
float BaseVenom::WideFor(int n) {
    const int c = std::min(std::max(n, 0), Const::MaxTentacleNum);
    return Const::MinWide + (Const::MaxWide - Const::MinWide) * float(c) / float(Const::MaxTentacleNum);
}

// Height goes on growing past the tentacle cap, up to 70: n = 60 gives 0.25 + 0.75 * 60 / 70,
// about 0.89. A negative n is held at the lowest height.
float BaseVenom::RideHeight(int n) {
    return Const::MinH + (Const::MaxH - Const::MinH) * std::clamp(float(n) / 70.0f, 0.0f, 1.0f);
}

float BaseVenom::ModelHeight(int n) { return std::clamp(float(n) / 50.0f, 0.0f, 1.0f); }

void BaseVenom::Awake() {
    m_Transform = &GetTransform();
    HeadObj = m_Transform->Find("HeadObj");
    Head = m_Transform->Find("HeadObj/Head");
    HeadModel = m_Transform->Find("HeadObj/Head/Model");
    Tip = m_Transform->Find("HeadObj/Head/Tip");
    // Measured before OnNumRefresh moves the model, so the gap is the template's own.
    if (Tip && HeadModel) m_TipAboveModel = Tip->LocalPosition().y - HeadModel->LocalPosition().y;
    Transform* num = m_Transform->Find("HeadObj/Head/Tip/Num");
    TipNum = num ? num->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
    Points.clear();
    // Child order decides the slot numbers. A child without a FootPoint is skipped, which moves
    // the slots after it down by one.
    if (Transform* points = m_Transform->Find("Points"))
        for (Transform* child : points->Children())
            if (auto* slot = child->GetGameObject().GetComponent<FootPoint>()) Points.push_back(slot);
    // Room for the full count, 50 + 2 = 52, so growing up to it does not reallocate the list.
    Tentacles.reserve(size_t(TentacleCount(Const::MaxTentacleNum)));
    // The pooled tentacles are parented here, released ones beside their replacements.
    m_Transform->ReserveChildren(m_Transform->ChildCount() + 2 * TentacleCount(Const::MaxTentacleNum));
    TentaclePosSign = 1;
}

// The tween moves Head, so it must not outlive the body.
void BaseVenom::OnDestroy() { HeadTween.Kill(); }

void BaseVenom::Init() {
    SelectSkin();
    ResetNum();
    IsInit = true;
}

// InitNum is set before the loop because Arm sizes each tentacle by Wide(). The default start
// number of 2 asks for 4 tentacles; the loop ends at the first failure, leaving fewer.
void BaseVenom::ResetNum() {
    RemoveAllTentacles();
    InitNum = GetInitNum();
    const int count = TentacleCount(InitNum);
    for (int k = 0; k < count; ++k)
        if (!AddTentacle()) break;
    OnNumRefresh(true);
}

void BaseVenom::AdjustNum(int num) {
    const int old = InitNum;
    const int now = std::max(old + num, 0);
    InitNum = now;
    if (num > 0) {
        // Only growth below the cap brings tentacles: from 48, adding 5 gives min(50, 53) - 48 =
        // 2. If the old number was already past the cap the difference is negative and is held at
        // 0.
        const int add = std::max(std::min(Const::MaxTentacleNum, now) - old, 0);
        for (int i = 0; i < add; ++i)
            if (!AddTentacle()) break;
    } else if (num < 0) {
        // The mirror case: from 53, taking 5 gives min(50, 53) - 48 = 2 removals. Since now stops
        // at 0, taking 5 from 3 removes 3 and leaves the default tentacles standing.
        const int remove = std::max(std::min(Const::MaxTentacleNum, old) - now, 0);
        for (int i = 0; i < remove; ++i) RemoveTentacle();
    }
    OnNumRefresh(false);
}

engine::MaterialPtr BaseVenom::SkinMaterial(int index) {
    const auto& skins = DataContral::Config.Skins;
    if (skins.empty()) {
        engine::Log::ErrorOnce("BaseVenom.NoSkins", "ResourcesConfig: Skins is empty; bodies keep their material");
        return nullptr;
    }
    // An index past either end picks the nearest skin. The empty list has already returned, so the
    // upper bound is at least 0, as clamp requires.
    const std::string& path = skins[size_t(std::clamp(index, 0, int(skins.size()) - 1))];
    engine::MaterialPtr material = (SkinResources ? *SkinResources : engine::Resources::Global()).Load<engine::Material>(path);
    if (!material)
        engine::Log::ErrorOnce("BaseVenom.Skin:" + path,
                               "ResourcesConfig: Skins entry '" + path + "' names no material; bodies keep their material");
    return material;
}

int BaseVenom::SkinIndex() const {
    const WorldModel* world = DataContral::CurrentWorld();
    return world ? world->ColorIndex() : 0;
}

// A failed load leaves the earlier SkinMat in force; with none at all, nothing is recoloured.
// Tentacles taken later get the same material in Arm.
void BaseVenom::SelectSkin() {
    if (engine::MaterialPtr material = SkinMaterial(SkinIndex())) SkinMat = std::move(material);
    if (!SkinMat) return;
    for (auto& ref : Tentacles)
        if (BaseTentacle* t = ref.Get(); t && t->MeshRenderer) t->MeshRenderer->SetSharedMaterial(SkinMat);
    // The head is of the same stuff as its legs: a colour chosen on the skin screen (whose
    // cards show the coloured head) colours it too.
    if (HeadModel)
        if (auto* head = HeadModel->GetGameObject().GetComponent<engine::MeshRenderer>()) head->SetSharedMaterial(SkinMat);
}

void BaseVenom::OnNumRefresh(bool isInit) {
    const float wide = Wide();
    for (auto& ref : Tentacles)
        if (BaseTentacle* t = ref.Get()) t->SetWide(wide, false);
    RefreshHeight(isInit);
    if (TipNum) TipNum->SetText(std::to_string(InitNum));
    if (HeadModel) {
        Vec3 p = HeadModel->LocalPosition();
        p.y = ModelHeight(InitNum);
        HeadModel->SetLocalPosition(p);
        // The number keeps its height above the head (and its hat) as the head rises.
        if (Tip) {
            Vec3 t = Tip->LocalPosition();
            t.y = p.y + m_TipAboveModel;
            Tip->SetLocalPosition(t);
        }
    }
}

void BaseVenom::RefreshHeight(bool isInit) {
    if (!Head) return;
    const float h = RideHeight(InitNum);
    if (isInit) {
        // A bounce still running would overwrite the height set next.
        HeadTween.Kill();
        Head->SetLocalPosition(Vec3(0, h, 0));
        OldH = h;
        return;
    }
    // Finishing the running bounce first puts the head at its resting height, so a quick second
    // change does not start from mid-swing.
    HeadTween.Complete();
    const float peak = h >= OldH ? h + Const::HAdd : h - Const::HLess;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    engine::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.LocalMoveY(*Head, peak, 0.2f)).Append(tweens.LocalMoveY(*Head, h, 0.2f));
    seq.SetLink(*this);
    HeadTween = seq;
}

// The sign flips on each call, so successive tentacles plant by turns on either side of the body
// along z, 0.5 to 1 away; the first after Awake lands on the negative side.
Vec3 BaseVenom::GetRandomInitPos() {
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 p = GetTransform().Position();
    const float a = float(random.Range(-1, 1));
    const float r = random.Range(0.5f, 1.0f);
    TentaclePosSign = -TentaclePosSign;
    return Vec3(p.x + a, 0, p.z + r * float(TentaclePosSign));
}

void BaseVenom::Pause() {
    IsPause = true;
    for (auto& ref : Tentacles)
        if (BaseTentacle* t = ref.Get()) t->IsStop = true;
}

void BaseVenom::Restore() {
    IsPause = false;
    for (auto& ref : Tentacles)
        if (BaseTentacle* t = ref.Get()) t->Restore();
}

// Leaves Tentacles alone: the caller stores the result, and must have the slot's entry in place
// beforehand because Init can lead back into ReleaseTentacle.
BaseTentacle* BaseVenom::Arm(int index, FootPoint* point, const Vec3& initPos) {
    Transform* taken = VFX::GetTentacle(&GetTransform());
    BaseTentacle* tentacle = taken ? taken->GetGameObject().GetComponent<BaseTentacle>() : nullptr;
    if (!tentacle) {
        engine::Log::ErrorOnce("BaseVenom.NoTentacle", "body '" + Name() + "': the effects pool gave no " +
                                                           std::string(VFX::TentacleName));
        return nullptr;
    }
    tentacle->SetWide(Wide(), true);
    if (tentacle->MeshRenderer && SkinMat) tentacle->MeshRenderer->SetSharedMaterial(SkinMat);
    tentacle->Init(Head ? &Head->GetGameObject() : &GetGameObject(), &GetGameObject(), index, point, initPos);
    return tentacle;
}

bool BaseVenom::AddTentacle() {
    const int k = int(Tentacles.size());
    if (k >= int(Points.size())) {
        engine::Log::ErrorOnce("BaseVenom.Points:" + Name(), "body '" + Name() + "' has " +
                                                                 std::to_string(Points.size()) +
                                                                 " foot points; more tentacles are needed");
        return false;
    }
    // The empty entry goes in first so that index k is in range if the tentacle steps during Init;
    // ReleaseTentacle would otherwise ignore the call and arm no replacement.
    Tentacles.emplace_back();
    BaseTentacle* tentacle = Arm(k, Points[size_t(k)], GetRandomInitPos());
    if (!tentacle) {
        Tentacles.pop_back();
        return false;
    }
    // Init may already have stepped and replaced it; keep whatever the slot holds now.
    if (!Tentacles[size_t(k)]) Tentacles[size_t(k)] = tentacle;
    return true;
}

void BaseVenom::RemoveTentacle() {
    if (Tentacles.empty()) return;
    // Passing false keeps the owner from arming a replacement in the slot about to be popped.
    if (BaseTentacle* last = Tentacles.back().Get()) last->TakeBack(false);
    Tentacles.pop_back();
}

void BaseVenom::RemoveAllTentacles() {
    while (!Tentacles.empty()) RemoveTentacle();
}

// Calls can nest: if the fresh tentacle steps during its own Init, the inner call fills the slot,
// and the outer one finds it taken and leaves it. That test works only because the slot is emptied
// before arming.
void BaseVenom::ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) {
    (void)tentacle;
    if (index < 0 || index >= int(Tentacles.size())) return;
    Tentacles[size_t(index)].Reset();
    // The zero position makes Init plant under the slot, where AddTentacle gives a random spot.
    BaseTentacle* fresh = Arm(index, point, Vec3(0));
    if (fresh && !Tentacles[size_t(index)]) Tentacles[size_t(index)] = fresh;
}

}  // namespace game
