// The OpenGL of the target this is built for: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser. Included only by the renderer's .cpp
// files. The renderer uses only what both have in common; the shaders are one source each,
// written in the common subset of GLSL 3.30 and GLSL ES 3.00, and GlslPrelude goes before it.
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// ES needs a default precision for floats in fragment shaders; high everywhere, so that both
// targets compute alike.
inline constexpr const char* GlslPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* GlslPrelude = "#version 330 core\n";
#endif

// False (with the reason) when the current context lacks what the renderer needs: OpenGL
// 3.3 on the desktop, WebGL 2 in the browser.
bool GlContextSupported(std::string* error);
// The GL_RENDERER string of the current context; in a browser the real one (WebGL reports
// a placeholder), so that a software rasteriser such as SwiftShader can be told.
std::string GlRendererName();

}  // namespace engine
