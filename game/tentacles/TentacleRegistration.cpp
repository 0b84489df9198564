/*
 * Ties name strings to component types in a single function. Each call pairs a type with its
 * string, and three of them also expose one public member for data to set. The attack-player
 * components come in through their own function.
 */
#include "game/tentacles/TentacleRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/tentacles/AloneTentacle.h"
#include "game/tentacles/AttackPlayer.h"
#include "game/tentacles/AttackTentacle.h"
#include "game/tentacles/Attacked.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/tentacles/FootPoint.h"
#include "game/tentacles/FreeTentacle.h"
#include "game/tentacles/WhipTentacle.h"

namespace game {

// Everything else on these components is found from the template's child paths when the
// object is created.
void RegisterTentacleComponents(engine::ComponentRegistry& registry) {
    // Prefabs and scenes refer to these strings, so they have to stay as they are when a class or
    // member is renamed.
    registry.Register<FootPoint>("FootPoint").Field("MaxDistance", &FootPoint::MaxDistance);
    registry.Register<BaseTentacle>("BaseTentacle");
    registry.Register<AttackTentacle>("AttackTentacle");
    registry.Register<Attacked>("Attacked");
    registry.Register<AloneTentacle>("AloneTentacle").Field("CurrentIndex", &AloneTentacle::CurrentIndex);
    registry.Register<FreeTentacle>("FreeTentacle").Field("CurrentIndex", &FreeTentacle::CurrentIndex);
    registry.Register<WhipTentacle>("WhipTentacle");
    RegisterAttackPlayerComponents(registry);
}

}  // namespace game
