/*
 * Registers the root, the raycaster and the custom button under the names that content files use,
 * with the properties those files may set.
 */
#include "game/ui/root/UiRootRegistration.h"

#include "game/ui/root/CustomButton.h"
#include "game/ui/root/UIGraphicRaycaster.h"

namespace game {

void RegisterUiRootComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIRoot>("UIRoot");
    // The mask has no plain field to bind, so it is read and written through the raycaster's own
    // functions.
    registry.Register<UIGraphicRaycaster>("UIGraphicRaycaster")
        .Setter<unsigned>("layerMask", [](UIGraphicRaycaster& g, const unsigned& m) { g.SetLayerMask(m); },
                                [](const UIGraphicRaycaster& g) { return unsigned(g.GetLayerMask()); })
        .Field("ignoreReversedGraphics", &UIGraphicRaycaster::ignoreReversedGraphics);
    // Writing "interactable" goes through SetInteractable, and reading returns the button's own
    // flag.
    registry.Register<CustomButton>("CustomButton")
        .Field("targetGraphic", &CustomButton::targetGraphic)
        .Field("normalColor", &CustomButton::normalColor)
        .Field("pressedColor", &CustomButton::pressedColor)
        .Field("disabledColor", &CustomButton::disabledColor)
        .Setter<bool>("interactable", [](CustomButton& b, const bool& on) { b.SetInteractable(on); },
                            [](const CustomButton& b) { return b.IsInteractableSelf(); });
}

}  // namespace game
