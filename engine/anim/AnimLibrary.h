// Loads clips (content/anim/<name>.json) and controllers (content/anim/<name>.controller.json)
// once and shares them. A failed load is remembered with its error, so it is logged once
// and not retried. Loading reads files: do it at scene load, not per frame.
#pragma once

#include "engine/anim/AnimController.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimLibrary {
public:
    // The library Animators use. Its content folder defaults to $VENOM_CONTENT_DIR, else
    // "content".
    static AnimLibrary& Shared();

    explicit AnimLibrary(std::string contentDir = {});
    void SetContentDir(std::string contentDir);
    const std::string& ContentDir() const { return m_ContentDir; }

    // nullptr on failure, with the error ("<file>: <json path>: <problem>") in *error.
    std::shared_ptr<const AnimClip> Clip(const std::string& name, std::string* error = nullptr);
    std::shared_ptr<const AnimController> Controller(const std::string& name, std::string* error = nullptr);
    void Clear();

private:
    template <typename T>
    struct Entry {
        std::shared_ptr<const T> value;
        std::string error;
    };
    std::string m_ContentDir;
    std::map<std::string, Entry<AnimClip>, std::less<>> m_Clips;
    std::map<std::string, Entry<AnimController>, std::less<>> m_Controllers;
};

}  // namespace engine
