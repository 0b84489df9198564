/*
 * Checks that FixedText cuts its output at the given capacity: with 4, "12345/6" becomes "1234".
 */
#include "game/free/FixedText.h"

#include <gtest/gtest.h>

namespace game {

TEST(FixedText, FormatsNumbersAndCutsWhatDoesNotFit) {
    EXPECT_EQ(FixedText("{}/{}", 12, 20).View(), "12/20");
    EXPECT_EQ(FixedText("+{}", -3).View(), "+-3");
    EXPECT_EQ(FixedText<4>("{}/{}", 12345, 6).View(), "1234");
}

}  // namespace game
