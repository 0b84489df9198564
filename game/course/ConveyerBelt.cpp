/*
 * Changes the runner's target speed on belts and scrolls track textures. Both components look up
 * their renderers in Awake and then accumulate TimeValue each frame as a texture offset; a missing
 * renderer only loses its visual effect.
 */
#include "game/course/ConveyerBelt.h"

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/Const.h"
#include "game/course/CourseHost.h"

namespace game {

namespace {
engine::MeshRenderer* RendererAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}
}  // namespace

// ---- ConveyerBelt ----

void ConveyerBelt::Awake() {
    TriggerItem::Awake();
    Plane = RendererAt(GetTransform(), "Plane");
    FX = SpeedMultiple < 1.0f ? 1 : -1;
}

// Repeats Awake's choice: a multiple of 0.5 gives 1, while 1.0 or 2.0 gives -1.
void ConveyerBelt::Start() { FX = SpeedMultiple < 1.0f ? 1 : -1; }

void ConveyerBelt::Update() {
    TimeValue += GetWorld().GetTime().deltaTime * float(FX);
    if (engine::MeshRenderer* plane = Plane.Get()) plane->GetMaterial().SetTextureOffset("_MainTex", {0, TimeValue});
}

void ConveyerBelt::OnTrigger(engine::Component& other) {
    (void)other;
    // Based on the default speed, not the current one, so overlapping belts do not multiply: 10 ×
    // 1.5 is 15 each time.
    if (ICourseRunner* runner = CourseRunner()) runner->SetTargetSpeed(runner->GetDefaultSpeed() * SpeedMultiple);
}

void ConveyerBelt::OnTriggerExit(engine::Component& other) {
    // Objects that do not count must not reset the speed when they leave.
    if (!Accepts(other)) return;
    if (ICourseRunner* runner = CourseRunner()) runner->SetTargetSpeed(runner->GetDefaultSpeed());
}

// ---- Plane ----

void Plane::Awake() {
    engine::Transform& t = GetTransform();
    Renderer = RendererAt(t, "Cube/Cube");
    Conveyer_Belt = RendererAt(t, "Cube/Conveyer-Belt_01");
    engine::Transform* cube = t.Find("Cube");
    // Both scales count: 2 × 10 gives length 20 and a belt tiling of 5, so the pattern repeats
    // instead of stretching.
    const float length = t.LocalScale().z * (cube ? cube->LocalScale().z : 1.0f);
    if (engine::MeshRenderer* arrows = Renderer.Get())
        arrows->GetMaterial().SetTextureScale("_MainTex", {1, -length / Const::PlaneArrow});
    if (engine::MeshRenderer* belt = Conveyer_Belt.Get()) belt->GetMaterial().SetTextureScale("_MainTex", {1, length * 0.25f});
}

void Plane::Update() {
    TimeValue += ScrollSpeed * GetWorld().GetTime().deltaTime;
    if (engine::MeshRenderer* belt = Conveyer_Belt.Get()) belt->GetMaterial().SetTextureOffset("_MainTex", {0, -TimeValue});
}

}  // namespace game
