/*
 * Checks that the GL context is recent enough and reads the renderer's name, with one pair of
 * functions for the browser and one for the desktop, chosen at compile time. They ask the current
 * context, so one must be current before the call.
 */
#include "engine/render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// clang-format off
EM_JS(char*, WebGlUnmaskedRenderer, (), {
    var gl = Module.ctx || (typeof GLctx !== "undefined" ? GLctx : null);
    if (!gl) return 0;
    var info = gl.getExtension("WEBGL_debug_renderer_info");
    var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    return name ? stringToNewUTF8(String(name)) : 0;
});
// clang-format on

bool GlContextSupported(std::string* error) {
    // The window asks for an ES 3.0 context, which in a browser is WebGL 2 or nothing.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::string(version).find("OpenGL ES 3") != std::string::npos) return true;
    if (error) *error = std::string("WebGL 2 is needed; the page got ") + (version ? version : "no context");
    return false;
}

std::string GlRendererName() {
    char* name = WebGlUnmaskedRenderer();
    // stringToNewUTF8 allocates with malloc, so the text is copied before it is freed; free
    // accepts the null of a failed lookup.
    std::string out = name ? name : "?";
    std::free(name);
    return out;
}

#else

bool GlContextSupported(std::string* error) {
    // epoxy_gl_version gives major * 10 + minor, so 3.3 is 33 and a 21 is reported as 2.1.
    if (epoxy_gl_version() >= 33) return true;
    if (error)
        *error = "OpenGL 3.3 is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10);
    return false;
}

std::string GlRendererName() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "?";
}

#endif

}  // namespace engine
