/*
 * Runs a small state machine over a controller's states and turns the result into child transforms
 * and event calls. Callers set parameters or ask for a state; each step then advances time,
 * gathers the events passed, picks a transition, writes the pose and finally calls the event
 * handlers. Parameter values and track bindings are plain arrays that match the controller's own
 * order, so they must be rebuilt whenever the controller changes. A current state of -1 means
 * there is nothing to play.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/AnimMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

// Once per kind and name; the lookup does not allocate, so a per-frame call on a missing
// name stays free after its first report.
void WarnOnce(std::string_view kind, std::string_view name, std::string_view owner) {
    // One set each for children, parameters and states. The owner is not part of the key, so a
    // second object missing the same name stays silent.
    static std::set<std::string, std::less<>> warned[3];
    auto& set = warned[kind == "child" ? 0 : kind == "parameter" ? 1 : 2];
    if (set.find(name) != set.end()) return;
    set.emplace(name);
    Log::Warning("anim: '{}' has no {} '{}'", owner, kind, name);
}

}  // namespace

// A controller that was set directly wins over the name.
void Animator::Awake() {
    if (!m_Controller && !m_ControllerName.empty()) {
        std::string error;
        if (auto controller = AnimLibrary::Shared().Controller(m_ControllerName, &error)) SetController(controller);
        else Log::Error("anim: animator on '{}' has no controller: {}", Name(), error);
    }
}

// Binding here sets m_Bound, so a later Start does not search the children again.
void Animator::Prepare() {
    if (!m_Controller) Awake();
    if (m_Controller && !m_Bound) Rebind();
}

void Animator::Start() {
    if (!m_Bound) Rebind();
}

// Resets playback completely: values, bindings, any fade and gathered events belong to the old
// controller's indexes. A null controller leaves the animator idle.
void Animator::SetController(std::shared_ptr<const AnimController> controller) {
    m_Controller = std::move(controller);
    m_Values.clear();
    m_Bindings.clear();
    m_Current = m_Previous = -1;
    m_EventCount = 0;
    m_Bound = false;
    if (!m_Controller) return;
    // Triggers start unset whatever default the controller gives, so none can fire before
    // SetTrigger.
    for (const AnimParamDef& p : m_Controller->parameters)
        m_Values.push_back(p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue);
    m_Current = m_Controller->defaultState;
    m_Time = 0.0;
    // Before Start, binding is left to Start, Prepare or the first Step.
    if (IsStarted()) Rebind();
}

void Animator::Rebind() {
    // Set even without a controller, so the search is not repeated; SetController clears it again.
    m_Bound = true;
    m_Bindings.clear();
    if (!m_Controller) return;
    Transform& root = GetTransform();
    for (const AnimStateDef& state : m_Controller->states) {
        auto& bindings = m_Bindings.emplace_back();
        for (const AnimTrack& track : state.clip->tracks) {
            Transform* target = track.path.empty() ? &root : root.Find(track.path);
            if (!target) WarnOnce("child", track.path, Name());
            // A missing child still gets an empty entry, because Pose matches bindings to tracks
            // by index.
            bindings.emplace_back(target ? &target->GetGameObject() : nullptr);
        }
    }
}

int Animator::Parameter(std::string_view name) const {
    int index = m_Controller ? m_Controller->FindParameter(name) : -1;
    if (index < 0) WarnOnce("parameter", name, Name());
    return index;
}

// Asks the controller directly, since going through Parameter would log a warning for a mere
// question.
bool Animator::HasParameter(std::string_view name) const { return m_Controller && m_Controller->FindParameter(name) >= 0; }

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name); i >= 0) m_Values[size_t(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Integers share the float array, so they are exact only up to 16777216 in size; 16777217 is
    // stored as 16777216.
    if (int i = Parameter(name); i >= 0) m_Values[size_t(i)] = float(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::WarningOnce("anim.nonfinite", fmt::format("anim: '{}' got {} for '{}'; it reads as 0", Name(), value, name));
        value = 0.0f;
    }
    if (int i = Parameter(name); i >= 0) m_Values[size_t(i)] = value;
}
void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition uses it or ResetTrigger clears it, even over many steps.
    if (int i = Parameter(name); i >= 0) m_Values[size_t(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name); i >= 0) m_Values[size_t(i)] = 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 && m_Values[size_t(i)] != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 ? int(std::lround(m_Values[size_t(i)])) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 ? m_Values[size_t(i)] : 0.0f;
}

// Switches state, with a fade only if one is asked for and something is playing. Just one outgoing
// state is kept: starting a fade from B to C while A still fades into B drops A at once.
void Animator::Begin(int state, double time, float fade) {
    if (fade > 0.0f && m_Current >= 0) {
        m_Previous = m_Current;
        // The old time has to be saved before m_Time is overwritten below.
        m_PreviousTime = m_Time;
        m_FadeElapsed = 0.0f;
        m_FadeDuration = fade;
    } else {
        m_Previous = -1;
    }
    m_Current = state;
    m_Time = time;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int state = m_Controller ? m_Controller->FindState(stateName) : -1;
    if (state < 0) return WarnOnce("state", stateName, Name());
    // A start of 0.5 in a 2 second clip begins at 1.0 seconds.
    Begin(state, double(math::FiniteOr(normalizedTime)) * ClipLength(state), 0.0f);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != 0) Log::WarningOnce("anim.layer", "anim: animators have one layer; Play on another layer uses layer 0");
    Play(stateName, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    int state = m_Controller ? m_Controller->FindState(stateName) : -1;
    if (state < 0) return WarnOnce("state", stateName, Name());
    Begin(state, 0.0, math::FiniteOr(seconds));
}

bool Animator::IsInState(std::string_view stateName) const {
    return m_Current >= 0 && m_Controller->states[size_t(m_Current)].name == stateName;
}

// The view points into the controller, so it must not outlive it.
std::string_view Animator::CurrentStateName() const {
    return m_Current >= 0 ? std::string_view(m_Controller->states[size_t(m_Current)].name) : std::string_view();
}

double Animator::ClipLength(int state) const { return double(m_Controller->states[size_t(state)].clip->length); }

float Animator::NormalizedTime() const { return m_Current >= 0 ? float(m_Time / ClipLength(m_Current)) : 0.0f; }

// The factors multiply: state speed 2, animator speed 0.5 and a speed parameter of 3 give a rate
// of 3.
float Animator::StateRate(int state) const {
    const AnimStateDef& s = m_Controller->states[size_t(state)];
    float rate = s.speed * speed;
    if (s.speedParameter >= 0) rate *= m_Values[size_t(s.speedParameter)];
    return math::FiniteOr(rate);  // `speed` is public: a NaN there stops the clip instead of breaking it
}

// All conditions must hold. A transition with no conditions and no exit time holds at once.
bool Animator::ConditionsHold(const AnimTransitionDef& t) const {
    for (const AnimCondition& c : t.conditions) {
        float v = m_Values[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimConditionMode::If: ok = v != 0.0f; break;
        case AnimConditionMode::IfNot: ok = v == 0.0f; break;
        case AnimConditionMode::Greater: ok = v > c.threshold; break;
        case AnimConditionMode::Less: ok = v < c.threshold; break;
        case AnimConditionMode::Equals: ok = v == c.threshold; break;
        case AnimConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    // The time is not wrapped per loop: an exit time of 0.9 also holds throughout later loops, and
    // 1.5 means halfway through the second.
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return true;
}

// Takes the first transition in list order that holds, so the order is the priority.
void Animator::CheckTransitions() {
    for (const AnimTransitionDef& t : m_Controller->transitions) {
        bool any = t.from < 0;
        // Transitions from a given state wait until a running fade ends; any-state ones (negative
        // from) may interrupt it.
        if (!any && (t.from != m_Current || IsInTransition())) continue;
        // Without this, an any-state transition whose condition stays true would restart its own
        // state every step.
        if (any && t.to == m_Current && !t.canTransitionToSelf) continue;
        if (!ConditionsHold(t)) continue;
        // Only the triggers this transition names are used up; others stay set for later steps.
        for (const AnimCondition& c : t.conditions)
            if (m_Controller->parameters[size_t(c.parameter)].type == AnimParamType::Trigger) m_Values[size_t(c.parameter)] = 0.0f;
        Begin(t.to, 0.0, t.duration);
        return;  // one transition per step
    }
}

// The range includes from but not to, so an event on the boundary between two steps fires in the
// second one and not twice. Time that stands still or runs backwards gathers nothing.
void Animator::CollectEvents(int state, double from, double to) {
    const AnimClip& clip = *m_Controller->states[size_t(state)].clip;
    if (clip.events.empty() || !(to > from)) return;
    double length = double(clip.length);
    auto collect = [&](double a, double b, bool includeEnd) {
        for (const AnimEvent& e : clip.events) {
            double t = double(e.time);
            // Once the buffer is full, further events of this step are dropped.
            if (t >= a && (t < b || (includeEnd && t <= b)) && m_EventCount < MaxEventsPerStep)
                m_Events[m_EventCount++] = {&e};
        }
    };
    if (!clip.loop) {
        if (from >= length) return;
        double end = std::min(to, length);
        // The end counts as reached here, or an event placed exactly at the clip's length would
        // never fire.
        collect(from, end, end >= length);
        return;
    }
    // One pass per loop crossed; a huge step is capped at a few loops.
    double pass = std::floor(from / length);
    // With length 2, a step from 1.5 to 4.5 collects 1.5 to 2, then 0 to 2, then 0 to 0.5.
    for (int guard = 0; guard < 4; ++guard, pass += 1.0) {
        double a = std::max(from - pass * length, 0.0), b = std::min(to - pass * length, length);
        if (b <= 0.0) break;
        collect(a, b, false);
        if (to - pass * length <= length) break;
    }
}

// A weight below 1 blends from what the transform holds now, so the outgoing state must be posed
// first. Properties without a track are left alone.
void Animator::Pose(int state, double time, float weight) {
    const AnimClip& clip = *m_Controller->states[size_t(state)].clip;
    const auto& bindings = m_Bindings[size_t(state)];
    float local = clip.LocalTime(time);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* object = bindings[i].Get();
        if (!object) continue;
        Transform& t = object->GetTransform();
        const AnimTrack& track = clip.tracks[i];
        switch (track.property) {
        case AnimProperty::Position: {
            Vec3 v = track.SampleVector(local);
            t.SetLocalPosition(weight < 1.0f ? glm::mix(t.LocalPosition(), v, weight) : v);
            break;
        }
        case AnimProperty::Scale: {
            Vec3 v = track.SampleVector(local);
            t.SetLocalScale(weight < 1.0f ? glm::mix(t.LocalScale(), v, weight) : v);
            break;
        }
        case AnimProperty::Rotation: {
            Quat q = track.SampleRotation(local);
            t.SetLocalRotation(weight < 1.0f ? glm::slerp(t.LocalRotation(), q, weight) : q);
            break;
        }
        }
    }
}

// The order matters: events are gathered for the state that was playing before a transition can
// replace it, and the pose is written after, so a new state shows in the same step.
void Animator::Step(float dt) {
    if (!m_Controller || m_Current < 0) return;
    if (!m_Bound) Rebind();
    auto keepAlive = m_Controller;  // an event handler may swap the controller
    m_EventCount = 0;
    dt = math::FiniteOr(dt);

    double before = m_Time;
    m_Time += double(dt) * double(StateRate(m_Current));
    CollectEvents(m_Current, before, m_Time);
    if (m_Previous >= 0) {
        m_PreviousTime += double(dt) * double(StateRate(m_Previous));
        m_FadeElapsed += dt;
        // Ending the fade before the transition check lets an ordinary transition start in this
        // very step.
        if (m_FadeElapsed >= m_FadeDuration) m_Previous = -1;
    }
    CheckTransitions();

    if (m_Previous >= 0) {
        Pose(m_Previous, m_PreviousTime, 1.0f);
        // A fade 0.1 seconds into 0.25 gives weight 0.4. The divisor is above zero because Begin
        // keeps a previous state only for a positive fade.
        Pose(m_Current, m_Time, std::clamp(m_FadeElapsed / m_FadeDuration, 0.0f, 1.0f));
    } else {
        Pose(m_Current, m_Time, 1.0f);
    }

    // Last, so handlers see the new pose and may Play or set parameters freely.
    int count = m_EventCount;
    // The count is copied first, since a handler that swaps the controller resets the member.
    m_EventCount = 0;
    for (int i = 0; i < count; ++i) {
        const AnimEvent& e = *m_Events[i].event;
        AnimMethods::Invoke(GetGameObject(), e.function, e.arg);
        // A handler that switches this animator off also cancels the events still waiting.
        if (!IsActiveAndEnabled()) break;
    }
}

void Animator::Update() { Step(GetWorld().GetTime().deltaTime); }

}  // namespace engine
