#include "tools/layoutcheck/LayoutProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/course/TriggerItem.h"
#include "game/free/AIMap.h"
#include "game/free/AdObjects.h"
#include "game/tentacles/AttackVenom.h"
#include "game/tentacles/Attacked.h"
#include "game/free/FreeVenom.h"
#include "game/free/Machines.h"
#include "game/run/AIPlayer.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/labels/WorldCanvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>

namespace layoutcheck {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Share of the screen a graphic must cover to hide everything drawn before it.
constexpr float CoverShare = 0.9f;
// Interface boxes overlap when they share at least this many pixels each way.
constexpr float MinOverlapPixels = 3.0f;
// World things smaller than this share of the screen height are too far to read or steer by.
constexpr float MinWorldHeightShare = 0.03f;
// An interface box covers a world thing when it hides this share of the thing.
constexpr float CoverWorldShare = 0.12f;

Box Bounds(const Vec2* points, int count) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        b.x0 = std::min(b.x0, points[i].x);
        b.y0 = std::min(b.y0, points[i].y);
        b.x1 = std::max(b.x1, points[i].x);
        b.y1 = std::max(b.y1, points[i].y);
    }
    return b;
}

Box FromBounds(const engine::Vec4& xywh) { return Box{xywh.x, xywh.y, xywh.x + xywh.z, xywh.y + xywh.w}; }

bool IsAncestor(const GameObject* ancestor, const GameObject* object) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == ancestor) return true;
    return false;
}

bool HasGraphicBelow(const GameObject& object) {
    for (const engine::Transform* child : object.GetTransform().Children()) {
        const GameObject& c = child->GetGameObject();
        if (!c.IsActiveInHierarchy()) continue;
        if (c.GetComponent<engine::ui::Graphic>() || HasGraphicBelow(c)) return true;
    }
    return false;
}

// The drawn bounds of a label inside its rectangle, in its local frame.
engine::ui::Rect TextBounds(const engine::ui::Text& text, const engine::ui::Rect& rect) {
    const Vec2 size = text.Metrics().size;
    engine::ui::Rect r;
    switch (text.horizontal) {
    case engine::HorizontalAlign::Left: r.min.x = rect.min.x; break;
    case engine::HorizontalAlign::Center: r.min.x = rect.Center().x - size.x * 0.5f; break;
    case engine::HorizontalAlign::Right: r.min.x = rect.max.x - size.x; break;
    }
    switch (text.vertical) {
    case engine::VerticalAlign::Top: r.min.y = rect.max.y - size.y; break;
    case engine::VerticalAlign::Middle: r.min.y = rect.Center().y - size.y * 0.5f; break;
    case engine::VerticalAlign::Bottom: r.min.y = rect.min.y; break;
    }
    r.max = r.min + size;
    return r;
}

Box ScreenBox(const engine::ui::RectTransform& rt, const engine::ui::Rect& local) {
    using engine::ui::Apply;
    const Vec2 corners[4] = {Apply(rt.LocalToScreen(), local.min), Apply(rt.LocalToScreen(), Vec2(local.max.x, local.min.y)),
                             Apply(rt.LocalToScreen(), local.max), Apply(rt.LocalToScreen(), Vec2(local.min.x, local.max.y))};
    return Bounds(corners, 4);
}

// Projects a world box's corners; false when it is behind the camera or off the screen.
bool Project(const engine::Camera& camera, int height, const engine::Bounds& bounds, Box& out, float& depth,
             float& farDepth) {
    const Vec3 mn = bounds.Min(), mx = bounds.Max();
    Vec2 points[8];
    depth = 1e30f;
    farDepth = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        const Vec3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= camera.nearClipPlane) return false;
        points[i] = Vec2(p.x, float(height) - p.y);
        depth = std::min(depth, p.z);
        farDepth = std::max(farDepth, p.z);
    }
    out = Bounds(points, 8);
    return true;
}

