#include "tools/mapcheck/MapChecker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include "game/course/BaseEnemy.h"
#include "game/course/BaseJump.h"
#include "game/course/BossLevel.h"
#include "game/course/ConveyerBelt.h"
#include "game/course/DNAMachine.h"
#include "game/course/Door.h"
#include "game/course/EndItem.h"
#include "game/course/EndWall.h"
#include "game/course/Item.h"
#include "game/course/BossUnits.h"
#include "game/course/Gates.h"
#include "game/course/Traps.h"
#include "game/course/TriggerItem.h"
#include "game/run/AIPlayer.h"
#include "game/run/RunAI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mapcheck {

using engine::Bounds;
using engine::GameObject;

namespace {

template <typename T>
bool Has(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}
template <game::TriggerType K>
bool Trigger(const GameObject& o) {
    const game::TriggerItem* t = o.GetComponent<game::TriggerItem>();
    return t && t->ItemType == K;
}

Bounds Union(const Bounds& a, const Bounds& b) {
    Bounds u = a;
    u.Encapsulate(b.Min());
    u.Encapsulate(b.Max());
    return u;
}

// A side-to-side sweep between world x -reach and +reach (the element's own x does not count).
Bounds Sweep(const GameObject& o, const Bounds& f, float reach) {
    const float x = o.GetTransform().Position().x;
    Bounds left = f, right = f;
    left.center.x += -reach - x;
    right.center.x += reach - x;
    return Union(left, right);
}

template <typename T>
Bounds Patrol(const GameObject& o, const Bounds& f) {
    const T* mover = o.GetComponent<T>();
    return mover && mover->IsMove ? Sweep(o, f, T::MoveX) : f;
}

// A person runs to its "EndPoint" once the runner comes near.
Bounds Walk(const GameObject& o, const Bounds& f) {
    const engine::Transform* end = o.GetTransform().Find("EndPoint");
    if (!end) return f;
    Bounds there = f;
    there.center += end->Position() - o.GetTransform().Position();
    return Union(f, there);
}

}  // namespace

const std::vector<ElementKind>& ElementKinds() {
    using game::TriggerType;
    static const std::vector<ElementKind> kinds = {
        {"boss level", Role::Boss, Has<game::BossLevel>},
        {"rotating gate group", Role::Group, Has<game::RotateDoorGroup>},
        {"DNA machine", Role::Group, Has<game::DNAMachine>},
        {"rebound bar", Role::Obstacle, Has<game::ReboundDoor>},
        {"random gate", Role::Gate, Has<game::RandomDoor>},
        {"gate", Role::Gate, Has<game::Door>},
        {"prop gate", Role::Gate, Has<game::BaseProp>},
        {"number gate", Role::Gate, Has<game::OnlyNumDoor>},
        {"end block", Role::EndArea, Has<game::EndItem>},
        {"end wall", Role::EndArea, Has<game::EndWall>},
        {"wall", Role::Obstacle, Has<game::Wall>},
        {"enemy", Role::Obstacle, Has<game::BaseEnemy>, Patrol<game::BaseEnemy>},
        {"moving enemy", Role::Obstacle, Has<game::MoveEnemy>},
        {"tower", Role::Obstacle, Has<game::TowerTrap>},
        {"box", Role::Obstacle, Has<game::BoxTrap>},
        {"trap", Role::Obstacle, Has<game::BaseTrap>},
        {"strand cluster", Role::Obstacle, Has<game::DNAItem>, Patrol<game::DNAItem>},
        {"belt", Role::Surface, Has<game::ConveyerBelt>},
        {"jump pad", Role::Pad, Has<game::BaseJump>},
        {"trampoline", Role::Pad, Trigger<TriggerType::Trampoline>},
        {"change trigger", Role::Change, Trigger<TriggerType::Change>},
        {"end trigger", Role::EndLine, Trigger<TriggerType::End>},
        {"win trigger", Role::Win, Trigger<TriggerType::Win>},
        {"doubling pickup", Role::Pickup, Trigger<TriggerType::Double>},
        {"bomb", Role::Pickup, Has<game::Bomb>, Patrol<game::Bomb>},
        {"pickup", Role::Pickup, Has<game::Item>, Patrol<game::Item>},
        {"hat pickup", Role::Pickup, Has<game::HatItem>},
        {"rival", Role::Body, Has<game::AIPlayer>},
        {"person", Role::Body, Has<game::RunAI>, Walk, true},
    };
    return kinds;
}

