// Installs every local service stand-in into a world with one call, for the application
// and for scene tests. Each service is a WorldSystem: find it later with
// world.GetSystem<AdMediation>() and so on. The analytics services share one AnalyticsLog.
#pragma once

#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/DesignEventAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/LevelProgressAnalytics.h"
#include "engine/services/ShippedFiles.h"
#include "engine/services/SocialService.h"

#include <memory>
#include <string>

namespace engine {

class World;

struct ServicesSettings {
    std::string saveFolder;         // analytics.jsonl goes here; "" keeps analytics in memory
    std::string shippedFolder;      // read-only files shipped with the application
    AdMediationSettings ads;
    double levelProgressReadySeconds = 0.3;
    SocialSettings social;
};

struct InstalledServices {
    std::shared_ptr<AnalyticsLog> analyticsLog;
    AdMediation* ads = nullptr;
    LevelProgressAnalytics* levelProgress = nullptr;
    DesignEventAnalytics* designEvents = nullptr;
    SocialService* social = nullptr;
    Haptics* haptics = nullptr;
    ShippedFiles* shippedFiles = nullptr;
};

// Owned by the world; the pointers stay valid as long as it lives. Call once per world.
InstalledServices InstallServices(World& world, const ServicesSettings& settings);

}  // namespace engine
