// Animation-event relays: the shooting event reaches the shooter above the model, and
// content-wired event lists call named methods with their argument.
#include "FxFixture.h"

#include "engine/anim/AnimMethods.h"
#include "game/fx/AnimatorCB.h"
#include "game/fx/FxRegistration.h"

namespace {

// Checks that animation events raised by name on an object end up in component methods. One path
// runs from a relay on the model up to the shooter on its parent, the other from lists in content
// to methods on the relay's own object or a child. Shooter and Probe just record what reaches
// them. Registration comes before any build, because content refers to component types and methods
// by string.
struct Shooter : engine::Component, game::IShooter {
    int shots = 0;
    void Shoot() override { ++shots; }
};

struct Probe : engine::Component {
    std::vector<int> calls;  // -1 for a call without argument
    void Hit() { calls.push_back(-1); }
    void Flag(int value) { calls.push_back(value); }
};

class AnimRelays : public testing_fx::FxTest {
protected:
    // The base set-up runs first: it provides the registry, the content root and the world that
    // the rest of the fixture uses.
    void SetUp() override {
        FxTest::SetUp();
        resources.Registry().Register<Probe>("FxProbe");
        engine::AnimMethods::Register<Probe>("FxProbeHit", &Probe::Hit);
        engine::AnimMethods::Register<Probe>("FxProbeFlag", &Probe::Flag);
        game::RegisterFxAnimMethods();
    }
    // Gives null when the content has errors and leaves the reasons in errors, so callers check
    // the pointer before using it.
    engine::GameObject* Build(const std::string& path, engine::ContentErrors& errors) {
        engine::InstantiateOptions options;
        options.world = world.get();
        return resources.Instantiate(path, options, errors);
    }
};

TEST_F(AnimRelays, ShootingEventFiresTheShooterAboveTheModel) {
    engine::GameObject& person = world->CreateObject("Person");
    auto& shooter = person.AddComponent<Shooter>();
    engine::GameObject& model = world->CreateObject("Model", &person.GetTransform());
    // The model already hangs under the person and the shooter is in place, so the relay can find
    // it by looking upward.
    auto& relay = model.AddComponent<game::AnimatorCB>();
    EXPECT_EQ(&shooter, relay.Player());

    EXPECT_EQ(1, engine::AnimMethods::Invoke(model, "OnStarShoot", {}));
    EXPECT_EQ(1, shooter.shots);
}

TEST_F(AnimRelays, WiredListsCallTheirMethodsWithTheValue) {
    Write("Fx/Wired", R"({ "name": "Wired",
        "components": [ { "type": "NewAnimatorCB",
            "CB_1": [ { "target": "Arm", "method": "FxProbeHit" }, { "target": "", "method": "FxProbeHit" } ],
            "CB_Bool_1": [ { "target": "Arm", "method": "FxProbeFlag" } ] },
          { "type": "FxProbe" } ],
        "children": [ { "name": "Arm", "components": [ { "type": "FxProbe" } ] } ] })");
    engine::ContentErrors errors;
    engine::GameObject* wired = Build("Fx/Wired", errors);
    ASSERT_NE(nullptr, wired) << (errors.Size() ? errors.All()[0].problem : "");
    auto* own = wired->GetComponent<Probe>();
    auto* arm = wired->Find("Arm")->GetComponent<Probe>();

    engine::AnimMethods::Invoke(*wired, "InokeCB_1", {});
    engine::AnimEventArg yes;
    // The event carries an integer, not a bool: 1 counts as true and reaches Flag as 1.
    yes.kind = engine::AnimEventArg::Kind::Int;
    yes.intValue = 1;
    engine::AnimMethods::Invoke(*wired, "InokeCB_Bool_1", yes);
    wired->GetComponent<game::NewAnimatorCB>()->InokeCB_Bool_1(false);
    wired->GetComponent<game::NewAnimatorCB>()->InokeCB_2();  // empty list: nothing

    // In order: -1 from Hit through CB_1, 1 from the event with the integer, 0 from the direct
    // call with false. The own probe is wired only in CB_1, so it gets the single -1.
    EXPECT_EQ((std::vector<int>{-1, 1, 0}), arm->calls);
    EXPECT_EQ((std::vector<int>{-1}), own->calls) << "an empty target is the relay's own object";
}

TEST_F(AnimRelays, BadEventCallsAreReportedAtTheirPlace) {
    // Three entries, each broken differently: an unknown target, no method, and a number instead
    // of an object. One build has to report them all, so checking goes on past the first error.
    // Places count entries from zero.
    Write("Fx/BadWired", R"({ "name": "BadWired", "components": [ { "type": "NewAnimatorCB",
        "CB_2": [ { "target": "Nowhere", "method": "FxProbeHit" }, { "target": "" }, 3 ] } ] })");
    engine::ContentErrors errors;
    EXPECT_EQ(nullptr, Build("Fx/BadWired", errors));
    std::string all;
    for (const auto& e : errors.All()) all += e.place + ": " + e.problem + "\n";
    EXPECT_NE(std::string::npos, all.find("CB_2/0/target")) << all;
    EXPECT_NE(std::string::npos, all.find("needs a \"method\"")) << all;
    EXPECT_NE(std::string::npos, all.find("CB_2/2")) << all;
}

}  // namespace
