// An object of a scene: a name, an active flag, a layer, a transform and an ordered list
// of components it owns. Objects are created and destroyed through the World; a
// destroyed object is removed at the end of the frame and its handles read as empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    HandleId Handle() const { return m_Handle; }
    World& GetWorld() const { return *m_World; }
    Scene* GetScene() const;  // the scene of its root object
    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return m_Destroying; }

    int Layer() const { return m_Layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    // Adds a component constructed from args; it is awoken at once when the object is
    // active in the hierarchy.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds an already constructed component (the content loader uses this).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // First component of type T (or derived) in component order, or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_Components)
            if (auto* t = As<T>(c.get()); t && !c->m_Destroying) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_Components)
            if (auto* t = As<T>(c.get()); t && !c->m_Destroying) out.push_back(t);
    }
    // Searches this object and its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents(out);
        for (Transform* child : m_Transform.Children())
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
    }
    // Searches this object and then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    int ComponentCount() const { return int(m_Components.size()); }
    Component& ComponentAt(int index) const { return *m_Components[size_t(index)]; }

    // Descendant object by path ("Root/Close"); nullptr when missing.
    GameObject* Find(std::string_view path) const;

private:
    // dynamic_cast<T*>, by the exact type when T is final (nothing can derive from it): the
    // same answer for a fraction of the cost, on the per-frame lookups of the interface.
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }

    friend class World;
    friend class Transform;
    friend class Scene;
    Component& Attach(std::unique_ptr<Component> component);

    World* m_World;
    std::string m_Name;
    std::string m_Tag;
    HandleId m_Handle;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    Scene* m_Scene = nullptr;  // set on root objects only
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroying = false;
};

}  // namespace engine

namespace engine {

// Component's lookups forward to its object (defined here, where GameObject is complete).
template <typename T>
T* Component::GetComponent() const {
    return m_Owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_Owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return m_Owner->GetComponentInParent<T>();
}

}  // namespace engine
