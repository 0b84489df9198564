/*
 * Grows a tentacle by laying its bones over a rising share of one curve. Awake collects the nodes
 * and sizes the curve, Start aims it at the last bone, and Update lays it again while a tween
 * raises Scale from 0 to 1. When the template fails, the lists stay empty and the later steps do
 * nothing.
 */
#include "game/tentacles/FreeTentacle.h"

#include "engine/core/Log.h"
#include "engine/render/TubeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/tentacles/TentacleLayout.h"

namespace game {

using engine::Vec3;

void FreeTentacle::Awake() {
    std::string problem = tentacle::FindParts(GetTransform(), "Bones", 1, Points, &m_PointChilds, Bones);
    if (!problem.empty()) {
        engine::Log::ErrorOnce("FreeTentacle:" + Name(), "free tentacle '" + Name() + "': the template " + problem);
        Points.clear();
        Bones.clear();
        return;
    }
    engine::GameObject* model = GetGameObject().Find("Model");
    if (auto* tube = model ? model->GetComponent<engine::TubeRenderer>() : nullptr) {
        Mat = tube->SharedMaterial();
        tube->SetBones(Bones);
    }
    Vec3 initial[5];
    for (int i = 0; i < 5; ++i) initial[i] = m_PointChilds[size_t(i)]->Position();
    // SetPoint ignores indexes past the count, so the curve must hold five points before the first
    // layout.
    bezier.Init(initial);
}

void FreeTentacle::Start() {
    // The end is read before Init lays the bones, which at Scale 0 all gather at the curve's first
    // point.
    if (!Bones.empty()) Init(GetGameObject(), Bones.back()->Position());
}

void FreeTentacle::Init(engine::GameObject& head, const Vec3& endPos) {
    CurrentHead = &head;
    CurrentPoint = endPos;
    IsStop = false;
    Scale = 0.0f;
    engine::Tweens::Kill(&Scale);
    engine::Tweens::To(Scale, 1.0f, 0.25f).SetLink(*this);
    IsConnect = true;
    Update();
}

Vec3 FreeTentacle::EndPoint() const {
    if (IsStop && Points.size() == 5) return Points[4]->Position();
    return CurrentPoint;
}

void FreeTentacle::UpdatePos() {
    engine::GameObject* head = CurrentHead.Get();
    if (!head || Points.size() != 5) return;
    // Taken before the root moves: once stopped, the end is a profile point, which the root
    // carries along.
    const Vec3 end = EndPoint();
    const Vec3 start = head->GetTransform().Position();
    GetTransform().SetPosition(start);
    tentacle::LayProfile(Points, m_PointChilds, start, end, tentacle::WalkProfile, bezier);
    tentacle::LayBones(Bones, bezier, Scale);
}

void FreeTentacle::Update() {
    if (IsStop || !CurrentHead.Get()) return;
    UpdatePos();
}

}  // namespace game
