#include "engine/assets/ContentError.h"

#include "engine/core/Log.h"

namespace engine {

std::string ContentError::ToString() const {
    std::string s = file;
    if (!place.empty()) s += ": " + place;
    s += ": " + problem;
    return s;
}

void ContentErrors::Add(std::string file, std::string place, std::string problem) {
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
