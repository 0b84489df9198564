/*
 * Gathers content problems as file, place and text, joins them into one-line messages, and checks
 * that a content name stays inside its folder. Entries come in through Add or are merged by
 * Append; Contains and Log both work on the joined message.
 */
#include "engine/assets/ContentError.h"

#include "engine/core/Log.h"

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
    // "Map/.." yields "Map", then ".." at 4, and is refused; "a..b" passes because whole elements
    // are compared. An empty name passes too.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..")
            return "the name " + quoted + " leaves the content folder ('..' is not allowed in content names)";
        start = end + 1;
    }
    return {};
}

void ContentErrors::Add(std::string file, std::string place, std::string problem) {
    // Qualified because the member Log hides the engine's Log inside this class.
    engine::Log::NoteContentError();
    m_Errors.push_back({std::move(file), std::move(place), std::move(problem)});
}

void ContentErrors::Append(const ContentErrors& other) {
    // Not noted in the log again: Add did that when each error was first stored.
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
