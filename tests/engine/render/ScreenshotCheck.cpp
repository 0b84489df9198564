// Checks a screenshot of the "RenderTest" scene: the right size, not blank, sky at the top,
// the bright ground low down, and the dark body with its violet rim in the middle.
// Usage: render_screenshot_check FILE.png WIDTH HEIGHT
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

struct Pixel {
    int r, g, b;
};

int g_Failures = 0;

void Expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "screenshot check failed: %s\n", what);
        ++g_Failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE.png WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!data) {
        std::fprintf(stderr, "%s: cannot be read as a PNG: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    auto at = [&](double fx, double fy) {
        int x = std::clamp(int(fx * w), 0, w - 1), y = std::clamp(int(fy * h), 0, h - 1);
        const unsigned char* p = data + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    Expect(w == std::atoi(argv[2]) && h == std::atoi(argv[3]), "the picture has the requested size");

    std::set<int> colours;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            Pixel p = at(double(x) / w, double(y) / h);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    Expect(colours.size() > 100, "the picture is not blank (many distinct colours)");

    Pixel sky = at(0.5, 0.02);  // the camera's clear colour 8fd3ff
    Expect(std::abs(sky.r - 0x8f) < 16 && std::abs(sky.g - 0xd3) < 16 && std::abs(sky.b - 0xff) < 16, "sky colour at the top");
    for (double x : {0.3, 0.5, 0.7}) {
        Pixel ground = at(x, 0.95);
        Expect(ground.r > 180 && ground.g > 180 && ground.b > 190, "bright ground low in the picture");
    }

    // The body: near-black pixels and violet rim pixels in the middle of the picture.
    int dark = 0, violet = 0, total = 0;
    for (double fy = 0.40; fy < 0.62; fy += 0.004)
        for (double fx = 0.3; fx < 0.7; fx += 0.004) {
            Pixel p = at(fx, fy);
            ++total;
            if (std::max({p.r, p.g, p.b}) < 40) ++dark;
            if (p.b > 110 && p.r > 60 && p.b > p.r && p.g < p.b * 0.6) ++violet;
        }
    Expect(dark > total / 20, "the dark body in the middle");
    Expect(violet > total / 200, "a violet rim around the body");
    if (g_Failures) std::fprintf(stderr, "(%d dark and %d violet of %d middle samples; %zu colours)\n", dark, violet, total, colours.size());
    stbi_image_free(data);
    return g_Failures ? 1 : 0;
}
