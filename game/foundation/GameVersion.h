// The game's version, shown by --version and the settings panel.
#pragma once

namespace game {
const char* GameVersion();
}
