/*
 * Turns prefab and scene JSON into objects, all or nothing. BuildPrefab and BuildScene build under
 * a switched-off holder: BuildNode makes a plain object or hands over to BuildInstance for a
 * nested file, and both pass their keys to ApplyObjectKeys, which adds components and comes back
 * to BuildNode for children. Problems gather in m_Errors, so one run can report many. Once the
 * tree stands, references are resolved by path; the tree leaves the holder only if no problem was
 * added, and is destroyed with it otherwise.
 */
#include "engine/assets/PrefabBuilder.h"

#include "engine/assets/JsonText.h"

#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

bool ReadTextFile(const std::string& file, std::string& out, ContentErrors& errors) {
    if (std::string problem = SymlinkProblem(file); !problem.empty()) {
        errors.Add(file, "", problem);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.Add(file, "", "cannot open the file");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Reports a fault as one problem with its line and column. On failure ParseJsonText leaves out as
// a null value, not as half a tree.
bool ParseJson(const std::string& file, const std::string& text, Json& out, ContentErrors& errors) {
    JsonTextProblem problem;
    if (ParseJsonText(text, out, problem)) return true;
    errors.Add(file, problem.Place(), "bad JSON: " + problem.message);
    return false;
}

namespace {

// All three kinds share ApplyObjectKeys, which receives the kind as an int and casts it back. The
// kind decides which keys are legal and whether components are added or changed.
enum class NodeKind { Object, Instance, Override };

// Serves only the unknown-key message; the real test is the chain of branches in ApplyObjectKeys,
// so a new key belongs in both.
const char* AllowedKeys(NodeKind kind) {
    switch (kind) {
        case NodeKind::Object: return "name, active, layer, tag, position, rotation, scale, components, children";
        case NodeKind::Instance:
            return "prefab, name, active, layer, tag, position, rotation, scale, components, children, overrides";
        case NodeKind::Override: return "path, name, active, layer, tag, position, rotation, scale, components";
    }
    return "";
}

// Keeps root as a plain pointer, so the finder must be used while the tree is alive. An empty path
// or "." means the root itself.
ReadContext::Finder FinderFrom(GameObject* root) {
    return [root](std::string_view path) -> GameObject* {
        if (path.empty() || path == ".") return root;
        return root->Find(path);
    };
}

}  // namespace

PrefabBuilder::PrefabBuilder(World& world, Resources& resources, ContentErrors& errors)
    : m_World(world), m_Resources(resources), m_Errors(errors) {}

GameObject& PrefabBuilder::MakeHolder() {
    // Everything is built under a switched-off holder, so nothing wakes half built.
    GameObject& holder = m_World.CreateObject("(loading)");
    holder.SetActive(false);
    return holder;
}

GameObject* PrefabBuilder::BuildPrefab(const PrefabFile& prefab, Transform* parent, bool activate) {
    // The list may hold older problems from the caller, so failure is judged by its growth, not by
    // whether it is empty.
    size_t errorsBefore = m_Errors.Size();
    GameObject& holder = MakeHolder();
    // The file being built opens the stack, so a nested prefab that leads back to it is caught as
    // a cycle.
    m_PrefabStack.assign(1, prefab.path);
    ReadContext context(prefab.file, m_Errors, m_Resources.Registry(), &m_Resources);
    GameObject* root = BuildNode(prefab.root, &holder.GetTransform(), context);
    // Done after the whole tree exists, because a field may name an object that stands later in
    // the file.
    if (root) context.ResolveReferences(FinderFrom(root));
    m_PrefabStack.clear();
    if (!root || m_Errors.Size() != errorsBefore) {
        m_World.DestroyImmediate(holder);
        return nullptr;
    }
    // Switched off while still under the holder; after SetParent it could already have woken under
    // an active parent. With activate nothing is switched on here, so "active": false in the file
    // still holds. The move must come before the holder is destroyed, or the root would go with
    // it.
    if (!activate) root->SetActive(false);
    root->GetTransform().SetParent(parent, false);
    m_World.DestroyImmediate(holder);
    return root;
}

bool PrefabBuilder::BuildScene(const std::string& file, const Json& scene, bool activate) {
    size_t errorsBefore = m_Errors.Size();
    ReadContext context(file, m_Errors, m_Resources.Registry(), &m_Resources);
    if (!scene.is_object()) {
        context.Error("expected a scene object {\"objects\": [...]}, found " + content::Describe(scene));
        return false;
    }
    for (const auto& [key, value] : scene.items())
        if (key != "objects") {
            ReadContext::Scope scope(context, key);
            context.Error("unknown key '" + key + "' (a scene has: objects)");
        }
    GameObject& holder = MakeHolder();
    std::vector<GameObject*> roots;
    if (auto it = scene.find("objects"); it != scene.end()) {
        ReadContext::Scope scope(context, "objects");
        if (!it->is_array()) {
            context.Error("expected a list of objects, found " + content::Describe(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::Scope item(context, i);
                if (GameObject* root = BuildNode((*it)[i], &holder.GetTransform(), context)) roots.push_back(root);
            }
        }
    }
    // References in a scene are paths from a root object: "Canvas/Top/Money".
    context.ResolveReferences([&roots](std::string_view path) -> GameObject* {
        // For "Canvas/Top/Money" slash is 6: the root named Canvas is picked and "Top/Money" is
        // searched from it. Without a slash the whole path is the root's name. The first root with
        // that name decides, even if the rest of the path exists only under a later one of the
        // same name.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* root : roots)
            if (root->Name() == first) return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        return nullptr;
    });
    if (m_Errors.Size() != errorsBefore) {
        m_World.DestroyImmediate(holder);
        return false;
    }
    // Reached only when no problem was added, so either every root joins the scene or none does.
    for (GameObject* root : roots) {
        if (!activate) root->SetActive(false);
        root->GetTransform().SetParent(nullptr, false);
    }
    m_World.DestroyImmediate(holder);
    return true;
}

GameObject* PrefabBuilder::BuildNode(const Json& node, Transform* parent, ReadContext& context) {
    if (!node.is_object()) {
        context.Error("expected an object node, found " + content::Describe(node));
        return nullptr;
    }
    if (node.contains("prefab")) return BuildInstance(node, parent, context);
    std::string name = "GameObject";
    // This is just a first name for CreateObject. ApplyObjectKeys reads the key again and reports
    // a value that is not text, so nothing is said here.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    GameObject& object = m_World.CreateObject(std::move(name), parent);
    ApplyObjectKeys(object, node, context, int(NodeKind::Object));
    return &object;
}

GameObject* PrefabBuilder::BuildInstance(const Json& node, Transform* parent, ReadContext& context) {
    std::shared_ptr<const PrefabFile> prefab;
    {
        // The enclosing block ends this scope before the outer keys are applied, so their problems
        // are not placed under "prefab".
        ReadContext::Scope scope(context, "prefab");
        const Json& pathValue = node["prefab"];
        if (!pathValue.is_string()) {
            context.Error("expected a prefab path (text), found " + content::Describe(pathValue));
            return nullptr;
        }
        const std::string& path = pathValue.get_ref<const std::string&>();
        // The stack holds the files now being built. If a nests b and b nests a, the message reads
        // a -> b -> a. The same prefab twice side by side is allowed, since each build takes its
        // path off the stack again.
        for (const std::string& open : m_PrefabStack) {
            if (open != path) continue;
            std::string chain;
            for (const std::string& p : m_PrefabStack) chain += p + " -> ";
            context.Error("cycle of nested prefabs: " + chain + path);
            return nullptr;
        }
        if (std::string problem = ContentNameProblem(path); !problem.empty()) {
            context.Error("nested prefab: " + problem);
            return nullptr;
        }
        if (!m_Resources.PrefabExists(path)) {
            context.Error("missing nested prefab '" + path + "' (no resources/" + path + ".json)");
            return nullptr;
        }
        prefab = m_Resources.LoadPrefab(path, m_Errors);
        if (!prefab) {
            context.Error("nested prefab '" + path + "' cannot be read");
            return nullptr;
        }
    }
    // The nested file is built with its own context: its references stay inside it.
    m_PrefabStack.push_back(prefab->path);
    ReadContext inner(prefab->file, m_Errors, m_Resources.Registry(), &m_Resources);
    GameObject* root = BuildNode(prefab->root, parent, inner);
    // Resolved before the outer node's keys are applied, so these references see the tree as the
    // nested file describes it.
    if (root) inner.ResolveReferences(FinderFrom(root));
    m_PrefabStack.pop_back();
    if (!root) return nullptr;
    // The outer node's keys come second and so win over the nested file's. References in them go
    // to the outer context and are resolved with the outer tree.
    ApplyObjectKeys(*root, node, context, int(NodeKind::Instance));
    return root;
}

void PrefabBuilder::ApplyObjectKeys(GameObject& object, const Json& node, ReadContext& context, int kindIndex) {
    NodeKind kind = NodeKind(kindIndex);
    // The JSON object keeps its keys sorted, so they arrive in alphabetical order whatever their
    // order in the file. Thus children and components come before overrides, and an override can
    // also target a child added by the same node.
    for (const auto& [key, value] : node.items()) {
        ReadContext::Scope scope(context, key);
        if (key == "name") {
            std::string name;
            if (FieldCodec<std::string>::Read(value, name, context)) object.SetName(std::move(name));
        } else if (key == "active") {
            bool active = true;
            if (FieldCodec<bool>::Read(value, active, context)) object.SetActive(active);
        } else if (key == "layer") {
            // Here -1 means no usable layer. A number out of range is set back to it after the
            // report, so the single test at the end keeps it from SetLayer.
            int layer = -1;
            if (value.is_string()) {
                layer = Layers::FromName(value.get<std::string>());
                if (layer < 0) context.Error("unknown layer name " + value.dump());
            } else if (FieldCodec<int>::Read(value, layer, context) && (layer < 0 || layer >= Layers::Count)) {
                context.Error("layer " + std::to_string(layer) + " is outside 0..31");
                layer = -1;
            }
            if (layer >= 0) object.SetLayer(layer);
        } else if (key == "tag") {
            std::string tag;
            if (FieldCodec<std::string>::Read(value, tag, context)) object.SetTag(std::move(tag));
        } else if (key == "position") {
            Vec3 p(0);
            if (FieldCodec<Vec3>::Read(value, p, context)) object.GetTransform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Vec3 euler(0);
            if (FieldCodec<Vec3>::Read(value, euler, context)) object.GetTransform().SetLocalEulerAngles(euler);
        } else if (key == "scale") {
            Vec3 s(1);
            float uniform = 1;
            // One number scales all axes alike: 2 gives (2, 2, 2).
            if (value.is_number()) {
                if (FieldCodec<float>::Read(value, uniform, context)) object.GetTransform().SetLocalScale(Vec3(uniform));
            } else if (FieldCodec<Vec3>::Read(value, s, context)) object.GetTransform().SetLocalScale(s);
        } else if (key == "components" && kind == NodeKind::Override) {
            // In an override, components is an object keyed by type name and not a list, because
            // it changes components the object already has and adds none.
            if (!value.is_object()) {
                context.Error("expected an object of component overrides {\"Type\": {fields}}, found " +
                              content::Describe(value));
                continue;
            }
            for (const auto& [typeName, fields] : value.items()) {
                ReadContext::Scope typeScope(context, typeName);
                const TypeInfo* type = context.Registry().Find(typeName);
                if (!type || !type->isComponent) {
                    context.Error("unknown component '" + typeName + "'");
                    continue;
                }
                Component* component = type->findOn(object);
                if (!component) {
                    context.Error("object '" + object.Name() + "' has no " + typeName + " to override");
                    continue;
                }
                if (!fields.is_object()) {
                    context.Error("expected an object of fields, found " + content::Describe(fields));
                    continue;
                }
                // Without the skip, "enabled" would be looked up among the type's fields; it is
                // the component's own switch, set below.
                ReadFields(*type, type->fieldsOf(*component), fields, context, {"enabled"});
                if (auto e = fields.find("enabled"); e != fields.end()) {
                    ReadContext::Scope enabledScope(context, "enabled");
                    bool enabled = true;
                    if (FieldCodec<bool>::Read(*e, enabled, context)) component->SetEnabled(enabled);
                }
            }
        } else if (key == "components") {
            // On an instance this adds to the components the nested prefab brought; changing those
            // is the work of overrides.
            AddComponents(object, value, context);
        } else if (key == "children" && kind != NodeKind::Override) {
            AddChildren(object, value, context);
        } else if (key == "overrides" && kind == NodeKind::Instance) {
            ApplyOverrides(object, value, context);
        } else if ((key == "prefab" && kind == NodeKind::Instance) || (key == "path" && kind == NodeKind::Override)) {
            // handled by the caller
        } else {
            // Also reached by keys that are legal elsewhere, such as children in an override or
            // overrides in a plain object.
            context.Error("unknown key '" + key + "' (expected " + AllowedKeys(kind) + ")");
        }
    }
}

void PrefabBuilder::AddComponents(GameObject& object, const Json& list, ReadContext& context) {
    if (!list.is_array()) {
        context.Error("expected a list of components, found " + content::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, i);
        const Json& item = list[i];
        if (!item.is_object()) {
            context.Error("expected a component object {\"type\": ...}, found " + content::Describe(item));
            continue;
        }
        auto typeIt = item.find("type");
        if (typeIt == item.end() || !typeIt->is_string()) {
            context.Error("a component needs \"type\": its registered type name");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = context.Registry().Find(typeName);
        if (!type || !type->isComponent) {
            ReadContext::Scope typeScope(context, "type");
            context.Error("unknown component '" + typeName + "'");
            continue;
        }
        // Attached before its fields are read (the tree is still switched off, so nothing
        // wakes), so setters may use the component's object and transform.
        Component& added = object.AddComponent(type->create());
        ReadFields(*type, type->fieldsOf(added), item, context, {"type", "enabled"});
        // Applied after the fields, and only when false, so a component without this key stays as
        // it was created.
        bool enabled = true;
        if (auto e = item.find("enabled"); e != item.end()) {
            ReadContext::Scope enabledScope(context, "enabled");
            FieldCodec<bool>::Read(*e, enabled, context);
        }
        if (!enabled) added.SetEnabled(false);
    }
}

void PrefabBuilder::AddChildren(GameObject& object, const Json& list, ReadContext& context) {
    if (!list.is_array()) {
        context.Error("expected a list of child objects, found " + content::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, i);
        // The result can be dropped: the child already hangs under its parent, and a failure is
        // recorded in m_Errors.
        BuildNode(list[i], &object.GetTransform(), context);
    }
}

void PrefabBuilder::ApplyOverrides(GameObject& root, const Json& list, ReadContext& context) {
    if (!list.is_array()) {
        context.Error("expected a list of overrides, found " + content::Describe(list));
        return;
    }
    std::vector<GameObject*> seen;  // one override per object: a second would rewrite fields read already
    // Entries apply in list order, so each path is looked up in the tree as the earlier entries
    // left it.
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(context, i);
        const Json& item = list[i];
        if (!item.is_object()) {
            context.Error("expected an override object {\"path\": ...}, found " + content::Describe(item));
            continue;
        }
        std::string path;
        if (auto p = item.find("path"); p != item.end()) {
            ReadContext::Scope pathScope(context, "path");
            if (!FieldCodec<std::string>::Read(*p, path, context)) continue;
        }
        // An entry without "path" leaves the text empty and so applies to the instance's root.
        GameObject* target = path.empty() || path == "." ? &root : root.Find(path);
        if (!target) {
            ReadContext::Scope pathScope(context, "path");
            context.Error("no object '" + path + "' in the nested prefab");
            continue;
        }
        // Compared by object and not by text, so an empty path and "." count as the same target.
        if (std::find(seen.begin(), seen.end(), target) != seen.end()) {
            ReadContext::Scope pathScope(context, "path");
            context.Error("object '" + path + "' is overridden twice; merge the two entries");
            continue;
        }
        seen.push_back(target);
        ApplyObjectKeys(*target, item, context, int(NodeKind::Override));
    }
}

// The target is untyped, so it must be what fieldsOf of this same type returned for the component.
// Fields the JSON leaves out keep their value, which is how an override changes just what it
// names.
void PrefabBuilder::ReadFields(const TypeInfo& type, void* target, const Json& fields, ReadContext& context,
                               std::initializer_list<std::string_view> skip) {
    for (const auto& [key, value] : fields.items()) {
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || key == s;
        if (skipped) continue;
        ReadContext::Scope scope(context, key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            context.Error("unknown field '" + key + "' on " + type.name);
            continue;
        }
        field->read(target, value, context);
    }
}

}  // namespace engine
