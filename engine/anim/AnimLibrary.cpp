/*
 * Turns a clip or controller name into a shared, read-only parsed asset, keeping every outcome in
 * one of two caches keyed by name. A cache miss checks the name, then the path, reads the file and
 * parses it. Parsing a controller calls back into the clip lookup, so its clips land in the clip
 * cache as well. Entries stay until the caches are cleared or the content folder changes.
 */
#include "engine/anim/AnimLibrary.h"

#include "engine/anim/AnimJson.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {

AnimLibrary& AnimLibrary::Shared() {
    static AnimLibrary library;
    return library;
}

AnimLibrary::AnimLibrary(std::string contentDir) {
    if (contentDir.empty()) {
        const char* env = std::getenv("VENOM_CONTENT_DIR");
        // A variable that is set but empty counts as unset.
        contentDir = env && *env ? env : "content";
    }
    m_ContentDir = std::move(contentDir);
    RegisterContentFolder(m_ContentDir);
}

void AnimLibrary::SetContentDir(std::string contentDir) {
    m_ContentDir = std::move(contentDir);
    RegisterContentFolder(m_ContentDir);
    // Cached entries came from the old folder and would go on answering for the same names. Assets
    // already handed out live on through their shared pointers.
    Clear();
}

void AnimLibrary::Clear() {
    m_Clips.clear();
    m_Controllers.clear();
}

std::shared_ptr<const AnimClip> AnimLibrary::Clip(const std::string& name, std::string* error) {
    auto it = m_Clips.find(name);
    if (it == m_Clips.end()) {
        Entry<AnimClip> entry;
        std::string file = m_ContentDir + "/anim/" + name + ".json", text;
        // The name is checked before any file is touched, and the first check that fails supplies
        // the error.
        if (std::string problem = ContentNameProblem(name); !problem.empty()) entry.error = m_ContentDir + "/anim: clip " + problem;
        else if (std::string outside = SymlinkProblem(file); !outside.empty()) entry.error = file + ": " + outside;
        else if (!animjson::ReadFile(file, text)) entry.error = file + ": cannot read the clip file";
        else entry.value = ParseAnimClip(text, file, entry.error);
        if (!entry.value) Log::ContentError("anim: {}", entry.error);
        it = m_Clips.emplace(name, std::move(entry)).first;
    }
    if (error) *error = it->second.error;
    return it->second.value;
}

std::shared_ptr<const AnimController> AnimLibrary::Controller(const std::string& name, std::string* error) {
    auto it = m_Controllers.find(name);
    if (it == m_Controllers.end()) {
        Entry<AnimController> entry;
        std::string file = m_ContentDir + "/anim/" + name + ".controller.json", text;
        if (std::string problem = ContentNameProblem(name); !problem.empty()) {
            entry.error = m_ContentDir + "/anim: controller " + problem;
        } else if (std::string outside = SymlinkProblem(file); !outside.empty()) {
            entry.error = file + ": " + outside;
        } else if (!animjson::ReadFile(file, text)) {
            entry.error = file + ": cannot read the controller file";
        } else {
            // Controllers that name the same clip share one object this way.
            auto resolve = [this](const std::string& clip, std::string& clipError) {
                auto found = Clip(clip, &clipError);
                return found;
            };
            auto controller = ParseAnimController(text, file, resolve, entry.error);
            // The name must be set here, because entry.value only gives const access.
            if (controller) controller->name = name;
            entry.value = std::move(controller);
        }
        if (!entry.value) Log::ContentError("anim: {}", entry.error);
        it = m_Controllers.emplace(name, std::move(entry)).first;
    }
    if (error) *error = it->second.error;
    return it->second.value;
}

}  // namespace engine
