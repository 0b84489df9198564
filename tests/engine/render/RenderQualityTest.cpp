// Graphics quality: names, and what auto picks for a GL renderer string.
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Auto is resolved from the renderer string alone, so the table needs no GL context. The rows ask
// for more than equality: software names count inside longer strings and in either case, while a
// hardware driver that merely mentions LLVM stays at High.
TEST(RenderQuality, AutoPicksLowOnASoftwareRendererAndHighOtherwise) {
    struct Case {
        const char* renderer;
        RenderQuality picked;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits) (4.5 (Core Profile) Mesa 22.3.6)", RenderQuality::Low},
        {"softpipe", RenderQuality::Low},
        {"Mesa DRI swrast", RenderQuality::Low},
        {"Software Rasterizer", RenderQuality::Low},
        {"Apple Software Renderer", RenderQuality::Low},
        {"GDI Generic", RenderQuality::Low},
        {"Google SwiftShader", RenderQuality::Low},
        {"LLVMPIPE", RenderQuality::Low},  // case does not matter
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2 (4.6.0 NVIDIA 535.54)", RenderQuality::High},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::High},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", RenderQuality::High},  // LLVM alone is a GPU
        {"virgl", RenderQuality::High},
        {"", RenderQuality::High},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.picked, ResolveQuality(RenderQuality::Auto, c.renderer)) << c.renderer;
        // A quality asked for by name is kept whatever the renderer.
        EXPECT_EQ(RenderQuality::Low, ResolveQuality(RenderQuality::Low, c.renderer)) << c.renderer;
        EXPECT_EQ(RenderQuality::High, ResolveQuality(RenderQuality::High, c.renderer)) << c.renderer;
    }
}

// Parsing has to accept exactly what QualityName writes, so a saved name can be read back to the
// same value.
TEST(RenderQuality, NamesParseBackAndNothingElseDoes) {
    for (RenderQuality q : {RenderQuality::Auto, RenderQuality::Low, RenderQuality::High}) {
        RenderQuality back = RenderQuality::Auto;
        EXPECT_TRUE(ParseQuality(QualityName(q), back));
        EXPECT_EQ(q, back);
    }
    // Matching is strict: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "medium", "Low", "high "}) {
        // Starts at High so that a failed parse which wrote Auto or Low would show.
        RenderQuality out = RenderQuality::High;
        EXPECT_FALSE(ParseQuality(bad, out)) << bad;
        EXPECT_EQ(RenderQuality::High, out) << "left unchanged";
    }
}

// Quality() reports what was asked for and ActiveQuality() what is in force. With InitGpu never
// called there is no renderer string, and Auto comes out as High.
TEST(RenderQuality, WithoutAGpuAutoIsHighAndANamedQualityHolds) {
    RenderSystem rs;
    EXPECT_EQ(RenderQuality::Auto, rs.Quality());
    EXPECT_EQ(RenderQuality::High, rs.ActiveQuality());
    rs.SetQuality(RenderQuality::Low);
    EXPECT_EQ(RenderQuality::Low, rs.ActiveQuality());
}

}  // namespace
