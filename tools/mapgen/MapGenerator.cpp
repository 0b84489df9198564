#include "tools/mapgen/MapGenerator.h"

#include <algorithm>
#include <cmath>

namespace mapgen {

int Row::Int(int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); }
bool Row::Chance(float p) { return float(random() % 10000u) < p * 10000.0f; }
float Row::Side() { return Chance(0.5f) ? -1.0f : 1.0f; }

namespace {

// Where elements stand across the track: one side, the other side, side by side.
constexpr float SideX = 2.0f;
constexpr float LaneX = 2.6f;  // the three end-row lanes

// Positions to the centimetre, so the file reads as an author would write it.
double Cm(float v) { return std::round(double(v) * 100.0) / 100.0; }
Json Vec(float x, float y, float z) { return Json::array({Cm(x), Cm(y), Cm(z)}); }

Json Place(const std::string& name, const std::string& prefab, float x, float z, float y = 0) {
    return Json{{"name", name}, {"prefab", prefab}, {"position", Vec(x, y, z)}};
}

// An override of one component's fields on the object at `path` ("" is the placed root).
void Override(Json& object, const std::string& path, const std::string& component, Json fields) {
    if (!object.contains("overrides")) object["overrides"] = Json::array();
    object["overrides"].push_back(Json{{"path", path}, {"components", Json{{component, std::move(fields)}}}});
}

Json Gate(const std::string& type, int value) { return Json{{"DoorType", type}, {"Value", value}}; }

std::string Name(const char* what, int index) { return std::string(what) + std::to_string(index); }

// A gain: mostly levels, with speed, range and diamonds mixed in as the curve rises.
Json Gain(Row& r) {
    const int pick = r.Int(0, 9);
    if (pick < 7 - int(r.t * 4)) return Gate("Level", r.Int(3, 6) + int(std::lround(r.t * 8)));
    // Speed and range on the scale of the bought levels (a speed level is 4, a range level 3).
    if (pick < 8) return Gate("Speed", r.Int(10, 20) + int(std::lround(r.t * 20)));
    if (pick < 9) return Gate("Range", r.Int(10, 20) + int(std::lround(r.t * 20)));
    return Gate("Diamond", r.Int(3, 8));
}
// A loss: a clear one early; later a smaller gain of another kind (a choice, not a trap).
Json Loss(Row& r) {
    if (r.t > 0.5f && r.Chance(r.t - 0.3f)) return Gain(r);
    if (r.t > 0.3f && r.Chance(0.3f)) return Gate("Speed", -r.Int(10, 20));
    return Gate("Level", -(r.Int(4, 8) + int(std::lround(r.t * 6))));
}

void GatePair(Row& r) {
    Json pair = Place(Name("Gates", r.index), "Course/DoorPair", 0, r.z);
    Json good = Gain(r), bad = Loss(r);
    const bool leftGood = r.Chance(0.5f);
    Override(pair, "LeftDoor", "Door", leftGood ? good : bad);
    Override(pair, "RightDoor", "Door", leftGood ? bad : good);
    r.course.push_back(std::move(pair));
}

void TwoGates(Row& r) {
    const float side = r.Side();
    Json a = Place(Name("Gain", r.index), "Course/Door", side * SideX, r.z);
    Override(a, "", "Door", Gain(r));
    Json b = Place(Name("Other", r.index), "Course/Door", -side * SideX, r.z);
    Override(b, "", "Door", r.Chance(0.5f) ? Gain(r) : Loss(r));
    r.course.push_back(std::move(a));
    r.course.push_back(std::move(b));
}

void LevelGate(Row& r) {
    Json gate = Place(Name("Level", r.index), "Course/Door", 0, r.z);
    Override(gate, "", "Door", Gate("Level", r.Int(4, 8) + int(std::lround(r.t * 6))));
    r.course.push_back(std::move(gate));
}

// `element` on one side of the row (placed there) and a gate of a gain on the other.
void BesideGain(Row& r, Json element) {
    const float side = r.Side();
    element["position"] = Vec(side * SideX, 0, r.z);
    r.course.push_back(std::move(element));
    Json gate = Place(Name("Gate", r.index), "Course/Door", -side * SideX, r.z);
    Override(gate, "", "Door", Gain(r));
    r.course.push_back(std::move(gate));
}

void Planks(Row& r) { BesideGain(r, Place(Name("Planks", r.index), "Course/WoodDoor", 0, r.z)); }

void TrapAndPad(Row& r) {
    const float side = r.Side();
    r.course.push_back(Place(Name("Trap", r.index), "Course/TrapDoor", side * SideX, r.z));
    r.course.push_back(Place(Name("Pad", r.index), "Course/JumpPad", -side * SideX, r.z));
}

void JumpPad(Row& r) { r.course.push_back(Place(Name("Pad", r.index), "Course/JumpPad", r.Side() * SideX, r.z)); }

void Trampoline(Row& r) { r.course.push_back(Place(Name("Trampoline", r.index), "Course/Trampoline", 0, r.z)); }

void RandomGate(Row& r) {
    Json random = Place(Name("Random", r.index), "Course/RandomDoor", 0, r.z);
    Override(random, "", "RandomDoor", Gate("Level", r.Int(3, 6)));
    BesideGain(r, std::move(random));
}

void Rebound(Row& r) { BesideGain(r, Place(Name("Barrier", r.index), "Course/ReboundDoor", 0, r.z)); }

void Turning(Row& r) {
    Json group = Place(Name("Turning", r.index), "Course/RotateDoorGroup", 0, r.z);
    Override(group, "Left", "Door", Gain(r));
    Override(group, "Right", "Door", Loss(r));
    r.course.push_back(std::move(group));
}

void Prop(Row& r) {
    Json prop = Place(Name("Prop", r.index), "Course/Prop", r.Side() * SideX, r.z);
    Override(prop, "", "BaseProp", Gate("Level", r.Int(2, 5)));
    r.course.push_back(std::move(prop));
}

void Rival(Row& r) {
    // Early rivals are small enough to eat; later some are bigger than a runner gets by then.
    const int size = r.t < 0.3f ? r.Int(1, 3) : r.Int(2, 8) + int(std::lround(r.t * r.Int(5, 25)));
    Json rival = Place(Name("Rival", r.index), "Run/AIPlayer", r.Side() * SideX, r.z, 0.65f);
    Override(rival, "", "AIPlayer", Json{{"InitNum", size}});
    r.rivals.push_back(std::move(rival));
}

void People(Row& r) {
    const float x = float(r.Int(-1, 1)) * 1.5f;
    r.rivals.push_back(Place(Name("Person", r.index), "Run/RunAI", x, r.z));
}

void Belts(Row& r) {
    // A fast belt on one side, a slow one on the other: the runner picks its pace.
    const float side = r.Side();
    r.course.push_back(Place(Name("FastBelt", r.index), "Course/FastBelt", side * SideX, r.z));
    r.course.push_back(Place(Name("SlowBelt", r.index), "Course/SlowBelt", -side * SideX, r.z));
}

void Pickups(Row& r) {
    // Diamonds on both sides early; later a level pickup or a bomb on one of them.
    const float side = r.Side();
    r.course.push_back(Place(Name("Diamond", r.index), "Course/Diamond", side * SideX, r.z));
    const int other = r.t < 0.3f ? 0 : r.Int(0, 2);
    const char* prefab = other == 0 ? "Course/Diamond" : other == 1 ? "Course/BlackItem" : "Course/Bomb";
    r.course.push_back(Place(Name(other == 2 ? "Bomb" : "Pickup", r.index), prefab, -side * SideX, r.z));
}

void BoxAndGate(Row& r) {
    Json box = Place(Name("Box", r.index), "Course/BoxTrap", 0, r.z);
    Override(box, "", "BoxTrap", Json{{"Value", 10 + int(std::lround(r.t * 20)) + r.Int(0, 5)}});
    BesideGain(r, std::move(box));
}

void Bombs(Row& r) {
    const float side = r.Side();
    r.course.push_back(Place(Name("Bomb", r.index), "Course/Bomb", side * SideX, r.z));
    r.course.push_back(Place(Name("Black", r.index), "Course/BlackItem", -side * SideX, r.z));
}

void Hat(Row& r) { r.course.push_back(Place(Name("Hat", r.index), "Course/HatItem", r.Side() * SideX, r.z)); }

Json Tile(int i) {
    auto box = [](const std::string& name, float x, float y, Json scale, const std::string& material) {
        return Json{{"name", name},
                    {"position", Vec(x, y, 0)},
                    {"scale", std::move(scale)},
                    {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "Meshes/Box"}, {"material", material}}})}};
    };
    return Json{{"name", "Tile" + std::to_string(i + 1)},
                {"layer", 12},
                {"position", Vec(0, 0, 20.0f * float(i))},
                {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", Vec(8, 1, 20)}, {"center", Vec(0, -0.5f, 0)}}})},
                {"children", Json::array({box("Top", 0, -0.5f, Vec(8, 1, 20), i % 2 ? "Map/TrackB" : "Map/TrackA"),
                                          box("RailL", -4.15f, 0.1f, Vec(0.3f, 0.4f, 20), "Map/Rail"),
                                          box("RailR", 4.15f, 0.1f, Vec(0.3f, 0.4f, 20), "Map/Rail")})}};
}

