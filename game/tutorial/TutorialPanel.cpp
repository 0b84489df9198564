/*
 * Plays a list of tutorial steps in order and gives them the tools to point with: a target
 * overlay, a banner, an info box, a dragging hand and a pointing hand. StartTutorial takes
 * ownership of the steps and starts one. Update polls the current step and moves on once it
 * reports being finished, until Finish runs the closing action. Most tools are opened and closed
 * by a pair of calls, and the target overlay and the drag hint share the same Mask, so ending one
 * also hides it for the other.
 */
#include "game/tutorial/TutorialPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/ToolManager.h"
#include "game/tutorial/EventPermeate.h"

namespace game {

namespace {

// Accepts null and skips the call when the state already matches, so callers can pass parts that
// the prefab may lack.
void SetActive(engine::Transform* t, bool on) {
    if (t && t->GetGameObject().IsActiveSelf() != on) t->GetGameObject().SetActive(on);
}

engine::ui::RectTransform* RectOf(engine::Transform* t) {
    return t ? t->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

engine::Vec2 UiPoint(engine::Transform& sceneObject) { return engine::Vec2(ToolManager::GetUIPos(sceneObject.Position())); }

}  // namespace

void TutorialPanel::Awake() {
    // The names cross here: the member InfoRoot holds the object "InfoBox", while the object
    // "InfoRoot" is the parent of the banner.
    InfoRoot = FindChild("InfoBox");
    ClickRoot = FindChild("ClickRoot");
    MoveRoot = FindChild("MoveRoot");
    MoveHand = FindChild("MoveRoot/MoveHand");
    FocusHand = FindChild("ClickRoot/Hand");
    ClickInfo = FindChild("InfoRoot/Info");
    Mask = FindChild("Mask");
    m_Permeate = FindChildComponent<EventPermeate>("ClickRoot");
    m_InfoButton = FindChildComponent<engine::ui::Button>("InfoBox/BackGround");
    m_InfoText = FindChildComponent<engine::ui::Text>("InfoBox/Image/Info");
    m_BannerText = FindChildComponent<engine::ui::Text>("InfoRoot/Info/Text");
    // The parts start hidden whatever state the prefab was saved in.
    SetActive(ClickRoot, false);
    SetActive(ClickInfo, false);
    SetActive(MoveRoot, false);
    SetActive(Mask, false);
    SetActive(InfoRoot, false);
}

void TutorialPanel::Start() {
    BasePanel::Start();
    SetCurrentSortLayer(SortLayer);
}

// ---- the script ----

void TutorialPanel::StartTutorial(std::vector<std::unique_ptr<BaseTutorial>> steps, Action cb) {
    // New steps are appended and index is left alone. After a script of three steps index is 3, so
    // a further call starts with the first step it added.
    for (auto& step : steps) tutorials.push_back(std::move(step));
    finishCb = std::move(cb);
    StartCurrent();
}

void TutorialPanel::StartCurrent() {
    if (index < 0 || size_t(index) >= tutorials.size()) return;
    isPlaying = true;
    // The list owns the step. This plain pointer stays valid when the list grows, since only the
    // owning pointers move and not the steps.
    currentTutorial = tutorials[size_t(index)].get();
    currentTutorial->Start();
}

void TutorialPanel::Update() {
    if (isPlaying && currentTutorial && currentTutorial->IsFinish()) {
        // The old step ends before the next one starts, so its cleanup cannot hide what the next
        // one shows. With two steps index goes from 0 to 1 and starts the second, then reaches 2,
        // the size of the list, and the script finishes.
        currentTutorial->End();
        index += 1;
        if (size_t(index) < tutorials.size())
            StartCurrent();
        else
            Finish();
    }
    if (OnUpdate) OnUpdate();
}

void TutorialPanel::Finish() {
    // Cleared before the action runs, so that Update finds no step to poll if the panel lives on.
    currentTutorial = nullptr;
    isPlaying = false;
    // The finish action usually closes this panel: take it out first.
    Action cb = std::move(finishCb);
    finishCb = nullptr;
    if (cb) cb();
}

// ---- the target overlay ----

void TutorialPanel::SetTarget(bool isui, bool isRotate, engine::GameObject* t, Action action) {
    if (!isui) SetActive(Mask, true);
    SetActive(ClickRoot, true);
    if (FocusHand) {
        // A turn about the vertical axis shows on a flat hand as a mirror image.
        engine::Vec3 scale = FocusHand->LocalScale();
        // Taking the absolute value first makes the result independent of earlier calls: a scale
        // of 1 becomes -1 with isRotate and 1 again without it. A plain sign change would flip on
        // each call.
        scale.x = isRotate ? -std::abs(scale.x) : std::abs(scale.x);
        FocusHand->SetLocalScale(scale);
        SetActive(FocusHand->Find("Focus"), isui);
    }
    // Held weakly because the object may be destroyed while the tutorial waits for the tap. With
    // an empty reference the interface overlay still takes taps but forwards none.
    engine::WeakRef<engine::GameObject> target = t ? engine::WeakRef<engine::GameObject>(*t) : engine::WeakRef<engine::GameObject>();
    if (isui) {
        if (m_Permeate) {
            m_Permeate->target = target;
            m_Permeate->ClickCB = std::move(action);
        }
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) {
        engine::Log::Warning("TutorialPanel: no main camera for a scene target");
        return;
    }
    // Only the latest camera component is remembered, so an earlier one has to go first or
    // RevokeTarget could no longer reach it.
    if (engine::Component* old = m_CamPermeate.Get()) GetWorld().Destroy(*old);
    auto& permeate = camera->GetGameObject().AddComponent<CamEventPermeate>();
    permeate.target = target;
    permeate.ClickCB = std::move(action);
    m_CamPermeate = engine::WeakRef<engine::Component>(&permeate);
}

void TutorialPanel::RevokeTarget(bool isui) {
    SetActive(Mask, false);
    SetActive(ClickRoot, false);
    // The flag must match the one given to SetTarget, since it selects which of the two receivers
    // is cleared.
    if (isui) {
        if (m_Permeate) {
            m_Permeate->target = {};
            // This can be done from inside the click callback itself, because EventPermeate moves
            // the callback out of ClickCB before calling it.
            m_Permeate->ClickCB = nullptr;
        }
        return;
    }
    if (engine::Component* permeate = m_CamPermeate.Get()) GetWorld().Destroy(*permeate);
    m_CamPermeate = {};
}

// ---- banner and info box ----

void TutorialPanel::ShowInfoScrollBanner(const std::string& info, bool changeInfoPos) {
    if (ClickInfo == nullptr) return;
    SetActive(ClickInfo, true);
    // Without this reset the slide starts where the last banner stopped, and after a full slide
    // that is already BannerX.
    if (changeInfoPos) ClickInfo->SetLocalPosition(engine::Vec3(0));
    // Stops a slide still running from an earlier banner, so that two tweens do not both write the
    // position.
    engine::Tweens::Kill(ClickInfo);
    engine::Tweens::LocalMoveX(*ClickInfo, BannerX, BannerSeconds).SetLink(*this);
    if (m_BannerText) m_BannerText->SetText(info);
}

void TutorialPanel::HideInfoScrollBanner() { SetActive(ClickInfo, false); }

void TutorialPanel::ShowInfo(const std::string& info, Action action) {
    SetActive(InfoRoot, true);
    if (m_InfoText) m_InfoText->SetText(info);
    // Each call adds a listener to those already there, so CloseInfo has to come between two uses
    // or one tap runs both actions.
    if (m_InfoButton) m_InfoButton->onClick.AddListener([action = std::move(action)] {
        if (action) action();
    });
}

void TutorialPanel::CloseInfo() {
    SetActive(InfoRoot, false);
    // Removes every listener on the button, including those added elsewhere.
    if (m_InfoButton) m_InfoButton->onClick.RemoveAllListeners();
}

// ---- the drag hint ----

void TutorialPanel::StartHandMove(bool isUi, engine::Transform* start, engine::Transform* end) {
    SetActive(Mask, true);
    SetActive(MoveRoot, true);
    // For an interface drag only the mask and MoveRoot are shown, and no routine is started here.
    if (isUi || MoveHand == nullptr || start == nullptr || end == nullptr) return;
    StopRoutine(m_HandMove);
    m_HandMove = StartRoutine(IHandMove(engine::WeakRef<engine::GameObject>(start->GetGameObject()),
                                        engine::WeakRef<engine::GameObject>(end->GetGameObject())));
}

engine::Routine TutorialPanel::IHandMove(engine::WeakRef<engine::GameObject> start, engine::WeakRef<engine::GameObject> end) {
    auto* image = MoveHand->GetGameObject().GetComponent<engine::ui::Image>();
    engine::ui::RectTransform* rect = RectOf(MoveHand);
    // In each round the hand jumps to the start, grows from nothing, then travels to the end while
    // fading out. Rounds repeat until one of the two objects is gone or EndHandMove stops the
    // routine.
    while (start.Get() && end.Get() && rect) {
        engine::Tweens::Kill(MoveHand);
        if (image) engine::Tweens::Kill(image);
        // Read again in each round, so the hand follows a start object or camera that has moved.
        rect->SetCanvasPosition(UiPoint(start.Get()->GetTransform()));
        // The fade of the round before left the image transparent, so its alpha is restored.
        if (image) image->SetColor(engine::Color::White());
        MoveHand->SetLocalScale(engine::Vec3(0));
        engine::Tweens::Scale(*MoveHand, 1.0f, HandGrowSeconds).SetEase(engine::Ease::OutBack).SetLink(*this);
        co_await engine::WaitSeconds(HandGrowSeconds);
        // The end object may have been destroyed during the wait, and its position is needed next.
        if (!end.Get()) break;
        // These tweens run through a getter and a setter, so SetTarget names the object by which
        // the Kill calls above and in EndHandMove find them.
        if (image)
            engine::Tweens::To<float>([image] { return image->color.a; }, [image](float a) { image->SetAlpha(a); }, 0.0f,
                                      HandMoveSeconds)
                .SetEase(engine::Ease::InCubic)
                .SetTarget(image)
                .SetLink(*this);
        const engine::Vec2 to = UiPoint(end.Get()->GetTransform());
        engine::Tweens::To<engine::Vec2>([rect] { return rect->CanvasPosition(); },
                                         [rect](engine::Vec2 p) { rect->SetCanvasPosition(p); }, to, HandMoveSeconds)
            .SetEase(engine::Ease::OutCubic)
            .SetTarget(MoveHand)
            .SetLink(*this);
        co_await engine::WaitSeconds(HandMoveSeconds);
    }
}

void TutorialPanel::EndHandMove() {
    // The routine stops before its tweens are killed, so it cannot start new ones afterwards.
    StopRoutine(m_HandMove);
    if (MoveHand) {
        engine::Tweens::Kill(MoveHand);
        if (auto* image = MoveHand->GetGameObject().GetComponent<engine::ui::Image>()) engine::Tweens::Kill(image);
    }
    SetActive(MoveRoot, false);
    SetActive(Mask, false);
}

// ---- the pointing hand ----

CamEventPermeate* TutorialPanel::CamPermeate() const { return static_cast<CamEventPermeate*>(m_CamPermeate.Get()); }

engine::Vec2 TutorialPanel::FocusPosition() const {
    engine::ui::RectTransform* rect = RectOf(FocusHand);
    return rect ? rect->CanvasPosition() : engine::Vec2(0);
}

void TutorialPanel::SetFocusPosition(const engine::Vec2& p) {
    if (engine::ui::RectTransform* rect = RectOf(FocusHand)) rect->SetCanvasPosition(p);
}

void TutorialPanel::FocusTo(const engine::Vec2& pos) {
    if (FocusHand == nullptr) return;
    engine::Tweens::Kill(FocusHand);
    // The goal is kept apart from the position of the hand, which trails behind it while the tween
    // runs.
    m_FocusGoal = pos;
    // The start value is read from the hand itself, so a new goal given halfway continues from
    // where the hand is.
    engine::Tweens::To<engine::Vec2>([this] { return FocusPosition(); }, [this](engine::Vec2 p) { SetFocusPosition(p); }, pos,
                                     FocusSeconds)
        .SetTarget(FocusHand)
        .SetLink(*this);
}

}  // namespace game
