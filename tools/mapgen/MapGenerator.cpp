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
constexpr float BeltGateOffset = 1.0f;  // a belt's gate stands this far along the belt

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

// Every gate kind moves something the player sees within the run: a Level gate of the
// typical size lifts the run level by a fifth or more of what a run gathers (and past a
// hundred the attack form's arms grow: hand index = level / 100); a Speed gate makes the
// punches at least a tenth quicker (0.5 - speed / 2000 s a punch) and a Range gate adds at
// least a tenth to the reach (7.8 + range / 100 units) at the numbers a run has by then.
Json LevelGain(Row& r) { return Gate("Level", 10 * (r.Int(1, 4) + int(std::lround(r.t * 9)))); }
Json SpeedGain(Row& r) { return Gate("Speed", r.Int(90, 120) + int(std::lround(r.t * 60))); }
Json RangeGain(Row& r) { return Gate("Range", r.Int(90, 120) + int(std::lround(r.t * 60))); }

// A gain: mostly levels, with speed, range and diamonds mixed in as the curve rises.
Json Gain(Row& r) {
    const int pick = r.Int(0, 9);
    if (pick < 6 - int(r.t * 3)) return LevelGain(r);
    if (pick < 8 - int(r.t * 2)) return SpeedGain(r);
    if (pick < 9) return RangeGain(r);
    return Gate("Diamond", r.Int(3, 8) + int(std::lround(r.t * 6)));
}
// A loss: levels early; speed and range join as the curve rises, and every loss grows with
// it, so a hard map puts more at stake on the way as well as at its end.
Json Loss(Row& r) {
    if (r.t > 0.3f && r.Chance(0.35f)) {
        const int size = r.Int(60, 90) + int(std::lround(r.t * 40));
        return Gate(r.Chance(0.5f) ? "Speed" : "Range", -size);
    }
    return Gate("Level", -10 * (r.Int(3, 6) + int(std::lround(r.t * 6))));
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
    // Two gains of different kinds (a choice of what to grow) or a gain against a loss, the
    // loss more often on harder maps.
    Override(b, "", "Door", r.Chance(0.5f - 0.25f * r.t) ? Gain(r) : Loss(r));
    r.course.push_back(std::move(a));
    r.course.push_back(std::move(b));
}

void LevelGate(Row& r) {
    Json gate = Place(Name("Level", r.index), "Course/Door", 0, r.z);
    Override(gate, "", "Door", Gate("Level", 5 * (r.Int(4, 8) + int(std::lround(r.t * 6)))));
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
    Override(random, "", "RandomDoor", Gate("Level", 5 * r.Int(3, 6)));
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
    Override(prop, "", "BaseProp", Gate("Level", 5 * r.Int(2, 5)));
    r.course.push_back(std::move(prop));
}

void Rival(Row& r) {
    // Early rivals are small enough to eat; later some are bigger than a runner gets by then
    // (the runner's body number is a fifth of its level). A rival has feet for 50 tentacles.
    const int size = r.t < 0.3f ? r.Int(2, 6) : std::min(50, 2 * (r.Int(2, 8) + int(std::lround(r.t * r.Int(5, 25)))));
    Json rival = Place(Name("Rival", r.index), "Run/AIPlayer", r.Side() * SideX, r.z, 0.65f);
    Override(rival, "", "AIPlayer", Json{{"InitNum", size}});
    r.rivals.push_back(std::move(rival));
}

void People(Row& r) {
    const float x = float(r.Int(-1, 1)) * 1.5f;
    r.rivals.push_back(Place(Name("Person", r.index), "Run/RunAI", x, r.z));
}

void Belts(Row& r) {
    // A fast belt on one side leading into a loss, a slow one on the other leading into a
    // gain: the runner chooses between pace and numbers.
    const float side = r.Side();
    r.course.push_back(Place(Name("FastBelt", r.index), "Course/FastBelt", side * SideX, r.z));
    r.course.push_back(Place(Name("SlowBelt", r.index), "Course/SlowBelt", -side * SideX, r.z));
    Json loss = Place(Name("Toll", r.index), "Course/Door", side * SideX, r.z + BeltGateOffset);
    Override(loss, "", "Door", Loss(r));
    Json gain = Place(Name("Prize", r.index), "Course/Door", -side * SideX, r.z + BeltGateOffset);
    Override(gain, "", "Door", Gain(r));
    r.course.push_back(std::move(loss));
    r.course.push_back(std::move(gain));
}