// Eight rows of end blocks in three lanes, then the end wall; returns the wall's z.
float EndRows(Row& row, float endZ, Json& area) {
    Json& end = area["children"];
    const float t = row.t;
    float rowZ = endZ + 5;
    // End blocks: row 8 holds about 50 hit points at difficulty 1 and about 270 at 10.
    float value = (8.0f + 11.0f * t) * std::pow(1.6f, t);
    const float growth = 1.3f + 0.07f * t;
    for (int r = 1; r <= 8; ++r, rowZ += 5, value *= growth) {
        Json blocks = Json::array();
        for (int lane = 0; lane < 3; ++lane) {
            Json block = Place(Name("Block", lane + 1), "Course/EndItem", float(lane - 1) * LaneX, 0);
            const int v = std::max(1, int(std::lround(value * (0.85f + 0.1f * float(row.Int(0, 3))))));
            // Rows count from 0, as the end area numbers them and the saved HighScore names them.
            Override(block, "", "EndItem", Json{{"Value", v}, {"Index", r - 1}});
            blocks.push_back(std::move(block));
        }
        end.push_back(Json{{"name", Name("Row", r)}, {"position", Vec(0, 0, rowZ)}, {"children", std::move(blocks)}});
    }
    Json endWall = Place("EndWall", "Course/EndWall", 0, rowZ + 1);
    Override(endWall, "", "EndWall", Json{{"Multiple", 1.5 + 0.5 * std::floor(t * 3)}});
    end.push_back(std::move(endWall));
    return rowZ + 1;
}

