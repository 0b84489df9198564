/*
 * Implements the object's own state changes and hands their lifecycle effects to the World: a
 * changed active flag goes to RefreshActive, a new component to OnComponentAttached.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : m_World(&world), m_Name(std::move(name)), m_Transform(*this) {
    m_Handle = HandleTable::Register(this);
}

GameObject::~GameObject() { HandleTable::Release(m_Handle); }

Scene* GameObject::GetScene() const {
    const Transform* t = &m_Transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject().m_Scene;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    m_World->RefreshActive(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        Log::Error("SetLayer: layer {} of '{}' is outside 0..31", layer, m_Name);
        return;
    }
    m_Layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : m_Transform.Children()) child->GetGameObject().SetLayerRecursively(layer);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_Owner = this;
    // Registered as a Component pointer, the type WeakRef casts the stored void* back to, and
    // before the World is told, since Awake may already need the handle.
    c.m_Handle = HandleTable::Register(&c);
    m_Components.push_back(std::move(component));
    m_World->OnComponentAttached(c);
    return c;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = m_Transform.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

}  // namespace engine
