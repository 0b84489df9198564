// The animation controller reader over arbitrary text; clips it names come from the content
// folder's anim/ (VENOM_CONTENT_DIR, default "content"), inline clips from the input.
#include "engine/anim/AnimController.h"
#include "engine/anim/AnimLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::AnimLibrary library;  // reads VENOM_CONTENT_DIR
    std::string error;
    auto clips = [](const std::string& name, std::string& clipError) { return library.Clip(name, &clipError); };
    engine::ParseAnimController(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.controller.json", clips,
                                error);
    return 0;
}
