// Every free-world map opens from the main panel with its own layout: its index, 4 to 8
// houses of kinds that do not shrink from map to map, the nest, the three buildings, the
// meat stack, the ad pickups, the boss and the next-map sign, on a navigation mesh its
// people walk on.
#include "engine/nav/NavMeshWorld.h"
#include "game/free/AdObjects.h"
#include "game/free/Areas.h"
#include "game/free/Machines.h"
#include "tests/game/free/FreeFixture.h"

using namespace game;

namespace {

class FreeMaps : public testing_free::FreeTest {};

TEST_F(FreeMaps, EachOfTheSevenMapsHasItsPartsAndItsPeopleWalk) {
    ASSERT_TRUE(EnterFreeWorld());
    int lowestKind = 0;
    for (int index = 0; index < FreeControl::MapCount; ++index) {
        SCOPED_TRACE("map " + std::to_string(index));
        UIRoot::Inst->Get<MainPanel>()->ToPlayScene(index);
        ASSERT_GE(TickUntil([] { return FreeVenom::Inst && FreeVenom::Inst->IsInit && !FreeVenom::Inst->IsPause; }), 0);
        EXPECT_EQ(FreeControl::SceneName(index), SceneName());
        EXPECT_EQ(index, Control().PlaySceneIndex);
        EXPECT_EQ(index, Free().CurrentIndex());
        const size_t houses = Control().AIMaps.size();
        EXPECT_GE(houses, 4u);
        EXPECT_LE(houses, 8u);
        int kind = 99;
        for (size_t h = 0; h < houses; ++h) kind = std::min(kind, House(h).LV);
        EXPECT_GE(kind, lowestKind) << "the easiest house is no easier than the last map's";
        lowestKind = kind;
        EXPECT_NE(nullptr, Control().venomBase);
        EXPECT_NE(nullptr, Control().NextLevel);
        EXPECT_NE(nullptr, Control().Boss);
        EXPECT_NE(nullptr, Control().AD_Capacity);
        EXPECT_EQ(3u, Control().Machines.size());
        EXPECT_NE(nullptr, Control().GetComponentInChildren<MeatArea>());
        EXPECT_NE(nullptr, Control().GetComponentInChildren<ADTip>());
        // People walk out on the map's own mesh (one may have drawn a walk target close by:
        // the one that went furthest counts).
        std::vector<std::pair<AI*, engine::Vec3>> people;
        for (AI* person : People(0)) people.emplace_back(person, person->GetTransform().Position());
        ASSERT_FALSE(people.empty());
        Seconds(3);
        float walked = 0;
        for (const auto& [person, from] : people) walked = std::max(walked, glm::length(person->GetTransform().Position() - from));
        EXPECT_GT(walked, 0.5f);
    }
}

}  // namespace
