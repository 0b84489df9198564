/*
 * Chooses the template source anew on each call, so a changed Source counts at once.
 */
#include "game/foundation/IUiHost.h"

#include "engine/assets/Resources.h"

namespace game {

engine::Resources& PanelTemplates::Get() { return Source ? *Source : engine::Resources::Global(); }

}  // namespace game
