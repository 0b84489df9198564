/*
 * Runs a content folder through the engine's own loaders and gathers what they complain about.
 * CheckContent sets the content root, then walks resources, scenes, locales, animations, sounds
 * and fonts, and after them checks the names that refer to other files, and the links. The helpers
 * return no verdict: they add to one shared ContentErrors and most also raise a shared file count,
 * so one bad file does not keep the next from being checked. At the end the gathered problems are
 * copied to the summary without repeats.
 */
#include "tools/contentcheck/ContentChecker.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/assets/Localization.h"
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Image.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "game/foundation/ResourcesConfig.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace contentcheck {

namespace fs = std::filesystem;
using engine::ContentErrors;
using engine::Resources;

namespace {

// The size test must come first: the sizes are unsigned, so for a suffix longer than the string
// the subtraction would wrap round to a huge position.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder that does not exist gives an empty list, not an error, so callers that need a file must
// test for it themselves. The order a directory iterator gives is unspecified; sorting keeps the
// report the same from run to run.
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
            // The extension string holds the best match so far. For "A.config.json", a type with
            // ".config.json" wins over one with ".json", whichever of them is registered first.
            bool longer = !best || e.size() > extension.size();
            // Index 0 is a type's main extension. On equal length a main extension replaces a
            // secondary one, but never another main one, so between two main ones the first
            // registered stays.
            if (longer || (e.size() == extension.size() && i == 0 && !bestPrimary)) {
                best = &type;
                extension = e;
                bestPrimary = i == 0;
            }
        }
    return best;
}

// Picks one of three ways to load a file: by its asset type, as a record, or as a prefab. The
// typed check comes first because a typed extension may itself end in ".json".
void CheckResource(engine::World& world, Resources& resources, const fs::path& root, const fs::path& file,
                   ContentErrors& errors) {
    std::string name = file.string();
    std::string relative = fs::relative(file, root).generic_string();
    std::string extension;
    if (const Resources::AssetType* type = TypeForFile(resources, name, extension)) {
        // Assets go by their path under resources/ without the extension: if ".config.json"
        // matched, "Config/ResourcesConfig.config.json" becomes "Config/ResourcesConfig".
        std::string path = relative.substr(0, relative.size() - extension.size());
        std::shared_ptr<void> asset = resources.LoadFile(*type, path, name, errors);
        // A material's main texture is a PNG of the resources (a missing one draws white).
        if (asset && type->type == std::type_index(typeid(engine::Material))) {
            const std::string& texture = static_cast<engine::Material*>(asset.get())->MainTexture();
            // The image loader's own messages go into this throwaway list, so the problem is
            // reported once, against the material that names the texture.
            ContentErrors imageErrors;
            if (!texture.empty() && !resources.Load<engine::Image>(texture, imageErrors))
                errors.Add(name, "mainTexture", "no readable image \"" + texture + "\" (resources/" + texture + ".png)");
        }
        return;
    }
    if (!EndsWith(name, ".json")) return;  // not content the program loads
    std::string text;
    engine::Json json;
    if (!engine::ReadTextFile(name, text, errors) || !engine::ParseJson(name, text, json, errors)) return;
    // A top-level "record" key marks a record; other JSON that reaches this point is taken for a
    // prefab.
    if (json.is_object() && json.contains("record")) {
        resources.LoadRecordFile(name, nullptr, errors);
        return;
    }
    engine::InstantiateOptions options;
    options.world = &world;
    options.activate = false;
    // The 5 is the length of ".json", so "Map/A.json" is built as "Map/A". The object is destroyed
    // at once so that prefabs do not pile up in the world shared by the whole check.
    if (engine::GameObject* object = resources.Instantiate(relative.substr(0, relative.size() - 5), options, errors))
        world.DestroyImmediate(*object);
}

// Links inside the content folder, to files or to folders, that lead outside it: the game
// refuses to read through them, so each is named here (the walk does not follow them).
void CheckLinks(const fs::path& root, ContentErrors& errors) {
    std::error_code ec;
    // The error-code form of increment ends the loop on a failed step instead of throwing. The
    // separate linkError keeps a failed query of one entry from ending the walk.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code linkError;
        if (!it->is_symlink(linkError)) continue;
        if (std::string problem = engine::SymlinkProblem(it->path().string()); !problem.empty())
            errors.Add(it->path().string(), "", problem);
    }
}

