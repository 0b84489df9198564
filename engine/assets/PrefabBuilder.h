// Builds object trees from prefab and scene JSON. Internal to the assets module and its
// tools (it includes the JSON library); game code goes through Resources and SceneFiles.
//
// An object node:
//   { "name": "Door", "active": true, "layer": 5 | "UI", "tag": "Gate",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] | s,
//     "components": [ { "type": "Mover", "enabled": true, "m_Speed": 3, ... } ],
//     "children": [ node, ... ] }
// A nested prefab instance:
//   { "prefab": "Samples/Gem", then any of the keys above (they apply to the instance's
//     root; "components" and "children" are added), and
//     "overrides": [ { "path": "Body/Arm" ("" for the root), "active", "name", "layer",
//                      "tag", "position", "rotation", "scale",
//                      "components": { "Mover": { "m_Speed": 5 } } } ] }
//
// Object references in a file are paths from that file's root object (a nested instance's
// own references stay inside its file). A tree is built switched off and is switched on only
// when complete, so components wake with every field and reference in place. Any problem
// fails the whole build: the partial tree is destroyed and nothing is awoken.
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class Resources;
class World;

struct PrefabFile {
    std::string path;  // resource path
    std::string file;  // file system path
    Json root;
};

// Reads a whole file; false (with an error) when it cannot be opened.
bool ReadTextFile(const std::string& file, std::string& out, ContentErrors& errors);
// Parses JSON; a syntax error or a number beyond a double's range is reported with its
// line and column.
bool ParseJson(const std::string& file, const std::string& text, Json& out, ContentErrors& errors);

class PrefabBuilder {
public:
    PrefabBuilder(World& world, Resources& resources, ContentErrors& errors);

    // Builds a copy of a prefab under parent (nullptr: a scene root). Returns the root,
    // switched off when activate is false; nullptr when anything was wrong.
    GameObject* BuildPrefab(const PrefabFile& prefab, Transform* parent, bool activate);
    // Builds the roots of a scene file ({"objects": [node, ...]}) into the loaded scene.
    bool BuildScene(const std::string& file, const Json& scene, bool activate);

    // Reads a component's fields from a JSON object, skipping the keys in skip.
    static void ReadFields(const TypeInfo& type, void* target, const Json& fields, ReadContext& context,
                           std::initializer_list<std::string_view> skip);

private:
    GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& context);
    GameObject* BuildInstance(const Json& node, Transform* parent, ReadContext& context);
    // kind: 0 an object node, 1 a nested instance, 2 an override.
    void ApplyObjectKeys(GameObject& object, const Json& node, ReadContext& context, int kind);
    void AddComponents(GameObject& object, const Json& list, ReadContext& context);
    void AddChildren(GameObject& object, const Json& list, ReadContext& context);
    void ApplyOverrides(GameObject& root, const Json& list, ReadContext& context);
    GameObject& MakeHolder();

    World& m_World;
    Resources& m_Resources;
    ContentErrors& m_Errors;
    std::vector<std::string> m_PrefabStack;  // nested prefab paths being built, for cycles
};

}  // namespace engine
