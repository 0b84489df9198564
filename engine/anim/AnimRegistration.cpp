/*
 * Exposes Animator to content files, with "controller" going through the name setter and getter
 * while "speed" binds straight to the public member.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Setter<std::string>("controller", [](Animator& a, const std::string& name) { a.SetControllerName(name); },
                                     [](const Animator& a) { return a.ControllerName(); })
        .Field("speed", &Animator::speed);
}

}  // namespace engine
