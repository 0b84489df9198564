// The base of every behaviour placed on an object, and its lifecycle. One dispatcher, the
// World, calls the hooks below in this order and at these times:
//
//   Awake       once, when the component is added to an object that is active in the
//               hierarchy, or later when the object first becomes active.
//   OnEnable    after Awake, and each time the component or its object is switched on.
//   Start       once, at the beginning of the first frame after it was enabled, before any
//               fixed step or update of that frame (so never in the frame it was created).
//   FixedUpdate every fixed step (50 per second of scaled time), after Start.
//   Update      every frame, after Start. LateUpdate every frame after all updates,
//               routines and normal-phase tweens.
//   OnDisable   when the component or its object is switched off, and before OnDestroy.
//   OnDestroy   at the end of the frame in which Destroy was called, or when its scene is
//               unloaded. Weak handles to the component read as empty afterwards.
//
// A component whose class does not override Update, LateUpdate or FixedUpdate is dropped
// from that phase's list after its first call, so empty hooks cost nothing per frame.
// Routines hosted by a component end when it is destroyed or its object is deactivated.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *m_Owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;  // the object's name
    HandleId Handle() const { return m_Handle; }

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return m_Started; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Starts a routine hosted by this component; it runs at once up to its first wait.
    // Returns an empty id when the object is inactive (nothing is started then).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId& id);  // resets id; harmless when already finished
    void StopAllRoutines();

    // Lifecycle hooks, called by the World only (see the banner above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Notices from other modules. `other` is the collider component of the other side.
    virtual void OnTriggerEnter(Component& other) { (void)other; }
    virtual void OnTriggerExit(Component& other) { (void)other; }
    virtual void OnCollisionEnter(Component& other) { (void)other; }
    // Application notices, delivered to every enabled component of active objects.
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;

    enum PhaseBit : uint8_t { FixedBit = 1, UpdateBit = 2, LateBit = 4 };

    GameObject* m_Owner = nullptr;
    HandleId m_Handle;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Destroying = false;
    bool m_Live = false;  // between OnEnable and OnDisable
    uint8_t m_Phases = FixedBit | UpdateBit | LateBit;  // phases it still takes part in
    int m_PhaseSlot[3] = {-1, -1, -1};  // index in the World's fixed, update and late lists
};

}  // namespace engine
