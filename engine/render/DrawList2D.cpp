/*
 * Collects triangles into shared vertex and index buffers, with commands marking which index range
 * uses which state. SetState only stores the state; the next triangles added either extend the
 * last command or open a new one. Both quad forms end in AddTriangles.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

DrawList2D::DrawList2D() {
    m_Vertices.reserve(4096);
    m_Indices.reserve(6144);
    m_Commands.reserve(128);
}

void DrawList2D::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Commands.clear();
    // Also drops the state, so a new frame does not inherit the last texture or clip.
    m_State = DrawCommand2D{};
}

void DrawList2D::SetState(const Image* texture, Fill2D fill, const Clip2D& clip, float softness, float outlineWidth,
                          Color outlineColor) {
    m_State.texture = texture;
    m_State.fill = fill;
    m_State.clip = clip;
    m_State.softness = softness;
    m_State.outlineWidth = outlineWidth;
    m_State.outlineColor = outlineColor;
}

// Compares with the last command only: merging into an earlier one would change the draw order. A
// state that is set but never drawn with leaves no command.
DrawCommand2D& DrawList2D::Current() {
    if (!m_Commands.empty()) {
        DrawCommand2D& last = m_Commands.back();
        if (last.texture == m_State.texture && last.fill == m_State.fill && last.clip == m_State.clip &&
            last.softness == m_State.softness && last.outlineWidth == m_State.outlineWidth &&
            last.outlineColor == m_State.outlineColor)
            return last;
    }
    DrawCommand2D command = m_State;
    command.firstIndex = uint32_t(m_Indices.size());
    command.indexCount = 0;
    m_Commands.push_back(command);
    return m_Commands.back();
}

void DrawList2D::AddQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& color) {
    Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color);
}

void DrawList2D::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color) {
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
    static constexpr uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, quad, 6);
}

void DrawList2D::AddTriangles(const Vertex2D* vertices, uint32_t vertexCount, const uint32_t* indices,
                              uint32_t indexCount) {
    // Must come before the indices are appended, since a new command takes its firstIndex from the
    // present index count.
    DrawCommand2D& command = Current();
    uint32_t base = uint32_t(m_Vertices.size());
    m_Vertices.insert(m_Vertices.end(), vertices, vertices + vertexCount);
    // With 8 vertices already stored, a quad's 0, 1, 2, 0, 2, 3 becomes 8, 9, 10, 8, 10, 11.
    for (uint32_t i = 0; i < indexCount; ++i) m_Indices.push_back(base + indices[i]);
    command.indexCount += indexCount;
}

}  // namespace engine
