/*
 * Puts the navigation components into a registry that is passed in, pairing each property's text
 * name with the code that reads and writes it. NavMeshSource is bound straight to its data
 * members, while the NavAgent values go through set and get functions, apart from one plain flag.
 */
#include "engine/nav/NavRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    // Pairs each enumerator with its text form; a shape added to NavSourceShape needs its own pair
    // here to have a name.
    registry.Enum<NavSourceShape>("NavSourceShape", {{"Box", NavSourceShape::Box}, {"Quad", NavSourceShape::Quad}});
    registry.Register<NavMeshSource>("NavMeshSource")
        .Field("shape", &NavMeshSource::shape)
        .Field("size", &NavMeshSource::size)
        .Field("isObstacle", &NavMeshSource::isObstacle);
    // The lambdas call the agent's setters, so whatever those do on a change also happens for
    // registered values; updateRotation is written directly and triggers nothing.
    registry.Register<NavAgent>("NavAgent")
        .Setter<float>("speed", [](NavAgent& a, const float& v) { a.SetSpeed(v); },
                                [](const NavAgent& a) { return a.Speed(); })
        .Setter<float>("acceleration", [](NavAgent& a, const float& v) { a.SetAcceleration(v); },
                                [](const NavAgent& a) { return a.Acceleration(); })
        .Setter<float>("angularSpeed", [](NavAgent& a, const float& v) { a.SetAngularSpeed(v); },
                                [](const NavAgent& a) { return a.AngularSpeed(); })
        .Setter<float>("stoppingDistance", [](NavAgent& a, const float& v) { a.SetStoppingDistance(v); },
                                [](const NavAgent& a) { return a.StoppingDistance(); })
        .Setter<float>("radius", [](NavAgent& a, const float& v) { a.SetRadius(v); },
                                [](const NavAgent& a) { return a.Radius(); })
        .Setter<float>("height", [](NavAgent& a, const float& v) { a.SetHeight(v); },
                                [](const NavAgent& a) { return a.Height(); })
        .Field("updateRotation", &NavAgent::updateRotation);
}

}  // namespace engine