bool OnScreen(const Box& b, int width, int height) { return b.x1 > 0 && b.y1 > 0 && b.x0 < float(width) && b.y0 < float(height); }

// The world bounds of the meshes of an object and its active descendants; false without any.
bool MeshBounds(const GameObject& object, engine::Bounds& out) {
    std::vector<engine::MeshRenderer*> meshes;
    object.GetComponentsInChildren(meshes);
    bool any = false;
    for (engine::MeshRenderer* m : meshes) {
        if (!m->IsEnabled()) continue;
        const engine::Bounds b = m->WorldBounds();
        if (b.extents == Vec3(0)) continue;
        if (!any) out = b;
        out.Encapsulate(b.Min());
        out.Encapsulate(b.Max());
        any = true;
    }
    return any;
}

// The course element, body or building a world text sits on; nullptr for a floating label.
const GameObject* OwnerOf(const GameObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        if (o.GetComponent<game::TriggerItem>() || o.GetComponent<game::MainPlayer>() || o.GetComponent<game::AttackVenom>() ||
            o.GetComponent<game::AIMap>() || o.GetComponent<game::BaseMachine>() || o.GetComponent<game::Attacked>() ||
            o.GetComponent<game::AIPlayer>() || o.GetComponent<game::ADOBJ>())
            return &o;
    }
    return nullptr;
}

bool IsCourse(const GameObject& object) { return object.GetComponent<game::TriggerItem>() != nullptr; }
bool IsCreature(const GameObject& object) {
    return object.GetComponentInParent<game::MainPlayer>() || object.GetComponentInParent<game::FreeVenom>();
}

const GameObject* FindByName(const GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (const engine::Transform* child : object.GetTransform().Children())
        if (const GameObject* found = FindByName(child->GetGameObject(), name)) return found;
    return nullptr;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Text: return "text";
    case Kind::Button: return "button";
    case Kind::Icon: return "icon";
    case Kind::Shape: return "shape";
    case Kind::Course: return "course";
    case Kind::Creature: return "creature";
    case Kind::Building: return "building";
    case Kind::Sign: return "sign";
    case Kind::FloatingLabel: return "label";
    }
    return "?";
}

std::string Label(const Item& item) { return std::string(KindName(item.kind)) + ":" + item.name; }

}  // namespace

Box Intersect(const Box& a, const Box& b) {
    return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        const std::string& name = t->GetGameObject().Name();
        // Panels live under the interface root's "Root"; their names start the path.
        if (name == "Root" && t->Parent() && !t->Parent()->Parent()) break;
        path = name + "/" + path;
    }
    // Pooled and instantiated copies carry a suffix that says nothing of the place.
    for (size_t at; (at = path.find("(Clone)")) != std::string::npos;) path.erase(at, 7);
    return path;
}

LayoutProbe::LayoutProbe(engine::World& world, engine::Font* font, int width, int height)
    : m_WorldRef(world), m_Font(font), m_Width(width), m_Height(height),
      m_Safe(engine::ui::SafeArea::ForScreen(Vec2(float(width), float(height)))) {}

void LayoutProbe::Collect() {
    CollectInterface();
    CollectWorld();
}

