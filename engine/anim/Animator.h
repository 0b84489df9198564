// Plays an animation controller on an object: parameters (bool, int, float, trigger),
// the current state and a cross-fade from the previous one, clips posing child
// transforms, and animation events calling registered methods (AnimMethods.h) on the
// components of this object.
//
// Each Update (scaled time): the current state's time advances by dt x state speed x its
// speed parameter x `speed`; events whose clip time was passed fire once per loop; then
// transitions are checked (any-state first, a trigger is used up by the transition that
// fires on it); then the pose is written. Disabling the component freezes it.
// Clip tracks bind to children by path at Start (or on SetController/Rebind).
// During a cross-fade the current state is the destination. Events of the state being
// faded out do not fire.
#pragma once

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    // Loads content/anim/<controllerName>.controller.json through AnimLibrary::Shared() at
    // Awake; a bad file is logged and leaves the animator idle.
    explicit Animator(std::string controllerName) : m_ControllerName(std::move(controllerName)) {}

    // The controller loaded at Awake (content files set it before the object wakes).
    void SetControllerName(std::string name) { m_ControllerName = std::move(name); }
    void SetController(std::shared_ptr<const AnimController> controller);
    const AnimController* Controller() const { return m_Controller.get(); }
    const std::string& ControllerName() const { return m_ControllerName; }

    float speed = 1.0f;  // overall playback rate

    // Parameters. Unknown names are logged once and ignored (reads give 0/false).
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Restarts a state from normalizedTime (0: its beginning), dropping any cross-fade.
    // Events at the start time fire on the next update.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, int layer, float normalizedTime);  // one layer: 0
    void CrossFade(std::string_view stateName, float seconds);

    bool IsInState(std::string_view stateName) const;
    std::string_view CurrentStateName() const;
    // Time in the current state over its clip length: 0 at the start, 1 at the end of the
    // first pass, and beyond 1 for further loops.
    float NormalizedTime() const;
    bool IsInTransition() const { return m_Previous >= 0; }

    // Advances by dt seconds (Update calls this with the scaled frame delta).
    void Step(float dt);
    void Rebind();
    // Loads the controller and binds its tracks now, for an animator switched off at load
    // that would otherwise do both when first switched on (in the middle of play).
    void Prepare();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct PendingEvent {
        const AnimEvent* event;
    };
    static constexpr int MaxEventsPerStep = 16;

    int Parameter(std::string_view name) const;  // logs once when unknown
    float StateRate(int state) const;
    bool ConditionsHold(const AnimTransitionDef& t) const;
    void CheckTransitions();
    void Begin(int state, double time, float fade);
    void CollectEvents(int state, double from, double to);
    void Pose(int state, double time, float weight);
    double ClipLength(int state) const;

    std::string m_ControllerName;
    std::shared_ptr<const AnimController> m_Controller;
    std::vector<float> m_Values;  // per parameter; bools and triggers 0 or 1
    std::vector<std::vector<WeakRef<GameObject>>> m_Bindings;  // per state, per track
    int m_Current = -1;
    double m_Time = 0.0;  // seconds of clip time in the current state
    int m_Previous = -1;  // state fading out, or -1
    double m_PreviousTime = 0.0;
    float m_FadeElapsed = 0.0f, m_FadeDuration = 0.0f;
    bool m_Bound = false;
    PendingEvent m_Events[MaxEventsPerStep];
    int m_EventCount = 0;
};

}  // namespace engine
