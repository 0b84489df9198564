// The content record "Config/ResourcesConfig": names of materials, icons, templates and
// maps, and small integer lists that content authors edit. Read-only at run time. Asset
// entries are resource names (the assets are resolved by whoever shows them); map templates
// are loaded from "Map/" + an entry of LVMapNameList.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace game {

struct ResourcesConfig {
    std::vector<std::string> Skins;           // tentacle material by skin index
    std::vector<std::string> PersonSkins;     // attack-form body material by skin index
    std::vector<std::string> AIList;          // person models by AIData.Index
    std::vector<int> LevelTargetNum;          // people to eat to finish free-world map k
    std::vector<int> PowerList;               // attack power by hand index
    std::vector<std::array<int, 3>> MachineData;  // the three door numbers of each DNA machine stage
    std::vector<std::string> LevelEndNum;     // end-of-run number sets, comma-separated integers
    std::vector<std::string> DNAItemIcons;
    std::vector<std::string> DNAMachineIcons;
    std::vector<std::string> DNAMachineMaterials;
    std::vector<std::string> HandIcons;
    std::vector<std::string> LimbIcons;
    std::vector<std::string> BossLevelOBJs;   // 0 boss, 1 soldier, 2 Level gate, 3 Speed gate, 4 Range gate
    std::vector<std::string> ColorIcons;
    std::vector<std::string> LVMapNameList;
    // The offline payout's rate factor (OfflinePanel: min(seconds away, 120) x 0.08 x this);
    // 0 pays nothing while the panel and its doubling video still run.
    float OfflineRateFactor = 0.0f;
};

// Reads the JSON form. Unknown keys are errors (a typo would otherwise leave a list empty);
// a missing key leaves its list empty. On failure returns false, error naming the file, the
// JSON path and the problem ("ResourcesConfig.json: /PowerList/3: expected an integer").
bool LoadResourcesConfig(const std::string& path, ResourcesConfig& out, std::string& error);
bool ParseResourcesConfig(const std::string& text, const std::string& file, ResourcesConfig& out, std::string& error);

}  // namespace game
