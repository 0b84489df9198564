/*
 * Drives a World by hand, one Tick per frame, and checks when component hooks run and when objects
 * disappear. Probe components append their hook calls to a shared Journal, so the order of its
 * lines is the order of the calls. A frame runs Start, FixedUpdate, Update and LateUpdate, then
 * carries out pending destruction. Waking and activation take effect at once, while Destroy and
 * LoadScene wait for the end of a frame. Later tests cover scene changes, weak handles,
 * application notices and system lookup.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every lifecycle call as "<name>.<hook>".
struct Journal {
    // Probes of one test share this list, so calls on different objects can be ordered against
    // each other.
    std::vector<std::string> lines;
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    // Gives the first match, or -1 when the line is absent. Note that -1 also compares below every
    // real position.
    int IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : int(it - lines.begin());
    }
};

// Notes each hook under its tag, as in "a.Start". The journal is held by reference, so the tests
// declare it before the World and it is destroyed after it.
class Probe : public Component {
public:
    Probe(Journal& journal, std::string tag) : m_Journal(journal), m_Tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // The call is noted before the callback runs, so lines caused by the callback come after
        // this Update. Calling an empty std::function would throw, hence the test.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Probe&)> onUpdate;

private:
    void Note(const char* hook) { m_Journal.lines.push_back(m_Tag + "." + hook); }
    Journal& m_Journal;
    std::string m_Tag;
};

// Overrides Update alone, for tests that need a frame count or an object to look up rather than a
// journal.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

constexpr float Frame = 1.0f / 50.0f;  // one fixed step per frame

}  // namespace

TEST(Lifecycle, HooksRunInOrderAndStartWaitsForTheNextFrame) {
    Journal j;
    World world;
    auto& object = world.CreateObject("A");
    object.AddComponent<Probe>(j, "a");
    // Both hooks ran inside AddComponent, before any Tick. Start is left for the frame.
    EXPECT_EQ((std::vector<std::string>{"a.Awake", "a.OnEnable"}), j.lines);

    world.Tick(Frame);
    EXPECT_EQ((std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                        "a.LateUpdate"}),
              j.lines);

    j.lines.clear();
    // Destroyed between frames, the object still gets one full round of updates before OnDisable
    // and OnDestroy.
    world.Destroy(object);
    EXPECT_TRUE(j.lines.empty()) << "destruction waits for the end of the frame";
    world.Tick(Frame);
    EXPECT_EQ((std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}),
              j.lines);
    EXPECT_EQ(0, world.ObjectCount());
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Journal j;
    World world;
    auto& spawner = world.CreateObject("Spawner").AddComponent<Probe>(j, "s");
    spawner.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.GetWorld().CreateObject("Child").AddComponent<Probe>(j, "c");
    };
    world.Tick(Frame);
    // The child wakes inside the spawner's Update, but it does not join the LateUpdate that
    // follows in the same frame.
    EXPECT_EQ(1, j.Count("c.Awake"));
    EXPECT_EQ(0, j.Count("c.Start"));
    EXPECT_EQ(0, j.Count("c.Update"));
    EXPECT_EQ(0, j.Count("c.LateUpdate")) << "no update phase before Start";
    j.lines.clear();
    world.Tick(Frame);
    // Position 0 puts the child's Start ahead of the spawner's FixedUpdate too, so starts come
    // before the update phases of the whole world and not just of the child.
    EXPECT_EQ(0, j.IndexOf("c.Start")) << "Start opens the next frame";
    EXPECT_LT(j.IndexOf("c.Start"), j.IndexOf("c.FixedUpdate"));
    EXPECT_EQ(1, j.Count("c.Update"));
}

TEST(Lifecycle, ObjectDestroyedDuringUpdateIsGoneAtFrameEnd) {
    Journal j;
    World world;
    auto& victim = world.CreateObject("Victim");
    victim.AddComponent<Probe>(j, "v");
    WeakRef<GameObject> victimRef(victim);
    auto& killer = world.CreateObject("Killer").AddComponent<Probe>(j, "k");
    killer.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        if (auto* v = victimRef.Get()) self.GetWorld().Destroy(*v);
        EXPECT_TRUE(victimRef.IsAlive()) << "still there until the frame ends";
    };
    world.Tick(Frame);
    // The victim is already gone after the first frame. The second one shows that OnDestroy is not
    // called again.
    world.Tick(Frame);
    EXPECT_FALSE(victimRef.IsAlive());
    EXPECT_EQ(1, j.Count("v.OnDestroy"));
    EXPECT_LT(j.IndexOf("v.OnDisable"), j.IndexOf("v.OnDestroy"));
    EXPECT_EQ(1, world.ObjectCount());
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesWhenActivated) {
    Journal j;
    World world;
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    // The child keeps its own active flag while the parent switches it off in the hierarchy, and
    // the hooks follow the hierarchy state.
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    child.AddComponent<Probe>(j, "c");
    world.Tick(Frame);
    EXPECT_TRUE(j.lines.empty()) << "no hook runs while the object is inactive";

    parent.SetActive(true);
    // The delayed Awake and OnEnable run inside SetActive on the parent, without waiting for a
    // Tick.
    EXPECT_EQ((std::vector<std::string>{"c.Awake", "c.OnEnable"}), j.lines);
    world.Tick(Frame);
    EXPECT_EQ(1, j.Count("c.Start"));

    // Switching off and on again repeats only the OnDisable and OnEnable pair. Awake stays at one
    // call.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(1, j.Count("c.Awake"));
    EXPECT_EQ(2, j.Count("c.OnEnable"));
    EXPECT_EQ(1, j.Count("c.OnDisable"));
    world.Tick(Frame);
    EXPECT_EQ(1, j.Count("c.Start")) << "Start runs once";
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    Journal j;
    World world;
    auto& probe = world.CreateObject("A").AddComponent<Probe>(j, "a");
    // Awake has already run in AddComponent, so what disabling holds back here is Start and the
    // updates.
    probe.SetEnabled(false);
    world.Tick(Frame);
    EXPECT_EQ(0, j.Count("a.Start"));
    EXPECT_EQ(0, j.Count("a.Update"));
    probe.SetEnabled(true);
    world.Tick(Frame);
    EXPECT_EQ(1, j.Count("a.Start"));
    EXPECT_EQ(1, j.Count("a.Update"));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    World world;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& c = world.CreateObject("A").AddComponent<Counter>();
    // A frame of zero length lets Start run without adding time to the fixed-step count.
    world.Tick(0.0f);  // Start
    // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s. The count is
    // exact, so rounding in the summed frame times must not lose the last step.
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(50, c.steps);
    // Frames still run with their normal length, but scaled time stands still and no step falls
    // due.
    world.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(50, c.steps) << "no fixed step while time is frozen";
}

TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
    Journal j;
    World world;
    auto& object = world.CreateObject("A");
    auto& probe = object.AddComponent<Probe>(j, "a");
    auto& other = object.AddComponent<UpdateOnly>();
    world.Tick(Frame);
    // Lookup stops finding the component at once, while OnDestroy waits for the next Tick. The
    // object and its other component carry on, which is why updates reaches 2.
    world.Destroy(probe);
    EXPECT_EQ(nullptr, object.GetComponent<Probe>()) << "a destroyed component is no longer found";
    world.Tick(Frame);
    EXPECT_EQ(1, j.Count("a.OnDestroy"));
    EXPECT_EQ(1, object.ComponentCount());
    EXPECT_EQ(2, other.updates);
}

TEST(Lifecycle, FindsComponentsInHierarchyOrder) {
    World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B", &a.GetTransform());
    auto& c = world.CreateObject("C");
    auto& ua = a.AddComponent<UpdateOnly>();
    auto& ub = b.AddComponent<UpdateOnly>();
    auto& uc = c.AddComponent<UpdateOnly>();
    std::vector<UpdateOnly*> found;
    world.FindObjectsOfType(found);
    EXPECT_EQ((std::vector<UpdateOnly*>{&ua, &ub, &uc}), found);

    // Inactive objects are left out unless the second argument is true, so the search finds two
    // components and then three.
    b.SetActive(false);
    found.clear();
    world.FindObjectsOfType(found);
    EXPECT_EQ((std::vector<UpdateOnly*>{&ua, &uc}), found);
    found.clear();
    world.FindObjectsOfType(found, true);
    EXPECT_EQ(3u, found.size());
    EXPECT_EQ(&ua, world.FindObjectOfType<UpdateOnly>());
    EXPECT_EQ(&ua, ua.GetComponentInChildren<UpdateOnly>(true)) << "searches itself first";
    EXPECT_EQ(&ub, ub.GetComponentInParent<UpdateOnly>()) << "searches itself first";
    EXPECT_EQ(&uc, uc.GetComponent<UpdateOnly>());
}

TEST(Lifecycle, PersistentObjectsSurviveSceneLoads) {
    Journal j;
    World world;
    // The builder runs when the scene is swapped in, not when LoadScene is called, so whatever it
    // captures must still exist then. Returning true reports success.
    world.RegisterScene("Level", [&](World& w, const std::string&) {
        w.CreateObject("LevelThing").AddComponent<Probe>(j, "level");
        return true;
    });
    auto& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<Probe>(j, "keep");
    world.CreateObject("Temp").AddComponent<Probe>(j, "temp");
    // Must be set before the swap, which destroys the other objects of the old scene, such as
    // Temp.
    world.DontDestroyOnLoad(keeper);

    // True means that the name is known and the load is queued. The old scene still runs its frame
    // before the new one is built.
    ASSERT_TRUE(world.LoadScene("Level"));
    EXPECT_EQ(0, j.Count("level.Awake")) << "the load waits for the end of the frame";
    world.Tick(Frame);
    EXPECT_EQ("Level", world.ActiveScene().Name());
    EXPECT_EQ(1, j.Count("temp.OnDestroy"));
    EXPECT_EQ(0, j.Count("keep.OnDestroy"));
    EXPECT_EQ(1, j.Count("level.Awake"));
    EXPECT_NE(nullptr, world.Find("Keeper"));
    EXPECT_NE(nullptr, world.Find("LevelThing"));

    EXPECT_FALSE(world.LoadScene("Nowhere"));
    world.Tick(Frame);
    EXPECT_EQ("Level", world.ActiveScene().Name()) << "an unknown scene leaves the current one";
}

TEST(Lifecycle, WeakHandlesReadEmptyAfterDestruction) {
    World world;
    auto& object = world.CreateObject("A");
    auto& child = world.CreateObject("B", &object.GetTransform());
    auto& comp = child.AddComponent<UpdateOnly>();
    WeakRef<GameObject> objectRef(object);
    WeakRef<UpdateOnly> compRef(comp);
    // A handle to a derived type converts to one of its base, and both read empty once the
    // component is destroyed.
    WeakRef<Component> baseRef(compRef);
    EXPECT_EQ(&comp, compRef.Get());
    EXPECT_EQ(&comp, baseRef.Get());
    // Only the parent is destroyed here. The child and its component go with it, which compRef
    // shows.
    world.Destroy(object);
    world.Tick(Frame);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(nullptr, baseRef.Get());

    // A new object in the freed slot does not revive the old handle.
    auto& fresh = world.CreateObject("C");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(WeakRef<GameObject>(fresh));
}

TEST(Lifecycle, UnusedPhasesAreDroppedAfterTheirFirstCall) {
    World world;
    auto& c = world.CreateObject("A").AddComponent<UpdateOnly>();
    // Dropping the unused hooks is not visible from here. The test checks that the overridden
    // Update survives it and runs on all five frames.
    for (int i = 0; i < 5; ++i) world.Tick(Frame);
    EXPECT_EQ(5, c.updates);
}

TEST(Lifecycle, ApplicationNoticesReachLiveComponents) {
    World world;
    struct Focus : Component {
        std::vector<bool> seen;
        bool quit = false;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
        void OnApplicationQuit() override { quit = true; }
    };
    auto& a = world.CreateObject("A").AddComponent<Focus>();
    auto& inactive = world.CreateObject("B");
    auto& b = inactive.AddComponent<Focus>();
    // Switched off before the notices are sent, so the component on it must record nothing.
    inactive.SetActive(false);
    world.SendApplicationFocus(false);
    world.SendApplicationQuit();
    EXPECT_EQ(std::vector<bool>{false}, a.seen);
    EXPECT_TRUE(a.quit);
    EXPECT_TRUE(b.seen.empty());
}

namespace {
struct BaseSystem : WorldSystem {
    int Order() const override { return 20; }
};
// Is also a BaseSystem and sorts before it, 10 against 20, so it can displace an answer already
// given for the base type.
struct LaterSystem final : BaseSystem {
    int Order() const override { return 10; }
};
}  // namespace

// Lookups are kept per type, and a system added later (even one that sorts before an
// earlier answer) is found at once.
TEST(Lifecycle, SystemLookupSeesSystemsAddedLater) {
    World world;
    // Asking before any system exists makes sure that a remembered "not found" does not outlive
    // the next AddSystem.
    EXPECT_EQ(nullptr, world.GetSystem<BaseSystem>());
    BaseSystem& base = world.AddSystem<BaseSystem>();
    EXPECT_EQ(&base, world.GetSystem<BaseSystem>());
    EXPECT_EQ(nullptr, world.GetSystem<LaterSystem>());
    LaterSystem& later = world.AddSystem<LaterSystem>();
    EXPECT_EQ(&later, world.GetSystem<LaterSystem>());
    EXPECT_EQ(static_cast<BaseSystem*>(&later), world.GetSystem<BaseSystem>()) << "the first in order that is one";
}
