#include "engine/physics/PhysicsRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// The fields every collider shares.
template <typename C>
TypeRegistration<C> RegisterCollider(ComponentRegistry& registry, const char* name) {
    auto r = registry.Register<C>(name);
    r.template Setter<bool>("isTrigger", [](C& c, const bool& t) { c.SetTrigger(t); });
    r.template Setter<Vec3>("center", [](C& c, const Vec3& v) { c.SetCenter(v); });
    return r;
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    RegisterCollider<BoxCollider>(registry, "BoxCollider")
        .Setter<Vec3>("size", [](BoxCollider& c, const Vec3& s) { c.SetSize(s); });
    RegisterCollider<SphereCollider>(registry, "SphereCollider")
        .Setter<float>("radius", [](SphereCollider& c, const float& r) { c.SetRadius(r); });
    RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
        .Setter<float>("radius", [](CapsuleCollider& c, const float& r) { c.SetRadius(r); })
        .Setter<float>("height", [](CapsuleCollider& c, const float& h) { c.SetHeight(h); });
    RegisterCollider<MeshCollider>(registry, "MeshCollider")
        .Setter<std::vector<Vec3>>("points", [](MeshCollider& c, const std::vector<Vec3>& p) { c.SetPoints(p); });
    registry.Register<Rigidbody>("Rigidbody")
        .Setter<float>("mass", [](Rigidbody& b, const float& m) { b.SetMass(m); })
        .Setter<bool>("useGravity", [](Rigidbody& b, const bool& g) { b.SetUseGravity(g); })
        .Setter<bool>("isKinematic", [](Rigidbody& b, const bool& k) { b.SetKinematic(k); })
        .Setter<float>("drag", [](Rigidbody& b, const float& d) { b.SetDrag(d); })
        .Setter<float>("angularDrag", [](Rigidbody& b, const float& d) { b.SetAngularDrag(d); })
        .Setter<int>("constraints", [](Rigidbody& b, const int& bits) { b.SetConstraints(uint8_t(bits)); });
}

}  // namespace engine
