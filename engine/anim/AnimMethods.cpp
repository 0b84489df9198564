/*
 * Maps event names to callables for the whole process and dispatches animation events to an
 * object's components. Add fills the map at registration; Invoke offers the event to each enabled
 * component and reports a name nobody took.
 */
#include "engine/anim/AnimMethods.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <map>
#include <set>
#include <vector>

namespace engine {

namespace {

struct Registry {
    std::map<std::string, std::vector<AnimMethods::Thunk>, std::less<>> methods;
    std::set<std::string, std::less<>> warned;
};

// Built on first use, so registration from another file's static initialiser works.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void AnimMethods::Add(std::string_view name, Thunk thunk) {
    Registry& r = GetRegistry();
    auto it = r.methods.find(name);
    if (it == r.methods.end()) it = r.methods.emplace(std::string(name), std::vector<Thunk>{}).first;
    // Several types may share a name; Invoke tries them in registration order.
    it->second.push_back(std::move(thunk));
}

bool AnimMethods::IsRegistered(std::string_view name) { return GetRegistry().methods.count(name) > 0; }

void AnimMethods::Clear() {
    GetRegistry().methods.clear();
    GetRegistry().warned.clear();
}

int AnimMethods::Invoke(GameObject& object, std::string_view name, const AnimEventArg& arg) {
    Registry& r = GetRegistry();
    int calls = 0;
    if (auto it = r.methods.find(name); it != r.methods.end()) {
        // By index: a handler may add components to the object.
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (!c.IsEnabled()) continue;
            // A thunk returns false when the component is not of its type, and the next one is
            // tried.
            for (const Thunk& thunk : it->second)
                if (thunk(c, arg)) {
                    ++calls;
                    break;  // one call per component, even when a base class registered it too
                }
        }
    }
    // Disabled components were skipped, so they count as not handling it. Only the name is
    // remembered, so a second object stays quiet.
    if (calls == 0 && r.warned.find(name) == r.warned.end()) {
        r.warned.emplace(name);
        Log::Warning("anim: no component on '{}' handles the animation event '{}'", object.Name(), name);
    }
    return calls;
}

}  // namespace engine
