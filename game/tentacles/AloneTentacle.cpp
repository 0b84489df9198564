/*
 * Keeps a cut-off tentacle's bones laid along a five-point curve. Awake finds the parts and seeds
 * the curve; Update then turns the points, reads their children as control points and places the
 * bones, in that order, since turning a point moves its child.
 */
#include "game/tentacles/AloneTentacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TubeRenderer.h"
#include "game/tentacles/TentacleLayout.h"

namespace game {

using engine::Vec3;

void AloneTentacle::Awake() {
    Collider = GetComponent<engine::BoxCollider>();
    std::string problem = tentacle::FindParts(GetTransform(), "Tentacle/Bones", 0, Points, &m_PointChilds, Bones);
    if (!problem.empty()) {
        engine::Log::ErrorOnce("AloneTentacle:" + Name(), "severed tentacle '" + Name() + "': the template " + problem);
        // Empty Points is also the signal that makes Update do nothing for a broken template.
        Points.clear();
        Bones.clear();
        return;
    }
    if (auto* tube = GetGameObject().GetComponentInChildren<engine::TubeRenderer>(true)) tube->SetBones(Bones);
    Vec3 initial[5];
    for (int i = 0; i < 5; ++i) initial[i] = m_PointChilds[size_t(i)]->Position();
    bezier.Init(initial);
}

void AloneTentacle::SetWide(float wide) {
    // The box is a sixth wider than the tentacle: wide 0.6 gives 0.7 across. Its length stays 2.5.
    constexpr float across = 7.0f / 6.0f;
    if (Collider) Collider->SetSize(Vec3(wide * across, wide * across, 2.5f));
    if (engine::Transform* t = GetTransform().Find("Tentacle")) t->SetLocalScale(Vec3(wide));
}

void AloneTentacle::Update() {
    if (Points.size() != 5) return;
    tentacle::FaceNext(Points);  // points 0..3 face the next one
    tentacle::ReadControlPoints(m_PointChilds, bezier);
    tentacle::LayBones(Bones, bezier, 1.0f);
}

}  // namespace game
