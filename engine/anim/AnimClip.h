// Animation clips: keyframed local position, rotation and scale of child transforms
// (addressed by child path from the animated object, "" for the object itself), plus
// events at clip times that call named methods (see AnimMethods.h). Clips are immutable
// once loaded and shared by every animator that plays them.
//
// File format (content/anim/<name>.json):
//   { "length": 1.0, "loop": true,
//     "tracks": [ { "path": "ArmL", "property": "position" | "rotation" | "scale",
//                   "interpolation": "linear" | "smooth" | "step",
//                   "keys": [ { "time": 0.0, "value": [x, y, z] }, ... ] } ],
//     "events": [ { "time": 0.25, "function": "OnAttack", "int": 0 } ] }
// Rotation values are Euler angles in degrees; an event takes at most one of "int",
// "float" or "string". Times are seconds; keys ascend; events lie in [0, length) for a
// looping clip and [0, length] for one played once.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimProperty : uint8_t { Position, Rotation, Scale };
enum class AnimInterpolation : uint8_t { Linear, Smooth, Step };

struct AnimKey {
    float time = 0.0f;
    Vec3 value{0.0f};           // position, scale, or Euler degrees for rotation
    Quat rotation{1, 0, 0, 0};  // rotation tracks only
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    std::vector<AnimKey> keys;  // at least one, ascending time

    Vec3 SampleVector(float time) const;
    Quat SampleRotation(float time) const;
};

struct AnimEventArg {
    enum class Kind : uint8_t { None, Int, Float, String };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct AnimEvent {
    float time = 0.0f;  // seconds into the clip
    std::string function;
    AnimEventArg arg;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // ascending time

    // Clip-local seconds for a time since the clip started (wrapped or clamped).
    float LocalTime(double time) const;
};

// Parses a clip from JSON text. On failure returns nullptr and sets error to
// "<file>: <json path>: <problem>".
std::shared_ptr<AnimClip> ParseAnimClip(std::string_view text, const std::string& file, std::string& error);

}  // namespace engine
