/*
 * Checks content names and paths, and collects the problems found in them. The name check looks at
 * text alone, while the link check asks the disk and compares against the folder list that
 * registration fills, so a folder must be registered before files under it are checked. Both
 * answer with an empty string when there is nothing to report. Collected errors keep their order
 * and are turned into text only when searched or logged.
 */
#include "engine/assets/ContentError.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>

namespace engine {

std::string ContentError::ToString() const {
    std::string s = file;
    if (!place.empty()) s += ": " + place;
    s += ": " + problem;
    return s;
}

std::string ContentNameProblem(std::string_view name) {
    const std::string quoted = "'" + std::string(name) + "'";
    if (name.find('\0') != std::string_view::npos) return "the name " + quoted + " holds a NUL character";
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return "the name " + quoted + " is an absolute path; names are relative to their content folder";
    // Any ".." element, with either separator, could climb out of the folder.
    size_t start = 0;
    // Compares whole elements, so "a/../b" is refused but "a..b" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..")
            return "the name " + quoted + " leaves the content folder ('..' is not allowed in content names)";
        // When no separator is left, end is the size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return {};
}

namespace {

std::vector<std::filesystem::path>& ContentFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

std::filesystem::path Absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // Folds "." and ".." by text only; links stay unresolved, as SymlinkProblem needs for the
    // named path.
    return (ec ? std::filesystem::path(path) : p).lexically_normal();
}

// Whether inner is folder or lies below it (both normal and absolute).
bool Within(const std::filesystem::path& inner, const std::filesystem::path& folder) {
    // Compares element by element, so "/game/content2/x" is not within "/game/content", as a plain
    // prefix test would say.
    auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
    return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

}  // namespace

void RegisterContentFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::filesystem::path p = Absolute(folder);
    // Drops a trailing separator, so "content/" and "content" become one entry.
    if (!p.has_filename()) p = p.parent_path();
    auto& folders = ContentFolders();
    if (std::find(folders.begin(), folders.end(), p) == folders.end()) folders.push_back(p);
}

std::string SymlinkProblem(const std::string& file) {
    const std::filesystem::path named = Absolute(file);
    for (const std::filesystem::path& folder : ContentFolders()) {
        if (!Within(named, folder)) continue;
        std::error_code ec;
        // The folder itself may be reached through a link (a build's copy of content/).
        const std::filesystem::path real = std::filesystem::weakly_canonical(folder, ec);
        if (ec) continue;
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, ec);
        if (ec || Within(resolved, real)) return {};
        return "a symbolic link leads outside the content folder " + folder.string() + ", to " + resolved.string() +
               "; content files must lie inside it";
    }
    return {};
}

void ContentErrors::Add(std::string file, std::string place, std::string problem) {
    // Counted here and not in Append, so copying errors between lists does not note them twice.
    // The engine:: prefix is needed because plain Log names the member function here.
    engine::Log::NoteContentError();
    m_Errors.push_back({std::move(file), std::move(place), std::move(problem)});
}

void ContentErrors::Append(const ContentErrors& other) {
    m_Errors.insert(m_Errors.end(), other.m_Errors.begin(), other.m_Errors.end());
}

bool ContentErrors::Contains(std::string_view text) const {
    for (const ContentError& e : m_Errors)
        if (e.ToString().find(text) != std::string::npos) return true;
    return false;
}

void ContentErrors::Log() const {
    for (const ContentError& e : m_Errors) engine::Log::Error("Content: {}", e.ToString());
}

}  // namespace engine
