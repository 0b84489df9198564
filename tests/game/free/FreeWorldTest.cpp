// The free world played headless through the real boot: houses and their people, the
// creature's catches, load and capacity, delivery at the nest, and the map's progress.
#include "engine/core/Log.h"
#include "game/foundation/AIMapModel.h"
#include "game/foundation/UpdataEvent.h"
#include "tests/game/free/FreeFixture.h"

#include <cmath>

using namespace game;
using engine::Vec3;

namespace {

class FreeWorld : public testing_free::FreeTest {};

TEST_F(FreeWorld, HomeOpensMapZeroWithEveryHouseStartedAfresh) {
    ASSERT_TRUE(EnterFreeWorld());
    EXPECT_EQ("Play1", SceneName());
    EXPECT_EQ(0, Free().CurrentIndex());
    EXPECT_EQ(1, Free().LevelCount());
    ASSERT_EQ(4u, Control().AIMaps.size());
    for (size_t i = 0; i < Control().AIMaps.size(); ++i) {
        const AIMapModel& model = *Free().AIMapModels[i];
        EXPECT_EQ(model.Data.GroupNum, int(People(i).size())) << "house " << i;
        EXPECT_EQ(model.Data.PeopleNum - model.Data.GroupNum, model.HouseAINum()) << "house " << i;
    }
}

}  // namespace
