// Checks a whole content folder: every file under resources/ (prefabs, records and typed
// assets by extension), every scene under scenes/ and every locale file under locale/
// (each language must have the terms of en.tsv). Prefabs and scenes are built switched off,
// so no component wakes, and destroyed again.
#pragma once

#include "engine/assets/ContentError.h"

#include <string>

namespace engine {
class Resources;
}

namespace contentcheck {

struct CheckSummary {
    int files = 0;
    engine::ContentErrors errors;  // each problem once
};

CheckSummary CheckContent(const std::string& contentDir, engine::Resources& resources);

}  // namespace contentcheck
