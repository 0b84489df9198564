// Reading JSON text the same way in every loader: any fault of the text (bad syntax, a
// number beyond the range of a double such as 1e999) is a failure with its line and column,
// never an exception escaping to the caller. Numbers read into 32-bit floats go through
// FloatOf, which refuses values a float cannot hold.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

struct JsonTextProblem {
    int line = 1;          // 1-based
    int column = 1;        // 1-based
    size_t byte = 0;       // 0-based offset where reading stopped
    std::string message;   // e.g. "number overflow parsing '1e999'"
    std::string Place() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }
};

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextProblem& problem);

// A JSON number as a float: false when j is not a number or lies beyond +-FLT_MAX.
bool FloatOf(const nlohmann::json& j, float& out);

}  // namespace engine
