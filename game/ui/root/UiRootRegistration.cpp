/*
 * Fills the component registry with the interface's types and binds the settings that content may
 * give them. Panels go through RegisterPanel, which also hands UIRoot an opener; the remaining
 * types get a registry entry alone. The strings are the keys that content is matched against, so
 * renaming one here breaks content that still uses the old name.
 */
#include "game/ui/root/UiRootRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/labels/FollowTip.h"
#include "game/ui/labels/LevelTip.h"
#include "game/ui/labels/LocalizedText.h"
#include "game/ui/labels/RedPoint.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/labels/UITipFollow.h"
#include "game/ui/labels/WorldCanvas.h"
#include "game/ui/panels/AdDebugPanel.h"
#include "game/ui/panels/DebugPanel.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/RewardedVideoPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "game/ui/root/CustomButton.h"
#include "game/ui/root/UIGraphicRaycaster.h"
#include "game/ui/root/UIRoot.h"

namespace game {

namespace {
// One string, T::ClassName, serves both as the component's name in content and as the name that
// opens the panel, so the two cannot drift apart. The lambda captures nothing: the UIRoot arrives
// when the opener runs, so none has to exist yet at registration.
template <typename T>
void RegisterPanel(engine::ComponentRegistry& registry) {
    registry.Register<T>(T::ClassName);
    UIRoot::RegisterOpener(T::ClassName, [](UIRoot& root) { root.Add<T>(); });
}
}  // namespace

void RegisterUiRootComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIRoot>("UIRoot");
    // The mask goes through a getter and setter pair and is exposed as a plain unsigned, while
    // ignoreReversedGraphics is bound straight to its member.
    registry.Register<UIGraphicRaycaster>("UIGraphicRaycaster")
        .Setter<unsigned>("layerMask", [](UIGraphicRaycaster& g, const unsigned& m) { g.SetLayerMask(m); },
                                [](const UIGraphicRaycaster& g) { return unsigned(g.GetLayerMask()); })
        .Field("ignoreReversedGraphics", &UIGraphicRaycaster::ignoreReversedGraphics);
    // interactable is written through SetInteractable rather than to a member, so a value from
    // content takes the same path as one set by code.
    registry.Register<CustomButton>("CustomButton")
        .Field("targetGraphic", &CustomButton::targetGraphic)
        .Field("normalColor", &CustomButton::normalColor)
        .Field("pressedColor", &CustomButton::pressedColor)
        .Field("disabledColor", &CustomButton::disabledColor)
        .Setter<bool>("interactable", [](CustomButton& b, const bool& on) { b.SetInteractable(on); },
                            [](const CustomButton& b) { return b.IsInteractableSelf(); });

    RegisterPanel<SettingPanel>(registry);
    RegisterPanel<LoadPanel>(registry);
    RegisterPanel<DebugPanel>(registry);
    RegisterPanel<AdDebugPanel>(registry);
    RegisterPanel<RewardedVideoPanel>(registry);
    // Registered directly and not through RegisterPanel, so it gets no opener.
    registry.Register<RewardedVideoWatcher>("RewardedVideoWatcher");

    registry.Register<Tip>("Tip").Field("LocalH", &Tip::LocalH).Field("IsHide", &Tip::IsHide);
    registry.Register<FollowTip>("FollowTip").Field("IsIgnoreX", &FollowTip::IsIgnoreX);
    registry.Register<UITipFollow>("UITipFollow").Field("Offset", &UITipFollow::Offset);
    registry.Register<WorldCanvas>("WorldCanvas");
    // Content spells the enum with these names; a value added to RedPointType needs an entry here
    // to get one.
    registry.Enum<RedPointType>("RedPointType",
                                {{"None", RedPointType::None}, {"FreePeopleFull", RedPointType::FreePeopleFull}});
    registry.Register<RedPoint>("RedPoint").Field("PointType", &RedPoint::PointType);
    registry.Register<LevelTip>("LevelTip");
    registry.Register<LocalizedText>("LocalizedText").Field("Term", &LocalizedText::Term).Field("Arg", &LocalizedText::Arg);
}

}  // namespace game
