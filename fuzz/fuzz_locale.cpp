// The localisation reader (term<TAB>text lines) over arbitrary text.
#include "engine/assets/ContentError.h"
#include "engine/assets/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Terms and errors are fresh on every call, so nothing read from one input carries into the next.
// The view has a length and no closing zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::pair<std::string, std::string>> terms;
    engine::ContentErrors errors;
    engine::Localization::ReadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tsv", terms, errors);
    return 0;
}
