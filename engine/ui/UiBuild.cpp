/*
 * Builds interface objects in layers: CreateRect makes the object, the other helpers add their
 * components to it, and CreateButton builds on CreateImage. Each returns a reference to the
 * component it added last or the one the caller will adjust, and placement is left to the caller
 * through RectOf.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/Layers.h"

namespace engine::ui {

RectTransform& CreateRect(World& world, std::string name, Transform* parent) {
    GameObject& o = world.CreateObject(std::move(name), parent);
    o.SetLayer(Layers::UI);
    return o.AddComponent<RectTransform>();
}

Canvas& CreateCanvas(World& world, std::string name, const CanvasScaler& scaler, int sortingOrder) {
    // The null parent makes the canvas a root object.
    RectTransform& rt = CreateRect(world, std::move(name), nullptr);
    Canvas& canvas = rt.GetGameObject().AddComponent<Canvas>();
    canvas.scaler = scaler;
    canvas.sortingOrder = sortingOrder;
    // The mask matches the layer CreateRect assigns, so an object moved to another layer falls
    // outside this raycaster's mask.
    rt.GetGameObject().AddComponent<GraphicRaycaster>().SetLayerMask(Layers::Mask(Layers::UI));
    return canvas;
}

Image& CreateImage(World& world, std::string name, Transform* parent, const Color& color, SpritePtr sprite) {
    RectTransform& rt = CreateRect(world, std::move(name), parent);
    Image& image = rt.GetGameObject().AddComponent<Image>(std::move(sprite));
    image.color = color;
    return image;
}

Text& CreateText(World& world, std::string name, Transform* parent, std::string_view text, float size,
                 const Color& color, HorizontalAlign h, VerticalAlign v) {
    RectTransform& rt = CreateRect(world, std::move(name), parent);
    Text& label = rt.GetGameObject().AddComponent<Text>(text, size);
    label.color = color;
    label.SetAlignment(h, v);
    return label;
}

Button& CreateButton(World& world, std::string name, Transform* parent, const Color& color, float cornerRadius) {
    Image& image = CreateImage(world, std::move(name), parent, color);
    image.cornerRadius = cornerRadius;
    // The button sits on the same object as its image, so one RectTransform places both.
    return image.GetGameObject().AddComponent<Button>();
}

}  // namespace engine::ui
