/*
 * Gathers the registration calls of the engine and game modules into one function, so that a
 * single call makes their types known. Component types go into the registry and asset types into
 * the resources object. GameHost::Build and the map fuzz target both call it before any scene or
 * prefab is built, since content names these types.
 */
#include "game/GameRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/NavRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "game/ads/AdsRegistration.h"
#include "game/boot/BootRegistration.h"
#include "game/foundation/FoundationAssets.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/ui/labels/LabelRegistration.h"
#include "game/ui/panels/CommonPanelRegistration.h"
#include "game/ui/panels/LevelEndRegistration.h"
#include "game/ui/panels/MainPanelRegistration.h"
#include "game/ui/panels/SkinRegistration.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/root/UiRootRegistration.h"
#include "game/course/CourseRegistration.h"
#include "game/free/FreeRegistration.h"
#include "game/free/panels/FreePanel.h"
#include "game/fx/FxRegistration.h"
#include "game/run/RunRegistration.h"
#include "game/run/GameContralRegistration.h"
#include "game/run/VenomRegistration.h"
#include "game/tentacles/TentacleRegistration.h"
#include "game/tutorial/TutorialRegistration.h"

namespace game {

// One line per module; a module's types are registered by its own function.
void RegisterAll(engine::ComponentRegistry& registry, engine::Resources& resources) {
    // The engine's modules come first, then the game's. The prefab fuzz target keeps its own list
    // of engine calls, so a new engine module must be added there too if that target is to read
    // its types.
    engine::RegisterAssetsComponents(registry);
    engine::RegisterAssetsAssetTypes(resources);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterRenderAssetTypes(resources);
    engine::ui::RegisterUiComponents(registry);
    engine::ui::RegisterUiTextures(&UIRoot::Templates);  // PNG icons, from the panels' resources
    RegisterFoundationAssetTypes(resources);
    // Takes neither argument. Its counterpart PhysicsLayers::Apply runs later, on the physics
    // world that GameHost::AddSystems creates.
    PhysicsLayers::NameAll();
    RegisterBootComponents(registry);
    RegisterAdsComponents(registry);
    RegisterUiRootComponents(registry);
    RegisterCommonPanelComponents(registry);
    RegisterLabelComponents(registry);
    RegisterMainPanelComponents(registry);
    RegisterSkinComponents(registry);
    RegisterLevelEndComponents(registry);
    RegisterFxComponents(registry);
    RegisterRunComponents(registry);
    RegisterVenomComponents(registry);
    RegisterGameContralComponents(registry);
    RegisterTentacleComponents(registry);
    RegisterCourseComponents(registry);
    RegisterFreeComponents(registry);
    // These panels have a registration function apart from the free module's, so the call above
    // does not replace this one.
    FreePanels::Register(registry);
    RegisterTutorialComponents(registry);
}

}  // namespace game
