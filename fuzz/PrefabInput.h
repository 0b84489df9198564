// The shared body of the prefab and map targets: a world with one empty scene, and the input
// built from bytes as a prefab (switched off, so nothing wakes or plays) and, when it has
// "objects", as a scene. Nested prefabs and assets come from the content folder
// (VENOM_CONTENT_DIR, default "content"). The caller registers the component types first.
#pragma once

#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzing {

class PrefabInput {
public:
    PrefabInput() {
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        engine::Resources::Global().SetContentRoot(dir ? dir : "content");
        m_World.RegisterScene("Fuzz", [](engine::World&, const std::string&) { return true; });
        m_World.LoadSceneNow("Fuzz");
    }

    // Builds and drops the input; what was built is gone when this returns.
    void Build(const char* prefabName, const uint8_t* data, size_t size) {
        engine::ContentErrors errors;
        engine::PrefabFile prefab{prefabName, "fuzz.json", {}};
        if (!engine::ParseJson(prefab.file, std::string(reinterpret_cast<const char*>(data), size), prefab.root, errors)) return;
        engine::PrefabBuilder builder(m_World, engine::Resources::Global(), errors);
        if (engine::GameObject* root = builder.BuildPrefab(prefab, nullptr, false)) m_World.DestroyImmediate(*root);
        if (prefab.root.is_object() && prefab.root.contains("objects")) {
            engine::ContentErrors sceneErrors;
            engine::PrefabBuilder scenes(m_World, engine::Resources::Global(), sceneErrors);
            scenes.BuildScene(prefab.file, prefab.root, false);
            m_World.LoadSceneNow("Fuzz");  // drops what the scene built
        }
    }

private:
    engine::World m_World{1};
};

}  // namespace fuzzing
