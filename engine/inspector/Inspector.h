// The developer inspector's model, independent of any GUI so tests drive it headless: the
// scene tree of a world, each component's registered fields (the fields content files set,
// from the component registry) read as the JSON a file would hold and written back through
// the same readers, the frame figures, and the panes other code adds.
//
//   Inspector inspector(world, ComponentRegistry::Global());
//   inspector.SetField(*mover, "m_Speed", 3.5, &error);  // as if a prefab said "m_Speed": 3.5
//
// Owns its panes. Not for per-frame game code: reads go through the registry's maps and
// build JSON values; the window calls them only while it is open.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/inspector/InspectorPane.h"
#include "engine/render/RenderSystem.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class Resources;
struct FieldInfo;
struct TypeInfo;
class World;

// The numbers the application measures each frame.
struct InspectorFigures {
    float frameMs = 0.0f;        // wall-clock time of the last frame, milliseconds
    float averageMs = 0.0f;      // smoothed over about a second
    float worstMs = 0.0f;        // slowest frame of the last second
    RenderStats render;          // the renderer's figures of the last frame
    long long allocations = -1;  // heap allocations in the last whole frame; < 0: not counted
    int objects = 0;
    std::string gpu;
};

struct InspectorTreeRow {
    GameObject* object = nullptr;
    int depth = 0;  // 0 for a scene root
    bool persistent = false;  // in the scene kept across loads
};

struct InspectorField {
    std::string name;
    std::string type;          // "float", "list of Vec3", ...
    nlohmann::json value;      // as a content file would hold it; null when !readable
    bool readable = false;     // setters cannot be read back
    bool isReference = false;  // an object path from a root
};

struct InspectorComponent {
    Component* component = nullptr;
    std::string type;  // the registered name, or "(not registered)"
    std::vector<InspectorField> fields;
};

class Inspector {
public:
    // resources: where asset and template paths typed into fields are loaded from (nullptr:
    // assets cannot be set).
    Inspector(World& world, const ComponentRegistry& registry, Resources* resources = nullptr);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    World& GetWorld() const { return m_World; }

    // The roots of the loaded scene, then of the persistent one, in hierarchy order.
    void Roots(std::vector<InspectorTreeRow>& out) const;
    // Every object depth first, inactive ones included (each root's subtree after it).
    void ListTree(std::vector<InspectorTreeRow>& out) const;

    // The object's components with their registered fields and current values.
    std::vector<InspectorComponent> Inspect(const GameObject& object) const;
    // Sets one registered field from a JSON value, read exactly as a content file's value
    // would be (object references as paths from a root). False with the reader's message
    // when the value does not fit; the field then keeps its value (setters without a getter
    // may have taken part of it).
    bool SetField(Component& component, std::string_view field, const nlohmann::json& value, std::string* error = nullptr);

    // The selection the window shows; empty once the object is destroyed.
    void Select(GameObject* object) { m_Selected = object ? WeakRef<GameObject>(*object) : WeakRef<GameObject>(); }
    GameObject* Selected() const { return m_Selected.Get(); }

    void AddPane(std::unique_ptr<InspectorPane> pane) { m_Panes.push_back(std::move(pane)); }
    const std::vector<std::unique_ptr<InspectorPane>>& Panes() const { return m_Panes; }

    void SetFigures(const InspectorFigures& figures) { m_Figures = figures; }
    const InspectorFigures& Figures() const { return m_Figures; }

private:
    // "" when the value was read and its references resolved, else the first problem.
    std::string ReadField(Component& component, const TypeInfo& info, const FieldInfo& field, const nlohmann::json& value);

    World& m_World;
    const ComponentRegistry& m_Registry;
    Resources* m_Resources;
    WeakRef<GameObject> m_Selected;
    std::vector<std::unique_ptr<InspectorPane>> m_Panes;
    InspectorFigures m_Figures;
};

}  // namespace engine
