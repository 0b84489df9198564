// Shared set-up for course tests: the headless run scene with its runner, plus builders for
// gates and course triggers made in code (the same child layout as the gate templates), and
// recorders for the effects, sounds and tips the gates ask for.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/course/CourseSeams.h"
#include "game/course/Door.h"
#include "game/course/Gates.h"
#include "game/course/TriggerItem.h"
#include "game/run/GameContral.h"
#include "tests/game/run/RunFixture.h"

#include <string>
#include <vector>

namespace testing_course {

using engine::Vec3;

struct GateSpec {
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
    void SetUp() override {
        RunTest::SetUp();
        game::RunSeams::PlayEffect = [this](std::string_view name, const Vec3&) { effects.emplace_back(name); };
        game::RunSeams::PlaySound = [this](std::string_view name) { sounds.emplace_back(name); };
        game::RunSeams::ShowTip = [this](std::string_view name, const engine::Color& color, std::string_view text,
                                         float, const Vec3&) {
            tips.push_back({std::string(name), color, std::string(text)});
            return true;
        };
    }
    void TearDown() override {
        game::CourseSeams::Reset();
        RunTest::TearDown();
    }

    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        return parent.GetWorld().CreateObject(name, &parent.GetTransform());
    }
    static void AddText(engine::GameObject& parent, const char* name) {
        Child(parent, name).AddComponent<engine::WorldText>();
    }

    // Gate parts first, then the gate component, as a template is built.
    template <typename T = game::Door>
    T& MakeGate(const GateSpec& s) {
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

    struct TipCall {
        std::string name;
        engine::Color color;
        std::string text;
    };
    std::vector<std::string> effects, sounds;
    std::vector<TipCall> tips;
};

}  // namespace testing_course
