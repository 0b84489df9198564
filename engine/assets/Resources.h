// Resources by path: prefabs (templates) and typed assets under a content folder, loaded
// once, cached and shared. Layout of the content folder:
//
//   <root>/resources/<path>.json        prefabs ("UI/MainPanel", "Map/Map1") and records
//   <root>/resources/<path><extension>  typed assets (".mat.json" materials, ".sprite.json"
//                                       or ".png" sprites, ".png" images, module types)
//   <root>/scenes/<Name>.json           scenes (see SceneFiles.h)
//   <root>/locale/<language>.tsv        localised texts (see Localization.h)
//
// The root comes from --content-dir, else the environment variable VENOM_CONTENT_DIR, else
// a "content" folder next to the executable or one or two levels above it
// (FindContentRoot). Instantiate builds a fresh copy of a prefab each time; the parsed file
// is cached. A bad file never crashes: the load fails, every problem is logged (or handed
// back in a ContentErrors) and nullptr is returned.
//
// Modules add asset types without touching this module: RegisterAssetType<T>(name,
// extensions, loader), typically from their own RegisterXxxAssets(Resources&). Loading is
// for start-up and scene loads, not per-frame code (pool what comes and goes).
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
struct PrefabFile;

// One file handed to an asset loader.
struct AssetSource {
    std::string path;       // resource path ("Materials/Track")
    std::string file;       // file system path of the file that was found
    std::string extension;  // which of the type's extensions matched (".mat.json")
    std::string bytes;      // the whole file
};

struct InstantiateOptions {
    Transform* parent = nullptr;  // nullptr: a root of the world's loaded scene
    World* world = nullptr;       // nullptr: the parent's world, else World::Current()
    bool activate = true;         // false leaves the copy's root switched off, never awoken (checks)
};

class Resources {
public:
    template <typename A>
    using Loader = std::function<std::shared_ptr<A>(const AssetSource& source, Resources& resources, ContentErrors& errors)>;

    struct AssetType {
        std::string name;
        std::type_index type;
        std::vector<std::string> extensions;  // tried in order
        Loader<void> load;
    };

    // Registers the built-in asset types (materials, sprites, images).
    explicit Resources(ComponentRegistry& registry = ComponentRegistry::Global());
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    static Resources& Global();

    // Content folder. Setting it drops every cached file.
    void SetContentRoot(std::string directory);
    const std::string& ContentRoot() const { return m_Root; }
    // The content folder by the rules above; "" when none is found.
    static std::string FindContentRoot(std::string_view commandLineDir, std::string_view executablePath);
    std::string ResourceFile(std::string_view path, std::string_view extension) const;
    std::string SceneFile(std::string_view sceneName) const;
    std::string LocaleDirectory() const;
    ComponentRegistry& Registry() const { return m_Registry; }

    // Typed assets.
    template <typename A>
    void RegisterAssetType(std::string typeName, std::vector<std::string> extensions, Loader<A> loader) {
        AddAssetType(AssetType{std::move(typeName), typeid(A), std::move(extensions),
                               [loader = std::move(loader)](const AssetSource& s, Resources& r, ContentErrors& e) {
                                   return std::shared_ptr<void>(loader(s, r, e));
                               }});
    }
    const std::vector<AssetType>& AssetTypes() const { return m_AssetTypes; }
    const AssetType* FindAssetType(std::type_index type) const;

    // The shared asset at path, or nullptr (its problems are logged the first time).
    // A type with no loader but a record registration is read from <path>.json.
    template <typename A>
    std::shared_ptr<A> Load(std::string_view path) {
        return std::static_pointer_cast<A>(LoadErased(typeid(A), path, nullptr));
    }
    // The same, handing the problems back instead of logging them.
    template <typename A>
    std::shared_ptr<A> Load(std::string_view path, ContentErrors& errors) {
        return std::static_pointer_cast<A>(LoadErased(typeid(A), path, &errors));
    }
    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path, ContentErrors* errors);
    // Loads one file as the given type, bypassing the cache (the checker uses this).
    std::shared_ptr<void> LoadFile(const AssetType& type, const std::string& path, const std::string& file,
                                   ContentErrors& errors);
    // Reads a record file ({"record": "TypeName", fields...}) into a new record.
    std::shared_ptr<void> LoadRecordFile(const std::string& file, const TypeInfo* expected, ContentErrors& errors);

    // Prefabs.
    bool PrefabExists(std::string_view path) const;
    // A fresh copy of the prefab, awoken as it becomes active; nullptr (logged) on failure.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view path, const InstantiateOptions& options, ContentErrors& errors);
    // The parsed file (cached); nullptr with the problems in errors when it cannot be read.
    std::shared_ptr<const PrefabFile> LoadPrefab(std::string_view path, ContentErrors& errors);
    std::shared_ptr<const PrefabFile> LoadPrefabFile(const std::string& path, const std::string& file,
                                                     ContentErrors& errors) const;

    void ClearCache();
    // The resource path a cached asset was loaded from; "" when it was not loaded here.
    const std::string& PathOf(const void* asset) const;
    // The same, asked of every live Resources (the field writers use it).
    static std::string LoadedPath(const void* asset);

private:
    struct CachedAsset {
        std::shared_ptr<void> asset;
        ContentErrors errors;
    };
    struct CachedPrefab {
        std::shared_ptr<const PrefabFile> prefab;
        ContentErrors errors;
    };
    void AddAssetType(AssetType type);

    ComponentRegistry& m_Registry;
    std::string m_Root;
    std::vector<AssetType> m_AssetTypes;
    std::map<std::string, CachedAsset, std::less<>> m_Assets;    // "<type>|<path>"
    std::map<std::string, CachedPrefab, std::less<>> m_Prefabs;  // by path
    std::map<const void*, std::string> m_Paths;                  // cached asset -> its path
    std::string m_LookupKey;  // reused to build a key, so a cached load allocates nothing
};

// Registers the asset types of this module: "Material" (.mat.json), "Sprite" (.sprite.json,
// or a whole .png), "Image" (.png). The Resources constructor calls it.
void RegisterAssetsAssetTypes(Resources& resources);
// Registers the components of this module (ObjectPool).
void RegisterAssetsComponents(ComponentRegistry& registry);

}  // namespace engine
