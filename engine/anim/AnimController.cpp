/*
 * Turns controller JSON into an AnimController in which names have become vector indices.
 * ParseAnimController reads the sections in dependency order: parameters first, then states, then
 * the default state and the transitions, because the later ones look names up in the vectors
 * filled before them. The readers share one Reader that keeps the first error, and each stops at
 * the first problem by returning false, which the parser turns into nullptr, so a half-filled
 * controller never reaches the caller.
 */
#include "engine/anim/AnimController.h"

#include "engine/anim/AnimJson.h"

#include <algorithm>

namespace engine {

using animjson::Json;
using animjson::Reader;

// Linear, exact, case-sensitive search; callers must check for -1 before using the result as an
// index. Indices stay valid while loading because states are only appended.
int AnimController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

namespace {

bool ReadParameters(Reader& r, const Json& list, AnimController& c) {
    if (!list.is_array()) return r.Fail("/parameters", "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
        // A parameter without "type" is a bool, since Optional leaves this initial value in place.
        std::string path = "/parameters/" + std::to_string(i), type = "bool";
        const Json& j = list[i];
        AnimParamDef p;
        if (!r.Object(j, path) || !r.Known(j, path, {"name", "type", "default"})) return false;
        if (!j.contains("name")) return r.Fail(path, "missing \"name\"");
        if (!r.String(j["name"], path + "/name", p.name) || !r.Optional(j, "type", path, type, &Reader::String)) return false;
        if (type == "bool") p.type = AnimParamType::Bool;
        else if (type == "int") p.type = AnimParamType::Int;
        else if (type == "float") p.type = AnimParamType::Float;
        else if (type == "trigger") p.type = AnimParamType::Trigger;
        else return r.Fail(path + "/type", "expected \"bool\", \"int\", \"float\" or \"trigger\", got \"" + type + "\"");
        // Values are stored as floats whatever the type, so true becomes 1 and false 0. A boolean
        // default is accepted for number parameters too, and a number for bools.
        if (auto d = j.find("default"); d != j.end()) {
            if (d->is_boolean()) p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            else if (!r.Number(*d, path + "/default", p.defaultValue)) return false;
        }
        // Must run before the push_back below, or the lookup would find the new entry itself and
        // report every name as a duplicate.
        if (c.FindParameter(p.name) >= 0) return r.Fail(path + "/name", "parameter \"" + p.name + "\" is declared twice");
        c.parameters.push_back(std::move(p));
    }
    return true;
}

// Needs the parameters already read, because "speedParameter" is resolved here. Rejecting an empty
// list guarantees that index 0, the default state when none is named, exists.
bool ReadStates(Reader& r, const Json& list, AnimController& c, const AnimClipResolver& clips) {
    if (!list.is_array() || list.empty()) return r.Fail("/states", "expected a non-empty array of states");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = "/states/" + std::to_string(i);
        const Json& j = list[i];
        AnimStateDef s;
        if (!r.Object(j, path) || !r.Known(j, path, {"name", "clip", "speed", "speedParameter"})) return false;
        if (!j.contains("name")) return r.Fail(path, "missing \"name\"");
        if (!r.String(j["name"], path + "/name", s.name)) return false;
        if (c.FindState(s.name) >= 0) return r.Fail(path + "/name", "state \"" + s.name + "\" is declared twice");
        if (!r.Optional(j, "speed", path, s.speed, &Reader::Number)) return false;
        // A string goes through the resolver, which may return a clip shared with other states.
        // Anything else is read as an inlined clip object that takes the state's name.
        if (auto clip = j.find("clip"); clip == j.end()) {
            return r.Fail(path, "missing \"clip\"");
        } else if (clip->is_string()) {
            std::string clipError;
            // Calling an empty std::function throws, so without a resolver the clip counts as not
            // found and gets the generic "no clip" message below.
            s.clip = clips ? clips(clip->get<std::string>(), clipError) : nullptr;
            if (!s.clip)
                return r.Fail(path + "/clip", clipError.empty() ? "no clip \"" + clip->get<std::string>() + "\"" : clipError);
        } else {
            s.clip = animjson::ReadClip(r, *clip, path + "/clip", s.name);
            if (!s.clip) return false;
        }
        // Only number parameters pass, because Animator::StateRate multiplies the playback rate by
        // the value. The index stays -1 when the field is absent.
        if (auto sp = j.find("speedParameter"); sp != j.end()) {
            std::string name;
            if (!r.String(*sp, path + "/speedParameter", name)) return false;
            s.speedParameter = c.FindParameter(name);
            if (s.speedParameter < 0) return r.Fail(path + "/speedParameter", "no parameter \"" + name + "\"");
            AnimParamType t = c.parameters[size_t(s.speedParameter)].type;
            if (t != AnimParamType::Float && t != AnimParamType::Int)
                return r.Fail(path + "/speedParameter", "\"" + name + "\" must be a float or int parameter");
        }
        c.states.push_back(std::move(s));
    }
    return true;
}

// Fills out in place and checks that the mode suits the parameter's type, so that
// Animator::ConditionsHold can compare plain floats without looking at types.
bool ReadCondition(Reader& r, const Json& j, const std::string& path, const AnimController& c, AnimCondition& out) {
    if (!r.Object(j, path) || !r.Known(j, path, {"parameter", "mode", "value"})) return false;
    std::string name, mode;
    if (!j.contains("parameter")) return r.Fail(path, "missing \"parameter\"");
    if (!r.String(j["parameter"], path + "/parameter", name)) return false;
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) return r.Fail(path + "/parameter", "no parameter \"" + name + "\"");
    AnimParamType type = c.parameters[size_t(out.parameter)].type;
    bool flag = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    // Flags may leave "mode" out and then test for true. A number parameter keeps the empty
    // string, which ends in the "missing" error below.
    mode = flag ? "true" : "";
    if (!r.Optional(j, "mode", path, mode, &Reader::String)) return false;
    if (!r.Optional(j, "value", path, out.threshold, &Reader::Number)) return false;
    // Triggers accept only "true": "false" on one falls through to the "does not apply" error.
    // Number parameters do pass the first two branches with "true" or "false" and are caught by
    // the check after the chain.
    if (mode == "true") out.mode = AnimConditionMode::If;
    else if (mode == "false" && type != AnimParamType::Trigger) out.mode = AnimConditionMode::IfNot;
    else if (mode == "greater" && !flag) out.mode = AnimConditionMode::Greater;
    else if (mode == "less" && !flag) out.mode = AnimConditionMode::Less;
    else if (mode == "equals" && !flag) out.mode = AnimConditionMode::Equals;
    else if (mode == "notEquals" && !flag) out.mode = AnimConditionMode::NotEqual;
    else if (mode.empty()) return r.Fail(path, "missing \"mode\" for the number parameter \"" + name + "\"");
    else return r.Fail(path + "/mode", "mode \"" + mode + "\" does not apply to the parameter \"" + name + "\"");
    // Example: "true" on a float parameter has set the mode to If above, and is rejected here
    // because flag is false.
    if ((mode == "true" || mode == "false") && !flag)
        return r.Fail(path + "/mode", "mode \"" + mode + "\" needs a bool or trigger parameter");
    return true;
}

