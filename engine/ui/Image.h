// An interface image: a sprite or a plain colour, optionally with rounded corners of a
// radius, stretched simply, nine-sliced by the sprite's border, or filled (a progress bar
// or a cooldown dial) horizontally, vertically or radially by a fill amount in [0, 1].
// Rounded corners come from the built-in circle sprite sliced at the radius, so their
// edges are smooth; a horizontal or vertical fill keeps them.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin values: Horizontal Left/Right, Vertical Bottom/Top, Radial360 the four sides.
namespace FillOrigin {
enum : int { Left = 0, Right = 1, Bottom = 0, Top = 1, RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };
}

class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial fills
    bool fillCenter = true;     // sliced: draw the middle piece
    bool preserveAspect = false;  // simple and filled sprites keep their aspect, centred
    float cornerRadius = 0;     // canvas units; plain-colour images only
    float borderScale = 1.0f;   // sliced: canvas units per sprite border pixel

    Image() = default;
    explicit Image(SpritePtr s) { SetSprite(std::move(s)); }

    void SetSprite(SpritePtr sprite);
    const SpritePtr& GetSprite() const { return m_Sprite; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    // Sizes the rectangle to the sprite's natural pixel size (times scale).
    void SetNativeSize(float scale = 1.0f);

    void Emit(const DrawContext& ctx) override;

private:
    struct LocalQuad {
        Vec2 min, max;      // local units
        Vec2 uvMin, uvMax;  // uv at min and at max (v down, so uvMin.y > uvMax.y normally)
    };
    int BuildQuads(const Rect& rect, LocalQuad out[9]) const;
    void EmitRadial(const DrawContext& ctx, const Rect& rect, const Vec4& uv, const Color& c) const;
    Rect AspectRect(const Rect& rect) const;

    SpritePtr m_Sprite;
    const engine::Image* m_Texture = nullptr;  // resolved from the sprite; owned by Textures
    float m_FillAmount = 1.0f;
};

}  // namespace engine::ui
