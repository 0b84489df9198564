// The built-in icon set: vector shapes drawn into one atlas image when its pixels are first
// read (the atlas is laid out at once; see Image::Defer), each a Sprite by name, so a game needs no downloaded art for its interface. The
// atlas registers itself under the texture path "ui/icons".
//
// Names: "coin", "diamond", "lock", "hand", "hat", "swatch", "arrow_up", "arrow_down",
// "arrow_left", "arrow_right", "gear", "home", "play", "video", "close", "check", "plus",
// "star", and for panels and buttons "rounded" (white rounded rectangle, nine-sliced),
// "circle" (white disc, nine-sliced at its radius) and "ring" (white circle outline).
// Coloured icons: coin, diamond, swatch, star; the rest are white for tinting.
#pragma once

#include "engine/assets/Image.h"
#include "engine/assets/Sprite.h"

#include <string_view>
#include <vector>

namespace engine::ui {

class Icons {
public:
    static constexpr const char* TexturePath = "ui/icons";
    static constexpr int CellSize = 192;  // pixels per icon cell in the atlas

    // The shared set, built on the first call.
    static const Icons& Builtin();

    // The sprite of a name; an empty pointer (and one log line) for an unknown name.
    const SpritePtr& Find(std::string_view name) const;
    const ImagePtr& Texture() const { return m_Atlas; }
    // A texture coordinate of opaque white in the atlas: plain-colour quads use it, so they
    // batch with icons and rounded panels.
    Vec2 WhiteUv() const { return m_WhiteUv; }
    const std::vector<SpritePtr>& All() const { return m_Sprites; }

private:
    Icons();
    ImagePtr m_Atlas;
    std::vector<SpritePtr> m_Sprites;
    Vec2 m_WhiteUv{0};
};

}  // namespace engine::ui
