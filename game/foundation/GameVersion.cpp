/*
 * Returns a string literal, so callers must not free it.
 */
#include "game/foundation/GameVersion.h"

namespace game {
const char* GameVersion() { return "0.1.0"; }
}