// The end area of the shipped maps (`RewardArea`): rows of blocks that take the world's end
// numbers (row i the i-th), more rows the harder the map, the end wall, the display model and
// the best-row marker.
float RewardRows(Row& row, float endZ, Json& area) {
    area["components"] = Json::array({Json{{"type", "RewardArea"}}});
    Json& end = area["children"];
    const int rows = 8 + int(std::lround(row.t * 5));
    Json list = Json::array();
    float rowZ = endZ + 5;
    for (int r = 1; r <= rows; ++r, rowZ += 5) {
        Json blocks = Json::array();
        for (int lane = 0; lane < 3; ++lane)
            blocks.push_back(Place(Name("Block", lane + 1), "Course/EndItem", float(lane - 1) * LaneX, 0));
        list.push_back(Json{{"name", Name("Row", r)}, {"position", Vec(0, 0, rowZ)}, {"children", std::move(blocks)}});
    }
    end.push_back(Json{{"name", "List"}, {"children", std::move(list)}});
    Json endWall = Place("EndWall", "Course/EndWall", 0, rowZ + 1);
    Override(endWall, "", "EndWall", Json{{"Multiple", 1.5 + 0.5 * std::floor(row.t * 3)}});
    end.push_back(std::move(endWall));
    auto part = [](const char* name, Json position, Json scale, const char* mesh, const char* material) {
        return Json{{"name", name}, {"position", std::move(position)}, {"scale", std::move(scale)},
                    {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", material},
                                                     {"castShadows", true}}})}};
    };
    const char* skin = "Materials/Venom/Person0";  // dressed in the newest colour at load
    Json show{{"name", "Venom_Show"}, {"position", Vec(-6.2f, 0, rowZ - 2)}, {"rotation", Vec(0, 150, 0)},
              {"children", Json::array({part("Body", Vec(0, 1.3f, 0), Vec(1.6f, 1.8f, 1.5f), "Meshes/Sphere", skin),
                                        part("Head", Vec(0, 2.5f, 0.1f), Vec(1.1f, 1, 1), "Meshes/Sphere", skin),
                                        part("LegL", Vec(-0.4f, 0.35f, 0), Vec(0.35f, 0.5f, 0.35f), "Meshes/Capsule", skin),
                                        part("LegR", Vec(0.4f, 0.35f, 0), Vec(0.35f, 0.5f, 0.35f), "Meshes/Capsule", skin)})}};
    end.push_back(std::move(show));
    Json text{{"name", "Text"}, {"position", Vec(3.5f, 3.7f, -1.1f)},
              {"components", Json::array({Json{{"type", "WorldText"}, {"text", "BEST"}, {"size", 0.7}, {"color", "#FFFFFF"},
                                               {"outlineWidth", 0.25}, {"outlineColor", "#102030"}}})}};
    end.push_back(Json{{"name", "HighTip"},
                       {"children", Json::array({part("Bar", Vec(0, 0.05f, -1), Vec(8.2f, 0.08f, 0.35f), "Meshes/Box", "Course/Marker"),
                                                 part("Pole", Vec(4.45f, 2.2f, -1), Vec(0.14f, 2.2f, 0.14f), "Meshes/Cylinder", "Course/Frame"),
                                                 part("Flag", Vec(3.5f, 3.7f, -1), Vec(1.8f, 1, 0.06f), "Meshes/Box", "Course/Gold"),
                                                 std::move(text)})}});
    return rowZ + 1;
}

