// A small CPU rasteriser for DrawList2D: textured, vertex-coloured triangles with clip
// rectangles, distance-field text with outlines, and source-over blending, into a float
// RGB image. For previews and tests of the interface without a GL context; not fast.
#pragma once

#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class SoftwareRaster2D {
public:
    SoftwareRaster2D(int width, int height, const Color& clear = Color::Black());
    void Draw(const DrawList2D& list);
    // 8-bit RGBA, averaging factor x factor blocks (supersampling), rows top first.
    std::vector<uint8_t> Resolve(int factor, int& outWidth, int& outHeight) const;
    Color Pixel(int x, int y) const;
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    void Triangle(const DrawCommand2D& cmd, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
    int m_Width, m_Height;
    std::vector<Vec3> m_Pixels;
};

}  // namespace engine
