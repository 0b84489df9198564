/*
 * Writes small JSON files into a temporary content folder, loads them through Resources and checks
 * the resulting objects, field values, references and error texts. Component types have to be in
 * the registry and files on disk before a load, because a file names both by string. Good files
 * are checked object by object. Bad ones go through the Instantiate overload that fills a
 * ContentErrors, and must return null with the file, the place and the problem named. Further
 * tests cover names and links that point out of the content folder, and typed records loaded by
 * path.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace engine;
using assets_test::Mode;
using assets_test::Probe;

namespace {

// Member order matters: resources is built from registry, so registry comes first. Destruction
// runs the other way round, so the world and its objects go before the resources and registry they
// were built from.
struct PrefabFixture : ::testing::Test {
    assets_test::TempContent content;
    ComponentRegistry registry;
    Resources resources{registry};
    World world;

    // GoogleTest makes a new fixture for each test, so a type registered or an asset cached in one
    // test can't reach the next.
    void SetUp() override {
        RegisterAssetsComponents(registry);
        assets_test::RegisterTestComponents(registry);
        resources.SetContentRoot(content.Root());
    }
};

// "Target" is a path counted from the object that holds the component, so "Tip" is the Barrel's
// own child wherever the Barrel is placed. The label "barrel" tells a plain copy from one changed
// by an override.
const char* BarrelJson = R"({
  "name": "Barrel",
  "components": [ { "type": "Probe", "m_Label": "barrel", "Target": "Tip" } ],
  "children": [ { "name": "Tip" } ]
})";

// Needs Parts/Barrel and Mats/Red to exist as well. In reference paths "." is the object itself;
// in overrides an empty path is the root of the nested prefab. A single number for scale sets all
// three axes, and m_Big is beyond 32 bits (9000000000 against 4294967295), so a narrowing read
// would show. The enum is given by name here and by number in the override, which covers both
// forms.
const char* TurretJson = R"({
  "name": "Turret", "layer": "UI", "tag": "Gun", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
  "components": [ {
    "type": "Probe", "m_Count": 3, "m_Speed": 1.5, "m_Big": 9000000000, "m_On": true, "m_Label": "hi",
    "m_V2": [1, 2], "m_V3": [1, 2, 3], "m_V4": [1, 2, 3, 4], "m_Tint": "#FF000080", "m_Mode": "Run",
    "m_Numbers": [1, 2, 3], "m_Points": [[0, 0, 1], [0, 1, 0]],
    "Target": "Head/Barrel/Tip", "Peer": "Head/Barrel", "Targets": [".", "Head"],
    "Spawn": "Parts/Barrel", "Mat": "Mats/Red"
  } ],
  "children": [ {
    "name": "Head",
    "children": [ {
      "prefab": "Parts/Barrel",
      "overrides": [
        { "path": "", "components": { "Probe": { "m_Label": "overridden", "m_Mode": 2 } } },
        { "path": "Tip", "active": false }
      ],
      "children": [ { "name": "Added" } ]
    } ]
  } ]
})";

}  // namespace

// Two copies are built from one file, so anything wrongly shared between them shows up as a
// reference into the other copy. The material is named "Mats/Red" but lives in Red.mat.json: the
// suffix depends on the kind of asset.
TEST_F(PrefabFixture, InstantiateBuildsFreshCopiesWithReferencesIntoEachCopy) {
    content.Write("resources/Parts/Barrel.json", BarrelJson);
    content.Write("resources/Turret.json", TurretJson);
    content.Write("resources/Mats/Red.mat.json", R"({"color": "#FF0000", "floats": {"_RimPower": 2}})");

    GameObject* a = resources.Instantiate("Turret", nullptr);
    GameObject* b = resources.Instantiate("Turret", nullptr);
    // Stops the test here, since both pointers are dereferenced below.
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);

    auto* probe = a->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    GameObject* barrel = a->Find("Head/Barrel");
    ASSERT_NE(barrel, nullptr);
    // References point into this copy, and were in place when the component woke.
    EXPECT_EQ(probe->Target.Get(), a->Find("Head/Barrel/Tip"));
    EXPECT_NE(probe->Target.Get(), b->Find("Head/Barrel/Tip"));
    // Peer refers to a component, not an object: the path finds the object and the field's type
    // picks the component on it.
    EXPECT_EQ(probe->Peer.Get(), barrel->GetComponent<Probe>());
    ASSERT_EQ(probe->Targets.size(), 2u);
    EXPECT_EQ(probe->Targets[0].Get(), a);
    EXPECT_EQ(probe->Targets[1].Get(), a->Find("Head"));
    EXPECT_TRUE(probe->targetSetAtAwake);
    EXPECT_EQ(probe->awakeCount, 1);

    // Field values of every kind.
    EXPECT_EQ(probe->m_Count, 3);
    EXPECT_FLOAT_EQ(probe->m_Speed, 1.5f);
    // Would differ if the value passed through a 32-bit int on its way.
    EXPECT_EQ(probe->m_Big, 9000000000LL);
    EXPECT_TRUE(probe->m_On);
    EXPECT_EQ(probe->m_Label, "hi");
    EXPECT_EQ(probe->m_V4, Vec4(1, 2, 3, 4));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502. Red is 0xFF,
    // which gives exactly 1, so it can be compared without a tolerance.
    EXPECT_NEAR(probe->m_Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(probe->m_Tint.r, 1.0f);
    EXPECT_EQ(probe->m_Mode, Mode::Run);
    EXPECT_EQ(probe->m_Numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe->m_Points.at(1), Vec3(0, 1, 0));
    // Loading the Turret keeps only the template's path in Spawn; a copy is made when that path is
    // passed to Instantiate further down.
    EXPECT_EQ(probe->Spawn.path, "Parts/Barrel");
    ASSERT_TRUE(probe->Mat);
    EXPECT_EQ(probe->Mat->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(probe->Mat, b->GetComponent<Probe>()->Mat) << "materials are shared";

    // Object keys.
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_EQ(a->Tag(), "Gun");
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(2));
    EXPECT_NEAR(a->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);

    // The nested instance: its own reference stays inside it, overrides and added children apply.
    auto* barrelProbe = barrel->GetComponent<Probe>();
    EXPECT_EQ(barrelProbe->m_Label, "overridden");
    // The override gives the number 2. Counting Walk, Run, Fly from 0, that is Fly.
    EXPECT_EQ(barrelProbe->m_Mode, Mode::Fly);
    // This path was written in the Barrel's file, so it is resolved from the barrel. From the
    // Turret's root "Tip" would find nothing, as Tip is no direct child there.
    EXPECT_EQ(barrelProbe->Target.Get(), barrel->Find("Tip"));
    // Find has to return switched-off objects too, or this line would dereference null.
    EXPECT_FALSE(barrel->Find("Tip")->IsActiveSelf());
    EXPECT_NE(barrel->Find("Added"), nullptr);

    // A template reference instantiates its own fresh copy.
    GameObject* spawned = resources.Instantiate(probe->Spawn.path, &a->GetTransform());
    ASSERT_NE(spawned, nullptr);
    // Overrides belong to the Turret's nested instance. Had they been written into the loaded
    // Barrel template, this copy would say "overridden".
    EXPECT_EQ(spawned->GetComponent<Probe>()->m_Label, "barrel") << "the template is untouched by overrides";
    EXPECT_EQ(spawned->GetComponent<Probe>()->Target.Get(), spawned->Find("Tip"));
}

// The component is created with its object but isn't woken while the object is inactive. SetActive
// then wakes it at once, without a world tick.
TEST_F(PrefabFixture, InactiveObjectsWakeOnlyWhenSwitchedOn) {
    content.Write("resources/Sleepy.json", R"({"name": "Sleepy", "active": false, "components": [{"type": "Probe"}]})");
    GameObject* object = resources.Instantiate("Sleepy", nullptr);
    ASSERT_NE(object, nullptr);
    auto* probe = object->GetComponent<Probe>();
    EXPECT_EQ(probe->awakeCount, 0);
    object->SetActive(true);
    EXPECT_EQ(probe->awakeCount, 1);
}

// Every kind of bad file fails the load, names the file, the JSON path and the problem, and
// leaves no object behind.
TEST_F(PrefabFixture, BadFilesFailCleanlyWithFileJsonPathAndProblem) {
    // One bad input and the message it must give. The name asked for and the file blamed are
    // separate fields because they can differ: in the cycle case A is loaded and B.json is blamed.
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // resource name -> text
        const char* load;
        const char* file;  // the file the problem is in
        // A JSON path counted from 0, so /children/2 is the third child. Text that doesn't parse
        // has no such path and gives a line and column instead. Empty means the problem concerns
        // the whole file.
        const char* place;
        const char* problem;
    };
    // Loads without problems, so in the override cases the only thing that can fail is the
    // override.
    const std::string good = R"({"name": "Good", "children": [{"name": "Child"}]})";
    // Where a number fails depends on its size. 1e999 is beyond a double (about 1.8e308), so
    // parsing itself stops and only line and column are known. 1e39 fits a double but not a float
    // (about 3.4e38), so the file parses and the field's JSON path can be given. In the cycle, A
    // nests B and B nests A again; the blame falls on B.json, whose entry closes the loop. A
    // problem inside a nested prefab is reported with the inner file and a path that starts at
    // that file's root.
    const std::vector<Case> cases = {
        {"unknown component", {{"Bad.json", R"({"components": [{"type": "Nope"}]})"}}, "Bad", "Bad.json",
         "/components/0/type", "unknown component 'Nope'"},
        {"unknown field", {{"Bad.json", R"({"children": [{}, {}, {"components": [{"type": "Probe", "m_Sped": 1}]}]})"}},
         "Bad", "Bad.json", "/children/2/components/0/m_Sped", "unknown field 'm_Sped' on Probe"},
        {"wrong type", {{"Bad.json", R"({"children": [{}, {}, {"components": [{"type": "Probe", "m_Speed": "fast"}]}]})"}},
         "Bad", "Bad.json", "/children/2/components/0/m_Speed", "wrong type: expected a number"},
        {"wrong type in a list", {{"Bad.json", R"({"components": [{"type": "Probe", "m_Numbers": [1, 2.5]}]})"}},
         "Bad", "Bad.json", "/components/0/m_Numbers/1", "wrong type"},
        {"missing reference", {{"Bad.json", R"({"components": [{"type": "Probe", "Target": "Nowhere"}]})"}}, "Bad",
         "Bad.json", "/components/0/Target", "missing reference: no object at path 'Nowhere'"},
        {"reference to the wrong component",
         {{"Bad.json", R"({"components": [{"type": "Probe", "Peer": "Child"}], "children": [{"name": "Child"}]})"}}, "Bad",
         "Bad.json", "/components/0/Peer", "wrong reference 'Child': object 'Child' has no Probe"},
        {"missing nested prefab", {{"Bad.json", R"({"children": [{"prefab": "Gone/Away"}]})"}}, "Bad", "Bad.json",
         "/children/0/prefab", "missing nested prefab 'Gone/Away'"},
        {"cycle of nested prefabs",
         {{"A.json", R"({"children": [{"prefab": "B"}]})"}, {"B.json", R"({"children": [{"prefab": "A"}]})"}}, "A",
         "B.json", "/children/0/prefab", "cycle of nested prefabs: A -> B -> A"},
        {"bad JSON", {{"Bad.json", "{\n  \"name\": \"X\",\n  \"children\": [ oops ]\n}"}}, "Bad", "Bad.json",
         "line 3, column 17", "bad JSON"},
        {"number beyond a double", {{"Bad.json", "{\n  \"scale\": 1e999\n}"}}, "Bad", "Bad.json", "line 2, column 12",
         "bad JSON: number overflow parsing '1e999'"},
        {"number beyond a float", {{"Bad.json", R"({"components": [{"type": "Probe", "m_V3": [1, 1e39, 0]}]})"}}, "Bad",
         "Bad.json", "/components/0/m_V3/1", "wrong type: expected a number within a float's range"},
        {"scale beyond a float", {{"Bad.json", R"({"scale": -1e300})"}}, "Bad", "Bad.json", "/scale",
         "wrong type: expected a number within a float's range"},
        {"unknown enum name", {{"Bad.json", R"({"components": [{"type": "Probe", "m_Mode": "Swim"}]})"}}, "Bad",
         "Bad.json", "/components/0/m_Mode", "unknown Mode value 'Swim' (expected one of: Walk, Run, Fly)"},
        {"missing material", {{"Bad.json", R"({"components": [{"type": "Probe", "Mat": "Mats/None"}]})"}}, "Bad",
         "Bad.json", "/components/0/Mat", "cannot load Material 'Mats/None'"},
        {"missing template", {{"Bad.json", R"({"components": [{"type": "Probe", "Spawn": "Gone"}]})"}}, "Bad",
         "Bad.json", "/components/0/Spawn", "missing template 'Gone'"},
        {"override of a missing child",
         {{"Good.json", good}, {"Bad.json", R"({"children": [{"prefab": "Good", "overrides": [{"path": "Nope", "active": false}]}]})"}},
         "Bad", "Bad.json", "/children/0/overrides/0/path", "no object 'Nope' in the nested prefab"},
        {"override of one object twice",
         {{"Good.json", good}, {"Bad.json", R"({"prefab": "Good", "overrides": [{"path": "Child"}, {"path": "Child", "active": false}]})"}},
         "Bad", "Bad.json", "/overrides/1/path", "object 'Child' is overridden twice"},
        {"override of a missing component",
         {{"Good.json", good}, {"Bad.json", R"({"prefab": "Good", "overrides": [{"components": {"Probe": {"m_Count": 1}}}]})"}},
         "Bad", "Bad.json", "/overrides/0/components/Probe", "object 'Good' has no Probe to override"},
        {"problem inside a nested file",
         {{"Inner.json", R"({"components": [{"type": "Probe", "m_On": 1}]})"}, {"Bad.json", R"({"children": [{"prefab": "Inner"}]})"}},
         "Bad", "Inner.json", "/components/0/m_On", "wrong type: expected true or false"},
        {"unknown key", {{"Bad.json", R"({"colour": "red"})"}}, "Bad", "Bad.json", "/colour", "unknown key 'colour'"},
        {"unknown layer", {{"Bad.json", R"({"layer": "Nope"})"}}, "Bad", "Bad.json", "/layer", "unknown layer name"},
        {"layer out of range", {{"Bad.json", R"({"layer": 40})"}}, "Bad", "Bad.json", "/layer", "layer 40 is outside 0..31"},
        {"not an object", {{"Bad.json", R"([1, 2])"}}, "Bad", "Bad.json", "", "expected an object node"},
        {"missing prefab", {}, "Nothing/Here", "Nothing/Here.json", "", "missing prefab 'Nothing/Here'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a Good.json or Bad.json left by an earlier case can't
        // supply what this one expects to be missing.
        assets_test::TempContent dir;
        for (const auto& [name, text] : c.files) dir.Write("resources/" + name, text);
        resources.SetContentRoot(dir.Root());
        // The world is shared by all cases. Comparing with the count before the load keeps objects
        // left by one case from failing the later ones too.
        int objectsBefore = world.ObjectCount();
        ContentErrors errors;
        GameObject* object = resources.Instantiate(c.load, InstantiateOptions{}, errors);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(world.ObjectCount(), objectsBefore) << "a failed load leaves nothing behind";
        // Gives for example "<resources>/Bad.json: /layer: unknown layer name". With an empty
        // place the middle part is dropped: "<resources>/Bad.json: expected an object node".
        std::string expected = dir.Resource(c.file) + ": " + (*c.place ? std::string(c.place) + ": " : "") + c.problem;
        // Contains accepts part of a message, which is why some cases give only its beginning,
        // such as "wrong type".
        EXPECT_TRUE(errors.Contains(expected)) << "expected: " << expected << "\nfound:\n"
                                               << [&] {
                                                      // Runs only when the check fails, since GoogleTest
                                                      // evaluates the streamed text just for a failure.
                                                      std::string all;
                                                      for (const auto& e : errors.All()) all += e.ToString() + "\n";
                                                      return all;
                                                  }();
    }
}

TEST_F(PrefabFixture, NamesThatLeaveTheContentFolderAreRefusedWithFileAndPlace) {
    // The files the names point at exist, beside and above the resources folder.
    assets_test::TempContent dir;
    // A missing file would make the load return null as well. With the target really there, a null
    // result has to come from refusing the name.
    dir.Write("Outside.json", R"({"name": "Outside"})");
    dir.Write("Outside.mat.json", R"({"color": "#FF0000"})");
    struct Case {
        const char* text;   // of resources/Bad.json
        const char* place;
        const char* problem;
    };
    // Nested prefabs, materials and templates each take a name from the file, so each is tried.
    // "Parts/../../Outside" goes down one folder and up two, ending at the same place as
    // "../Outside".
    for (const Case& c : {Case{R"({"children": [{"prefab": "../Outside"}]})", "/children/0/prefab", "leaves the content folder"},
                          Case{R"({"components": [{"type": "Probe", "Mat": "../Outside"}]})", "/components/0/Mat", "leaves the content folder"},
                          Case{R"({"components": [{"type": "Probe", "Spawn": "Parts/../../Outside"}]})", "/components/0/Spawn",
                               "leaves the content folder"},
                          Case{R"({"children": [{"prefab": "/etc/passwd"}]})", "/children/0/prefab", "is an absolute path"}}) {
        SCOPED_TRACE(c.text);
        dir.Write("resources/Bad.json", c.text);
        resources.SetContentRoot(dir.Root());
        ContentErrors errors;
        EXPECT_EQ(resources.Instantiate("Bad", InstantiateOptions{}, errors), nullptr);
        // Place and problem are looked for separately because the text between them holds the
        // refused name, which changes from case to case.
        EXPECT_TRUE(errors.Contains(dir.Resource("Bad.json") + ": " + c.place + ": ")) << errors.All().front().ToString();
        EXPECT_TRUE(errors.Contains(c.problem));
    }
    // Asked for directly, by code that took the name from content or configuration.
    ContentErrors errors;
    EXPECT_EQ(resources.Instantiate("../Outside", InstantiateOptions{}, errors), nullptr);
    EXPECT_TRUE(errors.Contains("'../Outside' leaves the content folder"));
    EXPECT_EQ(resources.Load<Material>("../Outside", errors), nullptr);
    // This call and the next take no error list, so the return value is the only sign of the
    // refusal.
    EXPECT_FALSE(resources.PrefabExists("../Outside"));
    EXPECT_EQ(resources.ResourceFile("../Outside", ".json"), "");
}

// None of these names contains "..", so checking the text of a name isn't enough: the links have
// to be resolved before it is known where a file really is.
TEST_F(PrefabFixture, LinksThatLeaveTheContentFolderAreRefusedAndLinksWithinItAreFollowed) {
    namespace fs = std::filesystem;
    assets_test::TempContent outside, dir;
    outside.Write("Secret.json", R"({"name": "Secret"})");
    outside.Write("Deep/Secret.json", R"({"name": "Secret"})");
    // Also creates the resources folder, which must exist before the links below can be put into
    // it.
    dir.Write("resources/Real/Inside.json", R"({"name": "Inside"})");
    // create_symlink takes the target first and the new link second. This link is the file itself;
    // the next is a folder in the middle of a name, so both positions are covered.
    fs::create_symlink(fs::path(outside.Root()) / "Secret.json", fs::path(dir.Resource("File.json")));
    fs::create_symlink(fs::path(outside.Root()) / "Deep", fs::path(dir.Resource("Folder")));
    fs::create_symlink(fs::path(dir.Resource("Real")), fs::path(dir.Resource("Alias")));
    resources.SetContentRoot(dir.Root());
    for (const char* name : {"File", "Folder/Secret"}) {
        SCOPED_TRACE(name);
        ContentErrors errors;
        EXPECT_EQ(resources.Instantiate(name, InstantiateOptions{}, errors), nullptr);
        EXPECT_TRUE(errors.Contains("a symbolic link leads outside the content folder")) << (errors.Empty() ? "" : errors.All()[0].ToString());
    }
    ContentErrors errors;
    GameObject* inside = resources.Instantiate("Alias/Inside", InstantiateOptions{}, errors);
    ASSERT_NE(inside, nullptr) << "a link that stays inside is an ordinary folder";
    world.DestroyImmediate(*inside);
}

// ContentNameProblem returns an empty text for an allowed name and a description otherwise. It
// works on the name alone; no file is needed.
TEST(ContentNames, OnlyRelativeNamesWithoutDotDotAreAllowed) {
    // Two dots are refused only as a whole path segment, so "a..b" and "..hidden" pass.
    for (const char* good : {"Map/Map1", "Boss", "a..b/c", "UI/..hidden", "x/./y"}) EXPECT_EQ(ContentNameProblem(good), "") << good;
    // Any ".." segment is refused, even in "a/..", which wouldn't leave the folder. Backslashes
    // count as separators too.
    for (const char* bad : {"..", "../x", "a/../../b", "a/..", "/abs", "\\abs", "a\\..\\b"})
        EXPECT_NE(ContentNameProblem(bad), "") << bad;
    // The length is given so that the zero byte stays part of the name. Built from the bare
    // literal, the view would end at "a", which is allowed.
    EXPECT_NE(ContentNameProblem(std::string_view("a\0b", 3)), "");
}

TEST_F(PrefabFixture, EveryProblemOfAFileIsReportedInOnePass) {
    content.Write("resources/Bad.json",
                  R"({"components": [{"type": "Probe", "m_Count": "x", "m_Nope": 1}, {"type": "Nope"}], "children": [{"prefab": "Gone"}]})");
    ContentErrors errors;
    EXPECT_EQ(resources.Instantiate("Bad", InstantiateOptions{}, errors), nullptr);
    // The wrong type of m_Count, the unknown m_Nope, the unknown component Nope and the missing
    // prefab Gone: a problem doesn't end the reading of the rest.
    EXPECT_EQ(errors.Size(), 4u);
}

namespace {
// A plain struct without a base class, filled from JSON by the members registered in the test
// below.
struct TestConfig {
    std::vector<std::string> Names;
    std::vector<int> Counts;
    PrefabRef Template;
    std::vector<MaterialPtr> Skins;
    // Not registered as a field; only the "Double" setter writes it.
    int doubled = 0;
};
}  // namespace

TEST_F(PrefabFixture, RecordsLoadByPathOnceAndAreShared) {
    // The registered name must match the "record" key in the file. A setter gets the parsed value
    // and may store something else: 21 in the file becomes 42 in doubled.
    registry.RegisterRecord<TestConfig>("TestConfig")
        .Field("Names", &TestConfig::Names)
        .Field("Counts", &TestConfig::Counts)
        .Field("Template", &TestConfig::Template)
        .Field("Skins", &TestConfig::Skins)
        .Setter<int>("Double", [](TestConfig& c, const int& v) { c.doubled = 2 * v; });
    // The template and materials are written too, because names in a file are checked when it is
    // loaded.
    content.Write("resources/Parts/Barrel.json", BarrelJson);
    content.Write("resources/Mats/Red.mat.json", R"({"color": "#FF0000"})");
    content.Write("resources/Config/Test.json",
                  R"({"record": "TestConfig", "Names": ["Map1", "Map2"], "Counts": [3, 5], "Template": "Parts/Barrel",
                      "Skins": ["Mats/Red", "Mats/Red"], "Double": 21})");
    auto config = resources.Load<TestConfig>("Config/Test");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Names, (std::vector<std::string>{"Map1", "Map2"}));
    EXPECT_EQ(config->Counts, (std::vector<int>{3, 5}));
    EXPECT_EQ(config->Template.path, "Parts/Barrel");
    ASSERT_EQ(config->Skins.size(), 2u);
    EXPECT_EQ(config->Skins[0], config->Skins[1]);
    EXPECT_EQ(config->doubled, 42);
    // Compares pointers, not contents: the second load must return the very same record.
    EXPECT_EQ(resources.Load<TestConfig>("Config/Test"), config) << "cached";

    content.Write("resources/Config/Bad.json", R"({"record": "TestConfig", "Counts": "three"})");
    ContentErrors errors;
    EXPECT_FALSE(resources.Load<TestConfig>("Config/Bad", errors));
    EXPECT_TRUE(errors.Contains("Config/Bad.json: /Counts: expected a list of int"));
}
