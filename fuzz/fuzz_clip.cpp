// The animation clip reader over arbitrary text.
#include "engine/anim/AnimClip.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::ParseAnimClip(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    return 0;
}
