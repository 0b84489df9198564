// The base of everything in the free world that is locked until paid for (machines, locked
// areas; the houses reuse it, where "unlocked" means people remain). Children: "Lock" (the
// locked look, with "Root" that grows while the creature stands on it, "Root/Scale" the
// paid/price text, "Pregress" where paid objects fly to, "Pregress/ProgressTxt" and
// "Pregress/ProgressValue"), "Show" (an extra look, kept hidden) and "Unlock" (the working
// look). A ChildTriggerEvent on "Lock" reports the creature stepping on and off the lock.
//
// SaveNum -1 means paid off for good. A zero price counts as unlocked from the start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"
#include "game/fx/Click.h"

namespace engine {
class WorldText;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Forwards its object's trigger contacts as events carrying the other collider.
class ChildTriggerEvent : public engine::Component {
public:
    engine::ui::UiEvent<engine::Component*> onTriggerEnterEvent;
    engine::ui::UiEvent<engine::Component*> onTriggerExitEvent;

    void OnTriggerEnter(engine::Component& other) override { onTriggerEnterEvent.Invoke(&other); }
    void OnTriggerExit(engine::Component& other) override { onTriggerExitEvent.Invoke(&other); }
    // Removes every listener of both events.
    void CleanEvent();
};

class Unlock : public Click {
public:
    engine::Transform* PregressTra = nullptr;     // "Lock/Pregress"
    engine::WorldText* Scale = nullptr;           // "Lock/Root/Scale"
    engine::WorldText* ProgressTxt = nullptr;     // "Lock/Pregress/ProgressTxt"
    engine::Transform* ProgressValue = nullptr;   // "Lock/Pregress/ProgressValue": x scale = paid / price
    engine::Vec3 RootScale{1};
    engine::Transform* Root = nullptr;            // "Lock/Root"
    engine::Transform* LockTra = nullptr;         // "Lock"
    engine::Transform* ShowTra = nullptr;         // "Show"
    engine::Transform* UnlockTra = nullptr;       // "Unlock"

    virtual int SaveNum() const { return 0; }
    virtual void SaveNum(int v) { (void)v; }
    virtual int NeedNum() const { return 0; }
    void Awake() override;
    virtual void Init();
    virtual void RefreshState();
    virtual bool CanShow() const { return false; }
    virtual bool CanShowLock() const { return false; }
    virtual void OnUnlock();
    virtual bool IsUnlock() const;

    // Each paid object on arrival.
    void SetValue(int value);
    int RequiredNum() const { return NeedNum() - SaveNum(); }
    void RefreshUI();

    void OnDestroy() override;

protected:
    void OnLockTriggerEnter(engine::Component* other);
    void OnLockTriggerExit(engine::Component* other);

private:
    engine::WeakRef<ChildTriggerEvent> m_LockTrigger;
};

}  // namespace game
