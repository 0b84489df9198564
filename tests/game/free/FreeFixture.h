// The whole game headless, booted into the run level and taken into the free world through
// the main panel's home button, with the map's parts at hand and helpers to steer the
// creature through the on-screen joystick (the mouse held down and dragged, as a finger).
#pragma once
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeModel.h"
#include "game/free/AI.h"
#include "game/free/AIMap.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/VenomBase.h"
#include "game/run/GameContral.h"
#include "game/ui/panels/LoadPanel.h"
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
    // The finger, as a player's: the pointer goes down on the joystick's area once the
    // loading screen (which takes every press while it shows) has closed, then slides
    // Reach pixels from where it went down toward (x right, z forward) and stays there; up
    // lets the creature stop. Only input: no call into the creature or its joystick.
    static constexpr float FingerX = 270, FingerY = 700, Reach = 120;
    engine::Input& In() { return host->GetInput(); }
    void FingerDown(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, x, y)); }
    void FingerMove(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, x, y)); }
    void FingerUp(float x, float y) { In().Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, x, y)); }
    bool WaitLoadScreenGone() {
        return TickUntil([] { return game::UIRoot::Inst && !game::UIRoot::Inst->Get<game::LoadPanel>(); }) >= 0;
    }
    // Steers toward (x, z) for the given seconds (the finger goes down first if it is up).
    void Steer(float x, float z, float seconds) {
        if (!m_FingerDown) {
            FingerDown(FingerX, FingerY);
            Tick();
            m_FingerDown = true;
        }
        const float length = std::sqrt(x * x + z * z);
        if (length > 0) FingerMove(FingerX + x / length * Reach, FingerY - z / length * Reach);
        Seconds(seconds);
    }
    // Plays for the given seconds as a player would, through the finger alone: while the
    // creature has room it heads for the nearest person still free, once full (or when no
    // one is left) for the nest, where it stands until it has unloaded.
    void Hunt(float seconds) {
        const double end = World().GetTime().time + seconds;
        int idle = 0;  // steps stood beside a person without a catch
        while (World().GetTime().time < end) {
            const engine::Vec3 at = Venom().GetTransform().Position();
            engine::Vec3 goal = Control().venomBase ? Control().venomBase->GetTransform().Position() : at;
            if (!Venom().IsFull()) {
                // While the arm holds someone, follow that one (the hold breaks past 3.9 m).
                const bool holding = Venom().IsAttack;
                if (holding) goal = at;  // the arm reaching out: stand unless the one held is known
                float best = 1e9f;
                for (size_t h = 0; h < Control().AIMaps.size(); ++h)
                    for (game::AI* ai : People(h)) {
                        if (ai->IsCaptured != holding || !ai->GetGameObject().IsActiveInHierarchy()) continue;
                        const engine::Vec3 d = ai->GetTransform().Position() - at;
                        if (const float dist = d.x * d.x + d.z * d.z; dist < best) {
                            best = dist;
                            goal = ai->GetTransform().Position();
                        }
                    }
            }
            const float dx = goal.x - at.x, dz = goal.z - at.z;
            const bool toNest = Venom().IsFull() || (Control().venomBase && goal == Control().venomBase->GetTransform().Position());
            if (dx * dx + dz * dz >= 1.5f * 1.5f) {
                Steer(dx, dz, 0.1f);
                idle = 0;
            } else if (toNest || Venom().IsAttack || idle < 10) {
                // At the nest, or holding someone: stand.
                Stand(0.1f);
                idle += 1;
            } else {
                // Beside someone the arm ignores (they came close while the creature was full
                // and the catch sphere only reacts to a body entering it): back off and come again.
                Steer(-dx, -dz, 0.8f);
                idle = 0;
            }
        }
    }
    // Lifts the finger (if down) and waits.
    void Stand(float seconds) {
        if (m_FingerDown) FingerUp(FingerX, FingerY);
        m_FingerDown = false;
        Seconds(seconds);
    }

private:
    bool m_FingerDown = false;
};

}  // namespace testing_free
