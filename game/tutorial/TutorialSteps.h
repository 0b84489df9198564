// The steps of a tutorial script. A TutorialPanel runs a list of them one after another:
// it calls Start, polls IsFinish every frame, then calls End once and moves on. Steps are
// plain objects owned by the panel's list; they reach the panel through `panel`.
//
//   ClickTutorial      tap a highlighted target (only that tap goes through the overlay)
//   CustomTutorial     wait for a bus event, optionally with the sliding banner
//   ShowInfoTutorial   an info box tapped away
//   CamMoveTutorial    move the main camera, finished when it arrives
//   TutorialCondition  stores a condition; never reports itself finished
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/foundation/Events.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

class TutorialPanel;

class BaseTutorial {
public:
    using Action = std::function<void()>;
    virtual ~BaseTutorial();

    TutorialPanel* panel = nullptr;  // the panel running the step; it outlives the step
    bool isFinish = false;

    virtual bool IsFinish() { return isFinish; }
    virtual void Start() {}
    virtual void End() {}

protected:
    explicit BaseTutorial(TutorialPanel* pnl) : panel(pnl) {}
    void Finish() { isFinish = true; }
    // The bus event that finishes the step (one at a time; the destructor stops listening).
    void ListenFinish(Events evt);
    void StopListenFinish();

private:
    Events m_Listening = Events::None;
};

class ClickTutorial : public BaseTutorial {
public:
    std::function<engine::Transform*()> GetTargetTra;  // evaluated when the step starts
    Action OnComplete;                                 // runs when the step ends
    engine::WeakRef<engine::GameObject> ClickTarget;   // GetTargetTra's result
    bool IsUI = true;      // an interface object (else a scene object)
    Events evt = Events::None;  // a bus event that also ends the step
    bool IsRotate = false; // the hand turned 180 degrees about the vertical axis
    engine::Vec3 Offset{0};  // point in the target's own space the hand points at

    ClickTutorial(TutorialPanel* pnl, bool isui, engine::Vec3 offset, std::function<engine::Transform*()> func,
                  Action onComplete, bool isRotate)
        : ClickTutorial(pnl, isui, offset, std::move(func), Events::None, std::move(onComplete), isRotate) {}
    ClickTutorial(TutorialPanel* pnl, bool isui, engine::Vec3 offset, std::function<engine::Transform*()> func, Events e,
                  Action onComplete, bool isRotate)
        : BaseTutorial(pnl), GetTargetTra(std::move(func)), OnComplete(std::move(onComplete)), IsUI(isui), evt(e),
          IsRotate(isRotate), Offset(offset) {}

    void Start() override;
    void End() override;
    // Where the hand points now (interface canvas units); false when the target is gone.
    bool PointingPosition(engine::Vec2& p) const;
    void UpdatePos();
};

class CustomTutorial : public BaseTutorial {
public:
    Events evt = Events::None;
    Action StartCB;
    Action EndCB;
    std::string ShowInfo;  // "" for no banner

    CustomTutorial(TutorialPanel* pnl, Events e, Action startCB, Action endCB, std::string showInfo = "")
        : BaseTutorial(pnl), evt(e), StartCB(std::move(startCB)), EndCB(std::move(endCB)), ShowInfo(std::move(showInfo)) {}

    void Start() override;
    void End() override;
};

class ShowInfoTutorial : public BaseTutorial {
public:
    std::string Info;
    Action OnStart;

    ShowInfoTutorial(TutorialPanel* pnl, std::string info, Action onStart = nullptr)
        : BaseTutorial(pnl), Info(std::move(info)), OnStart(std::move(onStart)) {}

    void Start() override;
    void End() override;
};

class CamMoveTutorial : public BaseTutorial {
public:
    engine::Vec3 CamPos{0};
    Action OnStart;

    CamMoveTutorial(TutorialPanel* pnl, engine::Vec3 camPos, Action onStart = nullptr)
        : BaseTutorial(pnl), CamPos(camPos), OnStart(std::move(onStart)) {}

    void Start() override;
    void End() override;

private:
    engine::WeakRef<engine::Component> m_Permeate;  // the CamEventPermeate this step added
};

class TutorialCondition : public BaseTutorial {
public:
    std::function<bool()> func;  // stored; nothing evaluates it
    Action onStart;

    TutorialCondition(TutorialPanel* pnl, std::function<bool()> f, Action start = nullptr)
        : BaseTutorial(pnl), func(std::move(f)), onStart(std::move(start)) {}

    void Start() override;
};

}  // namespace game