// Draws one kind of `kinds` open at difficulty t by its weight there, never `last`.
template <typename Kind>
const Kind& Draw(const std::vector<Kind>& kinds, float t, std::mt19937& random, const Kind* last = nullptr) {
    std::vector<const Kind*> open;
    std::vector<float> weights;
    for (const Kind& k : kinds)
        if (t >= k.from && &k != last) {
            open.push_back(&k);
            weights.push_back(k.weightLow + (k.weightHigh - k.weightLow) * t);
        }
    float total = 0;
    for (float w : weights) total += w;
    float pick = float(random() % 100000u) / 100000.0f * total;
    size_t chosen = 0;
    while (chosen + 1 < open.size() && pick >= weights[chosen]) pick -= weights[chosen++];
    return *open[chosen];
}

}  // namespace

const std::vector<EndKind>& EndKinds() {
    static const std::vector<EndKind> kinds = {
        // name, from, weight at 1, weight at 10, builder
        {"end rows", 0.0f, 1, 1, EndRows},
        {"reward area", 0.0f, 1, 3, RewardRows},
    };
    return kinds;
}

const std::vector<RowKind>& RowKinds() {
    static const std::vector<RowKind> kinds = {
        // name, from, weight at 1, weight at 10, builder
        {"gate pair", 0.0f, 5, 3, GatePair},
        {"two gates", 0.0f, 2, 2, TwoGates},
        {"level gate", 0.0f, 2, 0.3f, LevelGate},
        {"planks", 0.1f, 1, 2, Planks},
        {"trap and pad", 0.2f, 0.5f, 2, TrapAndPad},
        {"jump pad", 0.0f, 1, 1, JumpPad},
        {"trampoline", 0.2f, 0.5f, 1, Trampoline},
        {"random gate", 0.4f, 0.5f, 1.5f, RandomGate},
        {"rebound bar", 0.4f, 0.5f, 1.5f, Rebound},
        {"turning gates", 0.5f, 0.5f, 1.5f, Turning},
        {"prop", 0.3f, 0.5f, 1, Prop},
        {"rival", 0.0f, 1, 2, Rival},
        {"people", 0.0f, 1.5f, 1, People},
        {"pickups", 0.0f, 1, 1, Pickups},
        {"belts", 0.2f, 0.5f, 1.5f, Belts},
        {"box and gate", 0.3f, 0.5f, 1.5f, BoxAndGate},
        {"bombs", 0.3f, 0.5f, 1.5f, Bombs},
        {"hat", 0.2f, 0.3f, 0.5f, Hat},
    };
    return kinds;
}

