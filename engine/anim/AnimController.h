// An animation controller: parameters, states (each playing one clip at a speed), a
// default state and transitions with conditions, exit times and cross-fades. Immutable
// once loaded; shared by every Animator that uses it.
//
// File format (content/anim/<name>.controller.json):
//   { "parameters": [ { "name": "IsRun", "type": "bool" | "int" | "float" | "trigger",
//                       "default": 0 } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "idle", "speed": 1,
//                   "speedParameter": "Speed" } ],
//     "transitions": [ { "from": "Idle" | "Any", "to": "Run", "duration": 0.1,
//                        "exitTime": 0.9, "canTransitionToSelf": false,
//                        "conditions": [ { "parameter": "IsRun", "mode": "true" } ] } ] }
// "clip" names content/anim/<clip>.json or is a clip object inlined. Condition modes:
// "true", "false" (bools, and "true" for triggers, the default), "greater", "less",
// "equals", "notEquals" (with "value"). A transition needs conditions, an exit time
// (normalised state time) or both. "Any" transitions are checked first, in file order.
#pragma once

#include "engine/anim/AnimClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimParamType : uint8_t { Bool, Int, Float, Trigger };

struct AnimParamDef {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.0f;
};

enum class AnimConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = 0;  // index into parameters
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;
};

struct AnimStateDef {
    std::string name;
    std::shared_ptr<const AnimClip> clip;
    float speed = 1.0f;       // multiplied by the speed parameter, when named
    int speedParameter = -1;  // index of a float or int parameter, or -1
};

struct AnimTransitionDef {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.0f;   // seconds of cross-fade
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimController {
    std::string name;
    std::vector<AnimParamDef> parameters;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransitionDef> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
};

// Finds a clip by name; sets error and returns nullptr when it cannot be loaded.
using AnimClipResolver = std::function<std::shared_ptr<const AnimClip>(const std::string& clipName, std::string& error)>;

// Parses a controller from JSON text; on failure returns nullptr and sets error to
// "<file>: <json path>: <problem>" (or the clip file's own error).
std::shared_ptr<AnimController> ParseAnimController(std::string_view text, const std::string& file,
                                                    const AnimClipResolver& clips, std::string& error);

}  // namespace engine
