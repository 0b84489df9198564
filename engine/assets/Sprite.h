// A sprite: a rectangle of a texture drawn by the interface (icons, panels, bars), with an
// optional nine-slice border so panels stretch without blurring their corners.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;        // texture resource path
    Vec4 uvRect{0, 0, 1, 1};    // x, y, width, height in [0, 1] of the texture, y down
    Vec2 pixelSize{0, 0};       // natural size in pixels
    Vec4 border{0, 0, 0, 0};    // nine-slice insets in pixels: left, bottom, right, top
    Vec2 pivot{0.5f, 0.5f};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
