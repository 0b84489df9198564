// Writes an Image as a PNG file (screenshots). Uses stb's writer through a callback, so no
// temporary buffer of ours is kept.
#pragma once

#include "engine/assets/Image.h"

#include <string>

namespace engine {

// Returns false and sets error (naming the file) when the image is empty or the file
// cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace engine