// Takes en.tsv as the reference list of terms and compares the other languages with it. A content
// folder without a locale folder passes silently; a locale folder without en.tsv does not.
void CheckLocales(const fs::path& dir, ContentErrors& errors, int& files) {
    std::vector<std::pair<std::string, std::string>> english;
    std::string englishFile = (dir / "en.tsv").string();
    std::error_code ec;
    if (!fs::is_regular_file(englishFile, ec)) {
        if (fs::is_directory(dir, ec)) errors.Add(englishFile, "", "missing: English is the language loaded first");
    } else {
        engine::Localization::ReadFile(englishFile, english, errors);
    }
    if (english.empty() && fs::is_regular_file(englishFile, ec)) errors.Add(englishFile, "", "no terms: the file is empty");
    for (const fs::path& file : FilesUnder(dir, false)) {
        if (file.extension() != ".tsv") continue;
        ++files;
        if (file.filename() == "en.tsv") continue;
        std::vector<std::pair<std::string, std::string>> texts;
        // The count taken before reading tells an empty file from one whose failure the reader has
        // already reported, so the latter does not get a second message.
        size_t before = errors.Size();
        engine::Localization::ReadFile(file.string(), texts, errors);
        if (texts.empty() && errors.Size() == before) errors.Add(file.string(), "", "no terms: the file is empty");
        std::set<std::string> terms;
        for (const auto& [term, text] : texts) terms.insert(term);
        // The comparison goes one way. If en.tsv has A and B and this file has B and C, A is
        // reported and C is not.
        for (const auto& [term, text] : english)
            if (!terms.count(term)) errors.Add(file.string(), "", "term '" + term + "' of en.tsv has no text here");
    }
}

// Clips and controllers under anim/: every clip parses, and every controller parses with
// the clips it names.
void CheckAnimations(const fs::path& dir, ContentErrors& errors, int& files) {
    auto read = [&](const fs::path& file, std::string& text) {
        return engine::ReadTextFile(file.string(), text, errors);
    };
    for (const fs::path& file : FilesUnder(dir, false)) {
        const std::string name = file.filename().string();
        // Controller files also end in ".json", so they must be left out here; the second loop
        // takes them.
        if (!EndsWith(name, ".json") || EndsWith(name, ".controller.json")) continue;
        ++files;
        std::string text, error;
        // A failed read has already added its own error, so the parser's message is added only
        // when the text was read.
        if (read(file, text) && !engine::ParseAnimClip(text, file.string(), error)) errors.Add(file.string(), "", "clip: " + error);
    }
    for (const fs::path& file : FilesUnder(dir, false)) {
        if (!EndsWith(file.filename().string(), ".controller.json")) continue;
        ++files;
        std::string text, error;
        if (!read(file, text)) continue;
        // The controller parser calls this for the clips it needs. It answers with the parsed
        // clip, or with null and the reason in clipError.
        auto clips = [&](const std::string& clip, std::string& clipError) -> std::shared_ptr<const engine::AnimClip> {
            // The name is tested before it is joined to a path, so an unacceptable one never
            // reaches the file system.
            if (std::string problem = engine::ContentNameProblem(clip); !problem.empty()) {
                clipError = "clip " + problem;
                return nullptr;
            }
            std::string clipText;
            const std::string clipFile = (dir / (clip + ".json")).string();
            if (!fs::is_regular_file(clipFile)) {
                clipError = "missing clip '" + clip + "' (no " + clipFile + ")";
                return nullptr;
            }
            // The reader's messages are dropped because the reason travels back through clipError
            // instead.
            ContentErrors ignored;
            if (!engine::ReadTextFile(clipFile, clipText, ignored)) {
                clipError = clipFile + ": cannot be read";
                return nullptr;
            }
            return engine::ParseAnimClip(clipText, clipFile, clipError);
        };
        if (!engine::ParseAnimController(text, file.string(), clips, error)) errors.Add(file.string(), "", "controller: " + error);
    }
}

// Sounds (audio/*.wav) decode; fonts (fonts/*.ttf) load.
void CheckSoundsAndFonts(const fs::path& root, ContentErrors& errors, int& files) {
    for (const fs::path& file : FilesUnder(root / "audio", false)) {
        if (file.extension() != ".wav") continue;
        ++files;
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length))
            errors.Add(file.string(), "", std::string("sound cannot be decoded: ") + SDL_GetError());
        else if (length == 0)
            errors.Add(file.string(), "", "sound has no samples");
        // SDL hands the sample buffer to the caller, who must free it. It is freed after the
        // checks, also when the sound has no samples; after a failed load the pointer is null.
        if (buffer) SDL_FreeWAV(buffer);
    }
    for (const fs::path& file : FilesUnder(root / "fonts", false)) {
        if (file.extension() != ".ttf" && file.extension() != ".otf") continue;
        ++files;
        std::string error;
        if (!engine::Font::Load(file.string(), &error)) errors.Add(file.string(), "", "font cannot be loaded: " + error);
    }
}

// The scenes the game loads by name: the boot scene, the run levels, the transit scene and
// the seven free-world maps ("Play" + 1..7, from the main panel and the next-map button).
constexpr const char* SceneNamesTheGameLoads[] = {"S0", "S1", "Boss", "LoadScene", "Play1", "Play2",
                                                  "Play3", "Play4", "Play5", "Play6", "Play7"};

