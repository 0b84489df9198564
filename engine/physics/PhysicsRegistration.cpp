/*
 * Describes the colliders and the rigid body to a component registry as named, typed properties. A
 * shared template registers the properties common to colliders and hands back the registration, to
 * which each concrete shape chains its own sizes. Access goes through set and get functions, so a
 * registered value passes the same clamping and change notice as a call from code.
 */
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
    // The type of r depends on C, so the template keyword is needed for the compiler to read the
    // angle brackets as template arguments.
    r.template Setter<bool>("isTrigger", [](C& c, const bool& t) { c.SetTrigger(t); }, [](const C& c) { return c.IsTrigger(); });
    r.template Setter<Vec3>("center", [](C& c, const Vec3& v) { c.SetCenter(v); }, [](const C& c) { return c.Center(); });
    // Returned so that the caller can go on chaining properties for the same type.
    return r;
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // Size, and the radius and height below, are clamped to zero or more by their setters, so a
    // negative number is stored as 0.
    RegisterCollider<BoxCollider>(registry, "BoxCollider")
        .Setter<Vec3>("size", [](BoxCollider& c, const Vec3& s) { c.SetSize(s); }, [](const BoxCollider& c) { return c.Size(); });
    RegisterCollider<SphereCollider>(registry, "SphereCollider")
        .Setter<float>("radius", [](SphereCollider& c, const float& r) { c.SetRadius(r); }, [](const SphereCollider& c) { return c.Radius(); });
    RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
        .Setter<float>("radius", [](CapsuleCollider& c, const float& r) { c.SetRadius(r); }, [](const CapsuleCollider& c) { return c.Radius(); })
        .Setter<float>("height", [](CapsuleCollider& c, const float& h) { c.SetHeight(h); }, [](const CapsuleCollider& c) { return c.Height(); });
    // The point list is copied on the way in, because SetPoints takes it by value, and again on
    // the way out, because the lambda returns a value.
    RegisterCollider<MeshCollider>(registry, "MeshCollider")
        .Setter<std::vector<Vec3>>("points", [](MeshCollider& c, const std::vector<Vec3>& p) { c.SetPoints(p); },
                                      [](const MeshCollider& c) { return c.Points(); });
    // Constraints are exposed as an int but narrowed to 8 bits when set, so only the low byte
    // arrives: 256 becomes 0.
    registry.Register<Rigidbody>("Rigidbody")
        .Setter<float>("mass", [](Rigidbody& b, const float& m) { b.SetMass(m); }, [](const Rigidbody& b) { return b.Mass(); })
        .Setter<bool>("useGravity", [](Rigidbody& b, const bool& g) { b.SetUseGravity(g); }, [](const Rigidbody& b) { return b.UseGravity(); })
        .Setter<bool>("isKinematic", [](Rigidbody& b, const bool& k) { b.SetKinematic(k); }, [](const Rigidbody& b) { return b.IsKinematic(); })
        .Setter<float>("drag", [](Rigidbody& b, const float& d) { b.SetDrag(d); }, [](const Rigidbody& b) { return b.Drag(); })
        .Setter<float>("angularDrag", [](Rigidbody& b, const float& d) { b.SetAngularDrag(d); }, [](const Rigidbody& b) { return b.AngularDrag(); })
        .Setter<int>("constraints", [](Rigidbody& b, const int& bits) { b.SetConstraints(uint8_t(bits)); }, [](const Rigidbody& b) { return int(b.Constraints()); });
}

}  // namespace engine
