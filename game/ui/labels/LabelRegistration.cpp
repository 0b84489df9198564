/*
 * Binds each label component to the type name content files use for it, and the named fields to
 * the members they fill. Members not listed, such as RedPoint's StateCB, get no value through
 * these bindings.
 */
#include "game/ui/labels/LabelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/labels/FollowTip.h"
#include "game/ui/labels/LevelTip.h"
#include "game/ui/labels/LocalizedText.h"
#include "game/ui/labels/RedPoint.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/labels/UITipFollow.h"
#include "game/ui/labels/WorldCanvas.h"

namespace game {

void RegisterLabelComponents(engine::ComponentRegistry& registry) {
    registry.Register<Tip>("Tip").Field("LocalH", &Tip::LocalH).Field("IsHide", &Tip::IsHide);
    registry.Register<FollowTip>("FollowTip").Field("IsIgnoreX", &FollowTip::IsIgnoreX);
    // An Offset from content lasts until Init with an object overwrites it.
    registry.Register<UITipFollow>("UITipFollow").Field("Offset", &UITipFollow::Offset);
    registry.Register<WorldCanvas>("WorldCanvas");
    // Content names a PointType by these strings, so a new enumerator needs its own entry here.
    registry.Enum<RedPointType>("RedPointType",
                                {{"None", RedPointType::None}, {"FreePeopleFull", RedPointType::FreePeopleFull}});
    registry.Register<RedPoint>("RedPoint").Field("PointType", &RedPoint::PointType);
    registry.Register<LevelTip>("LevelTip");
    registry.Register<LocalizedText>("LocalizedText").Field("Term", &LocalizedText::Term).Field("Arg", &LocalizedText::Arg);
}

}  // namespace game
