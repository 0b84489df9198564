/*
 * Turns a world's object trees into flat rows and its components into JSON field values, and
 * writes single edited values back into a live component. Reading and editing share one route: the
 * component's runtime type finds its registry entry, whose field list supplies a writer (member to
 * JSON) and a reader (JSON to member). An edit saves the old value through the writer, runs the
 * reader, then resolves object paths against the world; a problem in either step puts the saved
 * value back. Rows and views hold raw pointers to live objects, so they must be rebuilt once those
 * objects may have been destroyed.
 */
#include "engine/inspector/Inspector.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

#include <typeindex>

namespace engine {

namespace {

// Adds the parent before its children, so a root with child A, grandchild B and second child C
// yields depths 0, 1, 2, 1. The persistent flag is handed down unchanged from the root.
void AddSubtree(GameObject& object, int depth, bool persistent, std::vector<InspectorTreeRow>& out) {
    out.push_back({&object, depth, persistent});
    for (Transform* child : object.GetTransform().Children()) AddSubtree(child->GetGameObject(), depth + 1, persistent, out);
}

}  // namespace

Inspector::Inspector(World& world, const ComponentRegistry& registry, Resources* resources)
    : m_World(world), m_Registry(registry), m_Resources(resources) {}

Inspector::~Inspector() = default;

void Inspector::Roots(std::vector<InspectorTreeRow>& out) const {
    out.clear();
    for (GameObject* root : m_World.ActiveScene().Roots()) out.push_back({root, 0, false});
    for (GameObject* root : m_World.PersistentScene().Roots()) out.push_back({root, 0, true});
}

void Inspector::ListTree(std::vector<InspectorTreeRow>& out) const {
    // The roots need their own vector: AddSubtree appends to out, which would invalidate a loop
    // running over out itself.
    std::vector<InspectorTreeRow> roots;
    Roots(roots);
    out.clear();
    for (const InspectorTreeRow& root : roots) AddSubtree(*root.object, 0, root.persistent, out);
}

std::vector<InspectorComponent> Inspector::Inspect(const GameObject& object) const {
    std::vector<InspectorComponent> out;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        InspectorComponent& view = out.emplace_back();
        view.component = &component;
        const TypeInfo* info = m_Registry.Find(std::type_index(typeid(component)));
        // An unregistered component still gets an entry, with no fields, so the result keeps one
        // entry per component in the object's order.
        if (!info || !info->fieldsOf) {
            view.type = "(not registered)";
            continue;
        }
        view.type = info->name;
        const void* fields = info->fieldsOf(component);
        for (const FieldInfo& f : info->fields) {
            InspectorField& field = view.fields.emplace_back();
            field.name = f.name;
            field.type = f.typeName;
            field.isReference = f.isReference;
            field.readable = bool(f.write);
            if (f.write) f.write(fields, field.value, m_Registry);
        }
    }
    return out;
}

bool Inspector::SetField(Component& component, std::string_view fieldName, const nlohmann::json& value, std::string* error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    const TypeInfo* info = m_Registry.Find(std::type_index(typeid(component)));
    if (!info || !info->fieldsOf) return fail("this component type is not registered");
    const FieldInfo* field = info->FindField(fieldName);
    if (!field) return fail(info->name + " has no field '" + std::string(fieldName) + "'");
    // Readers may clear a field before they find the value wrong (a list part read, a
    // reference that resolves to nothing): the value before the edit is put back then.
    nlohmann::json before;
    // Without a writer there is nothing to save, and a failed edit is then not rolled back.
    if (field->write) field->write(info->fieldsOf(component), before, m_Registry);
    std::string problem = ReadField(component, *info, *field, value);
    if (problem.empty()) return true;
    // The result of restoring is ignored, so the caller gets the problem with its own value.
    if (field->write) ReadField(component, *info, *field, before);
    return fail(problem);
}

std::string Inspector::ReadField(Component& component, const TypeInfo& info, const FieldInfo& field, const nlohmann::json& value) {
    ContentErrors errors;
    ReadContext context("inspector", errors, m_Registry, m_Resources);
    bool ok;
    {
        ReadContext::Scope scope(context, field.name);
        ok = field.read(info.fieldsOf(component), value, context);
    }
    // A field may name a switched-off object (a pooled copy's own parts): the path the
    // inspector shows must read back.
    context.ResolveReferences([this](std::string_view path) { return m_World.FindIncludingInactive(path); });
    // Checked only after references are resolved, because a path that reads well as text may still
    // match no object. A recorded error fails the edit even when the reader returned true.
    if (ok && errors.Empty()) return {};
    return errors.Empty() ? "the value does not fit" : errors.All().front().problem;
}

}  // namespace engine
