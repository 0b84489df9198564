// A CPU image: 8-bit RGBA pixels, row 0 at the top. Textures are images by resource path;
// the renderer uploads them. Images can be loaded or generated (icons, glyph atlases).
//
// A generated image may leave its painting until its pixels are first read (Defer), so a
// run that never draws them (headless play) never pays for it. Code that reads `pixels`
// directly calls Realise() first; GetPixel and SetPixel do it themselves.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SerialNumber.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t version = 1;         // bumped when the pixels change (an atlas that grows)
    SerialNumber serial;          // made-order number: the renderer orders its draws by it, never by address

    Image() = default;
    Image(int w, int h, Color fill = Color::Clear());
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);

    // Paints on the next Realise(), after any painting already deferred. The painter must
    // stay valid until then or until CancelDeferred().
    void Defer(std::function<void(Image&)> paint);
    // Runs the deferred painting, if any. Const because it completes the pixels the image
    // already stands for; it does not change what they are.
    void Realise() const;
    bool HasDeferred() const { return !m_Deferred.empty(); }
    void CancelDeferred() { m_Deferred.clear(); }

private:
    mutable std::vector<std::function<void(Image&)>> m_Deferred;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
