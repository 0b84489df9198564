/*
 * Loads animation clips from JSON and evaluates them at a given time. ParseAnimClip wraps the
 * caller's file name and error string in a Reader and passes the parsed root to ReadClip, which
 * reads tracks and events and then checks them against the clip's length. A failure on the way
 * comes back as false or nullptr, so a half-read clip is never handed out. Sampling repeats none
 * of these checks: it relies on non-empty, strictly ascending keys and a positive length.
 */
#include "engine/anim/AnimClip.h"

#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The segment around time: keys[i] <= time < keys[i + 1], and the blend factor in [0, 1].
template <typename Fn>
auto Sample(const AnimTrack& track, float time, Fn lerp) {
    const auto& keys = track.keys;
    // Written so that NaN takes the first key: the search below needs a time inside the keys.
    if (!(time > keys.front().time) || keys.size() == 1) return lerp(keys.front(), keys.front(), 0.0f);
    // Past the last key its value is held. This also guarantees that the search below finds a
    // later key, so *next can be read.
    if (time >= keys.back().time) return lerp(keys.back(), keys.back(), 0.0f);
    // The first key later than time ends the segment. With keys at 0, 0.5 and 1, time 0.5 picks
    // the segment from 0.5 to 1 with u = 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    // Keys at 0.2 and 0.6 sampled at 0.3 give u = 0.25, which Smooth then eases to about 0.156.
    // The floor keeps the divisor above zero for keys that nearly coincide.
    float u = (time - a.time) / std::max(b.time - a.time, 1e-6f);
    switch (track.interpolation) {
    case AnimInterpolation::Smooth: u = u * u * (3.0f - 2.0f * u); break;
    case AnimInterpolation::Step: u = 0.0f; break;
    case AnimInterpolation::Linear: break;
    }
    return lerp(a, b, u);
}

}  // namespace

Vec3 AnimTrack::SampleVector(float time) const {
    return Sample(*this, time, [](const AnimKey& a, const AnimKey& b, float u) { return glm::mix(a.value, b.value, u); });
}

// Blends the quaternions that ReadTrack made from the Euler values. glm::slerp takes the shorter
// way round, so keys at 0 and 270 degrees about one axis turn 90 degrees backwards; a longer turn
// needs keys in between.
Quat AnimTrack::SampleRotation(float time) const {
    return Sample(*this, time, [](const AnimKey& a, const AnimKey& b, float u) { return glm::slerp(a.rotation, b.rotation, u); });
}

// With length 2, time 5 gives 1 in a looping clip and 2 in one played once. The wrap is done in
// double, so precision is not lost as the running time grows.
float AnimClip::LocalTime(double time) const {
    if (!(time > 0.0)) return 0.0f;  // NaN too
    if (!loop) return float(std::min(time, double(length)));
    // fmod of infinity is NaN, so a looping clip restarts at 0 instead; the clamped case above
    // already turns infinity into the length.
    if (!std::isfinite(time)) return 0.0f;
    return float(std::fmod(time, double(length)));
}

