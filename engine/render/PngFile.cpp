/*
 * Encodes an image as a four-channel PNG through stb's callback writer into a file it opens and
 * closes itself.
 */
#include "engine/render/PngFile.h"

#include <stb_image_write.h>

#include <cstdio>

namespace engine {
namespace {
void WriteToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    if (std::fwrite(data, 1, size_t(size), file) != size_t(size)) std::clearerr(file);
}
}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    image.Realise();
    // Widening to size_t before multiplying keeps large pictures from overflowing int.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = path + ": no picture to write";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = path + ": cannot be opened for writing";
        return false;
    }
    int ok = stbi_write_png_to_func(WriteToFile, file, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    // The file is closed whether or not encoding worked, and the result counts because closing
    // flushes buffered bytes.
    bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        if (error) *error = path + ": writing the PNG failed";
        return false;
    }
    return true;
}

}  // namespace engine
