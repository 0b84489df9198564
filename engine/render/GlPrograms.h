// Internal to the render module's OpenGL back end: the shader programs, one per combination of
// what a draw needs. A software rasteriser runs both sides of every branch in a shader, so a
// material that is unlit, has no texture or no highlight must not pay for them: each feature
// is a compile-time switch and each combination its own program, compiled on first use.
// Holds no GL types, so it can be included without the GL headers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The switches of the mesh program (bits of a variant key).
enum MeshFeature : uint32_t {
    MeshTextured = 1u << 0,     // samples the main texture (else the colour alone)
    MeshPixelLit = 1u << 1,     // lit per pixel
    MeshVertexLit = 1u << 2,    // lit per vertex (colour = albedo * diffuse + highlight and rim)
    MeshGloss = 1u << 3,        // a highlight (with either lighting)
    MeshRim = 1u << 4,          // a rim light (with either lighting)
    MeshPixelFog = 1u << 5,     // fog by the distance from the eye, per pixel
    MeshVertexFog = 1u << 6,    // fog by view depth, worked out per vertex and exact across a triangle
    MeshPremultiply = 1u << 7,  // additive blending: colour times alpha
    MeshFastPow = 1u << 8,      // the highlight's falloff by a cheaper approximation of pow (low quality)
};
constexpr uint32_t MeshVariantCount = 1u << 9;

// The per-instance attributes of the mesh programs (after position, normal and uv).
constexpr unsigned InstanceModelLocation = 3;         // a mat4: four columns
constexpr unsigned InstanceNormalMatrixLocation = 7;  // a mat3: three columns
constexpr unsigned InstanceColorLocation = 10;

struct MeshUniforms {
    int viewProj = -1, mainTexST = -1, toLight = -1, lightColor = -1,
        ambient = -1, rimColor = -1, rimPower = -1, gloss = -1, cameraPos = -1, cameraForward = -1, fog = -1,
        fogColor = -1, mainTex = -1;
};

struct MeshProgram {
    unsigned id = 0;
    MeshUniforms u;
    uint64_t sceneStamp = 0;  // the camera whose scene uniforms it holds (GlPrograms' caller sets it)
};

// How a sprite or 2D triangle is coloured.
enum class SpriteFill : uint8_t {
    Plain,          // the vertex colour (no texture)
    Textured,       // texture * vertex colour
    DistanceField,  // text: the texture's alpha is a distance field
    Outlined,       // distance-field text with an outline
    Spot,           // a round soft spot over the quad's uv square (blob shadows, particles), no texture
};
constexpr int SpriteFillCount = 5;

struct SpriteProgram {
    unsigned id = 0;
    int viewProj = -1, texture = -1, softness = -1, outline = -1, outlineColor = -1, hardness = -1;
};

class GlPrograms {
public:
    GlPrograms() = default;
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;
    ~GlPrograms();

    // Compiles the sprite programs and the plain mesh program (a context must be current).
    bool Init(std::string* error);
    // The mesh program for these features (contradictory switches are made consistent),
    // compiled the first time it is asked for; nullptr (and an error logged once) if it does
    // not compile.
    MeshProgram* Mesh(uint32_t features);
    const SpriteProgram& Sprite(SpriteFill fill) const { return m_Sprites[size_t(fill)]; }

private:
    std::array<MeshProgram, MeshVariantCount> m_Meshes{};
    std::array<bool, MeshVariantCount> m_Failed{};
    std::array<SpriteProgram, SpriteFillCount> m_Sprites{};
};

}  // namespace engine
