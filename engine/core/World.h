// The world: every object, the loaded scene and the persistent scene, the clocks, the
// random source, the routines and the systems, and the one frame loop that drives them.
//
// One Tick(dt):
//   1. Start of components enabled since the last frame
//   2. systems' OnFrameBegin (input)
//   3. fixed steps for the scaled time gathered (50 per second): FixedUpdate, systems'
//      OnFixedStep (physics, trigger notices, fixed tweens), fixed-step routines
//   4. Update, routines, systems' OnAfterUpdate (tweens)
//   5. LateUpdate, systems' OnAfterLateUpdate (late tweens)
//   6. systems' OnRender
//   7. end of frame: pending destruction, then a pending scene load; systems' OnEndOfFrame
//
// Not thread-safe; one world per process is the normal case (tests may make several in
// turn). World::Current() is the most recently created world that still exists.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/routine/RoutineScheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World {
public:
    // Builds the objects of a named scene into the world (the scene is already active).
    // Returns false when the scene could not be built; the error is the builder's to log.
    using SceneBuilder = std::function<bool(World&, const std::string& sceneName)>;

    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object);      // at the end of the frame, with its children
    void Destroy(Component& component);    // at the end of the frame
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);  // moves its root into the persistent scene
    int ObjectCount() const { return m_ObjectCount; }

    // Scenes.
    Scene& ActiveScene() { return *m_Active; }
    Scene& PersistentScene() { return *m_Persistent; }
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Used for names with no registered builder (scene files): `exists` says whether it
    // knows a name, `builder` builds it.
    using SceneExists = std::function<bool(const std::string& sceneName)>;
    void SetSceneFallback(SceneBuilder builder, SceneExists exists) {
        m_Fallback = std::move(builder);
        m_FallbackExists = std::move(exists);
    }
    bool HasScene(const std::string& name) const;
    // Replaces the loaded scene at the end of this frame. Returns false (and logs) when no
    // builder knows the name; the current scene then stays.
    bool LoadScene(const std::string& name);
    bool IsSceneLoadPending() const { return !m_PendingScene.empty(); }
    // Loads a scene at once (between frames only: start-up and tests).
    bool LoadSceneNow(const std::string& name);

    // Finding. Hierarchy order: the loaded scene's roots, then the persistent scene's, each
    // tree depth first.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const Scene* scene : {m_Active.get(), m_Persistent.get()})
            for (GameObject* root : scene->Roots())
                if (root->IsDestroying()) continue;
                else if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const Scene* scene : {m_Active.get(), m_Persistent.get()})
            for (GameObject* root : scene->Roots())
                if (!root->IsDestroying()) root->GetComponentsInChildren(out, includeInactive);
    }
    GameObject* Find(std::string_view path) const;  // active objects' paths from a root
    GameObject* FindIncludingInactive(std::string_view path) const;  // the same, switched-off objects too

    // Frame loop.
    // Runs one frame of dt seconds (unscaled). realDt is the wall-clock time that passed;
    // negative means "the same as dt", which is what headless runs use.
    void Tick(float dt, float realDt = -1.0f);
    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    Random& GetRandom() { return m_Random; }
    RoutineScheduler& Routines() { return m_Routines; }

    // Systems.
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        InsertSystem(std::move(system));
        return ref;
    }
    // The first system (in order) that is a T, or nullptr. Answers are kept per type until
    // the list of systems changes, so a lookup every frame costs no cast.
    template <typename T>
    T* GetSystem() const {
        const std::type_info* type = &typeid(T);
        for (const SystemLookup& l : m_SystemLookups)
            if (l.type == type) return static_cast<T*>(l.system);
        T* found = nullptr;
        for (const auto& s : m_Systems)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        m_SystemLookups.push_back({type, found});
        return found;
    }

    // Application notices to every live component.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum Phase { FixedPhase = 0, UpdatePhase = 1, LatePhase = 2 };

    void InsertSystem(std::unique_ptr<WorldSystem> system);
    void OnComponentAttached(Component& c);
    void RefreshActive(GameObject& object);  // after SetActive or SetParent
    void ActivateTree(GameObject& object, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToPhases(Component& c);
    void RemoveFromPhases(Component& c);
    void RunStarts();
    void RunPhase(Phase phase);
    void CompactPhase(Phase phase);
    void FlushDestroyed();
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FinishSceneLoad();
    template <typename Fn>
    void ForEachLiveComponent(Fn&& fn);

    Time m_Time;
    Random m_Random;
    RoutineScheduler m_Routines;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    std::map<std::string, SceneBuilder, std::less<>> m_Builders;
    SceneBuilder m_Fallback;
    SceneExists m_FallbackExists;
    std::string m_PendingScene;
    std::vector<std::unique_ptr<WorldSystem>> m_Systems;
    struct SystemLookup {
        const std::type_info* type;
        void* system;  // the T* GetSystem<T> found (nullptr: none)
    };
    mutable std::vector<SystemLookup> m_SystemLookups;  // cleared whenever m_Systems changes
    std::vector<Component*> m_PhaseLists[3];
    bool m_PhaseDirty[3] = {false, false, false};
    std::vector<HandleId> m_StartQueue;
    std::vector<HandleId> m_StartBatch;
    std::vector<HandleId> m_DestroyObjects;
    std::vector<HandleId> m_DestroyComponents;
    std::vector<HandleId> m_DestroyBatch;
    double m_FixedAccumulator = 0.0;
    int m_ObjectCount = 0;
    World* m_PreviousCurrent = nullptr;
};

}  // namespace engine
