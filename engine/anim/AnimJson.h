// Shared helpers of the clip and controller loaders (internal: only the anim .cpp files
// include this). Errors read "<file>: <json path>: <problem>".
#pragma once

#include "engine/anim/AnimClip.h"
#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <fmt/core.h>

#include <string>
#include <string_view>

namespace engine::animjson {

using Json = nlohmann::json;

// Typed access to JSON values for the loaders. It holds references, so the file name and error
// string must outlive it. Each check returns true, or false with error set, which lets callers
// chain them with && and || and stop at the first problem.
struct Reader {
    const std::string& file;
    std::string& error;

    bool Fail(const std::string& path, std::string_view problem) {
        // Keeps the first problem if called again. The root's empty path is shown as "/".
        if (error.empty()) error = fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, problem);
        return false;
    }
    bool Parse(std::string_view text, Json& out) {
        JsonTextProblem problem;
        if (ParseJsonText(text, out, problem)) return true;
        // Gives the place in the text, since there is no JSON path before parsing succeeds.
        error = fmt::format("{}: {}: not valid JSON ({})", file, problem.Place(), problem.message);
        return false;
    }
    bool Object(const Json& j, const std::string& path) { return j.is_object() || Fail(path, "expected an object"); }
    bool Number(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) return Fail(path, "expected a number");
        if (!FloatOf(j, out)) return Fail(path, "a number beyond a float's range");
        return true;
    }
    bool String(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
    bool Bool(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool Vector3(const Json& j, const std::string& path, Vec3& out) {
        if (!j.is_array() || j.size() != 3) return Fail(path, "expected an array of 3 numbers");
        // A bad second number is reported at path/1, by which time out[0] has been overwritten.
        for (int i = 0; i < 3; ++i)
            if (!Number(j[size_t(i)], path + "/" + std::to_string(i), out[i])) return false;
        return true;
    }
    // Optional member: absent is fine, present must have the right type.
    template <typename T, typename Fn>
    bool Optional(const Json& object, const char* key, const std::string& path, T& out, Fn read) {
        // When the key is absent, out keeps the value the caller put there, which serves as the
        // default. A present null is still passed to read, whose type check refuses it.
        auto it = object.find(key);
        return it == object.end() || (this->*read)(*it, path + "/" + key, out);
    }
    // Catches misspelt keys: "lop" for "loop" would otherwise count as absent and quietly leave
    // the default. Callers check Object first.
    bool Known(const Json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys) known = known || it.key() == k;
            if (!known) return Fail(path + "/" + it.key(), "unknown field");
        }
        return true;
    }
};

// Returns false only when the file cannot be opened, and sets no error message, so the caller has
// to report it.
bool ReadFile(const std::string& path, std::string& text);

// Reads one clip object (the file's root, or a clip inlined in a controller).
std::shared_ptr<AnimClip> ReadClip(Reader& r, const Json& j, const std::string& path, std::string name);

}  // namespace engine::animjson