void LayoutProbe::CollectInterface() {
    m_Ui.clear();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Get(m_WorldRef);
    ui.Layout();
    const float screenArea = float(m_Width) * float(m_Height);
    std::vector<const engine::GameObject*> buttons;
    ui.ForEachLaidOut([&](const engine::ui::Graphic& graphic, const engine::ui::RectTransform& rt, float alpha,
                          const engine::Clip2D& clip, int) {
        const float shown = alpha * graphic.color.a * graphic.Tint().a;
        const GameObject& object = graphic.GetGameObject();
        Box box = ScreenBox(rt, rt.LocalRect());
        if (shown >= 0.3f && !clip.IsSet() && Intersect(box, Box{0, 0, float(m_Width), float(m_Height)}).Area() >= CoverShare * screenArea) {
            m_Ui.clear();  // a backdrop: what was drawn before it is hidden
            buttons.clear();
            return;
        }
        if (shown < 0.05f) return;
        Item item;
        item.object = &object;
        item.name = PathOf(object);
        if (const auto* text = dynamic_cast<const engine::ui::Text*>(&graphic)) {
            if (text->GetText().empty()) return;
            const_cast<engine::ui::Text*>(text)->Relayout(rt.LocalRect().Size());
            if (text->Metrics().size.x <= 0) return;
            item.kind = Kind::Text;
            item.box = ScreenBox(rt, TextBounds(*text, rt.LocalRect()));
        } else if (const auto* image = dynamic_cast<const engine::ui::Image*>(&graphic)) {
            if (image->type == engine::ui::ImageType::Filled && image->FillAmount() <= 0) return;
            item.kind = image->GetSprite() && !HasGraphicBelow(object) ? Kind::Icon : Kind::Shape;
            item.box = box;
        } else {
            return;
        }
        // Wholly off the screen (a list slid away): not shown.
        if (Intersect(item.box, Box{0, 0, float(m_Width), float(m_Height)}).Area() <= 0) return;
        if (clip.IsSet()) {
            const Box c = FromBounds(clip.rect);
            const Box inside = Intersect(item.box, c);
            if (inside.Width() <= 0.5f || inside.Height() <= 0.5f) return;  // scrolled out of its list
            item.clipped = inside.Area() < item.box.Area() * 0.98f;
            item.box = inside;
        }
        m_Ui.push_back(item);
        // A button's own rectangle joins once, with its first graphic.
        if (object.GetComponent<engine::ui::Button>() &&
            std::find(buttons.begin(), buttons.end(), &object) == buttons.end()) {
            buttons.push_back(&object);
            Item b = item;
            b.kind = Kind::Button;
            b.box = box;
            if (clip.IsSet()) b.box = Intersect(box, FromBounds(clip.rect));
            m_Ui.push_back(b);
        }
    });
}

