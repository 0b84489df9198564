/*
 * Enters the ad and analytics components in the registry, each under the ClassName constant of its
 * own class, so a renamed constant changes the name that content files must use.
 */
#include "game/ads/AdsRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ads/ADButton.h"
#include "game/ads/AnalyticsCounters.h"
#include "game/ads/BaseADHandler.h"
#include "game/ads/MediationADHandler.h"
#include "game/ads/SDKManager.h"

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<SDKManager>(SDKManager::ClassName);
    registry.Register<MediationADHandler>(MediationADHandler::ClassName);
    registry.Register<BaseADHandler>(BaseADHandler::ClassName);
    registry.Register<AnalyticsCounters>(AnalyticsCounters::ClassName);
    registry.Register<ADButton>(ADButton::ClassName);
}

}  // namespace game
