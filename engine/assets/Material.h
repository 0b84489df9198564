// A material: the shading data a renderer draws a mesh with. Pure data (no GPU state);
// the renderer uploads what it needs and watches Version() for changes. Named properties
// follow the usual shader names: "_Color" (the main colour), "_MainTex" (the main texture,
// with offset and scale), "_Offset", "_RimColor", "_RimPower", ...
// Shared by default (several renderers point at one Material); a renderer that needs its
// own copy clones it (see Clone).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SerialNumber.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material {
public:
    enum class Shading { Lit, Unlit, Transparent, Additive };

    Material() = default;
    explicit Material(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    Shading GetShading() const { return m_Shading; }
    void SetShading(Shading s) { m_Shading = s; Touch(); }
    int RenderQueue() const { return m_RenderQueue; }  // lower draws first
    void SetRenderQueue(int queue) { m_RenderQueue = queue; Touch(); }

    // "_Color"
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // "_MainTex": a texture resource path ("" for none).
    const std::string& MainTexture() const { return m_MainTexture; }
    void SetMainTexture(std::string path) { m_MainTexture = std::move(path); Touch(); }

    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    void SetColor(std::string_view property, const Color& value);
    Vec2 GetTextureOffset(std::string_view property) const;  // (0, 0) when unset
    void SetTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 GetTextureScale(std::string_view property) const;   // (1, 1) when unset
    void SetTextureScale(std::string_view property, const Vec2& scale);

    // Bumped by every change, so a renderer can cache what it derived from the material.
    uint64_t Version() const { return m_Version; }
    // Made-order number (a clone takes its own): the renderer orders its draws by it, never by address.
    uint64_t Serial() const { return m_Serial.Value(); }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    template <typename T>
    struct Property {
        std::string name;
        T value;
    };
    void Touch() { ++m_Version; }

    std::string m_Name;
    Shading m_Shading = Shading::Lit;
    int m_RenderQueue = 2000;
    std::string m_MainTexture;
    std::vector<Property<float>> m_Floats;
    std::vector<Property<Color>> m_Colors;
    std::vector<Property<Vec4>> m_TextureTransforms;  // offset.xy, scale.zw
    uint64_t m_Version = 1;
    SerialNumber m_Serial;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
