// The raycaster of a panel's canvas: the interface's graphic raycaster, whose blocking
// layer mask UIRoot limits to the layer "UI" (SetLayerMask replaces it).
#pragma once
#include "engine/ui/Canvas.h"

namespace game {

class UIGraphicRaycaster : public engine::ui::GraphicRaycaster {
public:
    bool ignoreReversedGraphics = false;  // reversed graphics are hit like any other
};

}  // namespace game
