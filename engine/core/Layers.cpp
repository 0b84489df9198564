/*
 * Keeps one process-wide table of layer names, built on first use, that is read by index or
 * searched by name.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, std::string_view name) {
    // An index outside 0 to 31 is ignored, and an empty name leaves the layer unnamed.
    if (layer >= 0 && layer < Count) Names()[layer] = std::string(name);
}

const std::string& Layers::Name(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < Count ? Names()[layer] : empty;
}

int Layers::FromName(std::string_view name) {
    // Unnamed slots such as 3 hold "", so an empty name must not match; among duplicates the
    // lowest index wins.
    for (int i = 0; i < Count; ++i)
        if (!name.empty() && Names()[i] == name) return i;
    return -1;
}

}  // namespace engine
