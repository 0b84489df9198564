/*
 * Binds the interface components to the string keys content files use and connects sprite textures
 * to the asset system. RegisterUiComponents fills the registry it is given: first the names of
 * enum values, then one registration per component, each mapping a key to a member or to a setter
 * and getter pair. Setters are used where a write must go through a method or reach into a nested
 * struct. RegisterUiTextures is independent of that and installs the resolver that Textures uses
 * for paths no generated atlas provides.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Textures.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {
// Adds the two keys Image and Text have in common and hands the registration back, so the caller's
// chain carries on with the component's own keys.
template <typename G>
TypeRegistration<G> RegisterGraphic(ComponentRegistry& registry, const char* name) {
    auto r = registry.Register<G>(name);
    r.Field("color", &G::color).Field("raycastTarget", &G::raycastTarget);
    return r;
}
}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    // The strings are the spelling content files use for each value, so renaming one breaks the
    // files that contain it, while the C++ enumerator can be renamed freely.
    registry.Enum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                           {"MatchWidthOrHeight", ScaleMode::MatchWidthOrHeight},
                                           {"Expand", ScaleMode::Expand},
                                           {"Shrink", ScaleMode::Shrink},
                                           {"Letterbox", ScaleMode::Letterbox}});
    registry.Enum<ImageType>("ImageType",
                             {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    registry.Enum<VerticalAlign>("VerticalAlign", {{"Top", VerticalAlign::Top},
                                                   {"Middle", VerticalAlign::Middle},
                                                   {"Bottom", VerticalAlign::Bottom}});
    registry.Enum<HorizontalAlign>("HorizontalAlign", {{"Left", HorizontalAlign::Left},
                                                        {"Center", HorizontalAlign::Center},
                                                        {"Right", HorizontalAlign::Right}});
    registry.Enum<MovementType>("MovementType", {{"Unrestricted", MovementType::Unrestricted},
                                                 {"Elastic", MovementType::Elastic},
                                                 {"Clamped", MovementType::Clamped}});
    registry.Enum<ContentType>("ContentType", {{"Standard", ContentType::Standard},
                                               {"IntegerNumber", ContentType::IntegerNumber},
                                               {"DecimalNumber", ContentType::DecimalNumber}});

    // The anchors, pivot and size are written straight into the members; anchoredPosition goes
    // through SetAnchoredPosition and reads back through AnchoredPosition.
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Setter<Vec2>("anchoredPosition", [](RectTransform& r, const Vec2& p) { r.SetAnchoredPosition(p); },
                      [](const RectTransform& r) { return r.AnchoredPosition(); });
    // The scaling settings live inside the nested scaler struct, which a pointer to a Canvas
    // member cannot reach, so small lambdas present them as flat keys of the canvas itself.
    registry.Register<Canvas>("Canvas")
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Setter<ScaleMode>("scaleMode", [](Canvas& c, const ScaleMode& m) { c.scaler.mode = m; }, [](const Canvas& c) { return c.scaler.mode; })
        .Setter<Vec2>("referenceResolution", [](Canvas& c, const Vec2& r) { c.scaler.referenceResolution = r; },
                      [](const Canvas& c) { return c.scaler.referenceResolution; })
        .Setter<float>("match", [](Canvas& c, const float& m) { c.scaler.match = m; }, [](const Canvas& c) { return c.scaler.match; })
        .Setter<float>("scaleFactor", [](Canvas& c, const float& f) { c.scaler.scaleFactor = f; },
                       [](const Canvas& c) { return c.scaler.scaleFactor; });
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    registry.Register<GraphicRaycaster>("GraphicRaycaster")
        .Setter<unsigned>("layerMask", [](GraphicRaycaster& g, const unsigned& m) { g.SetLayerMask(m); },
                          [](const GraphicRaycaster& g) { return unsigned(g.GetLayerMask()); });
    // It has no keys: naming the component on an object is all a content file can say about it.
    registry.Register<RectMask>("RectMask");

    // A built-in icon reads back as "icon", any other sprite as "sprite"; "" names no icon.
    auto builtinIcon = [](const SpritePtr& s) {
        // Searches the built-in set for this very sprite rather than for its name, so a loaded
        // sprite that shares an icon's name still counts as an ordinary sprite. No sprite at all
        // gives false.
        const auto& all = Icons::Builtin().All();
        return s && std::find(all.begin(), all.end(), s) != all.end();
    };
    // The keys "sprite" and "icon" both write the one sprite of the image, so the later write
    // wins. On reading, at most one of them has a value: a built-in icon gives a null "sprite" and
    // its name as "icon", another sprite gives itself and "". Writing both back in the order
    // sprite, icon restores either case; the reverse order would end by replacing an icon with the
    // null sprite.
    RegisterGraphic<Image>(registry, "Image")
        .Setter<SpritePtr>("sprite", [](Image& i, const SpritePtr& s) { i.SetSprite(s); },
                           [builtinIcon](const Image& i) { return builtinIcon(i.GetSprite()) ? SpritePtr() : i.GetSprite(); })
        .Setter<std::string>("icon",
                             [](Image& i, const std::string& name) {
                                 // An empty name must leave the image alone, or reading back ""
                                 // for a loaded sprite and writing it again would wipe that
                                 // sprite.
                                 if (name.empty()) return;
                                 const SpritePtr& sprite = Icons::Builtin().Find(name);
                                 // An unknown name is logged and the null result is still set, so
                                 // the image loses its earlier sprite instead of keeping a
                                 // misleading one.
                                 if (!sprite) Log::Error("Image: no built-in icon named '{}'", name);
                                 i.SetSprite(sprite);
                             },
                             [builtinIcon](const Image& i) {
                                 // The name is read only after builtinIcon has returned true,
                                 // which rules out a null sprite.
                                 return builtinIcon(i.GetSprite()) ? i.GetSprite()->name : std::string();
                             })
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("borderScale", &Image::borderScale)
        .Setter<float>("fillAmount", [](Image& i, const float& f) { i.SetFillAmount(f); }, [](const Image& i) { return i.FillAmount(); });
    RegisterGraphic<Text>(registry, "Text")
        .Setter<std::string>("text", [](Text& t, const std::string& s) { t.SetText(s); }, [](const Text& t) { return t.GetText(); })
        .Field("fontSize", &Text::fontSize)
        .Field("horizontal", &Text::horizontal)
        .Field("vertical", &Text::vertical)
        .Field("wrap", &Text::wrap)
        .Field("richText", &Text::richText)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);

    // One generic lambda gives both button classes the same keys. B is the component class taken
    // from the registration's type, so the member pointers and lambdas are formed for that class,
    // and a key added here appears on both.
    auto button = [&](auto registration) {
        using B = typename decltype(registration)::Registered;
        registration.Field("targetGraphic", &B::targetGraphic)
            .Field("normalColor", &B::normalColor)
            .Field("pressedColor", &B::pressedColor)
            .Field("disabledColor", &B::disabledColor)
            .template Setter<bool>("interactable", [](B& b, const bool& on) { b.SetInteractable(on); },
                                   [](const B& b) { return b.IsInteractableSelf(); });
    };
    button(registry.Register<Button>("Button"));
    button(registry.Register<PressButton>("PressButton"));

    registry.Register<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    // Unlike on the buttons, "interactable" is a plain field here, so writing it runs no setter.
    registry.Register<InputField>("InputField")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("interactable", &InputField::interactable)
        .Field("caretBlinkRate", &InputField::caretBlinkRate);
    registry.Register<Joystick>("Joystick")
        .Field("radius", &Joystick::radius)
        .Field("handleSize", &Joystick::handleSize)
        .Field("floating", &Joystick::floating)
        .Field("hideWhenIdle", &Joystick::hideWhenIdle)
        .Field("displayFixed", &Joystick::displayFixed)
        .Field("displayAt", &Joystick::displayAt);
}

// Only the function pointer is captured, and it is called on each resolve, not now. The Resources
// may therefore be created or replaced after this call, but source must be able to return a live
// one whenever a path is resolved.
void RegisterUiTextures(Resources& (*source)()) {
    Textures::SetResolver([source](const std::string& path) -> ImagePtr {
        ContentErrors errors;
        // The engine:: prefix is needed: inside engine::ui a bare Image means the interface
        // component, not the image asset.
        ImagePtr image = source().Load<engine::Image>(path, errors);
        // The error list is local to one load, so each message belongs to this path. Errors do not
        // change the result; whatever Load returned is passed on.
        for (const auto& e : errors.All()) Log::Error("ui texture: {}: {}: {}", e.file, e.place, e.problem);
        return image;
    });
}

}  // namespace engine::ui
