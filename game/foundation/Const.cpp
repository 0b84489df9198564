/*
 * Reads the two ad-service identifiers from a JSON file and publishes them as a pair. The checks
 * run from the outside in: path, file, JSON syntax, root type, fields, then the form of each
 * value. The first one that fails fills error and ends the load.
 */
#include "game/foundation/Const.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace game {

bool Const::LoadAdSettings(const std::string& path, std::string& error) {
    if (std::string outside = engine::SymlinkProblem(path); !outside.empty()) {
        error = path + ": " + outside;
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    nlohmann::json root;
    engine::JsonTextProblem problem;
    if (!engine::ParseJsonText(bytes.str(), root, problem)) {
        error = path + ": " + problem.Place() + ": not valid JSON: " + problem.message;
        return false;
    }
    if (!root.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    // Captures by reference, so a failed lookup writes straight into the caller's error. The calls
    // below are joined by ||, so a bad token is reported and the unit is then not looked at.
    auto text = [&](const char* key, std::string& out) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_string()) {
            error = path + ": /" + key + ": expected a text";
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    std::string token, unit;
    if (!text("MediationAppToken", token) || !text("RewardedVideoID", unit)) return false;
    bool tokenOk = token.size() == 86 && std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!tokenOk) {
        error = path + ": /MediationAppToken: expected 86 letters, digits or underscores";
        return false;
    }
    bool unitOk = unit.size() == 16 && std::all_of(unit.begin(), unit.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
    if (!unitOk) {
        error = path + ": /RewardedVideoID: expected 16 lowercase hexadecimal digits";
        return false;
    }
    // Both values have passed by now. Assigning earlier could leave a new token beside an old unit
    // when the second check fails.
    MediationAppToken = token;
    RewardedVideoID = unit;
    return true;
}

}  // namespace game
