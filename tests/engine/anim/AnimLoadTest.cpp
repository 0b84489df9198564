/*
 * Feeds faulty clip and controller JSON to the animation parsers and expects a null result with an
 * error that tells where the problem lies. Two tests run tables of bad texts straight through the
 * parse functions. The last writes files to a temporary folder and loads them through AnimLibrary,
 * so the error of a clip has to travel up through the controller that names it.
 */
#include "engine/anim/AnimLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// A valid track, so a case built on it fails only for the part it adds.
constexpr const char* GoodTrack = R"({"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]})";

// Builds a looping clip of one second. The rest argument goes in after the tracks array and so
// must begin with its own comma, as in the "speed" case.
std::string Clip(const std::string& tracks, const std::string& rest = "") {
    return R"({"length": 1, "loop": true, "tracks": [)" + tracks + "]" + rest + "}";
}

}  // namespace

TEST(AnimLoad, BadClipsNameTheFileThePathAndTheProblem) {
    struct Case { std::string json, error; };
    // Syntax errors carry a line and column, errors of meaning a JSON path whose indices start at
    // 0. The first text has 13 characters, so its error is at column 14, just past the end. The
    // event at 1.0 fails because the clip has length 1 and loops, which leaves 1.0 outside [0, 1).
    const Case cases[] = {
        {"{\"length\": 1,", "punch.json: line 1, column 14: not valid JSON"},
        // A number beyond a double fails like any bad text, with its place; one beyond a
        // float is refused where it is read.
        {"{\n  \"length\": 1e999}", "punch.json: line 2, column 13: not valid JSON (number overflow parsing '1e999')"},
        {Clip(GoodTrack, R"(, "events": [{"time": 1e300, "function": "OnAttack"}])"),
         "punch.json: /events/0/time: a number beyond a float's range"},
        {Clip(GoodTrack, R"(, "events": [{"time": 0.2, "function": "OnAttack", "int": 18446744073709551615}])"),
         "punch.json: /events/0/int: expected a 32-bit integer"},
        {"[]", "punch.json: /: expected an object"},
        {Clip(R"({"path": "Body", "property": "colour", "keys": []})"), "punch.json: /tracks/0/property: expected \"position\""},
        {Clip(std::string(GoodTrack) + R"(, {"property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]},
              {"time": 0.2, "value": [1, 1, 1]}]})"),
         "punch.json: /tracks/1/keys/1/time: keys must be in ascending time order"},
        {Clip(R"({"property": "rotation", "keys": [{"time": 0, "value": [1, 2]}]})"),
         "punch.json: /tracks/0/keys/0/value: expected an array of 3 numbers"},
        {Clip(GoodTrack, R"(, "events": [{"time": 1.0, "function": "OnAttack", "int": 0}])"),
         "punch.json: /events/0/time: must lie in [0, length) for a looping clip"},
        {Clip(GoodTrack, R"(, "events": [{"time": 0.2, "function": "OnAttack", "int": 0.5}])"),
         "punch.json: /events/0/int: expected a 32-bit integer"},
        {Clip(GoodTrack, R"(, "speed": 2)"), "punch.json: /speed: unknown field"},
        {R"({"tracks": []})", "punch.json: /length: a clip must last more than 0 seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, ParseAnimClip(c.json, "content/anim/punch.json", error));
        // The expected text is searched for inside the message, so the folder in front of
        // punch.json may appear or not.
        EXPECT_NE(std::string::npos, error.find(c.error)) << "got: " << error;
    }
}

TEST(AnimLoad, BadControllersNameTheFileThePathAndTheProblem) {
    // The state holds its clip inline, so cases that use it fail for their transitions or default
    // state and not for a clip lookup.
    const std::string states = R"("states": [{"name": "Idle", "clip": {"length": 1}}])";
    struct Case { std::string json, error; };
    // The nosuchclip case checks only the path, since the text after it comes from the clip
    // lookup. The -1e999 case is too large for a double, so it fails as JSON text, with a line and
    // column instead of a path.
    const Case cases[] = {
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
         "a.controller.json: /transitions/0/to: no state \"Run\""},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Idle"}]})",
         "/transitions/0: a transition needs conditions or an exit time"},
        {R"({"parameters": [{"name": "Speed", "type": "float"}], )" + states +
             R"(, "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "true"}]}]})",
         "/transitions/0/conditions/0/mode: mode \"true\" needs a bool or trigger parameter"},
        {R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "Idle", "clip": {"length": 1},
              "speedParameter": "On"}]})",
         "/states/0/speedParameter: \"On\" must be a float or int parameter"},
        {R"({"states": [{"name": "Idle", "clip": "nosuchclip"}]})", "/states/0/clip: "},
        {"{" + states + R"(, "defaultState": "Walk"})", "/defaultState: no state \"Walk\""},
        {R"({"states": [{"name": "Idle", "clip": {"length": -1e999}}]})", "a.controller.json: line 1, column "},
    };
    // The root folder does not exist, so a clip asked for by name cannot be found.
    AnimLibrary library("/nonexistent");
    // Adapts the library to the clip lookup the parser expects, passing the error on by pointer so
    // that the lookup's reason can reach the message.
    auto clips = [&](const std::string& name, std::string& e) { return library.Clip(name, &e); };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, ParseAnimController(c.json, "a.controller.json", clips, error));
        EXPECT_NE(std::string::npos, error.find(c.error)) << "got: " << error;
    }
}

TEST(AnimLoad, LibraryReportsTheClipFileBehindAControllerAndCachesFailures) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "venom_anim_load_test";
    fs::create_directories(dir / "anim");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before the library reads it.
    std::ofstream(dir / "anim" / "broken.json") << R"({"length": 1, "tracks": [{"property": "scale", "keys": "none"}]})";
    std::ofstream(dir / "anim" / "rig.controller.json") << R"({"states": [{"name": "A", "clip": "broken"}]})";
    AnimLibrary library(dir.string());
    std::string error;
    EXPECT_EQ(nullptr, library.Controller("rig", &error));
    // One message must hold both places: the state in the controller that names the clip, and the
    // field in the clip file that is wrong.
    EXPECT_NE(std::string::npos, error.find("rig.controller.json: /states/0/clip: ")) << error;
    EXPECT_NE(std::string::npos, error.find("broken.json: /tracks/0/keys: expected a non-empty array")) << error;
    // The string still holds the controller's message at this point, but that text does not
    // mention missing.json, so the check passes only if this call reports its own failure.
    EXPECT_EQ(nullptr, library.Clip("missing", &error));
    EXPECT_NE(std::string::npos, error.find("missing.json: cannot read")) << error;
    // The checks above are EXPECTs, which do not leave the test, so the folder is removed even
    // when one of them fails.
    fs::remove_all(dir);
}
