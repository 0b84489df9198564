// tablec: the configuration table compiler.
//   tablec compile <tables dir> <out.bin>   every <Record>.tsv into one GameConfigurations.bin
//   tablec dump <in.bin> <out dir>          the .bin back to one <Record>.tsv per table
//   tablec check <tables dir>               read and validate only
// Errors go to stderr, one line each (file:line: column n (field): problem); status 1.
// The columns, their order and their limits come from GameConfigurations.proto; the .bin
// ends with a checksum the game verifies.
#include "game/foundation/DataTable.h"
#include "game/foundation/GameConfigurations.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: tablec compile <tables dir> <out.bin>\n"
                 "       tablec dump <in.bin> <out dir>\n"
                 "       tablec check <tables dir>\n";
    return 2;
}

bool ReadAndValidate(const std::string& dir, game::GameConfigurations& config) {
    std::vector<std::string> errors;
    if (game::ReadTableDirectory(dir, config, errors)) {
        // Rules over whole tables (row counts, Lv by position, cross-field limits): the
        // message names the table, row and column; the table's file goes in front.
        std::vector<std::string> tableErrors;
        game::ValidateGameConfigurations(config, tableErrors);
        for (const std::string& e : tableErrors) {
            std::string record = e.substr(0, e.find_first_of(" :"));
            errors.push_back((std::filesystem::path(dir) / (record + ".tsv")).string() + ": " + e);
        }
    }
    for (const std::string& e : errors) std::cerr << "tablec: " << e << "\n";
    return errors.empty();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), std::streamsize(bytes.size()))) {
            std::cerr << "tablec: " << path.string() << ": cannot be written\n";
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::cerr << "tablec: " << path.string() << ": cannot be written (" << ec.message() << ")\n";
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string command = argv[1];
    game::GameConfigurations config;
    if (command == "check" && argc == 3) return ReadAndValidate(argv[2], config) ? 0 : 1;
    if (command == "compile" && argc == 4) {
        if (!ReadAndValidate(argv[2], config)) return 1;
        return WriteFile(argv[3], game::SerializeGameConfigurations(config)) ? 0 : 1;
    }
    if (command == "dump" && argc == 4) {
        std::string error;
        if (!game::LoadGameConfigurations(argv[2], config, error)) {
            std::cerr << "tablec: " << error << "\n";
            return 1;
        }
        for (const game::ConfigTable& t : game::ConfigTables()) {
            std::filesystem::path path = std::filesystem::path(argv[3]) / (t.Record + ".tsv");
            if (!WriteFile(path, game::WriteTableText(t.Record, config))) return 1;
        }
        return 0;
    }
    return Usage();
}
