// The 32 numbered object layers and their names. Rendering culls by layer masks, physics
// filters queries and contacts by them, the interface raycaster by its own mask.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int UI = 5;

    // Names "Default", "TransparentFX", "Ignore Raycast", "Water", "UI" stand at 0, 1, 2, 4, 5.
    static void SetName(int layer, std::string_view name);
    static const std::string& Name(int layer);  // "" for unnamed or out of range
    static int FromName(std::string_view name);  // -1 when no layer has that name
    static LayerMask Mask(int layer) { return layer >= 0 && layer < Count ? LayerMask(1u) << layer : 0u; }
    static constexpr LayerMask Everything = 0xFFFFFFFFu;
};

}  // namespace engine
