/*
 * Holds the collision rules as one constant table and derives the engine's layer names and
 * collision matrix from it. Each row states only what its own layer accepts; Collide combines the
 * two sides, CollisionMask gathers the answers for one layer, and Apply hands all the masks to the
 * physics world. A new rule therefore belongs in the table, not in the functions.
 */
#include "game/foundation/PhysicsLayers.h"

#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace game {

namespace {

using engine::Layers;
using P = PhysicsLayers;

// Sets one bit per layer number: Only({9}) gives 1 << 9, which is 512.
constexpr engine::LayerMask Only(std::initializer_list<int> layers) {
    engine::LayerMask m = 0;
    for (int l : layers) m |= engine::LayerMask(1u) << l;
    return m;
}
constexpr engine::LayerMask AllBut(std::initializer_list<int> layers) { return ~Only(layers); }

// The table. The run level and the free world share the numbers: layer 7 holds what the
// runner's bodies reach for in a run and the loose pickups in the free world.
constexpr std::array<PhysicsLayerRow, 11> Rows{{
    {"Default", P::Default, Layers::Everything, "scenery and everything not put on a layer"},
    {"UI", P::UI, Layers::Everything, "the interface (the interface raycaster's mask)"},
    {"Body", P::Body, Layers::Everything, "a body that scatters a soldier crowd (the crowds' triggers accept only it)"},
    {"Target", P::Target, Layers::Everything,
     "run: people to eat, attack targets, traps, course items, the boss and its soldiers; free world: loose pickups"},
    {"Player", P::Player, Layers::Everything, "the runner's body and the free-world creature"},
    {"People", P::People, Layers::Everything, "the free world's people and its boss"},
    {"Ground", P::Ground, Layers::Everything, "the ground and track the bodies stand on (rays down find it)"},
    {"Bullet", P::Bullet, Only({P::Player}), "bullets: they hit the creature only, not the people who fire them"},
    {"Catch", P::Catch, Only({P::People, P::Target}), "the free-world creature's catch sphere: people and pickups"},
    {"WorldButton", P::WorldButton, Layers::Everything, "the free world's buttons in the scene (ad stands, next level)"},
    {"DNA", P::DNA, AllBut({P::Player, P::Target}), "strands thrown into a DNA machine: they pass the runner and the targets"},
}};

// One side of the question only. A layer without a row accepts everything, but the other layer's
// row may still refuse it: layer 10 and Bullet do not collide.
bool Allows(int from, int to) {
    const PhysicsLayerRow* row = PhysicsLayers::Find(from);
    return !row || (row->collidesWith & Layers::Mask(to)) != 0;
}

}  // namespace

std::span<const PhysicsLayerRow> PhysicsLayers::Table() { return Rows; }

const PhysicsLayerRow* PhysicsLayers::Find(std::string_view name) {
    for (const PhysicsLayerRow& r : Rows)
        if (name == r.name) return &r;
    return nullptr;
}

const PhysicsLayerRow* PhysicsLayers::Find(int number) {
    for (const PhysicsLayerRow& r : Rows)
        if (r.number == number) return &r;
    return nullptr;
}

// Both sides must agree, which makes the result symmetric. People accepts everything, yet Bullet
// accepts only Player, so bullets pass through people. Numbers outside the engine's range collide
// with nothing.
bool PhysicsLayers::Collide(int a, int b) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return Allows(a, b) && Allows(b, a);
}

engine::LayerMask PhysicsLayers::CollisionMask(int layer) {
    engine::LayerMask m = 0;
    for (int other = 0; other < Layers::Count; ++other)
        if (Collide(layer, other)) m |= Layers::Mask(other);
    return m;
}

void PhysicsLayers::NameAll() {
    for (const PhysicsLayerRow& r : Rows)
        if (Layers::Name(r.number) != r.name) Layers::SetName(r.number, r.name);
}

void PhysicsLayers::Apply(engine::PhysicsWorld& physics) {
    NameAll();
    std::array<engine::LayerMask, Layers::Count> matrix;
    // Every engine layer gets a mask, including those without a row, so no entry of the matrix is
    // left unset.
    for (int layer = 0; layer < Layers::Count; ++layer) matrix[size_t(layer)] = CollisionMask(layer);
    physics.SetCollisionMatrix(matrix);
}

}  // namespace game
