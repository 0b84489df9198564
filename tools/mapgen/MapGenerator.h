// Writes a run map from a seed and a difficulty, as the same JSON an author writes by hand
// (content/README.md, "A run map"): the track, rows of course elements along +z, rivals and
// people, the change trigger, the end area and the win trigger.
//
// Difficulty runs from 1 (a first level: few rows, far apart, each a clear choice of a gain
// against a loss) to 10 (many rows, closer, mixing every element, bigger losses on the way,
// choices between gains of different kinds, bigger rivals, enemies and a wall before the end
// rows, harder end blocks). No row's sides are the same, and every row with two sides puts
// something at stake. The course is
// made of rows, each drawn from the table of row kinds (`RowKinds`): a kind appears from its
// lowest difficulty on, with a weight that moves from its low to its high value along the
// curve. A new element is one more entry in that table; a new end area (after the end
// trigger) is one entry of `EndKinds`.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mapgen {

using Json = nlohmann::ordered_json;

// The builder's view of one row: where it stands and where its objects go.
struct Row {
    std::mt19937& random;
    float t;    // difficulty from 0 (1) to 1 (10)
    float z;    // the row's place along the track
    int index;  // 1-based, for the objects' names
    Json& course;
    Json& rivals;

    int Int(int lo, int hi);  // lo..hi inclusive
    bool Chance(float p);
    float Side();  // -1 or 1
};

struct RowKind {
    const char* name;
    float from;                   // the lowest difficulty (0..1) it appears at
    float weightLow, weightHigh;  // its weight at difficulty 0 and 1
    void (*build)(Row& row);
};
const std::vector<RowKind>& RowKinds();

// What follows the end trigger: one kind is drawn per map, weighted as the row kinds are.
// Its builder adds the pieces to the end area `area` (an object whose "children" already hold
// what stands before the end trigger; it may add components to it) from the end trigger's z
// on and returns the z of the last piece (the win trigger stands 8 further on).
struct EndKind {
    const char* name;
    float from;
    float weightLow, weightHigh;
    float (*build)(Row& row, float endZ, Json& area);
};
const std::vector<EndKind>& EndKinds();

// Why the row built from course[from] on is no choice ("" when it is one): two of its sides
// (the places across the track) hold the same, or nothing on any side is at stake (a gate of
// value 0, a belt's pace alone). A row with one side (a pad, a gate in the middle) passes.
std::string RowProblem(const Json& course, size_t from);

// Draws of a row before the generator keeps one that is no choice (it never does in practice).
constexpr int MaxRowAttempts = 30;

constexpr int MinDifficulty = 1;
constexpr int MaxDifficulty = 10;

// The map named `name`; the same seed and difficulty give the same map.
Json Generate(uint32_t seed, int difficulty, const std::string& name);

}  // namespace mapgen