Json Generate(uint32_t seed, int difficulty, const std::string& name) {
    std::mt19937 random(seed * 2654435761u + uint32_t(difficulty));
    const float t = float(std::clamp(difficulty, MinDifficulty, MaxDifficulty) - MinDifficulty) /
                    float(MaxDifficulty - MinDifficulty);
    Json course = Json::array(), rivals = Json::array(), end = Json::array();

    // The course: rows, more and closer as the curve rises; no kind twice in a row.
    const int rows = 4 + int(std::lround(t * 5));
    const float spacing = 14.0f - 3.0f * t;
    float z = 9;
    const RowKind* last = nullptr;
    for (int i = 1; i <= rows; ++i, z += spacing) {
        const RowKind& kind = Draw(RowKinds(), t, random, last);
        Row row{random, t, z, i, course, rivals};
        kind.build(row);
        last = &kind;
    }

    // The end: the change, a doubling pickup now and then, strand clusters feeding a DNA
    // machine, a box and a tower to punch through, enemies and a wall, the end trigger, an end
    // area of one of the end kinds and the win trigger.
    Row row{random, t, z, 0, course, rivals};
    const float change = z + 4;
    float at = change + 6;
    if (t >= 0.3f && row.Chance(0.5f)) {
        end.push_back(Place("Double", "Course/Double", 0, change + 5));
        at += 3;
    }
    const bool machine = t >= 0.2f && row.Chance(0.3f + 0.5f * t);
    if (machine) {
        const int clusters = 1 + row.Int(0, t > 0.6f ? 2 : 1);
        for (int i = 1; i <= clusters; ++i, at += 5) {
            Json dna = Place(Name("DNA", i), "Course/DNAItem", 0, at);
            if (t > 0.5f && row.Chance(0.5f)) Override(dna, "", "DNAItem", Json{{"IsMove", true}, {"MoveTime", 3}});
            end.push_back(std::move(dna));
        }
        at += 4;
    }
    if (t >= 0.3f && row.Chance(0.5f)) {
        Json box = Place("Box", "Course/BoxTrap", 0, at);
        Override(box, "", "BoxTrap", Json{{"Value", 10 + int(std::lround(t * 20)) + row.Int(0, 5)}});
        end.push_back(std::move(box));
        at += 9;
    }
    if (t >= 0.4f && row.Chance(0.5f)) {
        Json tower = Place("Tower", "Course/TowerTrap", 0, at);
        Override(tower, "", "TowerTrap", Json{{"Value", 8 + int(std::lround(t * 12))}});
        end.push_back(std::move(tower));
        at += 9;
    }
    if (machine) {
        end.push_back(Place("Machine", "Course/DNAMachine", 0, at));
        at += 13;
    }
    const int enemies = t < 0.15f ? 0 : t < 0.6f ? 1 : 2;
    for (int i = 1; i <= enemies; ++i, at += 6) {
        Json enemy = Place(Name("Enemy", i), "Course/Enemy", float(row.Int(-1, 1)) * 1.5f, at);
        Override(enemy, "", "BaseEnemy",
                 Json{{"Value", 15 + int(std::lround(t * 25)) + row.Int(0, 8)}, {"IsMove", t > 0.4f && row.Chance(0.5f)},
                      {"IsTrap", row.Chance(0.5f)}});
        end.push_back(std::move(enemy));
    }
    if (t >= 0.15f) {
        end.push_back(Place("Wall", "Course/Wall", 0, at));
        at += 3;
    }
    end.push_back(Place("End", "Course/End", 0, at));
    Json area{{"name", "EndArea"}, {"children", std::move(end)}};
    const float win = Draw(EndKinds(), t, random).build(row, at, area) + 8;

    Json track = Json::array();
    const int tiles = int(std::ceil((win + 20) / 20.0f));
    for (int i = 0; i < tiles; ++i) track.push_back(Tile(i));

    Json map{{"name", name}, {"children", Json::array()}};
    map["children"].push_back(Json{{"name", "Track"}, {"children", std::move(track)}});
    map["children"].push_back(Json{{"name", "Course"}, {"children", std::move(course)}});
    map["children"].push_back(Json{{"name", "Rivals"}, {"children", std::move(rivals)}});
    map["children"].push_back(Place("Change", "Course/Change", 0, change));
    map["children"].push_back(std::move(area));
    map["children"].push_back(Place("Win", "Course/Win", 0, win));
    return map;
}

}  // namespace mapgen
