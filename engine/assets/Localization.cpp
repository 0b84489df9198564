/*
 * Loads tab-separated text tables and answers term lookups from them. SetLanguage checks the name,
 * builds the path from Directory and has ReadFile and ReadText collect the pairs in a local list;
 * m_Texts is replaced only when the whole file was read without a problem, and then the listeners
 * are called. Get looks in m_Texts first and falls back to m_Missing, which is kept across
 * language changes.
 */
#include "engine/assets/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

Localization& Localization::Global() {
    static Localization localization;
    return localization;
}

const std::string& Localization::Directory() const {
    // Static because a reference is returned. It is refilled on each call while m_Directory is
    // empty, so a later call can rewrite a string handed out earlier.
    static std::string fallback;
    if (!m_Directory.empty()) return m_Directory;
    fallback = Resources::Global().LocaleDirectory();
    return fallback;
}

bool Localization::ReadFile(const std::string& file, std::vector<std::pair<std::string, std::string>>& out,
                            ContentErrors& errors) {
    if (std::string problem = SymlinkProblem(file); !problem.empty()) {
        errors.Add(file, "", problem);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.Add(file, "", "cannot open the file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), file, out, errors);
}

bool Localization::ReadText(std::string_view text, const std::string& file,
                            std::vector<std::pair<std::string, std::string>>& out, ContentErrors& errors) {
    // The caller's list may already hold problems, so success means none were added here. Good
    // lines are appended to out even when the result is false.
    size_t before = errors.Size();
    std::map<std::string, int, std::less<>> seen;
    std::string line;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        line.assign(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark would otherwise become part of the first term, or hide a leading //
        // from the next test.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        std::string place = "line " + std::to_string(number);
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            errors.Add(file, place, "expected term<TAB>text, found no tab");
            continue;
        }
        std::string term = line.substr(0, tab);
        if (term.empty()) {
            errors.Add(file, place, "empty term before the tab");
            continue;
        }
        if (auto it = seen.find(term); it != seen.end()) {
            errors.Add(file, place, "term '" + term + "' repeats line " + std::to_string(it->second));
            continue;
        }
        seen.emplace(term, number);
        std::string value;
        // The text is all that follows the first tab, further tabs included. A backslash with n or
        // t becomes one character, so ab\ncd shrinks from 6 to 5; other backslashes stay, even one
        // at the end of the line.
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == 't')) {
                value += line[i + 1] == 'n' ? '\n' : '\t';
                ++i;
            } else {
                value += line[i];
            }
        }
        out.emplace_back(std::move(term), std::move(value));
    }
    return errors.Size() == before;
}

bool Localization::SetLanguage(std::string_view language, ContentErrors& errors) {
    std::vector<std::pair<std::string, std::string>> entries;
    if (std::string problem = ContentNameProblem(language); !problem.empty()) {
        errors.Add(Directory(), "", "language " + problem);
        return false;
    }
    std::string file = Directory() + "/" + std::string(language) + ".tsv";
    if (!ReadFile(file, entries, errors)) return false;
    // References that Get returned from m_Texts end here; those from m_Missing stay valid.
    m_Texts.clear();
    for (auto& [term, text] : entries) m_Texts.emplace(std::move(term), std::move(text));
    m_Language = std::string(language);
    // A listener may remove itself: walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, listener] : m_Listeners) ids.push_back(id);
    // Each id is looked up afresh, so a listener removed by an earlier one is skipped, and one
    // added meanwhile waits for the next change.
    for (int id : ids)
        for (auto& [listenerId, listener] : m_Listeners)
            if (listenerId == id) {
                // The copy keeps the function alive if it removes itself while running, and the
                // break leaves the loop before the changed vector is touched again.
                Listener call = listener;
                call(m_Language);
                break;
            }
    return true;
}

bool Localization::SetLanguage(std::string_view language) {
    ContentErrors errors;
    bool ok = SetLanguage(language, errors);
    if (!ok) {
        Log::Error("Localization: language '{}' could not be loaded; keeping '{}'", language, m_Language);
        errors.Log();
    }
    return ok;
}

std::vector<std::string> Localization::AvailableLanguages() const {
    std::vector<std::string> languages;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Directory(), ec))
        if (entry.path().extension() == ".tsv") languages.push_back(entry.path().stem().string());
    std::sort(languages.begin(), languages.end());
    return languages;
}

const std::string& Localization::Get(std::string_view term) {
    if (auto it = m_Texts.find(term); it != m_Texts.end()) return it->second;
    auto it = m_Missing.find(term);
    if (it == m_Missing.end()) {
        // The stored term outlives the caller's view and also marks the term as logged, across
        // language changes too.
        it = m_Missing.emplace(std::string(term), std::string(term)).first;
        Log::Warning("Localization: no text for term '{}' in language '{}'", term, m_Language);
    }
    return it->second;
}

int Localization::AddListener(Listener listener) {
    // Ids are not reused, so an id still waiting in SetLanguage's list cannot hit a newer
    // listener.
    int id = m_NextListener++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveListener(int id) {
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
