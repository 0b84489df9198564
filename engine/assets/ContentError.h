// Problems found in content files: the file, the place in it (a JSON path such as
// "/children/2/components/0/m_Speed", or "line 12" for text files) and what was wrong.
// Loaders collect every problem they can find in one pass instead of stopping at the first,
// so an author fixes a file in one go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;     // path of the file as it was opened
    std::string place;    // JSON path ("" for the whole file) or "line N, column M"
    std::string problem;  // what was wrong, and what was expected

    std::string ToString() const;  // "file: place: problem"
};

// Names that content and configuration give for other content files ("Map/Map1", a clip,
// a sound, a scene) are relative to their folder of the content directory and must stay in
// it: "" when name is such a name; otherwise the problem ("'../x' leaves the content folder
// ..."). Every loader that joins a name to a folder asks this first.
std::string ContentNameProblem(std::string_view name);

// The content folders loaders read from (Resources::SetContentRoot and the animation
// library register theirs). A file that lies inside one of them by its name must also lie
// inside it once every symbolic link on its way is followed: "" when it does (or is in no
// content folder); otherwise the problem ("a symbolic link leads outside the content folder,
// to /etc/passwd"). Every loader asks this before it opens a content file.
void RegisterContentFolder(const std::string& folder);
std::string SymlinkProblem(const std::string& file);

class ContentErrors {
public:
    void Add(std::string file, std::string place, std::string problem);
    void Append(const ContentErrors& other);
    bool Empty() const { return m_Errors.empty(); }
    size_t Size() const { return m_Errors.size(); }
    const std::vector<ContentError>& All() const { return m_Errors; }
    bool Contains(std::string_view text) const;  // any error whose ToString() contains text
    void Clear() { m_Errors.clear(); }
    // Writes each error to the engine log as an error line.
    void Log() const;

private:
    std::vector<ContentError> m_Errors;
};

}  // namespace engine
