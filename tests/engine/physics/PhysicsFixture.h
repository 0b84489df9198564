// Small helpers shared by the physics tests: a world with physics and a probe component
// that records the notices it gets.
#pragma once

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Records "enter:<other object>" / "exit:<other object>" / "hit:<other object>".
class Probe : public Component {
public:
    std::vector<std::string> notices;
    void OnTriggerEnter(Component& other) override { notices.push_back("enter:" + other.Name()); }
    void OnTriggerExit(Component& other) override { notices.push_back("exit:" + other.Name()); }
    void OnCollisionEnter(Component& other) override { notices.push_back("hit:" + other.Name()); }
    int Count(const std::string& line) const { return int(std::count(notices.begin(), notices.end(), line)); }
};

constexpr float Frame = 0.02f;  // one fixed step per frame

inline GameObject& MakeObject(World& world, const char* name, const Vec3& position, Transform* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
}

}  // namespace physics_test
