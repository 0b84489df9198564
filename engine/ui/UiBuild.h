// Small helpers for building interface trees in code (tools, tests, samples): objects on
// the UI layer with a RectTransform, a root canvas with its raycaster, images, labels
// and buttons. Content files build the same trees through the component registry.
#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine::ui {

// An object on the UI layer with a RectTransform (centred 100 x 100 by default).
RectTransform& CreateRect(World& world, std::string name, Transform* parent);
// A root canvas filling the screen, with a GraphicRaycaster limited to the UI layer.
Canvas& CreateCanvas(World& world, std::string name, const CanvasScaler& scaler = {}, int sortingOrder = 0);
// A plain-colour or sprite image filling parent-relative placement set by the caller.
Image& CreateImage(World& world, std::string name, Transform* parent, const Color& color, SpritePtr sprite = nullptr);
Text& CreateText(World& world, std::string name, Transform* parent, std::string_view text, float size,
                 const Color& color = Color::White(), HorizontalAlign h = HorizontalAlign::Center,
                 VerticalAlign v = VerticalAlign::Middle);
// A button whose background image is a rounded rectangle of the given colour.
Button& CreateButton(World& world, std::string name, Transform* parent, const Color& color, float cornerRadius);

inline RectTransform& RectOf(Component& c) { return *c.GetGameObject().GetComponent<RectTransform>(); }

}  // namespace engine::ui
