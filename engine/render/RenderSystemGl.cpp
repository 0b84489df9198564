// The OpenGL 3.3 core back end of the renderer: start-up, uploaded meshes and textures, and
// the frame (begin, end, read back). The frame target, the sprite batching and the passes are
// in the RenderSystemGl*.cpp files beside it (RenderSystemGlState.h).
#include "engine/render/RenderSystemGlState.h"

#include <string>

namespace engine {
namespace {

// Records the mesh vertex layout in the bound vertex array. Each pointer call also captures the
// buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex array and its vertex buffer must
// both be bound first. Uploaded meshes and the tube stream share this layout.
void SetupMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The per-instance attributes; PointInstances sets where they are read for each draw.
    for (GLuint loc = InstanceModelLocation; loc <= InstanceColorLocation; ++loc) {
        // A divisor of 1 steps the attribute once per instance instead of once per vertex. The
        // model matrix takes four locations, the normal matrix three and the colour one.
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// V needs position, uv and color members, with the colour as four floats. With two position
// components, as for Vertex2D, GL supplies z = 0 and w = 1.
template <typename V>
void SetupSpriteAttributes(int positionComponents) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionComponents, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
}

// Returns with the new vertex array and buffers still bound, because the caller's attribute setup
// that follows records into them. The vertex array is bound before the index buffer, since it
// stores that binding.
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

RenderSystem::Gpu::Gpu() : m(std::make_unique<State>()) {}

RenderSystem::Gpu::~Gpu() {
    // Without this program Init did not get through its programs, so the objects deleted below
    // were never made.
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
    m->target.Release();
}

// The context check comes before the programs, and the programs before the buffers, so a failed
// start returns before any of the objects below is created.
bool RenderSystem::Gpu::Init(std::string* error) {
    if (!GlContextSupported(error)) return false;
    if (!m->programs.Init(error)) return false;

    glGenBuffers(1, &m->instances.vbo);
    // Linear filtering without mipmaps. In low quality DrawList binds it over a texture's own
    // filter for plain textured commands.
    glGenSamplers(1, &m->interfaceSampler);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m->interfaceSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    m->tubes = MakeStream();
    SetupMeshAttributes();
    m->sprites = MakeStream();
    SetupSpriteAttributes<SpriteVertex>(3);
    m->lines2d = MakeStream();
    SetupSpriteAttributes<Vertex2D>(2);
    // Unbinding keeps later index buffer bindings from changing the vertex array of lines2d.
    glBindVertexArray(0);

    // These vectors are reused, so the reserve spares early frames from growing them. The sprite
    // sizes match 4096 quads: 16384 vertices at four each and 24576 indices at six each.
    m->tubeVertices.reserve(1 << 16);
    m->tubeIndices.reserve(1 << 17);
    m->visibleTubes.reserve(256);
    m->spriteVertices.reserve(1 << 14);
    m->spriteIndices.reserve(3 << 13);
    m->spriteBatches.reserve(256);
    m->opaque.reserve(1024);
    m->groups.reserve(1024);
    m->instanceData.reserve(1024);
    m->transparent.reserve(256);
    m->spriteObjects.reserve(256);
    m->meshes.reserve(256);
    m->textures.reserve(64);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m->name = GlRendererName() + " (" + (version ? version : "?") + ")";
    return true;
}

std::string RenderSystem::Gpu::Name() const { return m->name; }

// Returns the GL texture of an image, uploading only when its version, size or pixel address
// differs from the last upload. A null or empty image draws as white. A changed image keeps its
// texture name.
GLuint RenderSystem::Gpu::State::Texture(const Image* image) {
    if (!image || image->width <= 0 || image->height <= 0) image = &white;
    image->Realise();
    GpuTexture& t = textures[image];
    if (t.id && t.version == image->version && t.width == image->width && t.height == image->height &&
        t.data == image->pixels.data())
        return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    // Must follow the upload of level 0, from which the smaller levels are made; the minifying
    // filter below reads them.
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

// Returns null for a missing mesh or one without indices, which DrawInstances takes as nothing to
// draw.
GpuMesh* RenderSystem::Gpu::State::Upload(const MeshPtr& mesh) {
    if (!mesh || mesh->Indices().empty()) return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    // The key is an address, which a new mesh may reuse after an old one is freed. The weak owner
    // tells them apart even when their versions are equal; a fresh entry counts as stale too.
    bool stale = g.owner.expired() || g.owner.lock() != mesh;
    if (g.vao && !stale && g.version == mesh->Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetupMeshAttributes();
    }
    // The vertex array comes first because it stores the index buffer binding; otherwise the index
    // buffer would attach to whichever array was bound before.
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

void RenderSystem::Gpu::BeginFrame(RenderSystem& rs) {
    ++m->frame;
    m->low = rs.ActiveQuality() == RenderQuality::Low;
    m->fog = rs.m_Settings.fog;
    // Forgetting the program makes the first mesh draw call glUseProgram again, whatever was in
    // use after the last frame.
    m->current = nullptr;
    m->instances.Restart();
    m->target.Ensure(rs.m_Width, rs.m_Height, m->low ? 1 : rs.m_Settings.msaaSamples, m->low);
    // Scissor and depth mask also limit glClear, so both are reset before the target is cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    m->target.Bind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m->target.resolved = false;
    // Forget uploads whose mesh is gone, now and then.
    if (m->frame % 300 != 0) return;
    // erase returns the next entry, so the iterator advances by hand only when nothing was
    // removed. The sweep runs on frames 300, 600 and so on.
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

// Clears whatever target is bound, with alpha 1 regardless of the colour's own alpha.
void RenderSystem::Gpu::ClearOnly(const Color& color) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::Gpu::EndFrame(RenderSystem&, bool present) { m->target.End(present); }

// Blocks until the GPU has completed all commands issued so far.
void RenderSystem::Gpu::Finish() { glFinish(); }

bool RenderSystem::Gpu::ReadPixels(Image& out) { return m->target.Read(out); }

}  // namespace engine
