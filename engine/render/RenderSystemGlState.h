// Internal to the render module's OpenGL back end: the state its files share. The back end
// is cut along its seams: RenderSystemGl.cpp (start-up, uploads, the frame), the frame target
// (RenderSystemGlTarget.cpp), the sprite batching (RenderSystemGlSprites.cpp) and the passes
// of a camera and of the 2D lists (RenderSystemGlPasses.cpp). Only those files include it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystemGpu.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TubeRenderer;
class WorldText;
class ParticleSystem;

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

enum class Blend : uint8_t { Alpha, Additive };

// How a run of sprite quads is drawn, and where its indices are.
struct SpriteBatch {
    SpriteFill fill = SpriteFill::Plain;
    const Image* texture = nullptr;  // Textured and the distance fields
    Blend blend = Blend::Alpha;
    float param = 0.0f;              // Outlined: the outline width; Spot: the hardness
    Color outlineColor = Color::Black();
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool SameState(const SpriteBatch& o) const {
        return fill == o.fill && texture == o.texture && blend == o.blend && param == o.param && outlineColor == o.outlineColor;
    }
};


// What a material gives a draw besides its colour, which goes with each instance: objects
// of one mesh and one look are instances of one draw call.
struct MaterialLook {
    const Image* texture = nullptr;  // nullptr: none (the colour alone)
    Vec4 texST{1, 1, 0, 0};          // "_MainTex" scale, then offset
    Color rim = Color::Clear();
    float rimPower = 3.0f, gloss = 0.0f;
    uint64_t hash = 0;  // of the fields above, to sort equal looks together
    bool operator==(const MaterialLook& o) const {
        return hash == o.hash && texture == o.texture && texST == o.texST && rim == o.rim && rimPower == o.rimPower &&
               gloss == o.gloss;
    }
};

struct MeshItem {
    const MeshPtr* mesh;
    const Mat4* model;
    const Material* material;
    float distance;
    uint32_t features = 0;  // of its mesh program (MeshFeature bits)
    bool backdrop = false;  // low quality: fills much of the screen, drawn after the rest
    int queue = 0;
    MaterialLook look;
    bool SameDraw(const MeshItem& o) const {
        return queue == o.queue && backdrop == o.backdrop && mesh->get() == o.mesh->get() && features == o.features && look == o.look;
    }
};

// One instance as the mesh programs read it (InstanceModelLocation and on).
struct InstanceData {
    Mat4 model;
    Mat3 normalMatrix;
    Color color;
};

// Opaque objects drawn by one instanced draw call: items [first, first + count).
struct DrawGroup {
    uint32_t first = 0, count = 0;
    float nearest = 0.0f;
};

// The per-camera uniforms of every mesh program, uploaded to a program when it is first
// used for a camera.
struct SceneUniforms {
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f}, cameraForward{0, 0, 1}, toLight{0, 1, 0};
    Color lightColor, ambient, fogColor;
    Vec2 fog{0.0f};  // start, end
    uint64_t stamp = 0;
};

// What every pass of one camera needs to know about it.
struct CameraView {
    Mat4 viewProj{1.0f};
    Frustum frustum;
    Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    LayerMask mask = 0;
    bool Sees(const Component& c) const { return (Layers::Mask(c.GetGameObject().Layer()) & mask) != 0; }
};

struct SpriteObject {
    enum Kind : uint8_t { Text, Board, Particles } kind;
    Component* component;
    float distance;
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    const void* data = nullptr;  // with the size and version, tells a reused address apart
    uint64_t version = 0;
    int width = 0, height = 0;
    GLuint id = 0;
};

// A vertex and index buffer pair that grows when needed and is otherwise rewritten in place.
struct StreamBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    void Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexBytes) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (vertexBytes > vertexCapacity) {
            vertexCapacity = std::max(vertexBytes, vertexCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (vertexBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        if (indexBytes > indexCapacity) {
            indexCapacity = std::max(indexBytes, indexCapacity * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (indexBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), indices);
    }
};

// A buffer the frame's instances are appended to; it starts again from the front each frame.
struct InstanceStream {
    GLuint vbo = 0;
    size_t capacity = 0, used = 0;
    // A fresh store for the new frame, so its writes never wait for the last frame's draws.
    void Restart() {
        if (capacity) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        used = 0;
    }
    // Appends the instances; returns the byte offset they start at.
    size_t Append(const InstanceData* data, size_t count) {
        size_t bytes = count * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (used + bytes > capacity) {
            capacity = std::max({capacity * 2, bytes, size_t(64) << 10});
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);  // a fresh store: earlier draws keep theirs
            used = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(used), GLsizeiptr(bytes), data);
        size_t at = used;
        used += bytes;
        return at;
    }
};

// The frame every camera and 2D list draws into: colour and depth, multisampled at the high
// quality and resolved into a single-sample copy for a screenshot; at the low quality one
// sample and a 16-bit depth buffer, read directly.
struct FrameTarget {
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0, resolveFbo = 0, resolveColor = 0;
    int width = 0, height = 0, samples = 0;
    bool depth16 = false;   // a 16-bit depth buffer without stencil
    bool resolved = false;  // this frame's samples are in the single-sample copy (or need none)