void LayoutProbe::CollectWorld() {
    m_World.clear();
    engine::Camera* camera = engine::Camera::Main(m_WorldRef);
    if (!camera) return;
    camera->SetPixelSize(m_Width, m_Height);
    const float minHeight = MinWorldHeightShare * float(m_Height);
    auto addBody = [&](const GameObject& object, Kind kind, bool smallToo) {
        engine::Bounds bounds;
        Item item;
        if (!object.IsActiveInHierarchy() || !MeshBounds(object, bounds) ||
            !Project(*camera, m_Height, bounds, item.box, item.depth, item.farDepth) || !OnScreen(item.box, m_Width, m_Height))
            return;
        if (!smallToo && item.box.Height() < minHeight) return;
        item.kind = kind;
        item.name = PathOf(object);
        item.object = &object;
        m_World.push_back(item);
    };
    std::vector<game::TriggerItem*> course;
    m_WorldRef.FindObjectsOfType(course);
    for (game::TriggerItem* element : course) addBody(element->GetGameObject(), Kind::Course, false);
    // The creature's body: its head and trunk ("HeadObj"), not the tentacles it reaches out.
    auto bodyOf = [](const GameObject& creature) -> const GameObject& {
        const GameObject* head = FindByName(creature, "HeadObj");
        return head ? *head : creature;
    };
    if (game::MainPlayer* runner = game::GameContral::RunLevelPlayer()) addBody(bodyOf(runner->GetGameObject()), Kind::Creature, true);
    if (game::FreeVenom::Inst) addBody(bodyOf(game::FreeVenom::Inst->GetGameObject()), Kind::Creature, true);
    std::vector<game::AIMap*> houses;
    m_WorldRef.FindObjectsOfType(houses);
    for (game::AIMap* house : houses) addBody(house->GetGameObject(), Kind::Building, false);
    std::vector<game::BaseMachine*> machines;
    m_WorldRef.FindObjectsOfType(machines);
    for (game::BaseMachine* machine : machines) addBody(machine->GetGameObject(), Kind::Building, false);

    // Texts in the world: a sign of the element or body it sits on, else a floating label.
    std::vector<engine::WorldText*> texts;
    m_WorldRef.FindObjectsOfType(texts);
    const engine::Mat4 view = camera->ViewMatrix();
    const Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    for (engine::WorldText* text : texts) {
        if (!text->IsEnabled() || text->Text().empty() || text->color.a < 0.05f) continue;
        const auto& quads = text->Layout(m_Font);
        if (quads.empty()) continue;
        Vec2 lo(1e30f), hi(-1e30f);
        for (const auto& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        const GameObject& object = text->GetGameObject();
        const engine::Transform& t = object.GetTransform();
        const float s = text->Size();
        Vec2 points[4];
        float depth = 1e30f, farDepth = 0;
        bool visible = true;
        for (int i = 0; i < 4; ++i) {
            const float x = (i & 1) ? hi.x : lo.x, y = (i & 2) ? hi.y : lo.y;
            Vec3 world;
            if (text->billboard) {
                const Vec3 scale = t.LossyScale();
                world = t.Position() + right * (x * s * scale.x) - up * (y * s * scale.y);
            } else {
                world = Vec3(t.LocalToWorldMatrix() * engine::Vec4(x * s, -y * s, 0, 1));
            }
            const Vec3 p = camera->WorldToScreenPoint(world);
            if (p.z <= camera->nearClipPlane) visible = false;
            points[i] = Vec2(p.x, float(m_Height) - p.y);
            depth = std::min(depth, p.z);
            farDepth = std::max(farDepth, p.z);
        }
        if (!visible) continue;
        Item item;
        item.box = Bounds(points, 4);
        if (!OnScreen(item.box, m_Width, m_Height) || item.box.Height() < 4.0f) continue;
        item.depth = depth;
        item.farDepth = farDepth;
        item.object = &object;
        item.name = PathOf(object);
        item.owner = OwnerOf(object);
        item.kind = item.owner ? Kind::Sign : Kind::FloatingLabel;
        if (item.kind == Kind::Sign && item.box.Height() < minHeight * 0.5f) continue;
        m_World.push_back(item);
    }
}

void LayoutProbe::InterfaceFaults(std::vector<Fault>& out) const {
    const Vec2 screen{float(m_Width), float(m_Height)};
    for (size_t i = 0; i < m_Ui.size(); ++i) {
        const Item& a = m_Ui[i];
        if (a.kind == Kind::Shape) continue;
        if (!m_Safe.Contains(screen, a.box.x0, a.box.y0, a.box.x1, a.box.y1)) out.push_back({"edge", Label(a), ""});
        else if (a.clipped && a.kind != Kind::Button) out.push_back({"cut", Label(a), ""});
        for (size_t j = i + 1; j < m_Ui.size(); ++j) {
            const Item& b = m_Ui[j];
            if (b.kind == Kind::Shape) continue;
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            const Box o = Intersect(a.box, b.box);
            if (o.Width() < MinOverlapPixels || o.Height() < MinOverlapPixels) continue;
            // Drawn on top of it and wholly inside: placed on it (a label on its button's face,
            // a number in its ring, a fill over its own outline).
            if (o.Area() >= b.box.Area() * 0.98f) continue;
            out.push_back({"overlap", Label(a), Label(b)});
        }
    }
}

void LayoutProbe::WorldFaults(std::vector<Fault>& out) const {
    // Course elements the creature has reached or passed no longer need to be seen.
    float creatureDepth = 0;
    for (const Item& thing : m_World)
        if (thing.kind == Kind::Creature) creatureDepth = thing.depth;
    auto passed = [&](const Item& thing) {
        const engine::GameObject* element = thing.kind == Kind::Sign ? thing.owner : thing.object;
        if (creatureDepth <= 0 || !element || !IsCourse(*element)) return false;
        for (const Item& body : m_World)
            if (body.object == element && body.kind == Kind::Course) return body.farDepth < creatureDepth + 1.0f;
        return thing.farDepth < creatureDepth + 1.0f;
    };
    for (const Item& thing : m_World) {
        if (passed(thing)) continue;
        // The interface over a sign a player reads to choose a lane (a gate's number and name).
        // And over the creature's own numbers.
        if (thing.kind == Kind::Sign && thing.owner && (IsCourse(*thing.owner) || IsCreature(*thing.owner))) {
            for (const Item& ui : m_Ui)
                if (Intersect(ui.box, thing.box).Area() > 0.2f * thing.box.Area())
                    out.push_back({"covers", Label(ui), Label(thing)});
            continue;
        }
        const bool mustSee = thing.kind == Kind::Course || thing.kind == Kind::Creature;
        if (!mustSee) continue;
        const float need = CoverWorldShare * thing.box.Area();
        // The interface over a course element or the creature.
        for (const Item& ui : m_Ui)
            if (Intersect(ui.box, thing.box).Area() > need && Intersect(ui.box, thing.box).Width() >= MinOverlapPixels)
                out.push_back({"covers", Label(ui), Label(thing)});
        // Floating labels in front of something they do not belong to; buildings in front of
        // the creature.
        for (const Item& other : m_World) {
            if (&other == &thing || other.depth >= thing.depth) continue;
            if (IsAncestor(thing.object, other.object) || IsAncestor(other.object, thing.object)) continue;
            const bool label = other.kind == Kind::FloatingLabel;
            // A building, or a course element wholly between the camera and the creature.
            const bool building = thing.kind == Kind::Creature &&
                                  (other.kind == Kind::Building || (other.kind == Kind::Course && other.farDepth < thing.depth));
            if (!label && !building) continue;
            if (Intersect(other.box, thing.box).Area() > (building ? 0.25f : CoverWorldShare) * thing.box.Area())
                out.push_back({building ? "hidden" : "covers", Label(other), Label(thing)});
        }
    }
    // Labels over one another (numbers stacked into one unreadable text): a floating label
    // over any text, or two signs side by side at one depth.
    auto isText = [](const Item& item) { return item.kind == Kind::FloatingLabel || item.kind == Kind::Sign; };
    for (size_t i = 0; i < m_World.size(); ++i) {
        if (!isText(m_World[i])) continue;
        for (size_t j = i + 1; j < m_World.size(); ++j) {
            const Item& b = m_World[j];
            if (!isText(b)) continue;
            const bool floating = m_World[i].kind == Kind::FloatingLabel || b.kind == Kind::FloatingLabel;
            // Two signs: those of course elements side by side at one depth, and the creature's
            // numbers in front of a course element's sign further on (a body's number passing
            // over the gate it walks through is not counted).
            const Item& a = m_World[i];
            if (!floating && (a.owner == nullptr || b.owner == nullptr)) continue;
            const bool side = !floating && std::abs(a.depth - b.depth) <= 1.5f && IsCourse(*a.owner) && IsCourse(*b.owner);
            const bool creatureOver = !floating && ((IsCreature(*a.owner) && IsCourse(*b.owner) && a.farDepth + 2.0f < b.depth) ||
                                      (IsCreature(*b.owner) && IsCourse(*a.owner) && b.farDepth + 2.0f < a.depth));
            if (!floating && !side && !creatureOver) continue;
            const Box o = Intersect(m_World[i].box, b.box);
            if (o.Width() >= MinOverlapPixels && o.Height() >= MinOverlapPixels &&
                o.Area() > 0.2f * std::min(m_World[i].box.Area(), b.box.Area()))
                out.push_back({"overlap", Label(m_World[i]), Label(b)});
        }
    }
}

}  // namespace layoutcheck
