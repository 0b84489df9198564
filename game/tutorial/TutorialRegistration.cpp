/*
 * Adds four component types to the registry, each under its own ClassName, which is the key that
 * content files use, so this has to run before such content is loaded.
 */
#include "game/tutorial/TutorialRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"

namespace game {

void RegisterTutorialComponents(engine::ComponentRegistry& registry) {
    registry.Register<TutorialPanel>(TutorialPanel::ClassName);
    registry.Register<EventPermeate>(EventPermeate::ClassName);
    registry.Register<CamEventPermeate>(CamEventPermeate::ClassName);
    registry.Register<TutorialManager>(TutorialManager::ClassName);
}

}  // namespace game
