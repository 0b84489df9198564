// The whole game headless, booted into the run level and taken into the free world through
// the main panel's home button, with the map's parts at hand and helpers to steer the
// creature through the on-screen joystick (the mouse held down and dragged, as a finger).
#pragma once
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeModel.h"
#include "game/free/AI.h"
#include "game/free/AIMap.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/VenomBase.h"
#include "game/run/GameContral.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"
#include "tests/game/boot/BootFixture.h"

namespace testing_free {

inline constexpr float Dt = 1.0f / 60.0f;

class FreeTest : public testing_boot::BootTest {
protected:
    // Boots, waits for the run level, presses home and waits for the map's creature.
    bool EnterFreeWorld(game::GameHostOptions options = {}) {
        Boot(options);
        if (TickUntil([] { return game::GameContral::Inst && game::GameContral::Inst->IsReady; }) < 0) return false;
        return GoHome();
    }
    bool GoHome() {
        game::MainPanel* panel = game::UIRoot::Inst ? game::UIRoot::Inst->Get<game::MainPanel>() : nullptr;
        if (!panel) return false;
        panel->HomeBtnCB();
        return TickUntil([] { return game::FreeVenom::Inst && game::FreeVenom::Inst->IsInit && !game::FreeVenom::Inst->IsPause; }) >= 0;
    }
    game::FreeModel& Free() { return *game::DataContral::CurrentWorld()->FreeModel; }
    game::FreeControl& Control() { return *game::FreeControl::Inst; }
    game::FreeVenom& Venom() { return *game::FreeVenom::Inst; }
    game::AIMap& House(size_t i) { return *Control().AIMaps.at(i).Get(); }
    std::vector<game::AI*> People(size_t house) {
        std::vector<game::AI*> out;
        for (auto& r : House(house).AIList)
            if (r.Get()) out.push_back(r.Get());
        return out;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) World().Tick(Dt);
    }
    void Seconds(float s) { Tick(int(s / Dt + 0.5f)); }
    // Puts the creature at p at once (the physics sees it there from the next step).
    void PlaceVenom(const engine::Vec3& p) {
        Venom().GetTransform().SetPosition(p);
        if (auto* rb = Venom().rigidbody) rb->SetVelocity(engine::Vec3(0));
    }
    // Moves a person to p (agent and transform) and keeps it standing there.
    static void Place(game::AI& ai, const engine::Vec3& p) {
        ai.StopRoutine(ai.MoveEnumerator);
        if (ai.m_NavMeshAgent) {
            ai.m_NavMeshAgent->Warp(p);
            ai.m_NavMeshAgent->SetStopped(true);
        }
        ai.GetTransform().SetPosition(p);
    }
    // The finger: down at the screen centre, dragged by (dx, dy) pixels (y down), held.
    engine::Input& In() { return host->GetInput(); }
    void FingerDown(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, x, y)); }
    void FingerMove(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, x, y)); }
    void FingerUp(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, x, y)); }
};

}  // namespace testing_free
