// What a player sees of the interface and the world in one frame, as screen rectangles
// (pixels, y down), and the overlaps between them that hide something the player must see.
//
// Interface boxes: the drawn bounds of texts, the rectangles of buttons and of icons (images
// with a sprite and no graphic below them), and the other images (bars, cards, plain shapes),
// which count only where they cover the world. Graphics drawn before the last one that covers
// almost the whole screen (a panel's backdrop) are hidden by it and not looked at.
// World boxes: the projected bounds of the course elements (gates, pickups, traps, targets,
// end blocks), of the creature's body and, in the free world, of the houses and machines; the
// projected bounds of world-space texts (signs, numbers over bodies, damage numbers).
//
// Faults: two interface boxes that overlap where neither holds the other; an interface box
// outside the safe area of the screen or cut by its mask; an interface box over a course
// element or the creature; a floating world label over another or over something it does not
// belong to; in the free world, a roof or machine in front of the creature.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/SafeArea.h"

#include <string>
#include <vector>

namespace engine {
class Font;
class GameObject;
class World;
}  // namespace engine

namespace layoutcheck {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, y down
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    float Area() const { return Width() > 0 && Height() > 0 ? Width() * Height() : 0.0f; }
};
Box Intersect(const Box& a, const Box& b);

enum class Kind { Text, Button, Icon, Shape, Course, Creature, Building, Sign, FloatingLabel };

struct Item {
    Kind kind = Kind::Text;
    std::string name;  // the object's path below its panel or scene root
    Box box;
    const engine::GameObject* object = nullptr;  // owner, for ancestry (valid for this frame only)
    const engine::GameObject* owner = nullptr;   // the course element or body a sign belongs to
    float depth = 0;       // world items: nearest distance along the view, scene units
    float farDepth = 0;    // world items: farthest distance along the view
    bool clipped = false;  // interface: partly cut by a mask
};

struct Fault {
    std::string kind;  // "overlap", "edge", "covers", "hidden"
    std::string a, b;  // item names (b empty for an edge)
};

class LayoutProbe {
public:
    LayoutProbe(engine::World& world, engine::Font* font, int width, int height);

    // Collects this frame's boxes (the interface after a fresh layout, the world through the
    // main camera).
    void Collect();
    const std::vector<Item>& Interface() const { return m_Ui; }
    const std::vector<Item>& WorldItems() const { return m_World; }

    // Appends the faults of this frame.
    void InterfaceFaults(std::vector<Fault>& out) const;
    void WorldFaults(std::vector<Fault>& out) const;

private:
    void CollectInterface();
    void CollectWorld();

    engine::World& m_WorldRef;
    engine::Font* m_Font;
    int m_Width, m_Height;
    engine::ui::SafeArea m_Safe;
    std::vector<Item> m_Ui;
    std::vector<Item> m_World;
};

// The path of an object's names from its scene root, without the interface root's prefix.
std::string PathOf(const engine::GameObject& object);

}  // namespace layoutcheck
