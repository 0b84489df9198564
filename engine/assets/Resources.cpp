/*
 * Finds the content folder, maps resource paths to files and caches what those files yield. Typed
 * loads go through LoadErased, which picks a registered loader or a record type, looks in the
 * cache and only then reads the file through LoadFile or LoadRecordFile. Instantiate takes a
 * parsed prefab from LoadPrefab and hands it to a PrefabBuilder. Both caches keep failures with
 * their problems, so a bad path is not read again until ClearCache. Setting the content root
 * clears both caches, while registered asset types stay.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/PrefabBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
// First used no later than the first constructor call, so the list is built before a static
// Resources is complete and is destroyed after it; the destructor can still erase from it.
std::vector<const Resources*>& LiveResources() {
    static std::vector<const Resources*> live;
    return live;
}
}  // namespace

// The registry is kept by reference and must outlive this object.
Resources::Resources(ComponentRegistry& registry) : m_Registry(registry) {
    RegisterAssetsAssetTypes(*this);
    LiveResources().push_back(this);
}

Resources::~Resources() { std::erase(LiveResources(), this); }

const std::string& Resources::PathOf(const void* asset) const {
    // PathOf returns a reference, so the "not found" answer needs a string that outlives the call.
    static const std::string none;
    auto it = m_Paths.find(asset);
    return it == m_Paths.end() ? none : it->second;
}

// Asks each live object in order of construction and copies the first non-empty path, so the
// result stays valid after a ClearCache.
std::string Resources::LoadedPath(const void* asset) {
    for (const Resources* r : LiveResources())
        if (const std::string& path = r->PathOf(asset); !path.empty()) return path;
    return {};
}

Resources& Resources::Global() {
    // Never destroyed: objects may release assets during static destruction.
    static Resources* resources = [] {
        auto* r = new Resources();
        r->SetContentRoot(FindContentRoot("", ""));
        return r;
    }();
    return *resources;
}

void Resources::SetContentRoot(std::string directory) {
    m_Root = std::move(directory);
    RegisterContentFolder(m_Root);
    // Cache keys hold resource paths without the root, so entries from the old folder would
    // otherwise answer for the new one.
    ClearCache();
}

std::string Resources::FindContentRoot(std::string_view commandLineDir, std::string_view executablePath) {
    // An explicit directory, here or from the environment, is taken as given; only the search near
    // the executable checks what a folder contains.
    if (!commandLineDir.empty()) return std::string(commandLineDir);
    if (const char* env = std::getenv("VENOM_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // With an error code a failed read_symlink yields an empty path instead of throwing, and the
    // next line turns that into "".
    fs::path exe = executablePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executablePath);
    if (exe.empty()) return {};
    fs::path dir = exe.parent_path();
    // For /a/b/c/game this tries /a/b/c/content, /a/b/content, then /a/content. A candidate counts
    // only if it has a resources or scenes folder.
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        fs::path candidate = dir / "content";
        if (fs::is_directory(candidate / "resources", ec) || fs::is_directory(candidate / "scenes", ec))
            return candidate.lexically_normal().string();
        // The parent of "/" is "/" itself, so the walk stops there instead of testing it again.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// With root "content", "UI/MainPanel" and ".json" give "content/resources/UI/MainPanel.json". A
// refused name gives "", which the file checks below treat as not found.
std::string Resources::ResourceFile(std::string_view path, std::string_view extension) const {
    if (!ContentNameProblem(path).empty()) return {};  // never a file outside the content folder
    std::string file = m_Root;
    file += "/resources/";
    file += path;
    file += extension;
    return file;
}

std::string Resources::SceneFile(std::string_view sceneName) const {
    if (!ContentNameProblem(sceneName).empty()) return {};
    return m_Root + "/scenes/" + std::string(sceneName) + ".json";
}

std::string Resources::LocaleDirectory() const { return m_Root + "/locale"; }

// ---- typed assets ----

void Resources::AddAssetType(AssetType type) {
    // The C++ type is the identity, not the name: a second registration replaces the first in
    // place. Assets already cached are left alone.
    for (AssetType& existing : m_AssetTypes)
        if (existing.type == type.type) {
            existing = std::move(type);
            return;
        }
    m_AssetTypes.push_back(std::move(type));
}

// The pointer leads into m_AssetTypes, so adding a type can invalidate it.
const Resources::AssetType* Resources::FindAssetType(std::type_index type) const {
    for (const AssetType& t : m_AssetTypes)
        if (t.type == type) return &t;
    return nullptr;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path, ContentErrors* errors) {
    const AssetType* assetType = FindAssetType(type);
    const TypeInfo* record = m_Registry.Find(type);
    // Components live on objects and can't be loaded as records, so a component type counts as
    // unregistered here.
    if (record && record->isComponent) record = nullptr;
    // This failure is not cached, so the same load can succeed once the type is registered.
    if (!assetType && !record) {
        ContentErrors local;
        local.Add(std::string(path), "", "no asset type or record is registered for this C++ type");
        if (errors) errors->Append(local);
        else local.Log();
        return nullptr;
    }
    // The type name is part of the key, so one path can be cached as both "Sprite|Icons/Gem" and
    // "Image|Icons/Gem".
    m_LookupKey.assign(assetType ? assetType->name : record->name).append("|").append(path);
    auto it = m_Assets.find(m_LookupKey);
    if (it == m_Assets.end()) {
        std::string key = m_LookupKey;  // loading may load other assets through this buffer
        CachedAsset entry;
        if (std::string problem = ContentNameProblem(path); !problem.empty()) {
            // ResourceFile returns "" for a refused name, so the problem is reported against the
            // folder.
            entry.errors.Add(m_Root + "/resources", "", problem);
        } else if (assetType) {
            std::string found;
            std::error_code ec;
            // The order of extensions decides: with ".sprite.json" before ".png", a path that has
            // both files loads the first.
            for (const std::string& extension : assetType->extensions) {
                std::string file = ResourceFile(path, extension);
                if (fs::is_regular_file(file, ec)) {
                    found = file;
                    break;
                }
            }
            std::string extensions;
            for (const std::string& e : assetType->extensions) extensions += (extensions.empty() ? "" : " or ") + e;
            if (found.empty())
                entry.errors.Add(ResourceFile(path, ""), "",
                                 "missing " + assetType->name + " '" + std::string(path) + "' (no file with " + extensions + ")");
            else
                entry.asset = LoadFile(*assetType, std::string(path), found, entry.errors);
        } else {
            entry.asset = LoadRecordFile(ResourceFile(path, ".json"), record, entry.errors);
        }
        if (!errors) entry.errors.Log();  // once: the failure is cached with its problems
        if (entry.asset) m_Paths[entry.asset.get()] = std::string(path);
        // Stored even when the asset is null. A file added later is therefore not noticed until
        // ClearCache.
        it = m_Assets.emplace(std::move(key), std::move(entry)).first;
    } else if (!errors && !it->second.asset) {
        // Also reached when the first attempt handed its problems to a caller's ContentErrors, in
        // which case this warning is all that gets logged here.
        Log::WarningOnce("Resources.Failed:" + m_LookupKey, "Resources: '" + std::string(path) + "' failed to load earlier");
    }
    if (errors) errors->Append(it->second.errors);
    return it->second.asset;
}

std::shared_ptr<void> Resources::LoadFile(const AssetType& type, const std::string& path, const std::string& file,
                                          ContentErrors& errors) {
    AssetSource source;
    source.path = path;
    source.file = file;
    for (const std::string& extension : type.extensions)
        if (file.size() >= extension.size() && file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
            source.extension = extension;
            break;
        }
    if (!ReadTextFile(file, source.bytes, errors)) return nullptr;
    // The list may already hold earlier problems, so success means that the count did not grow. An
    // asset whose loader reported anything is dropped.
    size_t before = errors.Size();
    std::shared_ptr<void> asset = type.load(source, *this, errors);
    if (errors.Size() != before) return nullptr;
    if (!asset) errors.Add(file, "", "the " + type.name + " loader could not read this file");
    return asset;
}

// A null expected accepts any registered record type; otherwise the file must name exactly that
// type.
std::shared_ptr<void> Resources::LoadRecordFile(const std::string& file, const TypeInfo* expected, ContentErrors& errors) {
    std::string text;
    Json root;
    if (!ReadTextFile(file, text, errors) || !ParseJson(file, text, root, errors)) return nullptr;
    ReadContext context(file, errors, m_Registry, this);
    size_t before = errors.Size();
    auto recordIt = root.is_object() ? root.find("record") : root.end();
    if (!root.is_object() || recordIt == root.end() || !recordIt->is_string()) {
        context.Error("a record file needs \"record\": its registered record type name");
        return nullptr;
    }
    const std::string& typeName = recordIt->get_ref<const std::string&>();
    const TypeInfo* type = m_Registry.Find(typeName);
    ReadContext::Scope scope(context, "record");
    if (!type || type->isComponent) {
        context.Error("unknown record type '" + typeName + "'");
        return nullptr;
    }
    if (expected && type != expected) {
        context.Error("expected a " + expected->name + " record, found " + typeName);
        return nullptr;
    }
    std::shared_ptr<void> record = type->createRecord();
    {
        // The Scope above is still open on the first context, so the fields are read through a
        // fresh one that starts at the file's root.
        ReadContext top(file, errors, m_Registry, this);
        PrefabBuilder::ReadFields(*type, record.get(), root, top, {"record"});
        top.ResolveReferences(nullptr);
    }
    // A record with any bad field is discarded whole, never returned half filled.
    return errors.Size() == before ? record : nullptr;
}

// ---- prefabs ----

bool Resources::PrefabExists(std::string_view path) const {
    std::error_code ec;
    // An empty path would otherwise test for a file called just ".json".
    return !path.empty() && fs::is_regular_file(ResourceFile(path, ".json"), ec);
}

// Only reads and parses, without touching the cache; problems in the nodes show up when the prefab
// is built.
std::shared_ptr<const PrefabFile> Resources::LoadPrefabFile(const std::string& path, const std::string& file,
                                                            ContentErrors& errors) const {
    auto prefab = std::make_shared<PrefabFile>();
    prefab->path = path;
    prefab->file = file;
    std::string text;
    if (!ReadTextFile(file, text, errors) || !ParseJson(file, text, prefab->root, errors)) return nullptr;
    return prefab;
}

std::shared_ptr<const PrefabFile> Resources::LoadPrefab(std::string_view path, ContentErrors& errors) {
    auto it = m_Prefabs.find(path);
    if (it == m_Prefabs.end()) {
        CachedPrefab entry;
        std::string file = ResourceFile(path, ".json");
        if (std::string problem = ContentNameProblem(path); !problem.empty()) entry.errors.Add(m_Root + "/resources", "", problem);
        else if (!PrefabExists(path)) entry.errors.Add(file, "", "missing prefab '" + std::string(path) + "'");
        else entry.prefab = LoadPrefabFile(std::string(path), file, entry.errors);
        it = m_Prefabs.emplace(std::string(path), std::move(entry)).first;
    }
    // Cached problems are appended on every call, so a repeated failure still explains itself to
    // each caller.
    errors.Append(it->second.errors);
    return it->second.prefab;
}

GameObject* Resources::Instantiate(std::string_view path, const InstantiateOptions& options, ContentErrors& errors) {
    // An explicit world wins over the parent's, and the current world is the last resort.
    World* world = options.world ? options.world
                   : options.parent ? &options.parent->GetGameObject().GetWorld()
                                    : World::Current();
    if (!world) {
        errors.Add(std::string(path), "", "no world to instantiate into");
        return nullptr;
    }
    // Holding the shared pointer keeps the parsed file alive during the build, even if the cache
    // is cleared meanwhile.
    std::shared_ptr<const PrefabFile> prefab = LoadPrefab(path, errors);
    if (!prefab) return nullptr;
    PrefabBuilder builder(*world, *this, errors);
    return builder.BuildPrefab(*prefab, options.parent, options.activate);
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    ContentErrors errors;
    InstantiateOptions options;
    options.parent = parent;
    GameObject* object = Instantiate(path, options, errors);
    if (!object) {
        Log::Error("Instantiate: prefab '{}' could not be built", path);
        errors.Log();
    }
    return object;
}

// Assets still held elsewhere live on, but PathOf no longer knows them and the next load makes a
// separate copy. Paths must go together with the assets: they are keyed by address, and a freed
// address can be reused.
void Resources::ClearCache() {
    m_Assets.clear();
    m_Paths.clear();
    m_Prefabs.clear();
}

}  // namespace engine
