// An engine module that takes part in the frame loop (physics, tweens, input, rendering,
// navigation). Systems are owned by the World and called in ascending Order() within each
// phase. They get notices of component destruction and scene changes so they never keep a
// reference to something that is gone.
#pragma once

namespace engine {

class Component;
class Scene;
class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }

    virtual void OnFrameBegin(World&) {}      // before fixed steps: input is sampled here
    virtual void OnFixedStep(World&) {}       // after the components' FixedUpdate
    virtual void OnAfterUpdate(World&) {}     // after Update and routines (normal tweens)
    virtual void OnAfterLateUpdate(World&) {} // after LateUpdate (late tweens, cameras)
    virtual void OnRender(World&) {}
    virtual void OnEndOfFrame(World&) {}      // after destruction and scene loads

    virtual void OnComponentDestroyed(World&, Component&) {}
    virtual void OnSceneUnloading(World&, Scene&) {}
    virtual void OnSceneLoaded(World&, Scene&) {}
};

}  // namespace engine
