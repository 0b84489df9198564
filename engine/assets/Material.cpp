/*
 * Looks up named shading values in three small lists (floats, colours, texture transforms) by
 * linear search. A getter falls back to a default when the name was never set; a setter overwrites
 * the entry or appends one, so a name occurs at most once per list. The setters end in Touch even
 * when the value is the same, so each call counts as a change for Version().
 */
#include "engine/assets/Material.h"

namespace engine {
namespace {
template <typename List>
auto* FindProperty(List& list, std::string_view name) {
    for (auto& p : list)
        if (p.name == name) return &p;
    // The cast gives both returns one type, as auto needs: a const pointer for the getters, a
    // mutable one for the setters. list[0] is not evaluated inside decltype, so an empty list
    // works too.
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

float Material::GetFloat(std::string_view property, float fallback) const {
    auto* p = FindProperty(m_Floats, property);
    return p ? p->value : fallback;
}

bool Material::HasFloat(std::string_view property) const { return FindProperty(m_Floats, property) != nullptr; }

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindProperty(m_Floats, property)) p->value = value;
    else m_Floats.push_back({std::string(property), value});
    Touch();
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto* p = FindProperty(m_Colors, property);
    return p ? p->value : fallback;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (auto* p = FindProperty(m_Colors, property)) p->value = value;
    else m_Colors.push_back({std::string(property), value});
    Touch();
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    auto* p = FindProperty(m_TextureTransforms, property);
    return p ? Vec2(p->value.x, p->value.y) : Vec2(0);
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (auto* p = FindProperty(m_TextureTransforms, property)) {
        p->value.x = offset.x;
        p->value.y = offset.y;
    } else {
        // The scale half starts at 1, 1, so GetTextureScale still gives its unset answer.
        m_TextureTransforms.push_back({std::string(property), Vec4(offset, 1, 1)});
    }
    Touch();
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    auto* p = FindProperty(m_TextureTransforms, property);
    return p ? Vec2(p->value.z, p->value.w) : Vec2(1);
}

void Material::SetTextureScale(std::string_view property, const Vec2& scale) {
    if (auto* p = FindProperty(m_TextureTransforms, property)) {
        p->value.z = scale.x;
        p->value.w = scale.y;
    } else {
        m_TextureTransforms.push_back({std::string(property), Vec4(0, 0, scale)});
    }
    Touch();
}

}  // namespace engine
