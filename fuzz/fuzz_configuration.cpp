// The configuration reader over arbitrary bytes (GameConfigurations.bin): as they come, and
// sealed with their checksum, so the decoder and the table checks see them too.
#include "game/foundation/GameConfigurations.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::GameConfigurations config;
    std::string error;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    game::ParseGameConfigurations(bytes, config, error);
    game::ParseGameConfigurations(game::SealGameConfigurations(bytes), config, error);
    return 0;
}
