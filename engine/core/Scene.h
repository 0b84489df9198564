// A named tree of objects: the roots in order. The World holds the loaded scene and the
// persistent scene whose objects survive every scene load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    // Room for RootRoom roots from the start, so effects spawned at the root in play do not
    // grow the list.
    static constexpr size_t RootRoom = 256;
    explicit Scene(std::string name, bool persistent = false) : m_Name(std::move(name)), m_Persistent(persistent) {
        m_Roots.reserve(RootRoom);
    }

    const std::string& Name() const { return m_Name; }
    bool IsPersistent() const { return m_Persistent; }
    const std::vector<GameObject*>& Roots() const { return m_Roots; }
    // Object by path from a root ("Canvas/Top/Money"); nullptr when missing.
    GameObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    void AddRoot(GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);

    std::string m_Name;
    bool m_Persistent;
    std::vector<GameObject*> m_Roots;
};

}  // namespace engine
