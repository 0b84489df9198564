/*
 * Registers a loader that parses a source's bytes into a new shared ResourcesConfig, or records
 * one content error and returns an empty pointer when parsing fails.
 */
#include "game/foundation/FoundationAssets.h"

#include "engine/assets/Resources.h"
#include "game/foundation/ResourcesConfig.h"

namespace game {

void RegisterFoundationAssetTypes(engine::Resources& resources) {
    resources.RegisterAssetType<ResourcesConfig>(
        "ResourcesConfig", {".config.json"},
        [](const engine::AssetSource& source, engine::Resources&, engine::ContentErrors& errors) {
            auto config = std::make_shared<ResourcesConfig>();
            std::string error;
            if (ParseResourcesConfig(source.bytes, source.file, *config, error)) return config;
            // The parser's message starts with the file; the error record keeps it separately.
            std::string prefix = source.file + ": ";
            // Only a prefix at the very start is cut; a message without it stays whole.
            if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
            errors.Add(source.file, "", error);
            return std::shared_ptr<ResourcesConfig>();
        });
}

}  // namespace game
