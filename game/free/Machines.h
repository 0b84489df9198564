// The free world's buildings that work while the creature stands in them. BaseMachine is an
// Unlock whose paid amount is saved per machine index (MachineUnlockNum, -1 paid off) against
// the world's price table (MachineUnlockNeedNum); while locked, standing on its "Lock" pays;
// once open, its own trigger starts IReleaseResources while the creature stays inside, and
// "Unlock/UI" grows. Children beyond Unlock's: "Unlock/Model", "Unlock/UI".
//
// DiamondMachine: drains the world's diamond-machine stock into money (a tenth of the
// capacity every 0.1 s); "Unlock/Canvas/Capacity/Num" shows stock/capacity and
// "Unlock/Canvas/Capacity/Pro" (x scale) the progress toward the next unit. On the first map
// it is a display only ("Show"), as the stock does not fill there.
// GeneModificationRoom: after 1 s inside asks the free-world panel for its upgrade list (bus
// event OnShowFreeItemList), turns the camera to its focus preset and moves the creature to
// "Unlock/TargetPoint". MeatGrinder: starts its meat area's production ("Unlock/DiamondArea").
// MachineAnimatorCB: the diamond machine animation's events ("Finish", "End").
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/free/Unlock.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class AI;
class DiamondMachineModel;
class FreeItemCom;
class MeatArea;

class BaseMachine : public Unlock {
public:
    static constexpr int MachineCount = 3;

    engine::RoutineId iDoSomething;
    engine::Transform* Model = nullptr;  // "Unlock/Model"
    engine::Transform* UI = nullptr;     // "Unlock/UI"
    int MachineIndex = 0;                // 0 to 2: the saved slot

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void RefreshState() override;
    int SaveNum() const override;
    void SaveNum(int v) override;
    int NeedNum() const override;
    void OnUnlock() override;

    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;
    virtual engine::Routine IReleaseResources();

protected:
    virtual void OnEnter() {}
    virtual void OnExit() {}
    void Listen(bool on);
    void OnMachineUnlock(EvtParams params);

private:
    bool m_Listening = false;
};

class DiamondMachine : public BaseMachine {
public:
    engine::Transform* DiamondCube = nullptr;  // "Unlock/Model/DiamondCube": shown at the animation's end
    bool IsWork = true;
    std::vector<engine::ParticleSystem*> WorkParticles;  // under Model
    DiamondMachineModel* diamondMachineModel = nullptr;
    FreeItemCom* ItemCom = nullptr;           // "Unlock/Canvas/FreeItemCom", if the map has one
    engine::Transform* DiamondPro = nullptr;  // "Unlock/Canvas/Capacity/Pro"
    engine::WorldText* DiamondNum = nullptr;  // "Unlock/Canvas/Capacity/Num"

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Init() override;
    void OnUnlock() override;
    engine::Routine IReleaseResources() override;

    void SetWorkState(bool v);
    void AnimatorFinish() {}
    void AnimatorEnd();
    void RefreshUI();
    // How much one drain step takes: a tenth of the capacity.
    int Once() const;

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    void OnDiamondChange(EvtParams params);
    void StartAnimator();
    void Animators(std::vector<engine::Animator*>& out) const;
    bool m_Display = false;  // the first map: a display only
};

class GeneModificationRoom : public BaseMachine {
public:
    engine::Transform* TargetPoint = nullptr;  // "Unlock/TargetPoint"

    void Awake() override;
    engine::Routine IReleaseResources() override;

protected:
    void OnExit() override;
};

class MeatGrinder : public BaseMachine {
public:
    engine::Vec3 EnterPoint{0};   // "Unlock/EnterPoint"
    MeatArea* meatArea = nullptr; // on "Unlock/DiamondArea"

    void Awake() override;
    void Init() override;
    void OnUnlock() override;
    // A caught person flies from the creature's head into the grinder and becomes meat.
    void ShowPeopleDeath(AI& ai);
};

class MachineAnimatorCB : public engine::Component {
public:
    DiamondMachine* Machine = nullptr;
    void Awake() override;
    void Finish() {}
    void End();
};

}  // namespace game
