/*
 * Keeps one process-wide map from path to image, filled by Register or, on the first request, by
 * the resolver.
 */
#include "engine/ui/Textures.h"

#include "engine/core/Log.h"

#include <map>

namespace engine::ui {

namespace {
struct Registry {
    std::map<std::string, ImagePtr, std::less<>> images;
    Textures::Resolver resolver;
};
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

void Textures::Register(const std::string& path, ImagePtr image) { GetRegistry().images[path] = std::move(image); }

void Textures::SetResolver(Resolver resolver) { GetRegistry().resolver = std::move(resolver); }

const ImagePtr& Textures::Find(const std::string& path) {
    Registry& r = GetRegistry();
    auto it = r.images.find(path);
    if (it != r.images.end()) return it->second;
    ImagePtr image = r.resolver ? r.resolver(path) : nullptr;
    if (!image) Log::Warning("ui: no texture \"{}\"; the sprite draws as plain colour", path);
    // A failed lookup is stored as null too, so neither the resolver nor the warning repeats; a
    // later Register replaces it. Map nodes don't move, so returned references survive further
    // inserts.
    return r.images.emplace(path, std::move(image)).first->second;
}

}  // namespace engine::ui
