/*
 * Routes payments to the open panel first; if there is none or it declines, the current world is
 * changed directly and an event announces it.
 */
#include "game/course/CourseHost.h"

#include "engine/core/Log.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/WorldModel.h"

namespace game {

void ICoursePanels::ApplyMoney(float value, bool isCurrency) {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) {
        engine::Log::Error("MainPanel: no current world; {} of {} dropped", isCurrency ? "diamonds" : "money", value);
        return;
    }
    if (isCurrency)
        world->Currency(world->Currency() + value);
    else
        world->Money(world->Money() + value);
}

void ICoursePanels::ChangeMoney(float value) {
    // A panel that returns true has taken the whole change; applying it here too would pay twice.
    if (Inst && Inst->TakeMoney(value, false)) return;
    ApplyMoney(value, false);
    EvtDispatcher::Trigger(Events::OnMoneyChange);
}

void ICoursePanels::ChangeCurrency(float value) {
    if (Inst && Inst->TakeMoney(value, true)) return;
    ApplyMoney(value, true);
    EvtDispatcher::Trigger(Events::OnCurrencyChange);
}

}  // namespace game
