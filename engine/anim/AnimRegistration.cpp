#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Setter<std::string>("controller", [](Animator& a, const std::string& name) { a.SetControllerName(name); })
        .Field("speed", &Animator::speed);
}

}  // namespace engine
