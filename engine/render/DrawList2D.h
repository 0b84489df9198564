// A list of 2D triangles in screen pixels (origin top-left, y down), in draw order, with
// the texture, fill mode and clip rectangle of each batch. The interface fills one per
// frame; the renderer draws it after the 3D scene. Buffers are cleared and reused, so a
// steady frame does not allocate.
#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex2D {
    Vec2 position;  // pixels
    Vec2 uv;        // texture coordinates, v down
    Color color;    // multiplied with the texture
};

enum class Fill2D : uint8_t {
    Texture,        // colour = texture rgba * vertex colour (no texture: plain colour)
    DistanceField,  // text: the texture's alpha is a distance field, 0.5 on the edge
};

struct Clip2D {
    Vec4 rect{0, 0, -1, -1};  // x, y, width, height in pixels; a negative width means no clip
    bool IsSet() const { return rect.z >= 0; }
    bool operator==(const Clip2D&) const = default;
};

struct DrawCommand2D {
    const Image* texture = nullptr;  // nullptr: white; the image must outlive the frame
    Fill2D fill = Fill2D::Texture;
    Clip2D clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Distance-field text only: edge softness in distance units (about 0.5 / pixels per
    // distance unit), and an optional outline of outlineWidth distance units.
    float softness = 0.05f;
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
};

class DrawList2D {
public:
    DrawList2D();
    void Clear();

    // Starts a new batch when the state differs from the last one.
    void SetState(const Image* texture, Fill2D fill, const Clip2D& clip, float softness = 0.05f,
                  float outlineWidth = 0.0f, Color outlineColor = Color::Black());
    // An axis-aligned quad with the current state.
    void AddQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& color);
    // A quad with four arbitrary corners (clockwise from top-left) and their uvs.
    void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color);
    // Triangles with the current state; indices are relative to the given vertices.
    void AddTriangles(const Vertex2D* vertices, uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount);

    const std::vector<Vertex2D>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    const std::vector<DrawCommand2D>& Commands() const { return m_Commands; }

private:
    DrawCommand2D& Current();
    std::vector<Vertex2D> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<DrawCommand2D> m_Commands;
    DrawCommand2D m_State;
};

}  // namespace engine
