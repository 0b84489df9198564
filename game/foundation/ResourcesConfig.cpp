/*
 * Turns the JSON text of the resources configuration into a ResourcesConfig, refusing anything it
 * does not recognise. LoadResourcesConfig reads the file and passes its text to
 * ParseResourcesConfig, which sends each top-level key to a reader for that key's shape. The
 * readers throw FieldError with the path of the bad value, and the parser turns that into a false
 * result and an error text. The caller's record is replaced only after every field has been
 * accepted.
 */
#include "game/foundation/ResourcesConfig.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace game {

namespace {

using nlohmann::json;

// Stays inside this source: ParseResourcesConfig catches it, and callers see only the error
// string. Other exception types are not caught there.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& ExpectArray(const json& value, const std::string& where) {
    if (!value.is_array()) throw FieldError(where + ": expected a list");
    return value;
}

// Errors name the element by its position from 0, so "/Skins/2" is the third entry. An empty list
// is accepted.
void ReadNames(const json& value, const std::string& where, std::vector<std::string>& out) {
    out.clear();
    const json& list = ExpectArray(value, where);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) throw FieldError(fmt::format("{}/{}: expected a text", where, i));
        // The names are of content files (map templates, materials, icons): they stay inside
        // the content folder.
        if (std::string problem = engine::ContentNameProblem(list[i].get_ref<const std::string&>()); !problem.empty())
            throw FieldError(fmt::format("{}/{}: {}", where, i, problem));
        out.push_back(list[i].get<std::string>());
    }
}

// A number written with a fraction, such as 3.0, is refused as well, because the JSON library
// stores it as floating point.
int ReadInt(const json& value, const std::string& where) {
    if (!value.is_number_integer()) throw FieldError(where + ": expected an integer");
    // (A whole number beyond the signed 64-bit range is stored unsigned: read it as such.)
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT32_MAX))
        throw FieldError(where + ": integer out of the 32-bit range");
    int64_t v = value.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw FieldError(where + ": integer out of the 32-bit range");
    return int(v);
}

void ReadInts(const json& value, const std::string& where, std::vector<int>& out) {
    out.clear();
    const json& list = ExpectArray(value, where);
    for (size_t i = 0; i < list.size(); ++i) out.push_back(ReadInt(list[i], fmt::format("{}/{}", where, i)));
}

// A path such as "/MachineData/4/1" points to the second number of the fifth triple.
void ReadTriples(const json& value, const std::string& where, std::vector<std::array<int, 3>>& out) {
    out.clear();
    const json& list = ExpectArray(value, where);
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = fmt::format("{}/{}", where, i);
        if (!list[i].is_array() || list[i].size() != 3) throw FieldError(at + ": expected a list of three integers");
        out.push_back({ReadInt(list[i][0], at + "/0"), ReadInt(list[i][1], at + "/1"), ReadInt(list[i][2], at + "/2")});
    }
}

// Only checks; the texts stay as they are. "3,5,,8" passes with three numbers because empty parts
// are skipped, while "" and "," fail for having none.
void CheckIntList(const std::vector<std::string>& sets, const std::string& where) {
    for (size_t i = 0; i < sets.size(); ++i) {
        std::stringstream parts(sets[i]);
        std::string part;
        int count = 0;
        while (std::getline(parts, part, ',')) {
            if (part.empty()) continue;
            size_t used = 0;
            try {
                // stoi stops at the first character that does not fit, so the count of characters
                // used shows whether the whole part was a number: "3x" uses 1 of 2 and is refused.
                std::stoi(part, &used);
            } catch (const std::exception&) {
                // Text without a number and values too large for an int both end here; 0 never
                // equals the size of a part, which is not empty at this point.
                used = 0;
            }
            if (used != part.size()) throw FieldError(fmt::format("{}/{}: '{}' is not an integer", where, i, part));
            ++count;
        }
        if (count == 0) throw FieldError(fmt::format("{}/{}: expected comma-separated integers", where, i));
    }
}

}  // namespace

bool ParseResourcesConfig(const std::string& text, const std::string& file, ResourcesConfig& out, std::string& error) {
    json root;
    engine::JsonTextProblem problem;
    if (!engine::ParseJsonText(text, root, problem)) {
        error = fmt::format("{}: {}: not valid JSON: {}", file, problem.Place(), problem.message);
        return false;
    }
    if (!root.is_object()) {
        error = file + ": /: expected an object";
        return false;
    }
    // Filled separately so that a failure halfway leaves the caller's record untouched. Keys
    // absent from the file keep the defaults of ResourcesConfig.
    ResourcesConfig r;
    try {
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            std::string where = "/" + key;
            const json& v = it.value();
            if (key == "Skins") ReadNames(v, where, r.Skins);
            else if (key == "PersonSkins") ReadNames(v, where, r.PersonSkins);
            else if (key == "AIList") ReadNames(v, where, r.AIList);
            else if (key == "LevelTargetNum") ReadInts(v, where, r.LevelTargetNum);
            else if (key == "PowerList") ReadInts(v, where, r.PowerList);
            else if (key == "MachineData") ReadTriples(v, where, r.MachineData);
            else if (key == "LevelEndNum") {
                // The entries are texts of comma-separated integers, so they are read as names
                // first and their content is checked afterwards.
                ReadNames(v, where, r.LevelEndNum);
                CheckIntList(r.LevelEndNum, where);
            } else if (key == "DNAItemIcons") ReadNames(v, where, r.DNAItemIcons);
            else if (key == "DNAMachineIcons") ReadNames(v, where, r.DNAMachineIcons);
            else if (key == "DNAMachineMaterials") ReadNames(v, where, r.DNAMachineMaterials);
            else if (key == "HandIcons") ReadNames(v, where, r.HandIcons);
            else if (key == "LimbIcons") ReadNames(v, where, r.LimbIcons);
            else if (key == "BossLevelOBJs") ReadNames(v, where, r.BossLevelOBJs);
            else if (key == "ColorIcons") ReadNames(v, where, r.ColorIcons);
            else if (key == "LVMapNameList") ReadNames(v, where, r.LVMapNameList);
            else if (key == "OfflineRateFactor") {
                if (!engine::FloatOf(v, r.OfflineRateFactor)) throw FieldError(where + ": expected a number within a float's range");
            }
            else throw FieldError(where + ": unknown field");
        }
    } catch (const FieldError& e) {
        // The file name goes in front of the field's path, as in "file: /PowerList/2: expected an
        // integer".
        error = fmt::format("{}: {}", file, e.what());
        return false;
    }
    out = std::move(r);
    return true;
}

bool LoadResourcesConfig(const std::string& path, ResourcesConfig& out, std::string& error) {
    // Checked before opening, so a path with a link problem is reported without reading the file.
    if (std::string outside = engine::SymlinkProblem(path); !outside.empty()) {
        error = path + ": " + outside;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path doubles as the file name in parse errors.
    return ParseResourcesConfig(text.str(), path, out, error);
}

}  // namespace game
