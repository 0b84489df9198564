// The find-or-create singleton component base. inst() returns the one T: the live instance
// if there is one, else an active T found in the loaded scenes, else a new persistent object
// named T::ClassName carrying a new T. OnInit runs once each time inst() resolves a new
// instance. Only for managers that must exist on first use (ToolManager); other components
// set a static Inst themselves.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <mutex>
#include <string>

namespace game {

template <typename T>
class MonoSingleton : public engine::Component {
public:
    // The instance; nullptr only when no world exists (a programmer error, logged once).
    static T* inst() {
        if (T* live = Live()) return live;
        std::lock_guard<std::mutex> lock(s_Lock);
        if (T* live = Live()) return live;
        engine::World* world = engine::World::Current();
        if (world == nullptr) {
            engine::Log::ErrorOnce(T::ClassName, std::string(T::ClassName) + ": no world to create the singleton in");
            return nullptr;
        }
        T* found = world->template FindObjectOfType<T>();
        if (found == nullptr) {
            engine::GameObject& object = world->CreateObject(T::ClassName);
            world->DontDestroyOnLoad(object);
            found = &object.AddComponent<T>();
        }
        s_Instance = static_cast<engine::Component*>(found);
        found->OnInit();
        return found;
    }

    virtual void OnInit() {}

private:
    static T* Live() {
        T* t = static_cast<T*>(s_Instance.Get());
        return (t && !t->GetGameObject().IsDestroying()) ? t : nullptr;
    }
    static inline engine::WeakRef<engine::Component> s_Instance;  // T is incomplete here
    static inline std::mutex s_Lock;
};

}  // namespace game
