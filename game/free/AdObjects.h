// The free world's ad pickups and stands, its capacity buff and a drifting point.
//
// ADOBJ: a pickup the creature walks into; with a rewarded video ready its kind decides the
// reward (Resources: 150 money, back 120 s later; MaxCapacity: the capacity offer; SaveScale:
// leaving the free world). Children "ADModel" (with "Button", a plate that sinks when taken,
// and "Button/Btn_No", shown while no video is ready) and "Model"; a box trigger on the root.
//
// ADTip and UI_3D: stands whose button ("UI/Root/ADButton", a WorldButton) rises when the
// creature comes near (children "Show", "UI", "Model"; a trigger on the root). ADTip plays a
// rewarded video (Resources: 150 diamonds); UI_3D of kind NextLevel leads to the next map,
// wrapping from the last to the first.
//
// WorldButton: a plate in the scene pressed by a tap (pointer down and up within a short
// distance, not over the interface) whose ray from the main camera hits its collider first
// among the buttons (layer 15, "WorldButton").
//
// CapacityBuff: capacity 20 while it runs (60 s from the capacity offer), ended early by
// leaving the free world. RandomMovePoint: a node drifting to random local points within
// +-Value, one every 1 to 2 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/free/BuffMgr.h"

#include <functional>
#include <string>

namespace engine {
class BoxCollider;
}

namespace game {

enum class ADType : int { None = 0, Resources = 1, RefreshMap = 2, MaxCapacity = 3, SaveScale = 4 };
enum class UI_3DType : int { None = 0, NextLevel = 1 };

class WorldButton : public engine::Component {
public:
    static constexpr float TapSlop = 24.0f;  // pixels the pointer may move between down and up
    engine::ui::UiEvent<> onClick;
    bool interactable = true;

    void Update() override;
    // A press as the player's tap would give it.
    void Click();

private:
    engine::Vec2 m_Down{0};
    bool m_Pressing = false;
};

class ADOBJ : public engine::Component {
public:
    static constexpr float ResourcesBack = 120.0f;  // seconds until a taken money pickup returns
    static constexpr int ADResourcesNum = 150;

    ADType adType = ADType::None;
    engine::Transform* ADModel = nullptr;
    engine::Transform* Btn = nullptr;
    engine::Transform* Btn_No = nullptr;
    engine::Transform* Model = nullptr;
    engine::BoxCollider* collider = nullptr;
    bool isADReady = false;
    bool State = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& other) override;

    void Show(bool OpenCollider);
    void Hide(bool withAnimation);
    void RefreshState(EvtParams args = {});
    void ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb);

private:
    bool m_Listening = false;
};

// The two stands share their look and their approach animation.
class BaseStand : public engine::Component {
public:
    // The hidden button's scale: not quite 0, which would collapse its collider's shape.
    static constexpr float HiddenScale = 0.001f;
    engine::Transform* ShowTra = nullptr;  // "Show"
    engine::Transform* UI = nullptr;       // "UI"
    engine::Transform* Model = nullptr;    // "Model"
    WorldButton* ADButton = nullptr;       // "UI/Root/ADButton"

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

protected:
    virtual void OnPressed() = 0;

private:
    void Pressed() { OnPressed(); }
    // Tweens "Show" and "UI" to these scales over 0.5 s ("UI" after uiDelay).
    void ScaleTo(float show, float ui, float uiDelay);
};

class ADTip : public BaseStand {
public:
    static constexpr int ResourcesNum = 150;
    ADType adType = ADType::None;

    void Awake() override;
    void ADButtonCB();
    static const char* EventName(ADType type);

protected:
    void OnPressed() override { ADButtonCB(); }
};

class UI_3D : public BaseStand {
public:
    UI_3DType type = UI_3DType::None;
    void ButtonCB();

protected:
    void OnPressed() override { ButtonCB(); }
};

class CapacityBuff : public BaseBuff {
public:
    CapacityBuff();
    void Start() override;
    void Update(float time) override;
    void End() override;
};

class RandomMovePoint : public engine::Component {
public:
    float Value = 5.0f;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Next();
};

}  // namespace game
