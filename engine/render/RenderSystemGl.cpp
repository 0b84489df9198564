// The OpenGL 3.3 core back end of the renderer: shaders, uploaded meshes and textures,
// streamed buffers for tubes, sprites and 2D lists, and the multisampled frame target.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystemGpu.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace engine {
namespace {

struct SpriteVertex {
    // Positions are in world space: Quad writes finished corners, and the view-projection matrix
    // is the only transform still applied.
    Vec3 position;
    Vec2 uv;
    Color color;
};

// For sprites, Additive scales the colour by its alpha in the blend function. Additive meshes
// blend one to one instead and ask their program for MeshPremultiply.
enum class Blend : uint8_t { Alpha, Additive };

// How a run of sprite quads is drawn, and where its indices are.
struct SpriteBatch {
    SpriteFill fill = SpriteFill::Plain;
    const Image* texture = nullptr;  // Textured and the distance fields
    Blend blend = Blend::Alpha;
    float param = 0.0f;              // Outlined: the outline width; Spot: the hardness
    Color outlineColor = Color::Black();
    // The batch covers this run of spriteIndices. Batch sets the start and Quad extends the count
    // by six for each quad.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Compares everything but the index range. A new state field must be added here too, or quads
    // that need different states would be merged into one draw.
    bool SameState(const SpriteBatch& o) const {
        return fill == o.fill && texture == o.texture && blend == o.blend && param == o.param && outlineColor == o.outlineColor;
    }
};

// The round soft spots of blob shadows and of particles without a texture, by hardness.
constexpr float ShadowSpotHardness = 0.0f;
constexpr float ParticleSpotHardness = 0.2f;

// What a material gives a draw besides its colour, which goes with each instance: objects
// of one mesh and one look are instances of one draw call.
struct MaterialLook {
    const Image* texture = nullptr;  // nullptr: none (the colour alone)
    Vec4 texST{1, 1, 0, 0};          // "_MainTex" scale, then offset
    Color rim = Color::Clear();
    float rimPower = 3.0f, gloss = 0.0f;
    uint64_t hash = 0;  // of the fields above, to sort equal looks together
    // The hash comes first as a quick way to tell looks apart. The fields are still compared,
    // because two different looks can share a hash.
    bool operator==(const MaterialLook& o) const {
        return hash == o.hash && texture == o.texture && texST == o.texST && rim == o.rim && rimPower == o.rimPower &&
               gloss == o.gloss;
    }
};

struct MeshItem {
    // These pointers are borrowed from components and the immediate queue, and hold only during
    // one camera's passes. It points at the shared pointer, not the Mesh, because Upload needs
    // that to watch the mesh's lifetime.
    const MeshPtr* mesh;
    const Mat4* model;
    const Material* material;
    // Measured along the camera's forward direction, not in a straight line, so objects on one
    // plane facing the camera have equal distances.
    float distance;
    uint32_t features = 0;  // of its mesh program (MeshFeature bits)
    bool backdrop = false;  // low quality: fills much of the screen, drawn after the rest
    int queue = 0;
    MaterialLook look;
    // The material itself is not compared. Two materials that differ only in colour can share a
    // draw call, since the colour travels with each instance.
    bool SameDraw(const MeshItem& o) const {
        return queue == o.queue && backdrop == o.backdrop && mesh->get() == o.mesh->get() && features == o.features && look == o.look;
    }
};

// One instance as the mesh programs read it (InstanceModelLocation and on).
struct InstanceData {
    // PointInstances finds the fields by offset and reads each matrix column by column, as four
    // Vec4 and three Vec3 without gaps between them.
    Mat4 model;
    Mat3 normalMatrix;
    Color color;
};

// Opaque objects drawn by one instanced draw call: items [first, first + count).
struct DrawGroup {
    uint32_t first = 0, count = 0;
    // Distance of the group's first item, which is its nearest because equal draws are sorted near
    // first.
    float nearest = 0.0f;
};

// The per-camera uniforms of every mesh program, uploaded to a program when it is first
// used for a camera.
struct SceneUniforms {
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f}, cameraForward{0, 0, 1}, toLight{0, 1, 0};
    Color lightColor, ambient, fogColor;
    Vec2 fog{0.0f};  // start, end
    // Goes up by one for each camera. A program whose own stamp differs still holds another
    // camera's values and must be given these.
    uint64_t stamp = 0;
};

// The low quality's thresholds, in pixels of a bounding sphere's radius on screen.
constexpr float CoarseBelowPixels = 40.0f;     // primitives draw their coarse version
constexpr float VertexLitBelowPixels = 80.0f;  // glossy or rim-lit materials light per vertex
constexpr float BackdropAboveScreen = 0.5f;    // of the target's height: the ground, the track

// What every pass of one camera needs to know about it.
struct CameraView {
    Mat4 viewProj{1.0f};
    Frustum frustum;
    Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    LayerMask mask = 0;
    // A component is seen when the bit of its object's layer is set in the camera's culling mask.
    bool Sees(const Component& c) const { return (Layers::Mask(c.GetGameObject().Layer()) & mask) != 0; }
};

struct SpriteObject {
    // Tells DrawSprites which type component may be cast to, so it must match the list the object
    // came from.
    enum Kind : uint8_t { Text, Board, Particles } kind;
    Component* component;
    float distance;
};

