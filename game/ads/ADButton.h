// The ad button: on every button that offers a reward for a video. The button is
// interactable, and its child "Active" shown (else "UnActive"), only while a rewarded video
// is ready; it follows OnRewardADStateChange while it exists. Panels call ShowRewardAD from
// the button's click listener with their placement and reward callback. A button in the
// scene (not an interface Button) follows the same rule through OnReadyChange.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/foundation/EvtDispatcher.h"

#include <functional>
#include <string>

namespace engine::ui {
class Button;
}

namespace game {

class ADButton : public engine::Component {
public:
    static constexpr const char* ClassName = "ADButton";

    engine::WeakRef<engine::ui::Button> Btn;
    engine::WeakRef<engine::GameObject> Active;    // child "Active"
    engine::WeakRef<engine::GameObject> UnActive;  // child "UnActive"
    // For a button that is not an interface Button (a plate pressed in the scene): told
    // whether it may be pressed, by the same rule, whenever the state is checked.
    std::function<void(bool ready)> OnReadyChange;

    void ChackBtnState();
    void ChackBtnState(EvtParams) { ChackBtnState(); }
    // The facade's rewarded video; cb gets its outcome unchanged.
    void ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// A rewarded video for a button's offer: through the button's ADButton when it has one, else
// straight through the facade; cb(false) when there is neither.
void ShowRewardADFor(engine::ui::Button* button, const std::string& evtName, std::function<void(bool)> cb);

}  // namespace game