// Needs both parameters and states complete. Vector order is priority, since
// Animator::CheckTransitions takes the first entry that holds, which is why the final partition
// must be a stable one.
bool ReadTransitions(Reader& r, const Json& list, AnimController& c) {
    if (!list.is_array()) return r.Fail("/transitions", "expected an array");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = "/transitions/" + std::to_string(i), from, to;
        const Json& j = list[i];
        AnimTransitionDef t;
        if (!r.Object(j, path) ||
            !r.Known(j, path, {"from", "to", "duration", "exitTime", "canTransitionToSelf", "conditions"}))
            return false;
        if (!j.contains("from") || !j.contains("to")) return r.Fail(path, "needs \"from\" and \"to\"");
        if (!r.String(j["from"], path + "/from", from) || !r.String(j["to"], path + "/to", to)) return false;
        // Here -1 means any state, but FindState also returns it for an unknown name, so the next
        // line tests the text again to tell the two apart.
        t.from = from == "Any" ? -1 : c.FindState(from);
        if (from != "Any" && t.from < 0) return r.Fail(path + "/from", "no state \"" + from + "\"");
        t.to = c.FindState(to);
        if (t.to < 0) return r.Fail(path + "/to", "no state \"" + to + "\"");
        if (!r.Optional(j, "duration", path, t.duration, &Reader::Number) ||
            !r.Optional(j, "canTransitionToSelf", path, t.canTransitionToSelf, &Reader::Bool))
            return false;
        if (t.duration < 0.0f) return r.Fail(path + "/duration", "must not be negative");
        // Presence alone turns the exit time on. It is in clip lengths, not seconds: 0.9 on a 2
        // second clip is reached 1.8 seconds into it.
        if (j.contains("exitTime")) {
            t.hasExitTime = true;
            if (!r.Number(j["exitTime"], path + "/exitTime", t.exitTime)) return false;
        }
        // Each emplace_back makes the entry that ReadCondition then fills. If one fails, the whole
        // transition is dropped along with its half-read condition.
        if (auto conditions = j.find("conditions"); conditions != j.end()) {
            if (!conditions->is_array()) return r.Fail(path + "/conditions", "expected an array");
            for (size_t k = 0; k < conditions->size(); ++k)
                if (!ReadCondition(r, (*conditions)[k], path + "/conditions/" + std::to_string(k), c,
                                   t.conditions.emplace_back()))
                    return false;
        }
        // With neither, ConditionsHold would be true on every step and the transition would fire
        // as soon as its source state was entered.
        if (t.conditions.empty() && !t.hasExitTime) return r.Fail(path, "a transition needs conditions or an exit time");
        c.transitions.push_back(std::move(t));
    }
    // Any-state transitions first, keeping file order within each group.
    std::stable_partition(c.transitions.begin(), c.transitions.end(), [](const AnimTransitionDef& t) { return t.from < 0; });
    return true;
}

}  // namespace

