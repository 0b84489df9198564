/*
 * Gives each kind of step its start and end work. Start hands callbacks to the panel, the event
 * bus or a camera component; the completion callbacks merely set isFinish, which the panel picks
 * up at its next poll before it calls End. Since the callbacks hold a raw pointer to the step, the
 * step has to stay alive for as long as one of them can still run.
 */
#include "game/tutorial/TutorialSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/TutorialPanel.h"

namespace game {

// Covers a step destroyed while still subscribed, for instance when its End never ran; otherwise
// the dispatcher would keep a handler bound to a deleted object.
BaseTutorial::~BaseTutorial() { StopListenFinish(); }

void BaseTutorial::ListenFinish(Events evt) {
    // Dropping the earlier subscription first keeps m_Listening equal to the one event registered,
    // which is what the removal relies on.
    StopListenFinish();
    if (evt == Events::None) return;
    EvtDispatcher::AddListener(evt, EvtHandler::Of<&BaseTutorial::Finish>(this));
    m_Listening = evt;
}

void BaseTutorial::StopListenFinish() {
    if (m_Listening == Events::None) return;
    EvtDispatcher::RemoveListener(m_Listening, EvtHandler::Of<&BaseTutorial::Finish>(this));
    m_Listening = Events::None;
}

// ---- ClickTutorial ----

bool ClickTutorial::PointingPosition(engine::Vec2& p) const {
    engine::GameObject* target = ClickTarget.Get();
    if (target == nullptr) return false;
    if (IsUI) {
        auto* rect = target->GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) return false;
        p = engine::ui::Apply(rect->LocalToCanvas(), engine::Vec2(Offset.x, Offset.y));
        return true;
    }
    p = engine::Vec2(ToolManager::GetUIPos(target->GetTransform().Position()));
    return true;
}

void ClickTutorial::Start() {
    engine::Transform* t = GetTargetTra ? GetTargetTra() : nullptr;
    ClickTarget = t ? engine::WeakRef<engine::GameObject>(t->GetGameObject()) : engine::WeakRef<engine::GameObject>();
    if (engine::Vec2 p; PointingPosition(p)) panel->FocusTo(p);
    panel->SetTarget(IsUI, IsRotate, ClickTarget.Get(), [this] { isFinish = true; });
    // The target can move while the step waits, so its pointing position is worked out again on
    // panel updates. Once the target is gone no new goal is set.
    panel->SetUpdataCB([this] { UpdatePos(); });
    ListenFinish(evt);
}

void ClickTutorial::UpdatePos() {
    if (engine::Vec2 p; PointingPosition(p)) panel->FocusTo(p);
}

void ClickTutorial::End() {
    StopListenFinish();
    panel->HideInfoScrollBanner();
    // The update callback captures this step, so it is cleared here; OnComplete runs last, after
    // the target has been revoked.
    panel->SetUpdataCB(nullptr);
    panel->RevokeTarget(IsUI);
    if (OnComplete) OnComplete();
}

// ---- CustomTutorial ----

void CustomTutorial::Start() {
    if (!ShowInfo.empty()) panel->ShowInfoScrollBanner(ShowInfo, true);
    if (StartCB) StartCB();
    // Subscribing after StartCB means that an event raised inside StartCB does not finish the
    // step.
    ListenFinish(evt);
}

void CustomTutorial::End() {
    panel->HideInfoScrollBanner();
    if (EndCB) EndCB();
    StopListenFinish();
}

// ---- ShowInfoTutorial ----

void ShowInfoTutorial::Start() {
    if (OnStart) OnStart();
    panel->ShowInfo(Info, [this] { isFinish = true; });
}

void ShowInfoTutorial::End() { panel->CloseInfo(); }

// ---- CamMoveTutorial ----

void CamMoveTutorial::Start() {
    if (OnStart) OnStart();
    engine::Camera* camera = engine::Camera::Main(panel->GetWorld());
    if (camera == nullptr) {
        isFinish = true;  // nothing to move: the step has nothing to wait for
        return;
    }
    auto& permeate = camera->GetGameObject().AddComponent<CamEventPermeate>();
    m_Permeate = engine::WeakRef<engine::Component>(&permeate);
    permeate.MoveTo(CamPos, [this] { isFinish = true; });
}

void CamMoveTutorial::End() {
    // The handle is weak because the camera's object may already be gone, taking the component
    // with it.
    if (engine::Component* permeate = m_Permeate.Get()) permeate->GetWorld().Destroy(*permeate);
    m_Permeate = {};
}

// ---- TutorialCondition ----

void TutorialCondition::Start() {
    if (onStart) onStart();
}

}  // namespace game
