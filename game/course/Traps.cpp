/*
 * Takes punches on boxes and cube towers and turns lost hit points into numbers, colours and
 * broken objects. GetAttackTarget says where to aim, and OnceAttack applies the power. The box
 * keeps its remaining points in Value; the tower counts down HP and refills it from Value for the
 * next cube. The tower has two lists because the aim can move on before the punch lands.
 * DestroyCube opens the gate after the last cube.
 */
#include "game/course/Traps.h"

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/Door.h"
#include "game/fx/EffectPools.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace game {

namespace {
engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

template <typename T>
T* ComponentAt(engine::Transform& root, std::string_view path) {
    engine::GameObject* o = ObjectAt(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- BoxTrap ----

void BoxTrap::Awake() {
    BaseTrap::Awake();
    engine::Transform& t = GetTransform();
    Num = ComponentAt<engine::WorldText>(t, "Num");
    Model = ObjectAt(t, "Model");
    AttackTra = ObjectAt(t, "AttackTra");
}

void BoxTrap::RefreshUI() {
    if (engine::WorldText* num = Num.Get()) num->SetText(std::to_string(std::abs(Value)));
}

engine::Transform* BoxTrap::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* aim = AttackTra.Get();
    return aim ? &aim->GetTransform() : &GetTransform();
}

void BoxTrap::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    // A box whose Value starts at 0 or less takes no damage either. From 10, punches of 4 leave 6,
    // 2 and -2, and the third breaks it.
    if (Value <= 0) return;  // already broken
    Value -= int(power);
    if (Value <= 0) {
        IsTrap = false;
        Dead();
    }
    if (engine::GameObject* model = Model.Get()) {
        engine::Transform& m = model->GetTransform();
        engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
        // Ends a jolt still running, so that the new one starts from the rest position and quick
        // hits do not push the model away.
        tweens.Complete(&m);
        tweens.PunchPosition(m, m.Forward() * PunchDistance, PunchTime, 10, 1.0f);
    }
    RefreshUI();
}

void BoxTrap::Dead() {
    if (engine::GameObject* model = Model.Get()) {
        engine::TweenSystem::Of(GetWorld()).Kill(&model->GetTransform());
        model->SetActive(false);
    }
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    Hide();
    if (engine::Transform* fx = VFX::GetResources("Box")) fx->SetPosition(GetTransform().Position());
}

// ---- TowerTrap ----

void TowerTrap::Awake() {
    BaseTrap::Awake();
    engine::Transform* list = GetTransform().Find("List");
    List = list ? &list->GetGameObject() : nullptr;
    CubeList.clear();
    AttackList.clear();
    // Stops at the children present, so a list with one child makes a one-cube tower and a missing
    // list leaves none.
    for (int i = 0; list && i < 2 && i < list->ChildCount(); ++i) {
        CubeList.emplace_back(&list->GetChild(i)->GetGameObject());
        AttackList.emplace_back(&list->GetChild(i)->GetGameObject());
    }
    Door = GetGameObject().GetComponentInChildren<game::Door>(true);
    HP = Value;
    if (game::Door* gate = Door.Get()) DoorH = gate->GetTransform().Position().y;
    for (auto& ref : CubeList)
        if (engine::GameObject* cube = ref.Get()) {
            if (auto* hp = ComponentAt<engine::WorldText>(cube->GetTransform(), "HP")) hp->SetText(std::to_string(HP));
            // Its own colour copy now, not in the frame of the first punch.
            if (auto* hexagon = ComponentAt<engine::MeshRenderer>(cube->GetTransform(), "Hexagon")) hexagon->GetMaterial();
        }
}

void TowerTrap::Start() {
    if (game::Door* gate = Door.Get())
        if (engine::Collider* c = gate->m_Collider.Get()) c->SetEnabled(false);
}

engine::Transform* TowerTrap::GetAttackTarget(float power) {
    if (AttackList.empty()) return &GetTransform();
    engine::GameObject* cube = AttackList.front().Get();
    // HP is whole, so this agrees with the int(power) taken in OnceAttack: at HP 6 a power of 5.5
    // keeps the aim and leaves 1, while 6 moves it on.
    if (power >= float(HP)) AttackList.erase(AttackList.begin());  // this punch breaks it
    engine::Transform* point = cube ? cube->GetTransform().Find("AttackPoint") : nullptr;
    return point ? point : cube ? &cube->GetTransform() : &GetTransform();
}

void TowerTrap::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    if (CubeList.empty()) return;
    HP -= int(power);
    const float ratio = Value != 0 ? float(HP) / float(Value) : 0.0f;
    // With Value 10 and HP 4 the ratio is 0.4 and t is 0.6. HP below 0 gives the full EndColor and
    // HP above Value the StartColor.
    const float t = ratio < 0 ? 1.0f : 1.0f - std::min(ratio, 1.0f);
    engine::GameObject* cube = CubeList.front().Get();
    if (cube) {
        engine::Transform& c = cube->GetTransform();
        if (auto* hexagon = ComponentAt<engine::MeshRenderer>(c, "Hexagon"))
            hexagon->GetMaterial().SetColor("_Color", engine::Color::Lerp(StartColor, EndColor, t));
        if (auto* hp = ComponentAt<engine::WorldText>(c, "HP")) hp->SetText(std::to_string(HP));
    }
    if (HP <= 0) DestroyCube();
}

void TowerTrap::DestroyCube() {
    if (CubeList.empty()) return;
    engine::GameObject* cube = CubeList.front().Get();
    CubeList.erase(CubeList.begin());
    if (cube) {
        if (engine::Transform* fx = VFX::GetResources("Boulderlow")) fx->SetPosition(cube->GetTransform().Position() + engine::Vec3(0, 1, 0));
        cube->SetActive(false);
    }
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // DoorH holds the height the gate is heading for, not its present one, so a second break
    // during the first drop still adds up: from 3.0 to 2.2, then 1.4.
    DoorH -= GateDrop;
    if (game::Door* gate = Door.Get()) tweens.MoveY(gate->GetTransform(), DoorH, DropTime);
    if (engine::GameObject* list = List.Get()) tweens.MoveY(list->GetTransform(), list->GetTransform().Position().y - StackDrop, DropTime);
    if (!CubeList.empty()) {
        // Surplus damage is not carried over: a cube with 3 left hit by 10 breaks, and the next
        // starts at the full Value.
        HP = Value;
        return;
    }
    if (game::Door* gate = Door.Get())
        if (engine::Collider* c = gate->m_Collider.Get()) c->SetEnabled(true);
    // Turns off the tower's own collider; the gate's is on from here, so the runner can enter it.
    Hide();
    HP = NoCubesHP;
}

}  // namespace game
