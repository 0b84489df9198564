// The forward renderer as a world system. Render components register with it when enabled
// (so add it to the world before building a scene) and it draws them in OnRender: every
// enabled Camera in ascending depth (opaque meshes and tubes, blob shadows, then
// transparent and additive meshes, billboards, world text and particles back to front),
// then the 2D draw lists on top, in the order they were added.
//
// Two back ends: none (the default; headless runs: nothing touches the GPU, the frame loop
// is otherwise the same) and OpenGL 3.3 core (InitGpu, with a current context made by the
// Window). It draws into its own multisampled target and then presents to the window or
// keeps the frame for ReadPixels (screenshots).
#pragma once

#include "engine/assets/Image.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/assets/Material.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/text/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Billboard;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TubeRenderer;
class WorldText;

struct RenderSettings {
    Color ambientLight = Color(0.45f, 0.47f, 0.52f);
    bool fog = false;
    Color fogColor = Color::FromHex(0xcfe8ff);
    float fogStart = 20.0f;  // world units from the camera
    float fogEnd = 80.0f;
    // Blob shadows fall on the horizontal plane at this height.
    float shadowPlaneHeight = 0.0f;
    Color shadowColor = Color(0.05f, 0.05f, 0.12f, 0.35f);
    // A caster whose bottom is higher than this above the plane casts no blob (blobs grow
    // with height, so something parked far above would darken the whole ground).
    float shadowMaxHeight = 12.0f;
    int msaaSamples = 4;  // 1 to switch multisampling off
};

// How much the renderer asks of the GPU. High is the full picture: 4x multisampling and
// every surface lit per pixel. Low is for software renderers (a machine without a GPU):
// no multisampling, small objects lit per vertex, the flat ground drawn after the
// objects standing on it (so hidden ground is never shaded) and opaque meshes near first.
// Auto is Low on a software renderer and High otherwise.
enum class RenderQuality : uint8_t { Auto, Low, High };

const char* QualityName(RenderQuality quality);  // "auto", "low", "high"
// False (out unchanged) for anything but the three names.
bool ParseQuality(std::string_view text, RenderQuality& out);
// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, swrast, ...).
bool IsSoftwareRenderer(std::string_view glRenderer);
// Auto resolved for that renderer; Low and High stay as they are.
RenderQuality ResolveQuality(RenderQuality wanted, std::string_view glRenderer);

// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int objectsDrawn = 0;   // meshes, tubes, billboards, texts, particle systems
    int objectsCulled = 0;  // outside every camera's view or culling mask
    int particles = 0;
    int cameras = 0;
};

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    int Order() const override { return 1000; }

    // Switches to the OpenGL back end; a GL 3.3 core context must be current. Returns false
    // and sets error when a shader or the target cannot be made (it stays headless then).
    bool InitGpu(std::string* error);
    bool HasGpu() const { return m_Gpu != nullptr; }
    std::string GpuName() const;  // "GL_RENDERER (GL_VERSION)", "" without a GPU

    // Size in pixels of the drawable (window in pixels for high-DPI screens, or the
    // screenshot). Cameras take their aspect from it.
    void SetTargetSize(int width, int height);
    int TargetWidth() const { return m_Width; }
    int TargetHeight() const { return m_Height; }
    // Whether each frame is copied to the window's framebuffer (off for screenshots).
    void SetPresentToWindow(bool present) { m_Present = present; }
    // The last frame, resolved, row 0 at the top. False without a GPU.
    bool ReadPixels(Image& out);
    // Waits until the GPU has finished the frames given so far (benchmarks).
    void Finish();

    RenderSettings& Settings() { return m_Settings; }
    // The quality asked for (Auto by default) and the one in use: Auto resolved against the
    // GPU's renderer string (High while there is no GPU).
    void SetQuality(RenderQuality quality);
    RenderQuality Quality() const { return m_Quality; }
    RenderQuality ActiveQuality() const { return m_ActiveQuality; }
    const RenderStats& Stats() const { return m_Stats; }

    // Textures by resource path. A resolver (the asset loader) is asked for paths not
    // registered; unknown paths draw white and are logged once.
    void RegisterTexture(const std::string& path, ImagePtr image);
    void SetTextureResolver(std::function<ImagePtr(const std::string&)> resolver) { m_Resolver = std::move(resolver); }
    const Image* FindTexture(const std::string& path);

    // The font world text uses when it has none of its own.
    void SetDefaultFont(FontPtr font) { m_DefaultFont = std::move(font); }
    const FontPtr& DefaultFont() const { return m_DefaultFont; }

    // 2D lists drawn over the scene each frame in this order (the interface, the developer
    // overlay). Not owned; remove before destroying one.
    void AddDrawList(const DrawList2D* list);
    void RemoveDrawList(const DrawList2D* list);

    // Draws a mesh in the next rendered frame only (for every camera that sees the layer),
    // without an object. The queue keeps its storage, so steady use does not allocate.
    void DrawMesh(const MeshPtr& mesh, const Mat4& localToWorld, const MaterialPtr& material, int layer = 0);
    size_t QueuedMeshCount() const { return m_Immediate.size(); }

    // Registers the enabled render components already in the world: for a system added
    // after objects were made (components register themselves on enable otherwise).
    void RegisterExisting(World& world);

    // Registration, called by the components on enable and disable.
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(TubeRenderer& r);
    void Unregister(TubeRenderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(Light& l);
    void Unregister(Light& l);
    void Register(WorldText& t);
    void Unregister(WorldText& t);
    void Register(Billboard& b);
    void Unregister(Billboard& b);
    void Register(ParticleSystem& p);
    void Unregister(ParticleSystem& p);

    const std::vector<Camera*>& Cameras() const { return m_Cameras.Items(); }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return m_Meshes.Items(); }
    const std::vector<TubeRenderer*>& Tubes() const { return m_Tubes.Items(); }
    Light* MainLight() const { return m_Lights.Size() ? m_Lights.Items()[0] : nullptr; }

    void OnRender(World& world) override;

    class Gpu;  // the OpenGL back end (RenderSystemGl*.cpp)

private:
    template <typename T>
    void RegisterAll(World& world);
    struct ImmediateMesh {
        MeshPtr mesh;
        Mat4 model{1.0f};
        MaterialPtr material;
        int layer = 0;
    };
    RenderSettings m_Settings;
    RenderQuality m_Quality = RenderQuality::Auto;
    RenderQuality m_ActiveQuality = RenderQuality::High;
    RenderStats m_Stats;
    std::unique_ptr<Gpu> m_Gpu;
    int m_Width = 540, m_Height = 960;
    bool m_Present = true;
    RenderList<MeshRenderer> m_Meshes;
    RenderList<TubeRenderer> m_Tubes;
    RenderList<Camera> m_Cameras;
    RenderList<Light> m_Lights;
    RenderList<WorldText> m_Texts;
    RenderList<Billboard> m_Billboards;
    RenderList<ParticleSystem> m_Particles;
    std::vector<Camera*> m_SortedCameras;
    std::vector<ImmediateMesh> m_Immediate;
    std::vector<const DrawList2D*> m_DrawLists;
    std::unordered_map<std::string, ImagePtr> m_Textures;
    std::function<ImagePtr(const std::string&)> m_Resolver;
    FontPtr m_DefaultFont;
};

}  // namespace engine
