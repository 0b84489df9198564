/*
 * Ties the component names "RunVenom", "AIPlayer" and "RunAI" to their classes and lists the
 * members that can be set by name, so that a tuning value such as Speed needs no code change.
 */
#include "game/run/VenomRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/run/AIPlayer.h"
#include "game/run/RunAI.h"
#include "game/run/RunVenom.h"

namespace game {

void RegisterVenomComponents(engine::ComponentRegistry& registry) {
    registry.Register<RunVenom>("RunVenom").Field("CamScale", &RunVenom::CamScale);
    registry.Register<AIPlayer>("AIPlayer")
        .Field("InitNum", &AIPlayer::InitNum)
        .Field("StartMoveDistance", &AIPlayer::StartMoveDistance)
        .Field("Speed", &AIPlayer::Speed);
    registry.Register<RunAI>("RunAI")
        .Field("StartMoveDistance", &RunAI::StartMoveDistance)
        .Field("Speed", &RunAI::Speed);
}

}  // namespace game
