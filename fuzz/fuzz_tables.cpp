// The table compiler's text reader: the first line names the table ("LVData"), the rest is
// its tab-separated text. Bad text must end in an error message, nothing else.
#include "game/foundation/DataTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string_view record = input.substr(0, newline);
    std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    game::GameConfigurations config;
    std::string error;
    game::ReadTableText(record, text, "fuzz.tsv", config, error);
    return 0;
}
