// Localised interface texts. One file per language, <content>/locale/<language>.tsv, one
// term a line: "term<TAB>text" ("General/Level<TAB>Level"); lines starting with // are
// comments, blank lines are skipped, "\n" in a text is a line break and "\t" a tab.
// English ("en") is the language loaded first. A term with no text returns the term itself
// and is logged once. Changing the language tells every listener, so labels refresh.
// Texts are read at start-up and on a language change; Get does not allocate once a term
// has been seen.
#pragma once

#include "engine/assets/ContentError.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Localization {
public:
    using Listener = std::function<void(const std::string& language)>;

    static Localization& Global();

    // Folder of the .tsv files (default: the content root's locale folder).
    void SetDirectory(std::string directory) { m_Directory = std::move(directory); }
    const std::string& Directory() const;
    // Loads <directory>/<language>.tsv and notifies the listeners. On failure the current
    // texts stay, and false is returned with the problems logged (or handed back).
    bool SetLanguage(std::string_view language);
    bool SetLanguage(std::string_view language, ContentErrors& errors);
    const std::string& Language() const { return m_Language; }
    std::vector<std::string> AvailableLanguages() const;  // file names without .tsv, sorted

    // The text of term in the current language, or the term itself (logged once).
    const std::string& Get(std::string_view term);
    bool Has(std::string_view term) const { return m_Texts.find(term) != m_Texts.end(); }

    int AddListener(Listener listener);  // returns an id for RemoveListener
    void RemoveListener(int id);

    // Reads one file: every problem (no tab, empty term, repeated term) names the line.
    static bool ReadFile(const std::string& file, std::vector<std::pair<std::string, std::string>>& out,
                         ContentErrors& errors);
    // The same over a file's text already read (file names it in the problems).
    static bool ReadText(std::string_view text, const std::string& file,
                         std::vector<std::pair<std::string, std::string>>& out, ContentErrors& errors);

private:
    std::string m_Directory;
    std::string m_Language;
    std::map<std::string, std::string, std::less<>> m_Texts;
    std::map<std::string, std::string, std::less<>> m_Missing;  // term -> term, for stable references
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextListener = 1;
};

}  // namespace engine
