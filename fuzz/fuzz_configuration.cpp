// The configuration reader over arbitrary bytes (GameConfigurations.bin).
#include "game/foundation/GameConfigurations.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::GameConfigurations config;
    std::string error;
    game::ParseGameConfigurations(std::string_view(reinterpret_cast<const char*>(data), size), config, error);
    return 0;
}