    // (Re)allocates the buffers when the size, sample count or depth format changes; the
    // samples are clamped to what the driver offers.
    void Ensure(int w, int h, int s, bool d16);
    // Draws into it, over all of it.
    void Bind() const;
    // The frame is drawn: shows it in the window (present) or resolves it for ReadPixels.
    void End(bool present);
    // The last frame, top row first and opaque; false before the first frame.
    bool Read(Image& out);
    void Release();
};

struct RenderSystem::Gpu::State {
    GlPrograms programs;
    MeshProgram* current = nullptr;  // the mesh program in use (nullptr: another program)
    SceneUniforms scene;
    bool low = false;                // this frame is drawn at the low quality
    bool fog = false;                // the scene has fog
    float screensPerUnit = 1.0f;     // this camera: a radius at distance 1, in target heights
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuTexture> textures;
    Image white{1, 1, Color::White()};
    StreamBuffer tubes, sprites, lines2d;
    std::vector<MeshVertex> tubeVertices;
    std::vector<uint32_t> tubeIndices;
    std::vector<const TubeRenderer*> visibleTubes;
    std::vector<SpriteVertex> spriteVertices;
    std::vector<uint32_t> spriteIndices;
    std::vector<SpriteBatch> spriteBatches;
    std::vector<MeshItem> opaque, transparent;
    std::vector<DrawGroup> groups;
    std::vector<InstanceData> instanceData;
    InstanceStream instances;
    // Low quality samples the interface's images from their full-size level alone: they are
    // drawn at about their own size, and blending two mipmap levels is dear in software.
    GLuint interfaceSampler = 0;
    std::vector<SpriteObject> spriteObjects;
    FrameTarget target;
    uint64_t frame = 0;
    std::string name;

    // Uploads (RenderSystemGl.cpp), then the mesh programs and looks (RenderSystemGlPasses.cpp).
    GLuint Texture(const Image* image);
    GpuMesh* Upload(const MeshPtr& mesh);
    MaterialLook LookOf(RenderSystem& rs, const Material& material) const;
    uint32_t FeaturesOf(Material::Shading shading, const MaterialLook& look, bool vertexLit) const;
    bool UseMeshProgram(uint32_t features);
    void UseLook(const MaterialLook& look);
    size_t AppendInstances(const MeshItem* items, size_t count);
    void DrawInstances(RenderSystem& rs, const MeshItem& first, size_t count, size_t offset);
    // The sprite batching (RenderSystemGlSprites.cpp).
    void UseSpriteProgram(SpriteFill fill, SpriteFill& inUse);
    SpriteFill SetSpriteViewProj(const Mat4& viewProj);
    void Quad(const Vec3& center, const Vec3& right, const Vec3& up, const Vec4& uv, const Color& color);
    void Batch(const SpriteBatch& state);
    void FlushSprites(const Mat4& viewProj, RenderStats& stats);
    void CollectShadows(RenderSystem& rs, const Frustum& frustum, LayerMask mask);
    // The passes of one camera, in drawing order (DrawCamera, RenderSystemGlPasses.cpp).
    CameraView BeginCamera(Camera& camera);
    void CollectMeshes(RenderSystem& rs, const CameraView& view);
    void SetSceneUniforms(RenderSystem& rs, const CameraView& view);
    void DrawOpaque(RenderSystem& rs);
    void DrawTubes(RenderSystem& rs, const CameraView& view);
    void DrawShadows(RenderSystem& rs, const CameraView& view);
    void DrawTransparent(RenderSystem& rs);
    void DrawSprites(RenderSystem& rs, const CameraView& view);
    void QueueText(RenderSystem& rs, WorldText& t, const CameraView& view);
    void QueueBillboard(RenderSystem& rs, Billboard& b, const CameraView& view);
    void QueueParticles(RenderSystem& rs, ParticleSystem& p, const CameraView& view);
};

}  // namespace engine
