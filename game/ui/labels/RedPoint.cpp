/*
 * Awake picks the condition and its event from PointType, Start subscribes and evaluates once, and
 * later events evaluate again. With type None and no StateCB set elsewhere, the object's active
 * state is left as it is.
 */
#include "game/ui/labels/RedPoint.h"

#include "engine/core/GameObject.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/WorldModel.h"

namespace game {

void RedPoint::Awake() {
    if (PointType == RedPointType::FreePeopleFull) {
        StateEvt = Events::OnAICreat;
        StateCB = [] {
            WorldModel* world = DataContral::CurrentWorld();
            return world && world->FreeModel && world->FreeModel->IsFull();
        };
    }
}

void RedPoint::Start() {
    if (StateEvt != Events::None) {
        EvtDispatcher::AddListener(StateEvt, EvtHandler::Of<&RedPoint::Evaluate>(this));
        m_Listening = true;
    }
    Evaluate();
}

void RedPoint::OnDestroy() {
    // Unsubscribing happens here and not on deactivation, because a hidden badge must still hear
    // the event that shows it again.
    if (m_Listening) EvtDispatcher::RemoveListener(StateEvt, EvtHandler::Of<&RedPoint::Evaluate>(this));
    m_Listening = false;
}

void RedPoint::Evaluate() {
    if (!StateCB) return;
    GetGameObject().SetActive(StateCB());
}

}  // namespace game