namespace animjson {

// Leaves text untouched when the file cannot be opened. An empty file succeeds with empty text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

namespace {

// Fills track in place and may leave it partly filled on failure; ReadClip then drops the whole
// clip.
bool ReadTrack(Reader& r, const Json& j, const std::string& path, AnimTrack& track) {
    if (!r.Object(j, path) || !r.Known(j, path, {"path", "property", "interpolation", "keys"})) return false;
    if (!r.Optional(j, "path", path, track.path, &Reader::String)) return false;
    std::string property, interpolation = "linear";
    auto p = j.find("property");
    if (p == j.end()) return r.Fail(path, "missing \"property\"");
    if (!r.String(*p, path + "/property", property)) return false;
    if (property == "position") track.property = AnimProperty::Position;
    else if (property == "rotation") track.property = AnimProperty::Rotation;
    else if (property == "scale") track.property = AnimProperty::Scale;
    else return r.Fail(path + "/property", "expected \"position\", \"rotation\" or \"scale\", got \"" + property + "\"");
    if (!r.Optional(j, "interpolation", path, interpolation, &Reader::String)) return false;
    if (interpolation == "linear") track.interpolation = AnimInterpolation::Linear;
    else if (interpolation == "smooth") track.interpolation = AnimInterpolation::Smooth;
    else if (interpolation == "step") track.interpolation = AnimInterpolation::Step;
    else return r.Fail(path + "/interpolation", "expected \"linear\", \"smooth\" or \"step\", got \"" + interpolation + "\"");
    auto keys = j.find("keys");
    // Sample and ReadClip both call front() or back() on the keys without checking, so an empty
    // list must be refused here.
    if (keys == j.end() || !keys->is_array() || keys->empty()) return r.Fail(path + "/keys", "expected a non-empty array of keys");
    for (size_t i = 0; i < keys->size(); ++i) {
        std::string kp = path + "/keys/" + std::to_string(i);
        const Json& k = (*keys)[i];
        AnimKey key;
        if (!r.Object(k, kp) || !r.Known(k, kp, {"time", "value"})) return false;
        if (!k.contains("time")) return r.Fail(kp, "missing \"time\"");
        if (!k.contains("value")) return r.Fail(kp, "missing \"value\"");
        if (!r.Number(k["time"], kp + "/time", key.time) || !r.Vector3(k["value"], kp + "/value", key.value)) return false;
        if (key.time < 0.0f) return r.Fail(kp + "/time", "must not be negative");
        // Equal times are refused too: 0, 0.5, 0.5 fails at key 2. Each segment therefore has a
        // positive width.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
            return r.Fail(kp + "/time", "keys must be in ascending time order");
        // Converted once at load so that sampling needs no trigonometry on Euler angles. It is
        // filled in for position and scale tracks as well, where it means nothing.
        key.rotation = math::EulerDegrees(key.value);
        track.keys.push_back(key);
    }
    return true;
}

// Checks the event by itself only. Its time is checked in ReadClip, because the clip's length may
// depend on events still to be read.
bool ReadEvent(Reader& r, const Json& j, const std::string& path, AnimEvent& event) {
    if (!r.Object(j, path) || !r.Known(j, path, {"time", "function", "int", "float", "string"})) return false;
    if (!j.contains("time")) return r.Fail(path, "missing \"time\"");
    if (!j.contains("function")) return r.Fail(path, "missing \"function\"");
    if (!r.Number(j["time"], path + "/time", event.time) || !r.String(j["function"], path + "/function", event.function))
        return false;
    if (event.function.empty()) return r.Fail(path + "/function", "must not be empty");
    int args = int(j.contains("int")) + int(j.contains("float")) + int(j.contains("string"));
    if (args > 1) return r.Fail(path, "an event takes at most one of \"int\", \"float\" and \"string\"");
    AnimEventArg& a = event.arg;
    if (j.contains("int")) {
        const Json& n = j["int"];
        // The unsigned test must come first: 18446744073709551615 would read as -1 in both widths
        // and pass the comparison. The comparison catches values below the range, such as
        // -2147483649.
        if (!n.is_number_integer() || (n.is_number_unsigned() && n.get<uint64_t>() > uint64_t(INT32_MAX)) ||
            n.get<int64_t>() != int64_t(n.get<int>()))
            return r.Fail(path + "/int", "expected a 32-bit integer");
        a.kind = AnimEventArg::Kind::Int;
        a.intValue = j["int"].get<int>();
        a.floatValue = float(a.intValue);
    } else if (j.contains("float")) {
        if (!r.Number(j["float"], path + "/float", a.floatValue)) return false;
        a.kind = AnimEventArg::Kind::Float;
        a.intValue = int(a.floatValue);
    } else if (j.contains("string")) {
        if (!r.String(j["string"], path + "/string", a.stringValue)) return false;
        a.kind = AnimEventArg::Kind::String;
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimClip> ReadClip(Reader& r, const Json& j, const std::string& path, std::string name) {
    if (!r.Object(j, path) || !r.Known(j, path, {"length", "loop", "tracks", "events"})) return nullptr;
    auto clip = std::make_shared<AnimClip>();
    clip->name = std::move(name);
    if (!r.Optional(j, "loop", path, clip->loop, &Reader::Bool)) return nullptr;
    float last = 0.0f;
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        // Fail returns a bool, so the comma discards it and yields the null pointer this function
        // has to return.
        if (!tracks->is_array()) return r.Fail(path + "/tracks", "expected an array"), nullptr;
        for (size_t i = 0; i < tracks->size(); ++i) {
            AnimTrack& track = clip->tracks.emplace_back();
            if (!ReadTrack(r, (*tracks)[i], path + "/tracks/" + std::to_string(i), track)) return nullptr;
            last = std::max(last, track.keys.back().time);
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) return r.Fail(path + "/events", "expected an array"), nullptr;
        for (size_t i = 0; i < events->size(); ++i) {
            AnimEvent& event = clip->events.emplace_back();
            if (!ReadEvent(r, (*events)[i], path + "/events/" + std::to_string(i), event)) return nullptr;
            last = std::max(last, event.time);
        }
    }
    // A given length need not match the keys: a longer one holds the last pose, a shorter one cuts
    // the later keys off.
    if (j.contains("length")) {
        if (!r.Number(j["length"], path + "/length", clip->length)) return nullptr;
    } else {
        // Without a length the clip ends at its latest key or event: a last key at 0.8 and an
        // event at 1.0 give 1.0. If such a clip loops, that event is refused below for lying at
        // the end.
        clip->length = last;
    }
    // A zero length would make fmod in LocalTime return NaN. A clip whose only key is at 0 must
    // therefore state its length.
    if (!(clip->length > 0.0f)) return r.Fail(path + "/length", "a clip must last more than 0 seconds"), nullptr;
    // Runs before the sort so that the index in the error is the event's place in the file. In a
    // looping clip the end is the same instant as the next start, hence the stricter bound.
    for (size_t i = 0; i < clip->events.size(); ++i) {
        float t = clip->events[i].time;
        if (t < 0.0f || t > clip->length || (clip->loop && t >= clip->length))
            return r.Fail(path + "/events/" + std::to_string(i) + "/time",
                          clip->loop ? "must lie in [0, length) for a looping clip" : "must lie in [0, length]"),
                   nullptr;
    }
    // Stable, so events sharing a time keep their order in the file.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace animjson

std::shared_ptr<AnimClip> ParseAnimClip(std::string_view text, const std::string& file, std::string& error) {
    // Must be cleared first: Fail writes only into an empty string, so an old message would hide
    // the new one.
    error.clear();
    animjson::Reader r{file, error};
    animjson::Json j;
    if (!r.Parse(text, j)) return nullptr;
    std::string name = file;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // Cuts at the first dot, after the folders are gone: "content/anim/hero.run.json" becomes
    // "hero".
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    return animjson::ReadClip(r, j, "", std::move(name));
}

}  // namespace engine
