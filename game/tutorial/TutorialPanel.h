// The tutorial overlay: a panel drawn above the others (order 98) that runs a script of
// steps (TutorialSteps.h) one after another, polling the current one every frame. It
// survives scene loads like every panel, so a script can lead from the main screen into
// the free world.
//
// Template "UI/TutorialPanel": "ClickRoot" (full-screen, carries EventPermeate; its "Hand"
// with the "Focus" ring points at the target), "MoveRoot/MoveHand" (the drag hint),
// "InfoRoot/Info" (the sliding banner, its "Text"), "InfoBox" (the info box: "Image/Info"
// text and the "BackGround" button) and "Mask" (a full-screen shade). Only ClickRoot takes
// taps; while it is hidden every tap reaches the game.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tutorial/TutorialSteps.h"
#include "game/ui/root/BasePanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace game {

class EventPermeate;
class CamEventPermeate;

class TutorialPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "TutorialPanel";
    using Action = std::function<void()>;
    static constexpr int32_t SortLayer = 98;
    static constexpr float FocusSeconds = 0.5f;     // the pointing hand's move
    static constexpr float BannerX = -380.0f;       // where the banner slides to (local x)
    static constexpr float BannerSeconds = 0.5f;
    static constexpr float HandGrowSeconds = 0.6f;  // the drag hint: appear ...
    static constexpr float HandMoveSeconds = 2.0f;  // ... then fade while moving to the end

    engine::Transform* InfoRoot = nullptr;   // "InfoBox"
    engine::Transform* ClickRoot = nullptr;  // "ClickRoot"
    engine::Transform* MoveRoot = nullptr;   // "MoveRoot"
    engine::Transform* MoveHand = nullptr;   // "MoveRoot/MoveHand"
    engine::Transform* FocusHand = nullptr;  // "ClickRoot/Hand"
    engine::Transform* ClickInfo = nullptr;  // "InfoRoot/Info"
    engine::Transform* Mask = nullptr;       // "Mask"
    std::vector<std::unique_ptr<BaseTutorial>> tutorials;
    int32_t index = 0;
    bool isPlaying = false;
    BaseTutorial* currentTutorial = nullptr;
    Action finishCb;
    Action OnUpdate;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartTutorial(std::vector<std::unique_ptr<BaseTutorial>> steps, Action cb);
    void StartCurrent();

    void SetTarget(bool isui, bool isRotate, engine::GameObject* t, Action action);
    void RevokeTarget(bool isui);
    void ShowInfoScrollBanner(const std::string& info, bool changeInfoPos);
    void HideInfoScrollBanner();
    void ShowInfo(const std::string& info, Action action);
    void CloseInfo();
    void StartHandMove(bool isUi, engine::Transform* start, engine::Transform* end);
    void EndHandMove();
    // Moves the pointing hand to an interface point (root canvas units) in FocusSeconds.
    void FocusTo(const engine::Vec2& pos);
    void MoveFocus(const engine::Vec2& pos) { FocusTo(pos); }
    void FocusTo(engine::Transform* target, bool isUI) {
        (void)target;
        (void)isUI;
    }
    void SetUpdataCB(Action action) { OnUpdate = std::move(action); }

    // The pointing hand's interface point (root canvas units).
    engine::Vec2 FocusPosition() const;
    EventPermeate* Permeate() const { return m_Permeate; }
    CamEventPermeate* CamPermeate() const;

private:
    void Finish();
    engine::Routine IHandMove(engine::WeakRef<engine::GameObject> start, engine::WeakRef<engine::GameObject> end);
    void SetFocusPosition(const engine::Vec2& p);

    EventPermeate* m_Permeate = nullptr;
    engine::WeakRef<engine::Component> m_CamPermeate;  // a CamEventPermeate on the main camera
    engine::ui::Button* m_InfoButton = nullptr;  // "InfoBox/BackGround"
    engine::ui::Text* m_InfoText = nullptr;      // "InfoBox/Image/Info"
    engine::ui::Text* m_BannerText = nullptr;    // "InfoRoot/Info/Text"
    engine::RoutineId m_HandMove;
    engine::Vec2 m_FocusGoal{0};
};

}  // namespace game
