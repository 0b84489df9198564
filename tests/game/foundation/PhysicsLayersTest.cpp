/*
 * Checks the table of physics layers, the rules for which pairs collide, the transfer of both to
 * the engine, and the layers named by the content files. The first two tests ask the static table
 * alone. The third applies it to a PhysicsWorld and compares the two layer by layer. The last
 * walks the JSON files of the content folder and gathers all problems before it reports them, so
 * one run shows the full list.
 */
#include "FoundationFixture.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/PhysicsLayers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using game::PhysicsLayers;
using testing_foundation::ContentDir;

namespace {

TEST(PhysicsLayers, OneNamePerNumberAndTheEngineNamesKept) {
    std::set<std::string> names;
    std::set<int> numbers;
    for (const game::PhysicsLayerRow& row : PhysicsLayers::Table()) {
        EXPECT_TRUE(names.insert(row.name).second) << "the name \"" << row.name << "\" is in the table twice";
        EXPECT_TRUE(numbers.insert(row.number).second) << "the number " << row.number << " is in the table twice";
        EXPECT_GE(row.number, 0);
        EXPECT_LT(row.number, engine::Layers::Count);
        // Addresses are compared: Find must hand out the row in the table itself, by name and by
        // number, and not a copy.
        EXPECT_EQ(PhysicsLayers::Find(row.name), &row);
        EXPECT_EQ(PhysicsLayers::Find(row.number), &row);
    }
    EXPECT_EQ(PhysicsLayers::Find("Default")->number, engine::Layers::Default);
    EXPECT_EQ(PhysicsLayers::Find("UI")->number, engine::Layers::UI);
    EXPECT_EQ(PhysicsLayers::Find("Nowhere"), nullptr);
    // Layer 20 has no row. It serves as the unnamed layer here and in the collision cases below.
    EXPECT_EQ(PhysicsLayers::Find(20), nullptr);
}

TEST(PhysicsLayers, WhoCollidesWithWhom) {
    using P = PhysicsLayers;
    struct Case {
        int a, b;
        bool collide;
    };
    // An unnamed layer such as 20 still follows the general rules: it meets the ground but not
    // bullets. Numbers outside the layer range, -1 and 32, collide with nothing and must not be
    // used as an index.
    const Case cases[] = {
        {P::Bullet, P::Player, true},   {P::Bullet, P::People, false}, {P::Bullet, P::Ground, false},
        {P::Bullet, P::Bullet, false},  {P::Bullet, P::Catch, false},  {P::Catch, P::People, true},
        {P::Catch, P::Target, true},    {P::Catch, P::Player, false},  {P::Catch, P::Default, false},
        {P::DNA, P::Player, false},     {P::DNA, P::Target, false},    {P::DNA, P::Ground, true},
        {P::DNA, P::DNA, true},         {P::Player, P::Ground, true},  {P::Player, P::Target, true},
        {P::People, P::WorldButton, true}, {20, P::Ground, true},      {20, P::Bullet, false},
        {-1, P::Ground, false},         {P::Ground, 32, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhysicsLayers::Collide(c.a, c.b), c.collide) << c.a << " with " << c.b;
        // Asks again with the arguments swapped, so each case needs to be listed in one order
        // only.
        EXPECT_EQ(PhysicsLayers::Collide(c.b, c.a), c.collide) << c.b << " with " << c.a;
    }
}

TEST(PhysicsLayers, ApplyNamesTheLayersAndSetsTheWholeMatrix) {
    engine::World world;
    engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>();
    PhysicsLayers::Apply(physics);
    for (const game::PhysicsLayerRow& row : PhysicsLayers::Table())
        EXPECT_EQ(engine::Layers::FromName(row.name), row.number) << row.name;
    // Runs over each engine layer and not just the named ones, because Apply must also set the
    // mask of layers without a row.
    for (int a = 0; a < engine::Layers::Count; ++a) {
        EXPECT_EQ(physics.CollisionMask(a), PhysicsLayers::CollisionMask(a)) << "layer " << a;
        for (int b = 0; b < engine::Layers::Count; ++b)
            ASSERT_EQ(physics.LayersCollide(a, b), physics.LayersCollide(b, a)) << a << " and " << b << ": not symmetric";
    }
}

// Every layer a content file puts an object on, by name or number, is a row of the table,
// and every layer mask names only rows of it.
void CollectLayers(const nlohmann::json& j, const std::string& file, std::vector<std::string>& problems, int& seen) {
    // Array elements are searched with the same file name and counters, so objects nested at any
    // depth are reached.
    if (j.is_array()) {
        for (const auto& e : j) CollectLayers(e, file, problems, seen);
        return;
    }
    // Strings, numbers and null hold no keys and end the recursion.
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "layer") {
            // Counted before the value is judged, so the total tells how many layer entries were
            // met, good or bad.
            ++seen;
            const auto& v = it.value();
            if (v.is_string()) {
                if (!PhysicsLayers::Find(v.get<std::string>()))
                    problems.push_back(file + ": layer \"" + v.get<std::string>() + "\" is not in the layer table");
            } else if (v.is_number_integer()) {
                if (!PhysicsLayers::Find(v.get<int>()))
                    problems.push_back(file + ": layer " + std::to_string(v.get<int>()) + " is not in the layer table");
            } else {
                problems.push_back(file + ": layer " + v.dump() + " is neither a name nor a number");
            }
        } else if (it.key() == "layerMask" && it.value().is_number_unsigned()) {
            // Each set bit stands for one layer number. A mask of 1048576 is 1 << 20 and is
            // reported for layer 20, which has no row.
            uint64_t mask = it.value().get<uint64_t>();
            for (int bit = 0; bit < 64; ++bit)
                if ((mask >> bit & 1u) && !PhysicsLayers::Find(bit))
                    problems.push_back(file + ": layerMask " + std::to_string(mask) + " has layer " + std::to_string(bit) +
                                       ", which is not in the layer table");
        } else {
            CollectLayers(it.value(), file, problems, seen);
        }
    }
}

TEST(PhysicsLayers, ContentUsesOnlyTheTablesLayers) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ContentDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off; a file that does not parse yields a discarded
        // value, which is skipped below.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) continue;  // the content check reports files that do not parse
        CollectLayers(j, fs::relative(entry.path(), ContentDir()).string(), problems, seen);
    }
    // Guards against passing with nothing checked, for instance when the content folder is set to
    // a directory without scene files.
    EXPECT_GT(seen, 100) << "no layers found under " << ContentDir();
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
