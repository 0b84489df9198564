/*
 * Finds objects by path and keeps the root list in step with each root's m_Scene. Transform calls
 * AddRoot and RemoveRoot when an object changes parent or order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : m_Roots) {
        if (root->Name() != rootName || root->IsDestroying()) continue;
        if (slash == std::string_view::npos) return root;
        // Several roots may share a name, so a miss below this one moves on to the next.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(GameObject& object, int index) {
    object.m_Scene = this;
    // An index outside the list appends, which is how the default of -1 means last.
    if (index < 0 || index >= int(m_Roots.size())) m_Roots.push_back(&object);
    else m_Roots.insert(m_Roots.begin() + index, &object);
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase(m_Roots, &object);
    if (object.m_Scene == this) object.m_Scene = nullptr;
}

}  // namespace engine
