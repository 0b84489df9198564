// Textures that sprites name by resource path ("ui/icons"), resolved to images for the
// draw list. Generated atlases register themselves; the asset system can install a
// resolver that loads the rest. Resolved images are kept for the life of the process.
#pragma once

#include "engine/assets/Image.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

class Textures {
public:
    using Resolver = std::function<ImagePtr(const std::string& path)>;
    static void Register(const std::string& path, ImagePtr image);
    static void SetResolver(Resolver resolver);
    // The image for a path, or nullptr (logged once per path) when nothing provides it.
    static const ImagePtr& Find(const std::string& path);
};

}  // namespace engine::ui
