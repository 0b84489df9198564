// Maps and scenes as the game reads them: the input built as a prefab (a run level's map, a
// free-world building) and, when it has "objects", as a scene, with every component type of
// the game registered; nested prefabs and assets come from the content folder
// (VENOM_CONTENT_DIR, default "content"). Built switched off, so nothing wakes or plays.
#include "fuzz/PrefabInput.h"
#include "game/GameRegistration.h"

namespace {

fuzzing::PrefabInput& Input() {
    static const bool registered = (game::RegisterAll(engine::ComponentRegistry::Global(), engine::Resources::Global()), true);
    (void)registered;
    static fuzzing::PrefabInput input;
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input().Build("Map/Fuzz", data, size);
    return 0;
}
