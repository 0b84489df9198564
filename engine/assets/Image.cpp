/*
 * Stores colours as 8-bit RGBA and reads them back as floats, running deferred painters before a
 * pixel is touched.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// Out-of-range channels are clamped and the rest rounded: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Image::Image(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    const uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], texel, 4);
}

Color Image::GetPixel(int x, int y) const {
    Realise();
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Four bytes per pixel, row by row: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c) {
    // Pending painters run first; run later, they could paint over this newer pixel.
    Realise();
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::Defer(std::function<void(Image&)> paint) {
    if (paint) m_Deferred.push_back(std::move(paint));
}

void Image::Realise() const {
    if (m_Deferred.empty()) return;
    // Taken out first: a painter draws with SetPixel, which must not run the list again.
    std::vector<std::function<void(Image&)>> work;
    // Painting that a painter itself defers lands in the emptied list and waits for the next
    // Realise().
    work.swap(m_Deferred);
    for (auto& paint : work) paint(const_cast<Image&>(*this));
}

}  // namespace engine