struct GpuMesh {
    // The cache is keyed by address, and a new mesh can be given the address of a deleted one. The
    // weak pointer exposes that without keeping the mesh alive.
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
    // Leaves its vertex array bound. The array is bound first because the index buffer binding is
    // part of vertex array state; otherwise the index buffer would be attached to whichever array
    // was bound before.
    void Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexBytes) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (vertexBytes > vertexCapacity) {
            // Grows at least twofold so that slow growth does not reallocate each time: from 1000
            // bytes, a need of 1200 gives 2000, while a need of 5000 gives 5000.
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

// The vertex array and its vertex buffer must both be bound before the call: each attribute
// pointer records the buffer bound at that moment.
void SetupMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The per-instance attributes; PointInstances sets where they are read for each draw.
    for (GLuint loc = InstanceModelLocation; loc <= InstanceColorLocation; ++loc) {
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// Points the bound vertex array's per-instance attributes at instances from byte offset on.
void PointInstances(GLuint buffer, size_t offset) {
    // OpenGL 3.3 has no base instance for a draw, so the starting point is set by moving the
    // attribute pointers, which has to be repeated before each instanced draw.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto at = [&](size_t field) { return reinterpret_cast<void*>(offset + field); };
    constexpr GLsizei stride = sizeof(InstanceData);
    // A matrix attribute takes one location per column, so column 2 of the model is read 32 bytes
    // after the model's start.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(InstanceModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(InstanceNormalMatrixLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normalMatrix) + c * sizeof(Vec3)));
    glVertexAttribPointer(InstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
}

// A buffer the frame's instances are appended to; it starts again from the front each frame.
struct InstanceStream {
    GLuint vbo = 0;
    // Both are in bytes. Everything below used belongs to draws already issued or about to be
    // issued this frame.
    size_t capacity = 0, used = 0;
    // A fresh store for the new frame, so its writes never wait for the last frame's draws.
    void Restart() {
        // Before the first Append there is no store to replace.
        if (capacity) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        }
        used = 0;
    }
    // Appends the instances; returns the byte offset they start at.
    size_t Append(const InstanceData* data, size_t count) {
        // Draw from the returned offset before appending again: when the data does not fit, the
        // buffer gets a new store and older offsets no longer lead to their instances.
        size_t bytes = count * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (used + bytes > capacity) {
            // The largest of twice the old size, what this call needs and 65536 bytes, so the
            // first small append already leaves room for many more.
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

InstanceData InstanceOf(const MeshItem& item) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
    // scale of (2, 1, 1) multiplies a normal's x by 0.5, not by 2.
    return {*item.model, glm::inverseTranspose(Mat3(*item.model)), item.material->GetColor()};
}

// Mixes in the bits of each float by xor and multiplication, so the order of the values matters.
// The second argument is the starting state, through which LookOf brings in the texture pointer.
uint64_t HashFloats(std::initializer_list<float> values, uint64_t h = 1469598103934665603ull) {
    for (float f : values) {
        uint32_t bits;
        // Copying the bytes is the defined way to see a float's bits; reading it through an
        // integer pointer would break the aliasing rules.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// Works for vertex types with position, uv and color members. World sprites pass 3 position
// components and 2D vertices pass 2, for which OpenGL fills in z as 0. The vertex array and buffer
// must be bound.
template <typename V>
void SetupSpriteAttributes(int positionComponents) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionComponents, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
}

// Returns with the new vertex array and vertex buffer still bound, so that the caller can describe
// the attributes straight away.
StreamBuffer MakeStream() {
    StreamBuffer s;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    return s;
}

}  // namespace

struct RenderSystem::Gpu::State {
    GlPrograms programs;
    // UseMeshProgram skips the bind when this already matches, so code that binds some other
    // program has to reset it, as SetSpriteViewProj does.
    MeshProgram* current = nullptr;  // the mesh program in use (nullptr: another program)
    SceneUniforms scene;
    bool low = false;                // this frame is drawn at the low quality
    bool fog = false;                // the scene has fog
    float pixelsPerUnit = 1.0f;      // this camera: a radius at distance 1, in pixels
    // Upload returns pointers into this map. They survive the insertion of other meshes, because
    // an unordered_map does not move its elements when it grows.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuTexture> textures;
    // Bound in place of an image that is null or has no size, so that a sampling program still has
    // a valid texture.
    Image white{1, 1, Color::White()};
    StreamBuffer tubes, sprites, lines2d;
    // This and the vectors below are scratch storage, cleared but not freed between uses, so a
    // steady scene stops allocating.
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
    // Frame target: multisampled colour and depth, resolved into a single-sample target.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0, resolveFbo = 0, resolveColor = 0;
    // What the target's storage was last made for; EnsureTarget allocates again when one of these
    // changes.
    int width = 0, height = 0, samples = 0;
    bool depth16 = false;  // low quality: a 16-bit depth buffer without stencil
    // True once the frame can be read back without another resolve.
    bool frameResolved = false;
    uint64_t frame = 0;
    std::string name;

    GLuint Texture(const Image* image);
    GpuMesh* Upload(const MeshPtr& mesh);
    void EnsureTarget(int w, int h, int s, bool d16);
    MaterialLook LookOf(RenderSystem& rs, const Material& material) const;
    uint32_t FeaturesOf(Material::Shading shading, const MaterialLook& look, bool vertexLit) const;
    bool UseMeshProgram(uint32_t features);
    void UseLook(const MaterialLook& look);
    size_t AppendInstances(const MeshItem* items, size_t count);
    void DrawInstances(RenderSystem& rs, const MeshItem& first, size_t count, size_t offset);
    void UseSpriteProgram(SpriteFill fill, SpriteFill& inUse);
    SpriteFill SetSpriteViewProj(const Mat4& viewProj);
    void Quad(const Vec3& center, const Vec3& right, const Vec3& up, const Vec4& uv, const Color& color);
    void Batch(const SpriteBatch& state);
    void FlushSprites(const Mat4& viewProj, RenderStats& stats);
    void CollectShadows(RenderSystem& rs, const Frustum& frustum, LayerMask mask);
    // The passes of one camera, in drawing order (DrawCamera).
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

RenderSystem::Gpu::Gpu() : m(std::make_unique<State>()) {}

RenderSystem::Gpu::~Gpu() {
    // Init makes the programs before anything else, so no Plain program means there is nothing to
    // delete. The context must still be current here. Names that are still 0 are ignored by the
    // delete calls.
    if (!m->programs.Sprite(SpriteFill::Plain).id) return;
    for (auto& [mesh, g] : m->meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [image, t] : m->textures) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &m->instances.vbo);
    glDeleteSamplers(1, &m->interfaceSampler);
    for (StreamBuffer* s : {&m->tubes, &m->sprites, &m->lines2d}) {
        glDeleteVertexArrays(1, &s->vao);
        glDeleteBuffers(1, &s->vbo);
        glDeleteBuffers(1, &s->ibo);
    }
    glDeleteFramebuffers(1, &m->msaaFbo);
    glDeleteFramebuffers(1, &m->resolveFbo);
    glDeleteRenderbuffers(1, &m->msaaColor);
    glDeleteRenderbuffers(1, &m->msaaDepth);
    glDeleteRenderbuffers(1, &m->resolveColor);
}

bool RenderSystem::Gpu::Init(std::string* error) {
    // The version comes as ten times the major number plus the minor, so 32 is reported as 3.2. It
    // is tested before the programs are made, so that an old context gives this message and not a
    // shader error.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                            std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    if (!m->programs.Init(error)) return false;

    glGenBuffers(1, &m->instances.vbo);
    glGenSamplers(1, &m->interfaceSampler);
    // A sampler bound to a texture unit overrides the texture's own filters. GL_LINEAR for
    // minification reads only the full-size level.
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Each setup call must directly follow its MakeStream, which leaves the right vertex array and
    // buffer bound for it.
    m->tubes = MakeStream();
    SetupMeshAttributes();
    m->sprites = MakeStream();
    SetupSpriteAttributes<SpriteVertex>(3);
    m->lines2d = MakeStream();
    SetupSpriteAttributes<Vertex2D>(2);
    glBindVertexArray(0);

    m->tubeVertices.reserve(1 << 16);
    m->tubeIndices.reserve(1 << 17);
    m->visibleTubes.reserve(256);
    m->spriteVertices.reserve(1 << 14);
    // Six indices for every four vertices: 16384 vertices are 4096 quads, which need 24576
    // indices.
    m->spriteIndices.reserve(3 << 13);
    m->spriteBatches.reserve(256);
    m->opaque.reserve(1024);
    m->groups.reserve(1024);
    m->instanceData.reserve(1024);
    m->transparent.reserve(256);
    m->spriteObjects.reserve(256);
    m->meshes.reserve(256);
    m->textures.reserve(64);

    // glGetString can return null, and building a string from null is undefined, so a question
    // mark is used instead.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m->name = std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
    return true;
}

std::string RenderSystem::Gpu::Name() const { return m->name; }

// Returns the texture name for an image, uploading it on first use or after a change. Uploading
// binds the texture on the active unit, but a cached result binds nothing, so callers bind the
// returned name themselves.
GLuint RenderSystem::Gpu::State::Texture(const Image* image) {
    if (!image || image->width <= 0 || image->height <= 0) image = &white;
    // Called before the version, size and pixel address are compared, so that the comparison sees
    // the image as this leaves it.
    image->Realise();
    GpuTexture& t = textures[image];
    if (t.id && t.version == image->version && t.width == image->width && t.height == image->height &&
        t.data == image->pixels.data())
        return t.id;
    // A changed image keeps its texture name and only has its contents replaced.
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without padding, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    // The minification filter below needs the whole mipmap chain, so it is rebuilt with each
    // upload; a texture with missing levels would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t.version = image->version;
    t.data = image->pixels.data();
    t.width = image->width;
    t.height = image->height;
    return t.id;
}

// Returns the GPU copy of a mesh, refreshed when its version has moved on, or null for a missing
// mesh or one without indices. An upload changes the bound vertex array, so callers bind theirs
// afterwards.
GpuMesh* RenderSystem::Gpu::State::Upload(const MeshPtr& mesh) {
    if (!mesh || mesh->Indices().empty()) return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    // True for a new entry, for one whose mesh is gone and for one whose address now belongs to a
    // different mesh. An equal version number alone would not reveal the last case.
    bool stale = g.owner.expired() || g.owner.lock() != mesh;
    if (g.vao && !stale && g.version == mesh->Version()) return &g;
    // A stale entry keeps its buffers and attribute setup; only the contents are replaced below.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetupMeshAttributes();
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->Vertices().size() * sizeof(MeshVertex)), mesh->Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->Indices().size() * sizeof(uint32_t)), mesh->Indices().data(), GL_STATIC_DRAW);
    g.owner = mesh;
    g.version = mesh->Version();
    g.indexCount = GLsizei(mesh->Indices().size());
    return &g;
}

void RenderSystem::Gpu::State::EnsureTarget(int w, int h, int s, bool d16) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limits the request to what the driver offers: asking for 8 samples where the maximum is 4
    // gives 4. The clamped value is also what is compared and stored, so such a request does not
    // rebuild the target each frame.
    s = std::clamp(s, 1, std::max(1, int(maxSamples)));
    if (msaaFbo && w == width && h == height && s == samples && d16 == depth16) return;
    if (!msaaFbo) {
        glGenFramebuffers(1, &msaaFbo);
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glGenRenderbuffers(1, &resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    // Zero samples asks for ordinary single-sample storage. Colour and depth get the same count,
    // which a complete framebuffer needs.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, d16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    // Detaches both depth and stencil first. On a change from the combined format to 16-bit depth,
    // the stencil point would otherwise keep a buffer that no longer has stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, d16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::ErrorOnce("render:fbo", "render: the frame target is incomplete");
    width = w;
    height = h;
    samples = s;
    depth16 = d16;
}

void RenderSystem::Gpu::BeginFrame(RenderSystem& rs) {
    ++m->frame;
    // The quality is fixed here for the whole frame, so the target, the program features and the
    // samplers agree with each other.
    m->low = rs.ActiveQuality() == RenderQuality::Low;
    m->fog = rs.m_Settings.fog;
    m->current = nullptr;
    m->instances.Restart();
    // The low quality overrides the multisampling setting with a single sample and picks the
    // 16-bit depth buffer.
    m->EnsureTarget(rs.m_Width, rs.m_Height, m->low ? 1 : rs.m_Settings.msaaSamples, m->low);
    // The scissor box and the depth mask both limit glClear, so leftovers from earlier drawing
    // must be undone before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, m->msaaFbo);
    glViewport(0, 0, m->width, m->height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m->frameResolved = false;
    // Forget uploads whose mesh is gone, now and then.
    if (m->frame % 300 != 0) return;
    // Runs on every 300th frame. Erasing returns the next entry, so the loop steps forward itself
    // only when nothing was removed.
    for (auto it = m->meshes.begin(); it != m->meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m->meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::Gpu::ClearOnly(const Color& color) {
    // Relies on BeginFrame having bound the frame target and switched depth writes on.
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What the material gives its draws besides the colour.
MaterialLook RenderSystem::Gpu::State::LookOf(RenderSystem& rs, const Material& material) const {
    MaterialLook look;
    const Image* texture = rs.FindTexture(material.MainTexture());
    // An image without a size counts as no texture, so the draw takes an untextured program
    // instead of sampling white.
    if (texture && texture->width > 0 && texture->height > 0) look.texture = texture;
    Vec2 offset = material.GetTextureOffset("_MainTex"), scale = material.GetTextureScale("_MainTex");
    // "_Offset" scrolls the main texture along v (progress bars, belts).
    offset.y += material.GetFloat("_Offset", 0.0f);
    look.texST = Vec4(scale.x, scale.y, offset.x, offset.y);
    look.rim = material.GetColor("_RimColor", Color::Clear());
    look.rimPower = material.GetFloat("_RimPower", 3.0f);
    look.gloss = material.GetFloat("_Glossiness", 0.0f);
    // Covers every field that equality compares, with the texture pointer as the start value. A
    // field added to the look belongs here and in operator== as well.
    look.hash = HashFloats({look.texST.x, look.texST.y, look.texST.z, look.texST.w, look.rim.r, look.rim.g, look.rim.b,
                            look.rim.a, look.rimPower, look.gloss},
                           uint64_t(reinterpret_cast<uintptr_t>(look.texture)));
    return look;
}

// What a draw asks of the mesh program: texture, lighting, highlight, rim, fog, blending.
uint32_t RenderSystem::Gpu::State::FeaturesOf(Material::Shading shading, const MaterialLook& look, bool vertexLit) const {
    // Each different combination asks for its own mesh program. A textured, lit and glossy
    // material with fog at high quality gives MeshTextured, MeshPixelLit, MeshGloss and
    // MeshPixelFog.
    uint32_t f = 0;
    if (look.texture) f |= MeshTextured;
    if (shading == Material::Shading::Lit) {
        f |= vertexLit ? MeshVertexLit : MeshPixelLit;
        // Gloss and rim count only for lit materials and only above zero, so a material that
        // leaves them at their defaults gets the simpler program.
        if (look.gloss > 0.0f) f |= MeshGloss;
        if (look.rim.a > 0.0f) f |= MeshRim;
    }
    if (fog) f |= low ? MeshVertexFog : MeshPixelFog;
    if (low) f |= MeshFastPow;
    if (shading == Material::Shading::Additive) f |= MeshPremultiply;
    return f;
}

// Binds the mesh program for these features, with this camera's scene uniforms.
bool RenderSystem::Gpu::State::UseMeshProgram(uint32_t features) {
    MeshProgram* p = programs.Mesh(features);
    // False tells the caller to skip the draw; the program bound before stays in use.
    if (!p) return false;
    if (p != current) glUseProgram(p->id);
    current = p;
    // Uniform values stay with their program when another is bound. Within one camera each program
    // therefore needs them once, however often the draws switch between programs.
    if (p->sceneStamp == scene.stamp) return true;
    p->sceneStamp = scene.stamp;
    const MeshUniforms& u = p->u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(scene.viewProj));
    glUniform3f(u.cameraPos, scene.cameraPos.x, scene.cameraPos.y, scene.cameraPos.z);
    glUniform3f(u.cameraForward, scene.cameraForward.x, scene.cameraForward.y, scene.cameraForward.z);
    glUniform3f(u.toLight, scene.toLight.x, scene.toLight.y, scene.toLight.z);
    glUniform3f(u.lightColor, scene.lightColor.r, scene.lightColor.g, scene.lightColor.b);
    glUniform3f(u.ambient, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    glUniform2f(u.fog, scene.fog.x, scene.fog.y);
    glUniform3f(u.fogColor, scene.fogColor.r, scene.fogColor.g, scene.fogColor.b);
    return true;
}

// The look's uniforms on the mesh program in use.
void RenderSystem::Gpu::State::UseLook(const MaterialLook& look) {
    // Needs a successful UseMeshProgram first, since current is null after sprites or at the start
    // of a frame.
    const MeshUniforms& u = current->u;
    glUniform4f(u.mainTexST, look.texST.x, look.texST.y, look.texST.z, look.texST.w);
    glUniform4f(u.rimColor, look.rim.r, look.rim.g, look.rim.b, look.rim.a);
    glUniform1f(u.rimPower, look.rimPower);
    glUniform1f(u.gloss, look.gloss);
    // A location of -1 means the program has no such uniform. The glUniform calls above ignore
    // that by themselves, but the texture bind would be wasted work.
    if (u.mainTex < 0) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Texture(look.texture));
}

// The items' model matrices and colours, appended to the frame's instances; returns their offset.
size_t RenderSystem::Gpu::State::AppendInstances(const MeshItem* items, size_t count) {
    // The instances lie in item order without gaps, so item i starts at the returned offset plus i
    // times sizeof(InstanceData).
    instanceData.clear();
    for (size_t i = 0; i < count; ++i) instanceData.push_back(InstanceOf(items[i]));
    return instances.Append(instanceData.data(), instanceData.size());
}

// One draw call: count instances of first's mesh and look, read from offset of the instances.
void RenderSystem::Gpu::State::DrawInstances(RenderSystem& rs, const MeshItem& first, size_t count, size_t offset) {
    // Upload and UseLook may bind buffers and textures of their own, so the vertex array is bound
    // after both, and the instance pointers are set only once it is.
    GpuMesh* g = Upload(*first.mesh);
    if (!g || !UseMeshProgram(first.features)) return;
    UseLook(first.look);
    glBindVertexArray(g->vao);
    PointInstances(instances.vbo, offset);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    RenderStats& stats = rs.m_Stats;
    ++stats.drawCalls;
    stats.objectsDrawn += int(count);
    stats.triangles += g->indexCount / 3 * int(count);
}

void RenderSystem::Gpu::State::UseSpriteProgram(SpriteFill fill, SpriteFill& inUse) {
    // inUse must name the sprite program that is really bound; SetSpriteViewProj supplies its
    // first value.
    if (fill == inUse) return;
    glUseProgram(programs.Sprite(fill).id);
    inUse = fill;
}

// Sets the matrix of every sprite program; returns the one left in use.
SpriteFill RenderSystem::Gpu::State::SetSpriteViewProj(const Mat4& viewProj) {
    // The loop below replaces the mesh program, so the next mesh draw has to bind its own again.
    current = nullptr;
    // The matrix is stored in each program separately, so all of them get it up front and batches
    // can switch programs without sending it again.
    for (int i = 0; i < SpriteFillCount; ++i) {
        const SpriteProgram& p = programs.Sprite(SpriteFill(i));
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    }
    return SpriteFill(SpriteFillCount - 1);
}

namespace {

SpriteFill FillOf(const Image* texture, bool distanceField, float outline) {
    // A distance field wins over a plain texture, and an outline width of 0 selects the fill
    // without an outline.
    if (distanceField) return outline > 0.0f ? SpriteFill::Outlined : SpriteFill::DistanceField;
    return texture ? SpriteFill::Textured : SpriteFill::Plain;
}

}  // namespace

// Starts a new batch for quads drawn in this state, unless the last one has it.
void RenderSystem::Gpu::State::Batch(const SpriteBatch& state) {
    if (!spriteBatches.empty() && spriteBatches.back().SameState(state)) return;
    // Reuses a last batch that received no quads, for instance when the shadow pass opened one and
    // found no casters.
    if (spriteBatches.empty() || spriteBatches.back().indexCount != 0) spriteBatches.emplace_back();
    SpriteBatch& b = spriteBatches.back();
    b = state;
    b.firstIndex = uint32_t(spriteIndices.size());
    b.indexCount = 0;
}

// right and up reach from the centre to the edges, so they are half the quad's width and height.
// uv holds two corners: x, y goes to the top left and z, w to the bottom right. A batch must have
// been opened with Batch, because the quad is counted in the last one.
void RenderSystem::Gpu::State::Quad(const Vec3& center, const Vec3& right, const Vec3& up, const Vec4& uv, const Color& color) {
    uint32_t base = uint32_t(spriteVertices.size());
    spriteVertices.push_back({center - right + up, {uv.x, uv.y}, color});
    spriteVertices.push_back({center + right + up, {uv.z, uv.y}, color});
    spriteVertices.push_back({center + right - up, {uv.z, uv.w}, color});
    spriteVertices.push_back({center - right - up, {uv.x, uv.w}, color});
    // Two triangles sharing the diagonal from top left to bottom right. The second quad starts at
    // vertex 4 and gets 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) spriteIndices.push_back(base + i);
    spriteBatches.back().indexCount += 6;
}

void RenderSystem::Gpu::State::FlushSprites(const Mat4& viewProj, RenderStats& stats) {
    // A batch opened without quads may be left behind here; the next call to Batch reuses it.
    if (spriteIndices.empty()) return;
    sprites.Upload(spriteVertices.data(), spriteVertices.size() * sizeof(SpriteVertex), spriteIndices.data(),
                   spriteIndices.size() * sizeof(uint32_t));
    SpriteFill inUse = SetSpriteViewProj(viewProj);
    glActiveTexture(GL_TEXTURE0);
    // Depth is still tested, so solid objects hide sprites, but it is not written, so overlapping
    // soft edges do not cut into each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Text and billboards that keep their own orientation can be seen from behind, and shadow
    // quads lie flat, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    for (const SpriteBatch& b : spriteBatches) {
        if (!b.indexCount) continue;
        // Additive adds light without darkening what is behind. The separate alpha factors for
        // normal blending accumulate coverage in the target's alpha instead of multiplying alpha
        // by itself.
        if (b.blend == Blend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        UseSpriteProgram(b.fill, inUse);
        const SpriteProgram& p = programs.Sprite(b.fill);
        // Plain and Spot fills take no image, so whatever texture is bound does not matter to
        // them.
        if (b.fill != SpriteFill::Plain && b.fill != SpriteFill::Spot) glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
        glUniform1f(p.softness, -1.0f);
        // One parameter serves both uniforms, because the outlined fill reads it as a width and
        // the spot fill as a hardness.
        glUniform1f(p.outline, b.param);
        glUniform1f(p.hardness, b.param);
        glUniform4f(p.outlineColor, b.outlineColor.r, b.outlineColor.g, b.outlineColor.b, b.outlineColor.a);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int(b.indexCount / 3);
    }
    // Cleared so the next pass starts empty: shadows and world sprites share these vectors within
    // one camera.
    spriteVertices.clear();
    spriteIndices.clear();
    spriteBatches.clear();
}

void RenderSystem::Gpu::State::CollectShadows(RenderSystem& rs, const Frustum& frustum, LayerMask mask) {
    const RenderSettings& s = rs.m_Settings;
    // Slightly above the plane, so the blobs do not lie at exactly the ground's depth.
    float y = s.shadowPlaneHeight + 0.01f;
    Batch({SpriteFill::Spot, nullptr, Blend::Alpha, ShadowSpotHardness});
    // Takes only x and z from the caster and puts the blob on the plane below it. Each blob is
    // culled by its own bounds, so a caster out of view can still throw a visible shadow.
    auto blob = [&](const Vec3& at, float radius) {
        Vec3 center(at.x, y, at.z);
        if (!frustum.Intersects(Bounds(center, Vec3(radius * 2.0f, 0.02f, radius * 2.0f)))) return;
        Quad(center, Vec3(radius, 0, 0), Vec3(0, 0, radius), {0, 0, 1, 1}, s.shadowColor);
    };
    for (const MeshRenderer* r : rs.m_Meshes.Items()) {
        if (!r->castShadows || !(Layers::Mask(r->GetGameObject().Layer()) & mask)) continue;
        Bounds b = r->WorldBounds();
        if (b.Min().y < s.shadowPlaneHeight - 0.05f) continue;  // below or through the ground
        float height = b.Min().y - s.shadowPlaneHeight;
        if (height > s.shadowMaxHeight) continue;  // parked out of sight far above, or flying too high to cast
        // Without a set radius, the wider horizontal half extent is enlarged by 1.3 and then grows
        // by 15 percent per unit of height. A half extent of 0.5 gives 0.65 on the ground and
        // 0.845 at height 2.
        float radius = r->shadowRadius > 0.0f ? r->shadowRadius : std::max(b.extents.x, b.extents.z) * 1.3f;
        blob(b.center, radius * (1.0f + height * 0.15f));
    }
    for (const TubeRenderer* t : rs.m_Tubes.Items()) {
        if (!t->castShadows || !(Layers::Mask(t->GetGameObject().Layer()) & mask)) continue;
        // A tube has no single outline to use, so each bone low enough casts its own blob, and
        // together they follow the tube's shape.
        int bones = t->BoneCount();
        float width = t->GetTransform().LossyScale().x;
        // The bone's place along the tube runs from 0 to 1, so with 5 bones the third is at 0.5. A
        // single bone uses 0, which avoids dividing by zero.
        for (int i = 0; i < bones; ++i)
            if (t->BonePosition(i).y - s.shadowPlaneHeight <= s.shadowMaxHeight)
                blob(t->BonePosition(i), t->RadiusAt(bones > 1 ? float(i) / float(bones - 1) : 0.0f) * width * 3.0f + 0.08f);
    }
}

// The order of the passes matters. Opaque meshes and tubes lay down depth first, shadows are
// tested against that depth, and blended things come last. The scene uniforms must be set before
// the first mesh program is used.
void RenderSystem::Gpu::DrawCamera(RenderSystem& rs, Camera& camera) {
    State& s = *m;
    const CameraView view = s.BeginCamera(camera);
    s.CollectMeshes(rs, view);
    s.SetSceneUniforms(rs, view);
    s.DrawOpaque(rs);
    s.DrawTubes(rs, view);
    s.DrawShadows(rs, view);
    s.DrawTransparent(rs);
    s.DrawSprites(rs, view);
    // Leaves the state the next camera or 2D list starts from; with depth writes still off, the
    // next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Binds the frame target, clears as the camera asks and works out its matrices.
CameraView RenderSystem::Gpu::State::BeginCamera(Camera& camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, width, height);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        // A clear of the depth buffer obeys the depth mask, so writes must be on.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    CameraView v;
    v.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    v.frustum = Frustum::FromMatrix(v.viewProj);
    const Transform& t = camera.GetTransform();
    v.eye = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.forward = t.Forward();
    v.mask = camera.cullingMask;
    // Projection [1][1] is 1 / tan(fov / 2): a unit radius at distance 1 spans that many half screens.
    Mat4 projection = camera.ProjectionMatrix();
    // With a 90 degree field of view and a height of 960 this is 480. A radius of 0.5 at distance
    // 6 then covers 0.5 * 480 / 6 = 40 pixels.
    pixelsPerUnit = std::abs(projection[1][1]) * float(height) * 0.5f;
    return v;
}

// Sorts the visible meshes into opaque draw groups (below) and blended ones (by queue, then
// far first), each with the look and program features it is drawn with.
void RenderSystem::Gpu::State::CollectMeshes(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    opaque.clear();
    transparent.clear();
    // Keeps pointers to the mesh and the matrix it is given, not copies, so both must stay in
    // place until this camera's passes are done.
    auto classify = [&](const MeshPtr& mesh, const Mat4& model, const Material* material, const Bounds& b) {
        if (!view.frustum.Intersects(b)) {
            ++stats.objectsCulled;
            return;
        }
        MeshItem item{&mesh, &model, material, glm::dot(b.center - view.eye, view.forward)};
        item.queue = material->RenderQueue();
        item.look = LookOf(rs, *material);
        Material::Shading sh = material->GetShading();
        // Everything that is neither lit nor unlit is blended. Such items skip the low quality
        // shortcuts, keep their full mesh and are lit per pixel if at all.
        if (sh != Material::Shading::Lit && sh != Material::Shading::Unlit) {
            item.features = FeaturesOf(sh, item.look, false);
            transparent.push_back(item);
            return;
        }
        bool vertexLit = false;
        // The size in pixels comes from half the diagonal of the bounds, so it leans towards too
        // large. The smallest distance of 0.001 avoids a division by zero when the camera sits at
        // the object's centre.
        if (low) {
            // How big it is on screen picks the cheaper ways of drawing it.
            float pixels = glm::length(b.extents) * pixelsPerUnit / std::max(glm::length(b.center - view.eye), 1e-3f);
            // Swapped before grouping, so far and near copies of one primitive end up in different
            // draw groups.
            if (pixels < CoarseBelowPixels && mesh->Coarse()) item.mesh = &mesh->Coarse();
            // Without a highlight or a rim the lighting varies too slowly to show per vertex.
            bool viewDependent = item.look.gloss > 0.0f || item.look.rim.a > 0.0f;
            vertexLit = pixels < VertexLitBelowPixels || !viewDependent;
            // At a height of 960, an object counts as backdrop when its radius passes 480 pixels.
            item.backdrop = pixels > float(height) * BackdropAboveScreen;
        }
        item.features = FeaturesOf(sh, item.look, vertexLit);
        opaque.push_back(item);
    };
    for (const MeshRenderer* r : rs.m_Meshes.Items()) {
        // Objects with no material, no mesh or a hidden layer are left out without being counted
        // as culled; only the frustum test adds to that number.
        const Material* material = r->DrawnMaterial().get();
        if (!material || !r->GetMesh() || !view.Sees(*r)) continue;
        const Mat4& model = r->GetTransform().LocalToWorldMatrix();
        classify(r->GetMesh(), model, material, r->GetMesh()->LocalBounds().Transformed(model));
    }
    for (const ImmediateMesh& im : rs.m_Immediate) {
        if (!im.mesh || !im.material || !(Layers::Mask(im.layer) & view.mask)) continue;
        classify(im.mesh, im.model, im.material.get(), im.mesh->LocalBounds().Transformed(im.model));
    }
    // Objects of one mesh and one look together, near first, then each such run is a draw
    // group; the groups draw by queue, what fills the screen (low quality) after what stands on
    // it, and near first, so hidden pixels fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        // The keys follow SameDraw, so equal draws end up side by side. Comparing mesh addresses
        // only serves to group them and says nothing about drawing order, which the second sort
        // settles.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.backdrop != b.backdrop) return b.backdrop;
        if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
        if (a.features != b.features) return a.features < b.features;
        if (a.look.hash != b.look.hash) return a.look.hash < b.look.hash;
        return a.distance < b.distance;
    });
    groups.clear();
    for (uint32_t i = 0; i < uint32_t(opaque.size()); ++i) {
        // A new group starts where an item differs from the current group's first one. Its count
        // starts at 0 because the next line adds the item itself.
        if (groups.empty() || !opaque[groups.back().first].SameDraw(opaque[i])) groups.push_back({i, 0, opaque[i].distance});
        ++groups.back().count;
    }
    // Moves only the groups. The items stay put, so each group's first index remains right.
    std::sort(groups.begin(), groups.end(), [&](const DrawGroup& a, const DrawGroup& b) {
        const MeshItem &x = opaque[a.first], &y = opaque[b.first];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.backdrop != y.backdrop) return y.backdrop;
        return a.nearest < b.nearest;
    });
    // Blending depends on what is already in the target, so within a queue the far items must come
    // first; they are not grouped, because that would break this order.
    std::sort(transparent.begin(), transparent.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
}

// The mesh programs' per-camera uniforms: camera, light, ambient and fog (each program
// takes them when it is first used for this camera).
void RenderSystem::Gpu::State::SetSceneUniforms(RenderSystem& rs, const CameraView& view) {
    const RenderSettings& settings = rs.m_Settings;
    // Without a light the light colour is black, which leaves only the ambient part; the upward
    // direction is then just a valid vector.
    scene.toLight = Vec3(0, 1, 0);
    scene.lightColor = Color::Black();
    if (Light* light = rs.MainLight()) {
        // The light shines along its forward axis, while shading needs the direction back towards
        // it.
        scene.toLight = -light->GetTransform().Forward();
        scene.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity);
    }
    scene.viewProj = view.viewProj;
    scene.cameraPos = view.eye;
    scene.cameraForward = view.forward;
    scene.ambient = settings.ambientLight;
    scene.fog = Vec2(settings.fogStart, settings.fogEnd);
    scene.fogColor = settings.fogColor;
    // Makes every program's stored stamp out of date, so each takes the new values when it is next
    // used.
    ++scene.stamp;
}

void RenderSystem::Gpu::State::DrawOpaque(RenderSystem& rs) {
    // Set before the early return below, because the tube pass relies on the same depth, blend and
    // culling state even when there are no opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // +z into the screen: outward faces wind clockwise on screen
    // Every group's instances in one upload, in drawing order.
    instanceData.clear();
    for (const DrawGroup& g : groups)
        for (uint32_t i = g.first; i < g.first + g.count; ++i) instanceData.push_back(InstanceOf(opaque[i]));
    if (instanceData.empty()) return;
    // A single append keeps all groups in the same store, so no offset can be lost to the buffer
    // growing halfway through.
    size_t offset = instances.Append(instanceData.data(), instanceData.size());
    for (const DrawGroup& g : groups) {
        DrawInstances(rs, opaque[g.first], g.count, offset);
        // Moves on even if the draw was skipped, so later groups still find their own instances.
        offset += g.count * sizeof(InstanceData);
    }
}

// Tubes: world-space vertices of every visible tube in one buffer, one draw per material.
void RenderSystem::Gpu::State::DrawTubes(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    visibleTubes.clear();
    for (const TubeRenderer* t : rs.m_Tubes.Items()) {
        // Fewer than two bones give no length to draw.
        if (!t->DrawnMaterial() || !view.Sees(*t) || t->BoneCount() < 2) continue;
        if (!view.frustum.Intersects(t->WorldBounds())) {
            ++stats.objectsCulled;
            continue;
        }
        visibleTubes.push_back(t);
    }
    if (visibleTubes.empty()) return;
    // Brings tubes of one material next to each other so that they can share a draw; the order
    // among materials carries no meaning.
    std::sort(visibleTubes.begin(), visibleTubes.end(),
              [](const TubeRenderer* a, const TubeRenderer* b) { return a->DrawnMaterial().get() < b->DrawnMaterial().get(); });
    tubeVertices.clear();
    tubeIndices.clear();
    for (const TubeRenderer* t : visibleTubes) {
        uint32_t base = uint32_t(tubeVertices.size());
        tubeVertices.insert(tubeVertices.end(), t->Vertices().begin(), t->Vertices().end());
        // A tube's indices count from its own first vertex. If 100 vertices are already in the
        // buffer, its index 3 becomes 103.
        for (uint32_t i : t->Indices()) tubeIndices.push_back(base + i);
    }
    tubes.Upload(tubeVertices.data(), tubeVertices.size() * sizeof(MeshVertex), tubeIndices.data(),
                 tubeIndices.size() * sizeof(uint32_t));
    // first and index bound the indices not drawn yet. Two tubes of 300 indices with material A
    // and one of 600 with B give the draws 0 to 600 and 600 to 1200.
    size_t first = 0, index = 0;
    for (size_t i = 0; i < visibleTubes.size(); ++i) {
        const TubeRenderer* t = visibleTubes[i];
        index += t->Indices().size();
        ++stats.objectsDrawn;
        // The draw is issued at the last tube of each material, when the whole range is known.
        bool last = i + 1 == visibleTubes.size() || visibleTubes[i + 1]->DrawnMaterial() != t->DrawnMaterial();
        if (!last) continue;
        const Material& material = *t->DrawnMaterial();
        MaterialLook look = LookOf(rs, material);
        if (!UseMeshProgram(FeaturesOf(material.GetShading(), look, false))) {
            // The skipped range must still be stepped over, or the next material would draw these
            // tubes as its own.
            first = index;
            continue;
        }
        UseLook(look);
        InstanceData world{Mat4(1.0f), Mat3(1.0f), material.GetColor()};  // the vertices are in world space
        bool blended = material.GetShading() == Material::Shading::Transparent || material.GetShading() == Material::Shading::Additive;
        if (blended) {
            // Blending is switched on just for this draw, because the next material may be opaque.
            // Depth writes stay on for tubes, blended or not.
            glEnable(GL_BLEND);
            glBlendFunc(material.GetShading() == Material::Shading::Additive ? GL_ONE : GL_SRC_ALPHA,
                        material.GetShading() == Material::Shading::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindVertexArray(tubes.vao);
        // Tubes go through the same instanced programs as meshes, so one instance with identity
        // matrices is appended for each draw.
        PointInstances(instances.vbo, instances.Append(&world, 1));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(index - first), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)), 1);
        if (blended) glDisable(GL_BLEND);
        ++stats.drawCalls;
        stats.triangles += int((index - first) / 3);
        first = index;
    }
}

// Blob shadows on the ground, pulled towards the camera so they win over the ground's depth.
void RenderSystem::Gpu::State::DrawShadows(RenderSystem& rs, const CameraView& view) {
    // Uses the sprite vectors, so it must be flushed before the world sprites are queued;
    // FlushSprites below does that and empties them.
    CollectShadows(rs, view.frustum, view.mask);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the quads nearer in depth without moving them on screen, in addition
    // to their small lift above the plane.
    glPolygonOffset(-1.0f, -2.0f);
    FlushSprites(view.viewProj, rs.m_Stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Blended meshes back to front, without writing depth.
void RenderSystem::Gpu::State::DrawTransparent(RenderSystem& rs) {
    // The shadow flush may have changed blending, depth writes and culling or, with no shadows,
    // left them as the opaque pass had them, so all three are set again.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    if (transparent.empty()) return;
    size_t offset = AppendInstances(transparent.data(), transparent.size());
    // One draw per item keeps the far to near order, even where neighbours could have shared a
    // call.
    for (const MeshItem& item : transparent) {
        // One to one blending expects colour already multiplied by alpha, which is what
        // MeshPremultiply asks of the program.
        if (item.material->GetShading() == Material::Shading::Additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawInstances(rs, item, 1, offset);
        offset += sizeof(InstanceData);
    }
}

// Sprites: world text, billboards and particles, farthest first.
void RenderSystem::Gpu::State::DrawSprites(RenderSystem& rs, const CameraView& view) {
    RenderStats& stats = rs.m_Stats;
    spriteObjects.clear();
    for (WorldText* t : rs.m_Texts.Items()) {
        if (!view.Sees(*t) || t->Text().empty()) continue;
        Vec3 p = t->GetTransform().Position();
        // A generous estimate: the size times the number of bytes in the text, in every direction.
        // It avoids laying out text that is then culled.
        float extent = t->Size() * float(t->Text().size());
        if (!view.frustum.Intersects(Bounds(p, Vec3(extent)))) { ++stats.objectsCulled; continue; }
        spriteObjects.push_back({SpriteObject::Text, t, glm::dot(p - view.eye, view.forward)});
    }
    for (Billboard* b : rs.m_Billboards.Items()) {
        if (!view.Sees(*b)) continue;
        Vec3 p = b->GetTransform().Position();
        // The larger full side is used as the half extent on every axis, which leaves room for any
        // rotation towards the camera.
        if (!view.frustum.Intersects(Bounds(p, Vec3(std::max(b->size.x, b->size.y))))) { ++stats.objectsCulled; continue; }
        spriteObjects.push_back({SpriteObject::Board, b, glm::dot(p - view.eye, view.forward)});
    }
    for (ParticleSystem* p : rs.m_Particles.Items()) {
        if (!view.Sees(*p) || p->ParticleCount() == 0) continue;
        Vec3 at = p->GetTransform().Position();
        // A system is sorted as a whole by its own position, and without a frustum test, since its
        // particles may have drifted away from there.
        spriteObjects.push_back({SpriteObject::Particles, p, glm::dot(at - view.eye, view.forward)});
    }
    std::sort(spriteObjects.begin(), spriteObjects.end(),
              [](const SpriteObject& a, const SpriteObject& b) { return a.distance > b.distance; });
    // Queued in sorted order. Neighbours with the same state merge into one batch, while a change
    // of state starts a new one, so the order on screen is kept.
    for (const SpriteObject& o : spriteObjects) {
        ++stats.objectsDrawn;
        if (o.kind == SpriteObject::Text) QueueText(rs, *static_cast<WorldText*>(o.component), view);
        else if (o.kind == SpriteObject::Board) QueueBillboard(rs, *static_cast<Billboard*>(o.component), view);
        else QueueParticles(rs, *static_cast<ParticleSystem*>(o.component), view);
    }
    FlushSprites(view.viewProj, stats);
}

void RenderSystem::Gpu::State::QueueText(RenderSystem& rs, WorldText& t, const CameraView& view) {
    // Layout runs before LayoutFont is asked, with the system's default font as the one to fall
    // back on. Without a font or without glyphs nothing is queued, not even a batch.
    const auto& quads = t.Layout(rs.m_DefaultFont.get());
    Font* font = t.LayoutFont();
    if (!font || quads.empty()) return;
    Batch({t.outlineWidth > 0.0f ? SpriteFill::Outlined : SpriteFill::DistanceField, &font->Atlas(), Blend::Alpha,
           t.outlineWidth, t.outlineColor});
    const Transform& tr = t.GetTransform();
    Vec3 right = t.billboard ? view.right : tr.Right(), up = t.billboard ? view.up : tr.Up();
    Vec3 scale = tr.LossyScale();
    // Glyph quads are in units of the text size, so scaling the two axes here turns them into
    // world units for all glyphs at once.
    right *= t.Size() * scale.x;
    up *= t.Size() * scale.y;
    Vec3 origin = tr.Position();
    for (const GlyphQuad& q : quads) {
        Vec2 c = (q.min + q.max) * 0.5f, h = (q.max - q.min) * 0.5f;
        // Layout y grows downwards and the up axis points upwards, hence the minus. A glyph from
        // (0, 0) to (1, 2) is centred half a unit right of the origin and one unit below it.
        Vec3 center = origin + right * c.x - up * c.y;
        Quad(center, right * h.x, up * h.y, q.uv, t.color);
    }
}

void RenderSystem::Gpu::State::QueueBillboard(RenderSystem& rs, Billboard& b, const CameraView& view) {
    const Image* texture = rs.FindTexture(b.texture);
    // A billboard without a usable image is drawn as a plain quad in its own colour.
    Batch({texture ? SpriteFill::Textured : SpriteFill::Plain, texture, b.additive ? Blend::Additive : Blend::Alpha});
    const Transform& tr = b.GetTransform();
    Vec3 scale = tr.LossyScale();
    Vec3 right = b.faceCamera ? view.right : tr.Right(), up = b.faceCamera ? view.up : tr.Up();
    // size is the full width and height, and Quad wants the reach from the centre, so each is
    // halved.
    Quad(tr.Position(), right * b.size.x * 0.5f * scale.x, up * b.size.y * 0.5f * scale.y, b.uvRect, b.color);
}

void RenderSystem::Gpu::State::QueueParticles(RenderSystem& rs, ParticleSystem& p, const CameraView& view) {
    Blend blend = p.additive ? Blend::Additive : Blend::Alpha;
    const Image* texture = p.texture.empty() ? nullptr : rs.FindTexture(p.texture);
    // With no texture named, particles are soft round spots; with one that cannot be found, they
    // are plain squares.
    if (p.texture.empty()) Batch({SpriteFill::Spot, nullptr, blend, ParticleSpotHardness});
    else Batch({texture ? SpriteFill::Textured : SpriteFill::Plain, texture, blend});
    for (const Particle& q : p.Particles()) {
        // Share of the particle's life that has passed: 0 at birth, 1 at the end. It drives both
        // size and colour.
        float t = q.age / q.lifetime;
        // Halved at the end because Quad takes half sizes. With a size of 0.4 and an end factor of
        // 0.5, a particle halfway through life gets 0.4 * 0.75 * 0.5 = 0.15.
        float size = q.size * math::Lerp(1.0f, p.sizeOverLifeEnd, t) * 0.5f;
        Quad(q.position, view.right * size, view.up * size, {0, 0, 1, 1}, Color::Lerp(p.startColor, p.endColor, t));
    }
    rs.m_Stats.particles += p.ParticleCount();
}

void RenderSystem::Gpu::DrawList(RenderSystem& rs, const DrawList2D& list) {
    if (list.Indices().empty()) return;
    State& s = *m;
    RenderStats& stats = rs.m_Stats;
    s.lines2d.Upload(list.Vertices().data(), list.Vertices().size() * sizeof(Vertex2D), list.Indices().data(),
                     list.Indices().size() * sizeof(uint32_t));
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
    glViewport(0, 0, s.width, s.height);
    // Maps pixels directly, with (0, 0) at the top left and y growing downwards, so list
    // coordinates are target pixels.
    SpriteFill inUse = s.SetSpriteViewProj(glm::ortho(0.0f, float(s.width), float(s.height), 0.0f, -1.0f, 1.0f));
    // The commands cover each other purely in list order, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand2D& c : list.Commands()) {
        if (!c.indexCount) continue;
        if (c.clip.IsSet()) {
            // The clip rectangle is x, y, width and height from the top, but glScissor counts from
            // the bottom. In a target 960 high, y 100 and height 50 give 960 - 150 = 810. Negative
            // sizes are raised to 0, since OpenGL rejects them.
            glEnable(GL_SCISSOR_TEST);
            int x = int(std::floor(c.clip.rect.x)), w = int(std::ceil(c.clip.rect.z));
            int y = s.height - int(std::ceil(c.clip.rect.y + c.clip.rect.w)), h = int(std::ceil(c.clip.rect.w));
            glScissor(x, y, std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        SpriteFill fill = FillOf(c.texture, c.fill == Fill2D::DistanceField, c.outlineWidth);
        s.UseSpriteProgram(fill, inUse);
        const SpriteProgram& p = s.programs.Sprite(fill);
        // Without a texture the fill is Plain unless the command is a distance field, so this
        // binds an image whenever the program samples one.
        if (fill != SpriteFill::Plain) glBindTexture(GL_TEXTURE_2D, s.Texture(c.texture));
        // Text keeps its mipmaps: small labels are minified from the glyph atlas.
        if (s.low) glBindSampler(0, fill == SpriteFill::Textured ? s.interfaceSampler : 0);
        glUniform1f(p.softness, c.softness);
        glUniform1f(p.outline, c.outlineWidth);
        glUniform4f(p.outlineColor, c.outlineColor.r, c.outlineColor.g, c.outlineColor.b, c.outlineColor.a);
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int(c.indexCount / 3);
    }
    // A bound sampler overrides the filters of every texture on the unit, so leaving it would also
    // change how mesh textures are read in the next frame.
    glBindSampler(0, 0);
    // The scissor test may still be on from the last clipped command and would cut off later
    // clears and copies.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void RenderSystem::Gpu::EndFrame(RenderSystem&, bool present) {
    State& s = *m;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
    if (present) {
        // Framebuffer 0 is the window. Both rectangles have the same size, which a copy from a
        // multisampled target requires; the samples are averaged on the way. frameResolved stays
        // false, so ReadPixels can still resolve later.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (s.samples == 1) {
        // Nothing to resolve: a screenshot reads the frame target itself.
        s.frameResolved = true;
    } else {
        // Resolve the samples now, so a screenshot reads the antialiased frame.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.frameResolved = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Gpu::Finish() { glFinish(); }

bool RenderSystem::Gpu::ReadPixels(Image& out) {
    State& s = *m;
    // The target is made by the first BeginFrame, so before that there is no frame to read.
    if (!s.msaaFbo) return false;
    // Needed after a presented frame, where the samples went only to the window. The flag saves
    // repeating it when the same frame is read twice.
    if (!s.frameResolved && s.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.frameResolved = true;
    }
    out.width = s.width;
    out.height = s.height;
    out.pixels.resize(size_t(s.width) * size_t(s.height) * 4);
    // glReadPixels cannot read a multisampled framebuffer, so the resolved copy is used unless
    // there is only one sample.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.samples > 1 ? s.resolveFbo : s.msaaFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    size_t row = size_t(s.width) * 4;
    // Swaps rows from both ends towards the middle. With 5 rows, 0 changes places with 4 and 1
    // with 3, and the middle row stays.
    for (int y = 0; y < s.height / 2; ++y)
        std::swap_ranges(out.pixels.begin() + std::ptrdiff_t(size_t(y) * row), out.pixels.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         out.pixels.begin() + std::ptrdiff_t(size_t(s.height - 1 - y) * row));
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // screenshots are opaque
    // Tells the texture cache that the pixels changed, even when the image kept its size and
    // storage.
    ++out.version;
    return true;
}

}  // namespace engine
