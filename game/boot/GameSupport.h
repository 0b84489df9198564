// The game clock: a persistent component of the boot scene that, once Init has run, every
// frame raises the per-frame model tick (OnUpdata), counts the buffs down and, once per
// second of game time, adds a second to GameData.GameTime and raises OnTimeChange. It also
// saves the records whenever the application gains or loses focus and when it quits.
// One instance: a second copy (the boot scene loaded again) removes itself.
#pragma once
#include "engine/core/Component.h"
#include "game/foundation/UpdataEvent.h"

namespace engine {
class Input;
}

namespace game {

class GameSupport : public engine::Component {
public:
    static constexpr const char* ClassName = "GameSupport";
    // The instance, or nullptr when there is none.
    static GameSupport* Inst();
    // Developer shortcuts (--dev): the M key adds 1000 money.
    static inline bool DevShortcuts = false;

    float UpdateTimeValue = 0.0f;  // seconds gathered toward the next clock tick
    UpdataEvent& OnUpdata = UpdataEvent::Inst();
    bool IsInit = false;

    // Starts the clock: the buff manager's clock restarts from 0 and the per-frame work
    // begins.
    void Init();
    void Save();

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    void AddDevMoney();

    engine::Input* m_Input = nullptr;  // a world system; lives as long as the world
};

}  // namespace game
