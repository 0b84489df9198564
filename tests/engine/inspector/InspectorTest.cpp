/*
 * Builds a small object tree holding a probe component whose fields are registered by name, then
 * drives the inspector over it: listing rows, reading fields as JSON, writing them back and
 * drawing a window. The inspector works through the registry, so a component of an unknown type is
 * still listed but its fields cannot be set. Each test gets a fresh scene from the fixture, and
 * edits go to the live component, so the probe itself shows the result.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/inspector/Inspector.h"
#include "engine/inspector/InspectorWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace {

enum class Gait { Walk, Run };

// Carries the kinds of field the tests read and write: number, vector, enum, list, reference, and
// two ints reached through setters. The private one also has a getter; m_WriteOnly is registered
// with a setter alone, so the inspector reports it as not readable.
class Probe : public Component {
public:
    float m_Speed = 2.5f;
    Vec3 offset{1, 2, 3};
    Gait gait = Gait::Walk;
    std::vector<int> steps{1, 2};
    WeakRef<GameObject> target;
    int Hidden() const { return m_Hidden; }
    void SetHidden(int v) { m_Hidden = v; }
    int m_WriteOnly = 0;

private:
    int m_Hidden = 7;
};

// Stays out of the registry, to show what the inspector answers for a type it cannot look up.
class Unregistered : public Component {};

// Members initialise in the order declared, so world and registry must stay ahead of the inspector
// built from them, and each parent ahead of its child. Probe is added before Unregistered, which
// makes it the first entry Inspect returns for child.
struct InspectorScene : ::testing::Test {
    World world;
    ComponentRegistry registry;
    Inspector inspector{world, registry};
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root.GetTransform());
    GameObject& grandchild = world.CreateObject("Grandchild", &child.GetTransform());
    GameObject& other = world.CreateObject("Other");
    Probe& probe = child.AddComponent<Probe>();

    InspectorScene() {
        registry.Enum<Gait>("Gait", {{"Walk", Gait::Walk}, {"Run", Gait::Run}});
        registry.Register<Probe>("Probe")
            .Field("m_Speed", &Probe::m_Speed)
            .Field("offset", &Probe::offset)
            .Field("gait", &Probe::gait)
            .Field("steps", &Probe::steps)
            .Field("target", &Probe::target)
            .Setter<int>("hidden", [](Probe& p, const int& v) { p.SetHidden(v); }, [](const Probe& p) { return p.Hidden(); })
            .Setter<int>("writeOnly", [](Probe& p, const int& v) { p.m_WriteOnly = v; });
        child.AddComponent<Unregistered>();
        grandchild.SetActive(false);
    }
    const InspectorField& Field(std::string_view name) {
        // The static list keeps the returned reference alive after the call, but only until the
        // next call refills it, so the result has to be used at once.
        static std::vector<InspectorComponent> views;
        views = inspector.Inspect(child);
        for (const InspectorField& f : views.at(0).fields)
            if (f.name == name) return f;
        throw std::runtime_error("no field " + std::string(name));
    }
};

}  // namespace

TEST_F(InspectorScene, TreeListsEveryObjectDepthFirstWithTheKeptScene) {
    GameObject& kept = world.CreateObject("Kept");
    world.DontDestroyOnLoad(kept);
    std::vector<InspectorTreeRow> rows;
    inspector.ListTree(rows);
    std::vector<std::string> seen;
    for (const InspectorTreeRow& r : rows)
        seen.push_back(std::string(size_t(r.depth), '.') + r.object->Name() + (r.persistent ? " (kept)" : ""));
    EXPECT_EQ((std::vector<std::string>{"Root", ".Child", "..Grandchild", "Other", "Kept (kept)"}), seen)
        << "inactive objects are listed too";
    // The same vector is refilled, not appended to: 5 rows become the 3 roots Root, Other and
    // Kept.
    inspector.Roots(rows);
    EXPECT_EQ(3u, rows.size());
}

TEST_F(InspectorScene, FieldsReadAsContentFilesWriteThem) {
    world.Tick(0.02f);
    probe.target = &grandchild;
    std::vector<InspectorComponent> views = inspector.Inspect(child);
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ("Probe", views[0].type);
    EXPECT_EQ("(not registered)", views[1].type);
    EXPECT_EQ(json(2.5f), Field("m_Speed").value);
    EXPECT_EQ(json({1.0f, 2.0f, 3.0f}), Field("offset").value);
    EXPECT_EQ(json("Walk"), Field("gait").value);
    EXPECT_EQ(json({1, 2}), Field("steps").value);
    // A reference reads as the path from the root, here even to an inactive object.
    EXPECT_EQ(json("Root/Child/Grandchild"), Field("target").value);
    EXPECT_TRUE(Field("target").isReference);
    EXPECT_EQ(json(7), Field("hidden").value);
    EXPECT_FALSE(Field("writeOnly").readable);
}

// An edit goes through the same reader a content file's value does: it changes the live
// component, and a value that does not fit is refused with the reader's words.
TEST_F(InspectorScene, EditsChangeTheComponentOrAreRefusedWithAReason) {
    struct Case {
        const char* field;
        json value;
        bool accepted;
        const char* error;  // part of the message when refused
    } cases[] = {
        {"m_Speed", 4.25, true, ""},
        {"offset", {0, -1, 0.5}, true, ""},
        {"gait", "Run", true, ""},
        {"steps", {3, 4, 5}, true, ""},
        {"target", "Other", true, ""},
        {"hidden", 11, true, ""},
        {"writeOnly", 3, true, ""},
        {"m_Speed", "fast", false, "number"},
        {"gait", "Fly", false, "Walk, Run"},
        {"target", "Nowhere", false, "no object at path 'Nowhere'"},  // keeps "Other"
        {"steps", {1, "x"}, false, "int"},                               // keeps {3, 4, 5}
        {"missing", 1, false, "no field 'missing'"},
    };
    // Cases run in order on one probe. The refused values for m_Speed, gait, target and steps come
    // after accepted ones, so the checks below the loop show that a refusal leaves the field
    // alone. The list {1, "x"} is refused whole, though its first element fits.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(c.accepted, inspector.SetField(probe, c.field, c.value, &error)) << c.field << " " << c.value;
        // An accepted row has an empty text, which find locates at 0, so one check serves both
        // kinds of row.
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.field << ": " << error;
    }
    EXPECT_EQ(4.25f, probe.m_Speed) << "the refused text kept the accepted value";
    EXPECT_EQ(Vec3(0, -1, 0.5f), probe.offset);
    EXPECT_EQ(Gait::Run, probe.gait);
    EXPECT_EQ((std::vector<int>{3, 4, 5}), probe.steps);
    EXPECT_EQ(&other, probe.target.Get());
    EXPECT_EQ(11, probe.Hidden());
    EXPECT_EQ(3, probe.m_WriteOnly);
    std::string error;
    EXPECT_FALSE(inspector.SetField(*child.GetComponent<Unregistered>(), "position", json({0, 0, 0}), &error));
    EXPECT_NE(std::string::npos, error.find("not registered"));
}

// Closed, the window takes no events and draws nothing; open, it draws the tree and the
// selection's fields, and its own draw calls are what its list holds.
TEST_F(InspectorScene, WindowDrawsOnlyWhileOpen) {
    InspectorWindow window(inspector);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 20;
    click.button.y = 20;
    EXPECT_FALSE(window.ProcessSdlEvent(&click));
    window.Frame(540, 960, 1.0f / 60.0f);
    EXPECT_TRUE(window.List().Commands().empty());

    inspector.Select(&child);
    window.SetOpen(true);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 20;
    move.motion.y = 20;
    EXPECT_FALSE(window.ProcessSdlEvent(&move)) << "moves reach the game too";
    window.Frame(540, 960, 1.0f / 60.0f);
    window.Frame(540, 960, 1.0f / 60.0f);
    EXPECT_FALSE(window.List().Indices().empty());
    EXPECT_GT(window.OwnDrawCalls(), 0);
    // Three indices make a triangle, so 300 indices would have to count as 100.
    EXPECT_EQ(int(window.List().Indices().size() / 3), window.OwnTriangles());
    // The same click that passed through while the window was closed is now consumed.
    EXPECT_TRUE(window.ProcessSdlEvent(&click)) << "a click on the inspector's window stays there";

    window.SetOpen(false);
    // Closing empties the list at once, without another Frame.
    EXPECT_TRUE(window.List().Indices().empty());
    EXPECT_FALSE(window.ProcessSdlEvent(&click));
    // One tick follows Destroy before the selection is read; by then it must be null, not a
    // pointer to the destroyed object.
    world.Destroy(child);
    world.Tick(0.02f);
    EXPECT_EQ(nullptr, inspector.Selected()) << "the selection does not outlive its object";
}
