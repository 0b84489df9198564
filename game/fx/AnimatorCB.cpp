/*
 * Links animation events to game code in two ways: AnimatorCB fires the shooter found above it,
 * and NewAnimatorCB runs configured lists of method calls. The codec at the end reads and writes
 * those list entries as JSON.
 */
#include "game/fx/AnimatorCB.h"

#include "engine/anim/AnimMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace game {

// ---- AnimatorCB ----

void AnimatorCB::FindPlayer() {
    IShooter* shooter = GetComponentInParent<IShooter>();
    // The shooter is kept as a component so that a weak reference can track it; Player() casts
    // back to the interface. Finding no shooter stores null.
    player = engine::WeakRef<engine::Component>(dynamic_cast<engine::Component*>(shooter));
}

void AnimatorCB::Awake() { FindPlayer(); }

IShooter* AnimatorCB::Player() const { return dynamic_cast<IShooter*>(player.Get()); }

void AnimatorCB::OnStarShoot() {
    // Looks again if there was no shooter at Awake or the one found has since been destroyed.
    if (!player) FindPlayer();
    if (IShooter* shooter = Player()) shooter->Shoot();
    else engine::Log::WarningOnce("AnimatorCB:" + Name(), "AnimatorCB: '" + Name() + "' has no shooter above it");
}

// ---- NewAnimatorCB ----

void NewAnimatorCB::Run(const std::vector<AnimEventCall>& calls, int arg, bool hasArg) {
    engine::AnimEventArg value;
    if (hasArg) {
        value.kind = engine::AnimEventArg::Kind::Int;
        value.intValue = arg;
        value.floatValue = float(arg);
    }
    // By index: a called method may change the list's owner but not the list.
    for (size_t i = 0; i < calls.size(); ++i) {
        const AnimEventCall& call = calls[i];
        if (call.method.empty()) continue;
        // An id that was never set means this object itself. A target that was set but has been
        // destroyed yields null, and its call is skipped rather than redirected here.
        engine::GameObject* target = call.target.Id() == engine::HandleId{} ? &GetGameObject() : call.target.Get();
        if (target) engine::AnimMethods::Invoke(*target, call.method, value);
    }
}

void NewAnimatorCB::InokeCB_1() { Run(CB_1, 0, false); }
void NewAnimatorCB::InokeCB_2() { Run(CB_2, 0, false); }
void NewAnimatorCB::InokeCB_3() { Run(CB_3, 0, false); }
// The bool travels as an integer argument: true arrives as intValue 1 and floatValue 1.0.
void NewAnimatorCB::InokeCB_Bool_1(bool value) { Run(CB_Bool_1, value ? 1 : 0, true); }

}  // namespace game

namespace engine {

// Returns false on any problem but keeps going through the keys, so one pass reports every error.
// Fields read before a failure stay written in out.
bool FieldCodec<game::AnimEventCall>::Read(const Json& j, game::AnimEventCall& out, ReadContext& context) {
    if (!j.is_object()) {
        context.Error("expected " + TypeName() + ", found " + content::Describe(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope scope(context, it.key());
        // Read stands to the left of && ok so that it still runs after an earlier key has failed.
        if (it.key() == "target") ok = FieldCodec<WeakRef<GameObject>>::Read(it.value(), out.target, context) && ok;
        else if (it.key() == "method") ok = FieldCodec<std::string>::Read(it.value(), out.method, context) && ok;
        else {
            context.Error("unknown key (expected \"target\" or \"method\")");
            ok = false;
        }
    }
    // Catches both an absent "method" and an empty one; "target" may be omitted, which leaves the
    // entry's target as it was.
    if (out.method.empty()) {
        context.Error("an event call needs a \"method\"");
        ok = false;
    }
    return ok;
}

void FieldCodec<game::AnimEventCall>::Write(const game::AnimEventCall& v, Json& out, const ComponentRegistry& registry) {
    out = Json::object();
    FieldCodec<WeakRef<GameObject>>::Write(v.target, out["target"], registry);
    out["method"] = v.method;
}

}  // namespace engine
