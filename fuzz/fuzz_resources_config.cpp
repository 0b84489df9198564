// The content record ResourcesConfig over arbitrary text.
#include "game/foundation/ResourcesConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::ResourcesConfig config;
    std::string error;
    // The string is built from pointer and length, so zero bytes inside the input reach the parser
    // as well.
    game::ParseResourcesConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz.config.json", config, error);
    return 0;
}
