// Animation-event relays placed on a model whose animations call back into game code.
//
// AnimatorCB sits on a shooting person's model: the shooting clip's "OnStarShoot" event
// fires one shot of the person above it. A person that shoots implements IShooter;
// AnimatorCB finds the first IShooter component among its object and parents
// when created (again on the first event if there was none yet) and keeps only a weak
// handle to it.
//
// NewAnimatorCB holds event lists wired in content: "InokeCB_1" .. "InokeCB_3" and
// "InokeCB_Bool_1" events run every call of CB_1 .. CB_3 and CB_Bool_1. Each call names an
// object of the same file and a method name registered with engine::AnimMethods (the same
// names animation events use); the method gets no argument, or for CB_Bool_1 the value as
// an int (0 or 1). An empty target means the NewAnimatorCB's own object:
//
//   { "type": "NewAnimatorCB", "CB_1": [ { "target": "Body", "method": "OnStarShoot" } ],
//     "CB_Bool_1": [ { "target": "", "method": "SetOpen" } ] }
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace game {

// A component that fires one shot when its shooting animation says so.
class IShooter {
public:
    virtual ~IShooter() = default;
    virtual void Shoot() = 0;
};

class AnimatorCB : public engine::Component {
public:
    engine::WeakRef<engine::Component> player;  // the IShooter among its parents

    void Awake() override;
    void OnStarShoot();
    IShooter* Player() const;

private:
    void FindPlayer();
};

// One editor-wired call: a method registered with AnimMethods on an object of the file.
struct AnimEventCall {
    engine::WeakRef<engine::GameObject> target;  // empty: the caller's own object
    std::string method;
};

class NewAnimatorCB : public engine::Component {
public:
    std::vector<AnimEventCall> CB_1;
    std::vector<AnimEventCall> CB_2;
    std::vector<AnimEventCall> CB_3;
    std::vector<AnimEventCall> CB_Bool_1;

    void InokeCB_1();
    void InokeCB_2();
    void InokeCB_3();
    void InokeCB_Bool_1(bool value);
    // The animation-event form of InokeCB_Bool_1 (events carry numbers): non-zero is true.
    void InokeCB_Bool_1Event(int value) { InokeCB_Bool_1(value != 0); }

private:
    void Run(const std::vector<AnimEventCall>& calls, int arg, bool hasArg);
};

}  // namespace game

namespace engine {
// {"target": "path/in/file", "method": "Name"}
template <>
struct FieldCodec<game::AnimEventCall> {
    static constexpr bool Supported = true;
    static bool Read(const Json& j, game::AnimEventCall& out, ReadContext& context);
    static void Write(const game::AnimEventCall& v, Json& out, const ComponentRegistry& registry);
    static std::string TypeName() { return "event call {target, method}"; }
};
}  // namespace engine