// Names the content record gives for other files: each map of LVMapNameList is a prefab
// under Map/, each of BossLevelOBJs a prefab, and each icon or material list names a file.
void CheckCrossReferences(const fs::path& root, Resources& resources, ContentErrors& errors) {
    // Only the presence of these scenes is tested here; their contents are checked by the scene
    // walk in CheckContent.
    for (const char* scene : SceneNamesTheGameLoads) {
        const fs::path file = root / "scenes" / (std::string(scene) + ".json");
        if (!fs::is_regular_file(file))
            errors.Add(file.string(), "", "missing scene '" + std::string(scene) + "', which the game loads by name");
    }
    const fs::path configFile = root / "resources" / "Config" / "ResourcesConfig.config.json";
    game::ResourcesConfig config;
    std::string error;
    // The remaining checks all read their names from this record, so without it there is nothing
    // more to compare.
    if (!fs::is_regular_file(configFile)) {
        errors.Add(configFile.string(), "", "missing: the game reads its map list and templates from it");
        return;
    }
    if (!game::LoadResourcesConfig(configFile.string(), config, error)) return;  // reported with the file itself
    auto prefabs = [&](const std::vector<std::string>& names, const char* key, const std::string& prefix) {
        for (size_t i = 0; i < names.size(); ++i) {
            // The place is a JSON path with an index from zero: the second map of the list is
            // "/LVMapNameList/1".
            const std::string place = std::string("/") + key + "/" + std::to_string(i);
            if (names[i].empty()) errors.Add(configFile.string(), place, "empty name");
            else if (!resources.PrefabExists(prefix + names[i]))
                errors.Add(configFile.string(), place, "unknown " + std::string(key) + " entry '" + names[i] + "' (no resources/" +
                                                          prefix + names[i] + ".json)");
        }
    };
    // The prefix belongs to the lookup only: entry "X" is sought as prefab "Map/X", while the
    // message quotes "X" as the record has it.
    prefabs(config.LVMapNameList, "LVMapNameList", "Map/");
    prefabs(config.BossLevelOBJs, "BossLevelOBJs", "");
    auto files = [&](const std::vector<std::string>& names, const char* key) {
        for (size_t i = 0; i < names.size(); ++i) {
            bool found = false;
            const fs::path base = root / "resources" / names[i];
            std::error_code ec;
            // Entries carry no extension, so any will do: "Icons/Hand" is met by "Hand.png" in
            // resources/Icons. The added dot keeps "Hand2.png" from counting. A missing folder
            // gives no entries, and so the name is reported as not found.
            for (const auto& e : fs::directory_iterator(base.parent_path(), ec))
                if (e.path().filename().string().starts_with(base.filename().string() + ".")) found = true;
            if (!found)
                errors.Add(configFile.string(), std::string("/") + key + "/" + std::to_string(i),
                           "unknown " + std::string(key) + " entry '" + names[i] + "' (no file resources/" + names[i] + ".*)");
        }
    };
    files(config.Skins, "Skins");
    files(config.PersonSkins, "PersonSkins");
    files(config.DNAItemIcons, "DNAItemIcons");
    files(config.DNAMachineIcons, "DNAMachineIcons");
    // DNAMachineMaterials is not checked: no code loads it yet, and its materials are not
    // written yet.
    files(config.HandIcons, "HandIcons");
    files(config.LimbIcons, "LimbIcons");
    files(config.ColorIcons, "ColorIcons");
}

}  // namespace

CheckSummary CheckContent(const std::string& contentDir, Resources& resources) {
    CheckSummary summary;
    ContentErrors all;
    // The root must be set before the walks, since prefabs and textures are looked up by name
    // through resources.
    resources.SetContentRoot(contentDir);
    engine::World world;
    fs::path root(contentDir);
    fs::path resourcesDir = root / "resources";
    for (const fs::path& file : FilesUnder(resourcesDir, true)) {
        // Counts each file found under resources/, including those CheckResource passes over
        // because nothing loads them.
        ++summary.files;
        CheckResource(world, resources, resourcesDir, file, all);
    }
    for (const fs::path& file : FilesUnder(root / "scenes", false)) {
        if (file.extension() != ".json") continue;
        ++summary.files;
        engine::CheckSceneFile(world, file.string(), resources, all);
    }
    // The count is passed by reference, so these helpers add the files they look at to the same
    // total.
    CheckLocales(root / "locale", all, summary.files);
    CheckAnimations(root / "anim", all, summary.files);
    CheckSoundsAndFonts(root, all, summary.files);
    CheckCrossReferences(root, resources, all);
    CheckLinks(root, all);
    // A broken nested prefab is reported by every file that uses it: keep each problem once.
    std::set<std::string> seen;
    for (const engine::ContentError& e : all.All())
        if (seen.insert(e.ToString()).second) summary.errors.Add(e.file, e.place, e.problem);
    return summary;
}

}  // namespace contentcheck
