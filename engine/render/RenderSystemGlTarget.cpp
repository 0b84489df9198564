// The frame target of the OpenGL back end: allocation, resolve and read back.
#include "engine/core/Log.h"
#include "engine/render/RenderSystemGlState.h"

namespace engine {

// Matches the storage to the requested size, sample count and depth format, or does nothing if it
// already fits. The GL names are generated once; later calls give the same renderbuffers new
// storage, which discards the frame in them. A reallocation leaves resolveFbo bound, so Bind has
// to follow before drawing.
void FrameTarget::Ensure(int w, int h, int s, bool d16) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below, because samples holds the clamped count: a request for
    // 16 where the driver allows 8 compares as 8 and does not reallocate on every call.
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
    // A count of 0 gives single-sampled storage, which Read can read without a resolve.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s > 1 ? s : 0, d16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    // Detaches depth and stencil together first: a change from the packed format to 16-bit depth
    // replaces only the depth attachment, and the old stencil attachment would stay.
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

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glViewport(0, 0, width, height);
}

// Leaves the default framebuffer bound. Presenting blits straight to it and does not touch
// resolved, so a later Read does its own resolve if the flag is still false.
void FrameTarget::End(bool present) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    if (present) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (samples == 1) {
        // Nothing to resolve: a screenshot reads the frame target itself.
        resolved = true;
    } else {
        // Resolve the samples now, so a screenshot reads the antialiased frame.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        resolved = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns false and leaves the image untouched if Ensure has not created the target yet.
bool FrameTarget::Read(Image& out) {
    if (!msaaFbo) return false;
    if (!resolved && samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        resolved = true;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height) * 4);
    // glReadPixels fails on a multisampled framebuffer, so such frames are read from their
    // resolved copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples > 1 ? resolveFbo : msaaFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    size_t row = size_t(width) * 4;
    // With height 5, rows 0 and 4 and then 1 and 3 change places; the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(out.pixels.begin() + std::ptrdiff_t(size_t(y) * row), out.pixels.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         out.pixels.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row));
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // screenshots are opaque
    ++out.version;
    return true;
}

void FrameTarget::Release() {
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteFramebuffers(1, &resolveFbo);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    glDeleteRenderbuffers(1, &resolveColor);
}

}  // namespace engine
