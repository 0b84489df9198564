#include "engine/assets/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

// Accepts every value and remembers where the parser gave up and why. The tree parser throws
// some faults (number overflow) without a position; this one hears them with it.
struct PlaceOfFault : nlohmann::json_sax<Json> {
    size_t byte = 0;  // 0-based: the byte the fault is at
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        // A syntax error is at the last byte read; a number too large at its first digit.
        const size_t back = e.id == 406 ? token.size() : 1;
        byte = position >= back ? position - back : 0;
        message = e.what();
        return false;
    }
};

// "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ..." reads
// better without the library's prefix and its own place.
std::string Plain(std::string message) {
    if (size_t bracket = message.find("] "); message.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
        message = message.substr(bracket + 2);
    if (size_t colon = message.find(": ", message.find("column")); message.rfind("parse error", 0) == 0 && colon != std::string::npos)
        message = message.substr(colon + 2);
    return message;
}

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, JsonTextProblem& problem) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception&) {
    }
    PlaceOfFault fault;
    bool accepted = Json::sax_parse(text.begin(), text.end(), &fault);
    problem = JsonTextProblem();
    problem.message = accepted || fault.message.empty() ? "not valid JSON" : Plain(fault.message);
    problem.byte = std::min(fault.byte, text.size());
    for (size_t i = 0; i < problem.byte; ++i) {
        if (text[i] == '\n') {
            ++problem.line;
            problem.column = 1;
        } else {
            ++problem.column;
        }
    }
    out = Json();
    return false;
}

bool FloatOf(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

}  // namespace engine
