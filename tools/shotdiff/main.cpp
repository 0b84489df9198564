// shotdiff: compares the PNG screenshots of two folders pixel by pixel, file by file name.
// Usage: shotdiff BEFORE_DIR AFTER_DIR
// Prints one line per picture (differing pixels, the largest channel difference, the box that
// holds them) and exits 0
// when every picture of BEFORE_DIR is in AFTER_DIR with the same size and the same pixels,
// 1 when any differs or is missing, 2 on a bad command line or an unreadable folder.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

bool Load(const fs::path& path, Picture& out) {
    int channels = 0;
    out.pixels.reset(stbi_load(path.c_str(), &out.width, &out.height, &channels, 4));
    return out.pixels != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shotdiff BEFORE_DIR AFTER_DIR\n");
        return 2;
    }
    const fs::path before = argv[1], after = argv[2];
    std::vector<fs::path> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(before, ec))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
    if (ec) {
        std::fprintf(stderr, "shotdiff: cannot read the folder %s: %s\n", before.c_str(), ec.message().c_str());
        return 2;
    }
    if (names.empty()) {
        std::fprintf(stderr, "shotdiff: no .png in %s\n", before.c_str());
        return 2;
    }
    std::sort(names.begin(), names.end());
    int differing = 0;
    std::printf("%-28s %12s %14s %8s\n", "picture", "size", "pixels differ", "max diff");
    for (const fs::path& name : names) {
        Picture a, b;
        if (!Load(before / name, a)) {
            std::printf("%-28s unreadable in %s: %s\n", name.c_str(), before.c_str(), stbi_failure_reason());
            ++differing;
            continue;
        }
        if (!Load(after / name, b)) {
            std::printf("%-28s missing or unreadable in %s\n", name.c_str(), after.c_str());
            ++differing;
            continue;
        }
        std::string size = std::to_string(a.width) + "x" + std::to_string(a.height);
        if (a.width != b.width || a.height != b.height) {
            std::printf("%-28s %12s is %dx%d after\n", name.c_str(), size.c_str(), b.width, b.height);
            ++differing;
            continue;
        }
        size_t count = 0;
        int largest = 0;
        int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
        const size_t pixels = size_t(a.width) * size_t(a.height);
        for (size_t p = 0; p < pixels; ++p) {
            int most = 0;
            for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a.pixels.get()[p * 4 + c]) - int(b.pixels.get()[p * 4 + c])));
            if (most) {
                ++count;
                int x = int(p % size_t(a.width)), y = int(p / size_t(a.width));
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            largest = std::max(largest, most);
        }
        if (count) ++differing;
        if (count) std::printf("%-28s %12s %14zu %8d  in x %d-%d, y %d-%d\n", name.c_str(), size.c_str(), count, largest, x0, x1, y0, y1);
        else std::printf("%-28s %12s %14zu %8d\n", name.c_str(), size.c_str(), count, largest);
    }
    std::printf("%zu pictures, %d differ\n", names.size(), differing);
    return differing ? 1 : 0;
}
