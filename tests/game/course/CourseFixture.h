// Shared set-up for course tests: the headless run scene with its runner, plus builders for
// gates and course triggers made in code (the same child layout as the gate templates), and
// the floating tips shown (with an interface root added by AddInterfaceRoot).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/course/Door.h"
#include "game/course/Gates.h"
#include "game/course/TriggerItem.h"
#include "engine/ui/Text.h"
#include "game/run/GameContral.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/root/UIRoot.h"
#include "tests/game/run/RunFixture.h"

#include <string>
#include <vector>

namespace testing_course {

using engine::Vec3;

struct GateLayout {
    float x = 0, z = 5;
    game::BaseDoorType type = game::BaseDoorType::Level;
    int value = 0;
    int planks = 0;     // plank children of "Wood" (its MaxNum)
    int woodNum = 0;    // planks standing
    bool chips = true;  // a "Chips" group per plank, two pieces each
    bool tip = false;   // an "Other/TipColor" child
};

class CourseTest : public testing_run::RunTest {
protected:
    void TearDown() override {
        game::UIRoot::PanelResources = nullptr;
        RunTest::TearDown();
    }

    // The interface root from its template, where the runner's floating tips go.
    void AddInterfaceRoot() {
        game::UIRoot::PanelResources = &resources;
        ASSERT_NE(game::UIRoot::CreateRoot(*world), nullptr);
    }
    struct TipShown {
        engine::Color color;
        std::string text;
    };
    // What the red level-drop tips ("AttackTip") showed, one entry per copy (a copy back in
    // the pool keeps its text; Effects("AttackTip") counts the times shown).
    std::vector<TipShown> Tips() const {
        std::vector<engine::PooledObject*> copies;
        world->FindObjectsOfType(copies, true);
        std::vector<TipShown> out;
        for (engine::PooledObject* copy : copies) {
            if (copy->TemplateName() != "AttackTip") continue;
            auto* tip = copy->GetGameObject().GetComponent<game::Tip>();
            engine::Transform* label = tip && tip->TipTra && tip->TipTra->ChildCount() > 0 ? tip->TipTra->GetChild(0) : nullptr;
            auto* text = label ? label->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
            if (text) out.push_back({text->color, text->GetText()});
            else out.push_back({engine::Color(-1, -1, -1, -1), "?"});
        }
        return out;
    }

    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        return parent.GetWorld().CreateObject(name, &parent.GetTransform());
    }
    static void AddText(engine::GameObject& parent, const char* name) {
        Child(parent, name).AddComponent<engine::WorldText>();
    }

    // Gate parts first, then the gate component, as a template is built.
    template <typename T = game::Door>
    T& MakeGate(const GateLayout& s) {
        engine::GameObject& gate = world->CreateObject("Door");
        gate.GetTransform().SetPosition({s.x, 0, s.z});
        gate.AddComponent<engine::BoxCollider>(Vec3(2.4f, 3, 0.4f), true);
        AddText(gate, "Num");
        AddText(gate, "OnceNum");
        AddText(gate, "Name");
        Child(gate, "DoorColor").AddComponent<engine::MeshRenderer>();
        if (s.tip) Child(Child(gate, "Other"), "TipColor").AddComponent<engine::MeshRenderer>();
        if (s.planks > 0) {
            engine::GameObject& wood = Child(gate, "Wood");
            for (int i = 0; i < s.planks; ++i) Child(wood, "Plank").GetTransform().SetLocalPosition({0, 0.5f * i, 0});
            auto& fragment = wood.AddComponent<game::DoorFragment>();
            fragment.MaxNum = s.planks;
            if (s.chips) {
                engine::GameObject& chips = Child(gate, "Chips");
                for (int i = 0; i < s.planks; ++i) {
                    engine::GameObject& group = Child(chips, "Group");
                    group.GetTransform().SetLocalPosition({0, 0.5f * i, 0});
                    Child(group, "Piece").GetTransform().SetLocalPosition({-0.3f, 0, 0});
                    Child(group, "Piece").GetTransform().SetLocalPosition({0.3f, 0, 0});
                    group.SetActive(false);
                }
                fragment.Chips = chips;
            }
        }
        T& door = gate.AddComponent<T>();
        door.DoorType = s.type;
        door.Value = s.value;
        door.WoodNum = s.woodNum;
        return door;
    }

    engine::GameObject& MakeTrigger(game::TriggerType type, float z) {
        engine::GameObject& item = world->CreateObject("Trigger");
        item.GetTransform().SetPosition({0, 0, z});
        item.AddComponent<engine::BoxCollider>(Vec3(6, 3, 0.5f), true);
        Child(item, "Pad");
        item.AddComponent<game::TriggerItem>().ItemType = type;
        return item;
    }

    // Runs the runner straight ahead with the finger held at the screen centre.
    void RunAhead(int frames) { Hold(Width() * 0.5f, frames); }
    // Places the runner at z (lateral x) and lets the physics see it there.
    void PlaceRunner(float x, float z) {
        player->m_XPos = x;
        player->m_TargetPosition = x;
        player->m_ZPos = z;
        player->GetTransform().SetPosition({x, 0, z});
        Tick();
    }

    static std::string Text(const engine::WeakRef<engine::WorldText>& t) { return t.Get() ? t.Get()->Text() : "?"; }
    static engine::Color Pane(const engine::WeakRef<engine::MeshRenderer>& r) {
        return r.Get() ? r.Get()->GetMaterial().GetColor() : engine::Color(-1, -1, -1, -1);
    }
};

}  // namespace testing_course
