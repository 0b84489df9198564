#include "tests/game/ui/UiFixture.h"

#include "engine/core/Transform.h"
#include "game/ui/panels/EvolutionPanel.h"
#include "game/ui/widgets/EvolutionItemCom.h"

using namespace game;

namespace {

using EvolutionPanelTest = testing_ui::PanelTest;

bool Reached(const EvolutionItemCom& card) { return card.BlackIcons && !card.BlackIcons->GetGameObject().IsActiveSelf(); }

TEST_F(EvolutionPanelTest, StagesReachedAndTheRevealOfTheNextOne) {
    EvolutionPanel* panel = root->Add<EvolutionPanel>();
    ASSERT_NE(panel, nullptr);

    // Not unlocking: the first two stages show as reached, the cards in hierarchy order.
    panel->Init(false);
    Frame(2);
    ASSERT_GE(panel->ItemComs.size(), 3u);
    for (size_t i = 0; i < panel->ItemComs.size(); ++i) {
        EXPECT_EQ(panel->ItemComs[i]->Index, int(i));
        EXPECT_EQ(Reached(*panel->ItemComs[i]), i <= 1) << i;
    }

    // Unlocking: only the first is reached, and half a second later stage 1 is revealed.
    panel->Init(true);
    Frame(2);
    EvolutionItemCom& next = *panel->ItemComs[1];
    EXPECT_TRUE(Reached(*panel->ItemComs[0]));
    EXPECT_FALSE(Reached(next));
    EXPECT_FLOAT_EQ(next.BlackIcons->LocalScale().x, 1.0f);
    Seconds(1.5f);
    EXPECT_NEAR(next.BlackIcons->LocalScale().x, 0.0f, 1e-3);  // the silhouette shrank away
    EXPECT_NEAR(next.ShowIcons->LocalScale().x, 1.0f, 1e-3);   // the colour icon popped in
    EXPECT_FLOAT_EQ(panel->ItemComs[2]->BlackIcons->LocalScale().x, 1.0f);

    panel->CloseBtnCB();
    Frame();
    EXPECT_EQ(root->Get<EvolutionPanel>(), nullptr);
}

}  // namespace
