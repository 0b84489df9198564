// A CPU image: 8-bit RGBA pixels, row 0 at the top. Textures are images by resource path;
// the renderer uploads them. Images can be loaded or generated (icons, glyph atlases).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t version = 1;         // bumped when the pixels change (an atlas that grows)

    Image() = default;
    Image(int w, int h, Color fill = Color::Clear());
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