namespace {

struct Element {
    const ElementKind* kind = nullptr;
    GameObject* object = nullptr;
    std::string path;
    int parent = -1;     // index of the group element it belongs to, or -1
    bool hasBounds = false;
    Bounds bounds;       // its own colliders and triggers (a group's children not included)
};

const ElementKind* KindOf(const GameObject& o) {
    for (const ElementKind& k : ElementKinds())
        if (k.matches(o)) return &k;
    return nullptr;
}

// The colliders of an element: on its object and below, down to the next element.
void AddBounds(GameObject& o, Element& e, bool top) {
    if (!top && KindOf(o)) return;
    std::vector<engine::Collider*> colliders;
    o.GetComponents(colliders);
    for (engine::Collider* c : colliders) {
        Bounds b = c->WorldBounds();
        if (!e.hasBounds) {
            e.bounds = b;
            e.hasBounds = true;
        } else {
            e.bounds.Encapsulate(b.Min());
            e.bounds.Encapsulate(b.Max());
        }
    }
    for (engine::Transform* child : o.GetTransform().Children()) AddBounds(child->GetGameObject(), e, false);
}

// What the checker makes of an object with a collider that no entry of ElementKinds matches:
// it is still checked, and named so that its kind gets an entry.
const ElementKind UnknownKind{"element of no known kind", Role::Obstacle, nullptr};

void Collect(GameObject& o, const std::string& path, int parent, std::vector<Element>& out,
             std::vector<GameObject*>& tiles) {
    std::vector<engine::Collider*> colliders;
    o.GetComponents(colliders);
    bool tile = false;
    if (o.Layer() == TrackLayer)
        for (engine::Collider* c : colliders)
            if (!c->IsTrigger() && dynamic_cast<engine::BoxCollider*>(c)) tile = true;
    if (tile) tiles.push_back(&o);
    const ElementKind* kind = KindOf(o);
    if (!kind && !tile && !colliders.empty()) kind = &UnknownKind;
    if (kind) {
        Element e;
        e.kind = kind;
        e.object = &o;
        e.path = path;
        e.parent = parent;
        AddBounds(o, e, true);
        out.push_back(e);
        if (kind->role == Role::Boss) return;
        // A group's gates are elements of their own; other elements own what is below them.
        if (kind->role != Role::Group) return;
        parent = int(out.size()) - 1;
    }
    for (engine::Transform* child : o.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        Collect(c, path.empty() ? c.Name() : path + "/" + c.Name(), parent, out, tiles);
    }
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 100.0f) / 100.0f);
    return buf;
}
std::string Range(float a, float b) { return "[" + Num(a) + ", " + Num(b) + "]"; }

constexpr float Epsilon = 0.01f;

const char* DoorTypeName(game::BaseDoorType t) {
    switch (t) {
        case game::BaseDoorType::Range: return "Range";
        case game::BaseDoorType::Speed: return "Speed";
        case game::BaseDoorType::Level: return "Level";
        case game::BaseDoorType::Diamond: return "Diamond";
    }
    return "?";
}

bool OverlapXZ(const Bounds& a, const Bounds& b) {
    return a.Min().x < b.Max().x - Epsilon && b.Min().x < a.Max().x - Epsilon && a.Min().z < b.Max().z - Epsilon &&
           b.Min().z < a.Max().z - Epsilon;
}

// The element's footprint: its colliders (or its place when it has none), over all the way
// it moves unless only its place is asked for.
Bounds Footprint(const Element& e, bool onItsWay = true) {
    Bounds f = e.hasBounds ? e.bounds : Bounds(e.object->GetTransform().Position(), engine::Vec3(0));
    return e.kind->travel && onItsWay ? e.kind->travel(*e.object, f) : f;
}
bool MovesInto(const Element& e) { return e.kind->travel && !e.kind->passesThrough; }

}  // namespace

