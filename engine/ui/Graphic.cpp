#include "engine/ui/Graphic.h"

namespace engine::ui {

void DrawContext::Quad(const Vec2& localMin, const Vec2& localMax, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& c) const {
    // Clockwise on screen from the top-left: local y is up, screen y is down.
    Vec2 corners[4] = {ToScreen({localMin.x, localMax.y}), ToScreen(localMax), ToScreen({localMax.x, localMin.y}),
                       ToScreen(localMin)};
    Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    list->AddQuad(corners, uvs, c);
}

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b, color.a * m_Tint.a * groupAlpha};
}

}  // namespace engine::ui
