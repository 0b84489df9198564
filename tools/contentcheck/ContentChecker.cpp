#include "tools/contentcheck/ContentChecker.h"

#include "engine/assets/Localization.h"
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace contentcheck {

namespace fs = std::filesystem;
using engine::ContentErrors;
using engine::Resources;

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<fs::path> FilesUnder(const fs::path& dir, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    } else {
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The asset type for a file: the longest matching extension, and on a tie the type for
// which it is the main extension (a .png is checked as an image, not a sprite).
const Resources::AssetType* TypeForFile(const Resources& resources, const std::string& file, std::string& extension) {
    const Resources::AssetType* best = nullptr;
    bool bestPrimary = false;
    for (const auto& type : resources.AssetTypes())
        for (size_t i = 0; i < type.extensions.size(); ++i) {
            const std::string& e = type.extensions[i];
            if (!EndsWith(file, e)) continue;
            bool longer = !best || e.size() > extension.size();
            if (longer || (e.size() == extension.size() && i == 0 && !bestPrimary)) {
                best = &type;
                extension = e;
                bestPrimary = i == 0;
            }
        }
    return best;
}

void CheckResource(engine::World& world, Resources& resources, const fs::path& root, const fs::path& file,
                   ContentErrors& errors) {
    std::string name = file.string();
    std::string relative = fs::relative(file, root).generic_string();
    std::string extension;
    if (const Resources::AssetType* type = TypeForFile(resources, name, extension)) {
        std::string path = relative.substr(0, relative.size() - extension.size());
        resources.LoadFile(*type, path, name, errors);
        return;
    }
    if (!EndsWith(name, ".json")) return;  // not content the program loads
    std::string text;
    engine::Json json;
    if (!engine::ReadTextFile(name, text, errors) || !engine::ParseJson(name, text, json, errors)) return;
    if (json.is_object() && json.contains("record")) {
        resources.LoadRecordFile(name, nullptr, errors);
        return;
    }
    engine::InstantiateOptions options;
    options.world = &world;
    options.activate = false;
    if (engine::GameObject* object = resources.Instantiate(relative.substr(0, relative.size() - 5), options, errors))
        world.DestroyImmediate(*object);
}

void CheckLocales(const fs::path& dir, ContentErrors& errors, int& files) {
    std::vector<std::pair<std::string, std::string>> english;
    std::string englishFile = (dir / "en.tsv").string();
    std::error_code ec;
    if (!fs::is_regular_file(englishFile, ec)) {
        if (fs::is_directory(dir, ec)) errors.Add(englishFile, "", "missing: English is the language loaded first");
    } else {
        engine::Localization::ReadFile(englishFile, english, errors);
    }
    for (const fs::path& file : FilesUnder(dir, false)) {
        if (file.extension() != ".tsv") continue;
        ++files;
        if (file.filename() == "en.tsv") continue;
        std::vector<std::pair<std::string, std::string>> texts;
        engine::Localization::ReadFile(file.string(), texts, errors);
        std::set<std::string> terms;
        for (const auto& [term, text] : texts) terms.insert(term);
        for (const auto& [term, text] : english)
            if (!terms.count(term)) errors.Add(file.string(), "", "term '" + term + "' of en.tsv has no text here");
    }
}

}  // namespace

CheckSummary CheckContent(const std::string& contentDir, Resources& resources) {
    CheckSummary summary;
    ContentErrors all;
    resources.SetContentRoot(contentDir);
    engine::World world;
    fs::path root(contentDir);
    fs::path resourcesDir = root / "resources";
    for (const fs::path& file : FilesUnder(resourcesDir, true)) {
        ++summary.files;
        CheckResource(world, resources, resourcesDir, file, all);
    }
    for (const fs::path& file : FilesUnder(root / "scenes", false)) {
        if (file.extension() != ".json") continue;
        ++summary.files;
        engine::CheckSceneFile(world, file.string(), resources, all);
    }
    CheckLocales(root / "locale", all, summary.files);
    // A broken nested prefab is reported by every file that uses it: keep each problem once.
    std::set<std::string> seen;
    for (const engine::ContentError& e : all.All())
        if (seen.insert(e.ToString()).second) summary.errors.Add(e.file, e.place, e.problem);
    return summary;
}

}  // namespace contentcheck
