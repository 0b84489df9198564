// The game's physics layers in one table: each layer's name, number, what is put on it and
// which layers it collides with. Content files put objects on these layers by number or by
// name; code uses the constants below. `Apply` names the layers and sets a physics world's
// collision matrix from the table: the host does it when it builds the world, and the free
// world and the DNA machines again when they start (for scenes built without the host).
#pragma once

#include "engine/core/Layers.h"

#include <span>
#include <string_view>

namespace engine {
class PhysicsWorld;
}

namespace game {

struct PhysicsLayerRow {
    const char* name;
    int number;
    // The layers this one may touch; two layers collide when each row allows the other.
    engine::LayerMask collidesWith;
    const char* holds;
};

class PhysicsLayers {
public:
    static constexpr int Default = engine::Layers::Default;  // 0
    static constexpr int UI = engine::Layers::UI;            // 5
    static constexpr int Body = 6;
    static constexpr int Target = 7;
    static constexpr int Player = 9;
    static constexpr int People = 11;
    static constexpr int Ground = 12;
    static constexpr int Bullet = 13;
    static constexpr int Catch = 14;
    static constexpr int WorldButton = 15;
    static constexpr int DNA = 16;

    static std::span<const PhysicsLayerRow> Table();
    // The row of this name or number; nullptr when the table has none.
    static const PhysicsLayerRow* Find(std::string_view name);
    static const PhysicsLayerRow* Find(int number);
    // Whether objects on the two layers collide (a layer the table lacks collides with all).
    static bool Collide(int a, int b);
    // Every layer's collision row as a physics world takes it.
    static engine::LayerMask CollisionMask(int layer);

    // Gives the engine's layers the table's names.
    static void NameAll();
    // The names, and the world's whole collision matrix from the table (nothing is
    // re-filtered when the matrix is already the table's).
    static void Apply(engine::PhysicsWorld& physics);
};

}  // namespace game
