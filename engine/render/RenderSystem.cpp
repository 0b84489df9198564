/*
 * Tracks the enabled render components in one list per type and, once a frame, hands them to the
 * Gpu object for drawing. Register and Unregister keep the lists current, and OnRender sorts the
 * cameras, brings the tube meshes up to date, draws each camera, then the 2D lists, and ends the
 * frame. Until InitGpu succeeds there is no Gpu object: registration and queuing still work, but
 * OnRender only resets the statistics and empties the queue of immediate meshes.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystemGpu.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

const char* QualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return "low";
        case RenderQuality::High: return "high";
        case RenderQuality::Auto: break;
    }
    return "auto";
}

// Compares with the names QualityName returns, so the two cannot drift apart. The match is exact:
// "low" is accepted and "Low" is not. A new quality must be added to this list as well.
bool ParseQuality(std::string_view text, RenderQuality& out) {
    for (RenderQuality q : {RenderQuality::Auto, RenderQuality::Low, RenderQuality::High})
        if (text == QualityName(q)) {
            out = q;
            return true;
        }
    return false;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Apple's "Apple Software
    // Renderer", Windows' "GDI Generic", Google's SwiftShader.
    static constexpr std::array<std::string_view, 7> software = {"llvmpipe",          "softpipe",    "swrast",     "software rasterizer",
                                                                 "software renderer", "gdi generic", "swiftshader"};
    for (std::string_view name : software)
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

RenderQuality ResolveQuality(RenderQuality wanted, std::string_view glRenderer) {
    if (wanted != RenderQuality::Auto) return wanted;
    return IsSoftwareRenderer(glRenderer) ? RenderQuality::Low : RenderQuality::High;
}

void RenderSystem::SetQuality(RenderQuality quality) {
    RenderQuality before = m_ActiveQuality;
    bool changed = quality != m_Quality;
    m_Quality = quality;
    // A definite choice applies even without a GPU. Auto needs the renderer's name, so it counts
    // as High until InitGpu calls this again; on llvmpipe that second call turns High into Low and
    // logs the change.
    m_ActiveQuality = m_Gpu || quality != RenderQuality::Auto ? ResolveQuality(quality, GpuName()) : RenderQuality::High;
    if (m_Gpu && (changed || before != m_ActiveQuality))
        Log::Info("render: {} quality{}", QualityName(m_ActiveQuality), quality == RenderQuality::Auto ? " (auto)" : "");
}

RenderSystem::RenderSystem() {
    m_SortedCameras.reserve(16);
    m_DrawLists.reserve(8);
    m_Immediate.reserve(256);
}

// Defined here because destroying the unique_ptr needs the full Gpu type, which the header only
// declares.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::InitGpu(std::string* error) {
    // The back end is built aside and moved in only once Init has succeeded, so a failure leaves
    // m_Gpu as it was.
    auto gpu = std::make_unique<Gpu>();
    if (!gpu->Init(error)) return false;
    m_Gpu = std::move(gpu);
    SetQuality(m_Quality);
    return true;
}

std::string RenderSystem::GpuName() const { return m_Gpu ? m_Gpu->Name() : std::string(); }

void RenderSystem::SetTargetSize(int width, int height) {
    // At least one pixel each way, so a minimised window cannot give an empty target or a zero
    // height to divide by.
    m_Width = std::max(1, width);
    m_Height = std::max(1, height);
    for (Camera* c : m_Cameras.Items()) c->SetPixelSize(m_Width, m_Height);
}

bool RenderSystem::ReadPixels(Image& out) { return m_Gpu && m_Gpu->ReadPixels(out); }

void RenderSystem::Finish() {
    if (m_Gpu) m_Gpu->Finish();
}

// Also replaces a miss that FindTexture has remembered for this path.
void RenderSystem::RegisterTexture(const std::string& path, ImagePtr image) { m_Textures[path] = std::move(image); }

const Image* RenderSystem::FindTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = m_Textures.find(path);
    if (it != m_Textures.end()) return it->second.get();
    ImagePtr image = m_Resolver ? m_Resolver(path) : nullptr;
    if (!image) Log::WarningOnce("texture:" + path, "render: no texture \"" + path + "\"; drawing white");
    // Remembered either way, so a missing texture is looked up once.
    return m_Textures.emplace(path, std::move(image)).first->second.get();
}

void RenderSystem::AddDrawList(const DrawList2D* list) {
    // Null and repeated lists are ignored; a repeated one keeps its first place in the drawing
    // order.
    if (list && std::find(m_DrawLists.begin(), m_DrawLists.end(), list) == m_DrawLists.end()) m_DrawLists.push_back(list);
}

void RenderSystem::RemoveDrawList(const DrawList2D* list) {
    m_DrawLists.erase(std::remove(m_DrawLists.begin(), m_DrawLists.end(), list), m_DrawLists.end());
}

void RenderSystem::DrawMesh(const MeshPtr& mesh, const Mat4& localToWorld, const MaterialPtr& material, int layer) {
    // The entry shares ownership of the mesh, so the caller may drop its own pointer before the
    // frame is drawn.
    m_Immediate.push_back({mesh, localToWorld, material, layer});
}

template <typename T>
void RenderSystem::RegisterAll(World& world) {
    std::vector<T*> found;
    world.FindObjectsOfType(found);
    for (T* c : found)
        if (c->IsActiveAndEnabled() && c->m_RenderSlot < 0) {
            c->m_System = this;
            Register(*c);
        }
}

void RenderSystem::RegisterExisting(World& world) {
    RegisterAll<MeshRenderer>(world);
    RegisterAll<TubeRenderer>(world);
    RegisterAll<Camera>(world);
    RegisterAll<Light>(world);
    RegisterAll<WorldText>(world);
    RegisterAll<Billboard>(world);
    RegisterAll<ParticleSystem>(world);
}

void RenderSystem::Register(MeshRenderer& r) { m_Meshes.Add(&r, r.m_RenderSlot); }
void RenderSystem::Unregister(MeshRenderer& r) { m_Meshes.Remove(&r, r.m_RenderSlot); }
void RenderSystem::Register(TubeRenderer& r) { m_Tubes.Add(&r, r.m_RenderSlot); }
void RenderSystem::Unregister(TubeRenderer& r) { m_Tubes.Remove(&r, r.m_RenderSlot); }
void RenderSystem::Register(Camera& c) {
    // Sized on registration, so the camera has the current aspect before its first frame.
    c.SetPixelSize(m_Width, m_Height);
    m_Cameras.Add(&c, c.m_RenderSlot);
}
void RenderSystem::Unregister(Camera& c) { m_Cameras.Remove(&c, c.m_RenderSlot); }
void RenderSystem::Register(Light& l) { m_Lights.Add(&l, l.m_RenderSlot); }
// Removal moves the last light into the gap, which can change MainLight: with A, B and C
// registered, removing A puts C first.
void RenderSystem::Unregister(Light& l) { m_Lights.Remove(&l, l.m_RenderSlot); }
void RenderSystem::Register(WorldText& t) { m_Texts.Add(&t, t.m_RenderSlot); }
void RenderSystem::Unregister(WorldText& t) { m_Texts.Remove(&t, t.m_RenderSlot); }
void RenderSystem::Register(Billboard& b) { m_Billboards.Add(&b, b.m_RenderSlot); }
void RenderSystem::Unregister(Billboard& b) { m_Billboards.Remove(&b, b.m_RenderSlot); }
void RenderSystem::Register(ParticleSystem& p) { m_Particles.Add(&p, p.m_RenderSlot); }
void RenderSystem::Unregister(ParticleSystem& p) { m_Particles.Remove(&p, p.m_RenderSlot); }

void RenderSystem::OnRender(World&) {
    m_Stats = {};
    if (!m_Gpu) {  // headless: nothing to draw
        // Without this, meshes queued each frame would pile up in a headless run.
        m_Immediate.clear();
        return;
    }
    // Sorted in a copy, because reordering the registered list would break the slots the
    // components hold.
    m_SortedCameras.assign(m_Cameras.Items().begin(), m_Cameras.Items().end());
    // Insertion sort: stable, few cameras, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < m_SortedCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_SortedCameras[j]->depth < m_SortedCameras[j - 1]->depth; --j)
            std::swap(m_SortedCameras[j], m_SortedCameras[j - 1]);
    // Done once before the cameras, which all draw from the same tube meshes.
    for (TubeRenderer* tube : m_Tubes.Items()) tube->UpdateMesh();
    m_Gpu->BeginFrame(*this);
    for (Camera* camera : m_SortedCameras) {
        camera->SetPixelSize(m_Width, m_Height);
        m_Gpu->DrawCamera(*this, *camera);
        ++m_Stats.cameras;
    }
    if (m_SortedCameras.empty()) m_Gpu->ClearOnly(Color::Black());
    for (const DrawList2D* list : m_DrawLists) m_Gpu->DrawList(*this, *list);
    m_Gpu->EndFrame(*this, m_Present);
    // Cleared only now: while cameras are drawn, the mesh items point into this queue.
    m_Immediate.clear();
}

}  // namespace engine