void CheckMap(const std::string& mapName, GameObject& root, std::vector<Problem>& problems) {
    std::vector<Element> elements;
    std::vector<GameObject*> tileObjects;
    for (engine::Transform* child : root.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        Collect(c, c.Name(), -1, elements, tileObjects);
    }
    auto report = [&](const std::string& element, const std::string& problem) {
        problems.push_back({mapName, element, problem});
    };
    if (std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.kind->role == Role::Boss; }))
        return;  // a boss level lays itself out

    std::vector<Bounds> tiles;
    for (GameObject* t : tileObjects) {
        std::vector<engine::BoxCollider*> boxes;
        t->GetComponents(boxes);
        for (engine::BoxCollider* b : boxes)
            if (!b->IsTrigger()) tiles.push_back(b->WorldBounds());
    }
    if (tiles.empty()) {
        report("", "no track: no solid box collider on layer " + std::to_string(TrackLayer));
        return;
    }

    for (const Element& e : elements)
        if (e.kind == &UnknownKind)
            report(e.path, "has a collider but is of no kind the checker knows: add its kind to ElementKinds "
                           "(tools/mapcheck/MapChecker.cpp)");

    // On the track: the element's place lies on a tile, at the tile's top, and its footprint
    // within that tile's width.
    for (const Element& e : elements) {
        engine::Vec3 p = e.object->GetTransform().Position();
        const Bounds* under = nullptr;
        for (const Bounds& t : tiles)
            if (p.x >= t.Min().x - Epsilon && p.x <= t.Max().x + Epsilon && p.z >= t.Min().z - Epsilon &&
                p.z <= t.Max().z + Epsilon)
                under = &t;
        std::string what = std::string(e.kind->name) + " at x " + Num(p.x) + ", z " + Num(p.z);
        if (!under) {
            report(e.path, what + " is off the track");
            continue;
        }
        const float top = under->Max().y;
        // Bodies hover a little (a rival's centre sits above its feet); nothing sinks in or floats.
        if (p.y < top - 0.05f || p.y > top + 1.5f)
            report(e.path, what + " does not stand on the track (height " + Num(p.y) + ", track top " + Num(top) + ")");
        Bounds f = Footprint(e);
        if (f.Min().x < under->Min().x - Epsilon || f.Max().x > under->Max().x + Epsilon)
            report(e.path, what + (e.kind->travel ? " leaves the track's width on its way: x " : " sticks out of the track's width: x ") + Range(f.Min().x, f.Max().x) +
                               " beyond " + Range(under->Min().x, under->Max().x));
    }

    // Nothing overlaps, by the elements' collider and trigger bounds (over the way they move).
    std::vector<Bounds> footprints;
    for (const Element& e : elements) footprints.push_back(Footprint(e, MovesInto(e)));
    auto how = [](const Element& e) { return MovesInto(e) ? " (on its way)" : ""; };
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            if (!a.hasBounds || !b.hasBounds) continue;
            if (b.parent == int(i)) continue;  // a group and its own gates
            if (a.kind->role == Role::Surface || b.kind->role == Role::Surface) continue;  // standing on a belt
            const Bounds& fa = footprints[i];
            const Bounds& fb = footprints[j];
            if (OverlapXZ(fa, fb))
                report(b.path, std::string(b.kind->name) + how(b) + " overlaps " + a.kind->name + how(a) + " " + a.path +
                                   " (x " + Range(fb.Min().x, fb.Max().x) + ", z " + Range(fb.Min().z, fb.Max().z) +
                                   " against x " + Range(fa.Min().x, fa.Max().x) + ", z " +
                                   Range(fa.Min().z, fa.Max().z) + ")");
        }

    // Side-by-side gates: the gates that share a parent object (a pair, a group) stand in one
    // row, and the runner can reach each of them.
    std::vector<std::pair<engine::Transform*, std::vector<const Element*>>> rows;
    for (const Element& e : elements) {
        if (e.kind->role != Role::Gate) continue;
        engine::Transform* parent = e.object->GetTransform().Parent();
        auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == parent; });
        if (it == rows.end()) rows.push_back({parent, {&e}});
        else it->second.push_back(&e);
    }
    for (const auto& [parent, gates] : rows) {
        if (gates.size() < 2) continue;
        // A row is a group's gates, or a plain object holding nothing but two or three gates
        // (a pair); gates listed loose under a folder are not one.
        const bool inGroup = gates[0]->parent >= 0;
        if (!inGroup && (gates.size() > 3 || size_t(parent->ChildCount()) != gates.size())) continue;
        const float z0 = Footprint(*gates[0]).Center().z;
        for (const Element* g : gates) {
            Bounds f = Footprint(*g);
            if (std::fabs(f.Center().z - z0) > 0.5f)
                report(g->path, std::string(g->kind->name) + " at z " + Num(f.Center().z) +
                                    " does not stand side by side with " + gates[0]->path + " (z " + Num(z0) + ")");
            // The runner's middle passes within its reach: the gate must open onto that span.
            if (f.Max().x <= -RunnerReach + 0.2f || f.Min().x >= RunnerReach - 0.2f)
                report(g->path, std::string(g->kind->name) + " of a side-by-side row cannot be reached: x " +
                                    Range(f.Min().x, f.Max().x) + " is outside the runner's reach " +
                                    Range(-RunnerReach, RunnerReach));
        }
    }

    // Choices: the course before the change trigger stands in rows (elements within
    // ChoiceRowDepth of each other along the track); a row with two or more sides (places
    // across it) must not offer the same on two sides, and must put something at stake (a
    // gate of non-zero value, a pickup, a trap, a pad: a belt's pace alone is not).
    float firstChange = std::numeric_limits<float>::infinity();
    for (const Element& e : elements)
        if (e.kind->role == Role::Change) firstChange = std::min(firstChange, e.object->GetTransform().Position().z);
    struct Side {
        float x;
        std::string what;
        bool stake;
        const Element* first;
    };
    std::vector<const Element*> course;
    for (const Element& e : elements) {
        const Role r = e.kind->role;
        if (r != Role::Gate && r != Role::Pickup && r != Role::Obstacle && r != Role::Pad && r != Role::Surface) continue;
        if (e.parent >= 0 && elements[size_t(e.parent)].kind->role == Role::Group &&
            elements[size_t(e.parent)].object->GetComponent<game::DNAMachine>())
            continue;  // the machine's own gates open by strands, not by a choice
        if (e.object->GetTransform().Position().z >= firstChange) continue;
        course.push_back(&e);
    }
    std::sort(course.begin(), course.end(), [](const Element* a, const Element* b) {
        return a->object->GetTransform().Position().z < b->object->GetTransform().Position().z;
    });
    for (size_t i = 0; i < course.size();) {
        const float z0 = course[i]->object->GetTransform().Position().z;
        std::vector<Side> sides;
        size_t j = i;
        for (; j < course.size() && course[j]->object->GetTransform().Position().z - z0 <= ChoiceRowDepth; ++j) {
            const Element& e = *course[j];
            const float x = e.object->GetTransform().Position().x;
            std::string what = e.kind->name;
            bool stake = e.kind->role != Role::Surface;
            if (const auto* door = e.object->GetComponent<game::Door>(); door && !e.object->GetComponent<game::RandomDoor>()) {
                what += std::string(" ") + DoorTypeName(door->DoorType) + " " + std::to_string(door->Value);
                stake = door->Value != 0;
            } else if (const auto* prop = e.object->GetComponent<game::BaseProp>()) {
                what += std::string(" ") + DoorTypeName(prop->DoorType) + " " + std::to_string(prop->Value);
                stake = prop->Value != 0;
            } else if (const auto* belt = e.object->GetComponent<game::ConveyerBelt>()) {
                what += " x" + Num(belt->SpeedMultiple);
            } else if (const auto* item = e.object->GetComponent<game::Item>()) {
                what += " " + std::to_string(int(item->ItemType)) + " " + std::to_string(item->Value);
            }
            auto side = std::find_if(sides.begin(), sides.end(), [&](const Side& s) { return std::fabs(s.x - x) < 0.5f; });
            if (side == sides.end()) sides.push_back({x, what, stake, &e});
            else {
                side->what += " + " + what;
                side->stake = side->stake || stake;
            }
        }
        if (sides.size() >= 2) {
            bool stake = false;
            for (size_t a = 0; a < sides.size(); ++a) {
                stake = stake || sides[a].stake;
                for (size_t b = a + 1; b < sides.size(); ++b)
                    if (sides[a].what == sides[b].what)
                        report(sides[b].first->path, "the row at z " + Num(z0) + " offers the same on two sides (" +
                                                         sides[a].what + ", as " + sides[a].first->path + "): no choice");
            }
            if (!stake)
                report(sides[0].first->path, "the row at z " + Num(z0) + " puts nothing at stake on any side: no choice");
        }
        i = j;
    }

    // The end of the level: the change trigger, then the end area, then the win trigger.
    float changeZ = std::numeric_limits<float>::infinity(), endZ = changeZ;
    float winZ = -changeZ;
    const Element* change = nullptr;
    bool hasEnd = false, hasWin = false;
    for (const Element& e : elements) {
        float z = e.object->GetTransform().Position().z;
        switch (e.kind->role) {
            case Role::Change:
                if (z < changeZ) change = &e;
                changeZ = std::min(changeZ, z);
                break;
            case Role::EndLine:
            case Role::EndArea:
                hasEnd = hasEnd || e.kind->role == Role::EndArea;
                endZ = std::min(endZ, z);
                break;
            case Role::Win:
                hasWin = true;
                winZ = std::max(winZ, z);
                break;
            default:
                break;
        }
    }
    if (!change) report("", "no change trigger (Course/Change): the runner never turns into its attack form");
    if (!hasEnd) report("", "no end area: no end blocks (Course/EndItem), end wall or reward area");
    if (!hasWin) report("", "no win trigger (Course/Win)");
    if (change && hasEnd && changeZ >= endZ)
        report(change->path, "the change trigger at z " + Num(changeZ) + " is not before the end area (from z " +
                                 Num(endZ) + ")");
    if (hasWin && hasEnd) {
        float lastEnd = -std::numeric_limits<float>::infinity();
        for (const Element& e : elements)
            if (e.kind->role == Role::EndArea) lastEnd = std::max(lastEnd, e.object->GetTransform().Position().z);
        if (winZ < lastEnd)
            report("", "the win trigger at z " + Num(winZ) + " stands before the end area's last piece (z " +
                           Num(lastEnd) + ")");
    }
}

}  // namespace mapcheck