void Pickups(Row& r) {
    // A diamond on one side; on the other a level pickup early, later a level pickup or a bomb.
    const float side = r.Side();
    r.course.push_back(Place(Name("Diamond", r.index), "Course/Diamond", side * SideX, r.z));
    const bool bomb = r.t >= 0.3f && r.Chance(0.5f);
    r.course.push_back(Place(Name(bomb ? "Bomb" : "Pickup", r.index), bomb ? "Course/Bomb" : "Course/BlackItem", -side * SideX, r.z));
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
    // End blocks: row 8 holds about 125 hit points at difficulty 1 (the first hand breaks
    // them) and about 2300 at 10.
    float value = (20.0f + 140.0f * t) * std::pow(1.6f, t);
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

// What the sides of a row offer, for telling a real choice from none: one text per place
// across the track (x) naming what stands there, and whether anything there is at stake (a
// gate of a non-zero value, a pickup, a trap, a pad; a belt's pace alone is not).
struct Side {
    double x;
    std::string what;
    bool stake = false;
};

void AddSide(std::vector<Side>& sides, double x, const std::string& what, bool stake) {
    for (Side& s : sides)
        if (std::fabs(s.x - x) < 0.5) {
            s.what += "|" + what;
            s.stake = s.stake || stake;
            return;
        }
    sides.push_back({x, what, stake});
}

const Json* Fields(const Json& object, const std::string& path) {
    if (!object.contains("overrides")) return nullptr;
    for (const Json& o : object["overrides"])
        if (o["path"] == path)
            for (const auto& [component, fields] : o["components"].items()) return &fields;
    return nullptr;
}

std::string GateText(const Json* fields) {
    if (!fields) return "gate 0";
    return fields->value("DoorType", std::string("Range")) + " " + std::to_string(fields->value("Value", 0));
}

bool GateStake(const Json* fields) { return fields && fields->value("Value", 0) != 0; }

}  // namespace

std::string RowProblem(const Json& course, size_t from) {
    std::vector<Side> sides;
    for (size_t i = from; i < course.size(); ++i) {
        const Json& o = course[i];
        const std::string prefab = o.value("prefab", std::string());
        const double x = o["position"][0].get<double>();
        if (prefab == "Course/DoorPair" || prefab == "Course/RotateDoorGroup") {
            const bool pair = prefab == "Course/DoorPair";
            const Json* left = Fields(o, pair ? "LeftDoor" : "Left");
            const Json* right = Fields(o, pair ? "RightDoor" : "Right");
            AddSide(sides, x - SideX, GateText(left), GateStake(left));
            AddSide(sides, x + SideX, GateText(right), GateStake(right));
        } else if (prefab == "Course/Door" || prefab == "Course/Prop") {
            const Json* f = Fields(o, "");
            AddSide(sides, x, GateText(f), GateStake(f));
        } else {
            const bool pace = prefab == "Course/FastBelt" || prefab == "Course/SlowBelt";
            const Json* f = Fields(o, "");
            AddSide(sides, x, prefab + (f ? " " + f->dump() : ""), !pace);
        }
    }
    if (sides.size() < 2) return {};
    bool stake = false;
    for (size_t a = 0; a < sides.size(); ++a) {
        stake = stake || sides[a].stake;
        for (size_t b = a + 1; b < sides.size(); ++b)
            if (sides[a].what == sides[b].what) return "its sides are the same (" + sides[a].what + ")";
    }
    if (!stake) return "nothing is at stake on either side";
    return {};
}

namespace {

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
        // A row whose sides are the same or carry nothing is no choice: it is drawn again
        // (its values, then another kind).
        const size_t courseBefore = course.size(), rivalsBefore = rivals.size();
        const RowKind* kind = &Draw(RowKinds(), t, random, last);
        for (int attempt = 1;; ++attempt) {
            Row row{random, t, z, i, course, rivals};
            kind->build(row);
            if (RowProblem(course, courseBefore).empty() || attempt == MaxRowAttempts) break;
            course.erase(course.begin() + std::ptrdiff_t(courseBefore), course.end());
            rivals.erase(rivals.begin() + std::ptrdiff_t(rivalsBefore), rivals.end());
            if (attempt % 3 == 0) kind = &Draw(RowKinds(), t, random, last);
        }
        last = kind;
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
        // Three clusters: a run that tears out every strand of the first strand set (six a
        // cluster) fills the machine and opens its top gate; one that misses some opens less.
        const int clusters = 3;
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