std::shared_ptr<AnimController> ParseAnimController(std::string_view text, const std::string& file,
                                                    const AnimClipResolver& clips, std::string& error) {
    // Reader::Fail writes only into an empty error, so text left from an earlier call would hide
    // the problem found in this one.
    error.clear();
    Reader r{file, error};
    Json j;
    if (!r.Parse(text, j)) return nullptr;
    if (!r.Object(j, "") || !r.Known(j, "", {"parameters", "defaultState", "states", "transitions"})) return nullptr;
    auto c = std::make_shared<AnimController>();
    // AnimLibrary::Controller replaces this with the short library name after a successful parse.
    c->name = file;
    if (j.contains("parameters") && !ReadParameters(r, j["parameters"], *c)) return nullptr;
    // The comma runs Fail for its message and then yields nullptr, as its bool result does not
    // convert to the return type.
    if (!j.contains("states")) return r.Fail("", "missing \"states\""), nullptr;
    if (!ReadStates(r, j["states"], *c, clips)) return nullptr;
    // Without this field defaultState stays 0, the first state in the file.
    if (j.contains("defaultState")) {
        std::string name;
        if (!r.String(j["defaultState"], "/defaultState", name)) return nullptr;
        c->defaultState = c->FindState(name);
        if (c->defaultState < 0) return r.Fail("/defaultState", "no state \"" + name + "\""), nullptr;
    }
    if (j.contains("transitions") && !ReadTransitions(r, j["transitions"], *c)) return nullptr;
    return c;
}

}  // namespace engine
