/*
 * Creates the shared analytics log, then adds the services to the world and returns pointers to
 * them. The log comes first because three services take it in their constructors.
 */
#include "engine/services/Services.h"

#include "engine/core/World.h"

namespace engine {

InstalledServices InstallServices(World& world, const ServicesSettings& settings) {
    InstalledServices s;
    // The log reads this clock on each write, so the clock must outlive the last write.
    s.analyticsLog = std::make_shared<AnalyticsLog>(settings.saveFolder, &world.GetTime());
    s.ads = &world.AddSystem<AdMediation>(settings.ads);
    s.levelProgress = &world.AddSystem<LevelProgressAnalytics>(s.analyticsLog, settings.levelProgressReadySeconds);
    s.designEvents = &world.AddSystem<DesignEventAnalytics>(s.analyticsLog);
    s.social = &world.AddSystem<SocialService>(s.analyticsLog, settings.social);
    s.haptics = &world.AddSystem<Haptics>();
    s.shippedFiles = &world.AddSystem<ShippedFiles>(settings.shippedFolder);
    return s;
}

}  // namespace engine
