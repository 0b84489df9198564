// Internal to the render module: the OpenGL back end of RenderSystem (RenderSystemGl*.cpp, RenderSystemGlState.h).
// Holds no GL types in this header so the rest of the module stays GL free.
#pragma once

#include "engine/render/RenderSystem.h"

#include <memory>
#include <string>

namespace engine {

class RenderSystem::Gpu {
public:
    Gpu();
    ~Gpu();
    bool Init(std::string* error);
    std::string Name() const;
    void BeginFrame(RenderSystem& rs);
    void ClearOnly(const Color& color);
    void DrawCamera(RenderSystem& rs, Camera& camera);
    void DrawList(RenderSystem& rs, const DrawList2D& list);
    void EndFrame(RenderSystem& rs, bool present);
    bool ReadPixels(Image& out);
    void Finish();

    struct State;

private:
    std::unique_ptr<State> m;
};

}  // namespace engine
