// The method registry animation events call into. A component type registers a name
// ("OnAttack") for one of its member functions taking nothing, an int, a float or a
// string; an event with that name calls it on every component of the animator's object
// whose type (or a base of it) registered the name. Register each name once per class
// hierarchy, at start-up (registration allocates; invoking does not).
//
//   AnimMethods::Register<AttackForm>("OnAttack", &AttackForm::OnAttack);  // void OnAttack(int)
//
// An event's argument is converted to what the method takes (int <-> float; a string
// method receives "" for a number). Not thread-safe.
#pragma once

#include "engine/anim/AnimClip.h"
#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

class AnimMethods {
public:
    // Returns true when it handled the call (the component is of the registering type).
    using Thunk = InplaceFunction<bool(Component&, const AnimEventArg&), 32>;

    template <typename T>
    static void Register(std::string_view name, void (T::*method)()) {
        Add(name, [method](Component& c, const AnimEventArg&) { return Call<T>(c, [&](T& t) { (t.*method)(); }); });
    }
    template <typename T>
    static void Register(std::string_view name, void (T::*method)(int)) {
        Add(name, [method](Component& c, const AnimEventArg& a) {
            return Call<T>(c, [&](T& t) { (t.*method)(a.kind == AnimEventArg::Kind::Float ? int(a.floatValue) : a.intValue); });
        });
    }
    template <typename T>
    static void Register(std::string_view name, void (T::*method)(float)) {
        Add(name, [method](Component& c, const AnimEventArg& a) {
            return Call<T>(c, [&](T& t) { (t.*method)(a.kind == AnimEventArg::Kind::Int ? float(a.intValue) : a.floatValue); });
        });
    }
    template <typename T>
    static void Register(std::string_view name, void (T::*method)(std::string_view)) {
        Add(name, [method](Component& c, const AnimEventArg& a) { return Call<T>(c, [&](T& t) { (t.*method)(a.stringValue); }); });
    }
    template <typename T>
    static void Register(std::string_view name, void (T::*method)(const std::string&)) {
        Add(name, [method](Component& c, const AnimEventArg& a) { return Call<T>(c, [&](T& t) { (t.*method)(a.stringValue); }); });
    }

    // Calls `name` on every enabled component of the object that registered it; returns
    // how many were called. Logs once per name when nobody handles it.
    static int Invoke(GameObject& object, std::string_view name, const AnimEventArg& arg);
    static bool IsRegistered(std::string_view name);
    static void Clear();  // tests only

private:
    template <typename T, typename Fn>
    static bool Call(Component& c, Fn&& fn) {
        T* t = dynamic_cast<T*>(&c);
        if (!t) return false;
        fn(*t);
        return true;
    }
    static void Add(std::string_view name, Thunk thunk);
};

}  // namespace engine
