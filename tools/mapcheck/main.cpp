// mapcheck CONTENT_DIR [MAP.json ...]: builds run maps as the game does and prints each
// problem as "map: element: problem". Without files it checks every map named in the map
// list (LVMapNameList of Config/ResourcesConfig) and every map file under resources/Map/;
// with files it checks those (their nested templates come from CONTENT_DIR).
// Exit status 0 when clean, 1 on any problem, 2 on bad usage.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "game/foundation/ResourcesConfig.h"
#include "tools/mapcheck/MapChecker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

struct MapSource {
    std::string name;  // what the problems name: "Map1", or the file given
    std::string path;  // resource path ("Map/Map1"); empty for a file given
    std::string file;  // the file given
};

// Builds one map switched off (nothing wakes) and checks it.
void CheckOne(engine::World& world, engine::Resources& resources, const MapSource& map,
              std::vector<mapcheck::Problem>& problems) {
    engine::ContentErrors errors;
    engine::GameObject* root = nullptr;
    if (map.file.empty()) {
        engine::InstantiateOptions options;
        options.world = &world;
        options.activate = false;
        root = resources.Instantiate(map.path, options, errors);
    } else if (auto prefab = resources.LoadPrefabFile("Map/" + fs::path(map.file).stem().string(), map.file, errors)) {
        engine::PrefabBuilder builder(world, resources, errors);
        root = builder.BuildPrefab(*prefab, nullptr, false);
    }
    for (const engine::ContentError& e : errors.All()) problems.push_back({map.name, "", "does not load: " + e.ToString()});
    if (!root) {
        if (errors.Empty()) problems.push_back({map.name, "", "does not load"});
        return;
    }
    mapcheck::CheckMap(map.name, *root, problems);
    world.DestroyImmediate(*root);
}

bool IsMapFile(const fs::path& p) {
    std::string name = p.filename().string();
    auto ends = [&](const std::string& s) { return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0; };
    return ends(".json") && !ends(".mat.json") && !ends(".sprite.json");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapcheck CONTENT_DIR [MAP.json ...]\n");
        return 2;
    }
    std::error_code ec;
    fs::path content(argv[1]);
    if (!fs::is_directory(content / "resources", ec)) {
        std::fprintf(stderr, "mapcheck: '%s' is not a content folder (it has no resources/)\n", argv[1]);
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Resources& resources = engine::Resources::Global();
    game::RegisterAll(engine::ComponentRegistry::Global(), resources);
    resources.SetContentRoot(content.string());

    std::vector<mapcheck::Problem> problems;
    std::vector<MapSource> maps;
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) {
            if (!fs::is_regular_file(argv[i], ec)) {
                std::fprintf(stderr, "mapcheck: '%s' is not a file\n", argv[i]);
                return 2;
            }
            maps.push_back({argv[i], "", argv[i]});
        }
    } else {
        std::set<std::string> names;
        engine::ContentErrors errors;
        auto config = resources.Load<game::ResourcesConfig>("Config/ResourcesConfig", errors);
        for (const engine::ContentError& e : errors.All()) problems.push_back({"Config/ResourcesConfig", "", e.ToString()});
        if (config) {
            if (config->LVMapNameList.empty())
                problems.push_back({"Config/ResourcesConfig", "LVMapNameList", "the map list is empty"});
            for (const std::string& name : config->LVMapNameList) names.insert(name);
        }
        for (const auto& entry : fs::directory_iterator(content / "resources" / "Map", ec))
            if (entry.is_regular_file() && IsMapFile(entry.path())) names.insert(entry.path().stem().string());
        for (const std::string& name : names) maps.push_back({name, "Map/" + name, ""});
    }
    engine::World world;
    for (const MapSource& map : maps) CheckOne(world, resources, map, problems);
    for (const mapcheck::Problem& p : problems) std::printf("%s\n", p.ToString().c_str());
    std::printf("mapcheck: %zu maps, %zu problems\n", maps.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
