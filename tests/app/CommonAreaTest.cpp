/*
 * Dirties two GLOBAL fields and checks that ResetCommonArea restores their start values.
 */
#include <gtest/gtest.h>

#include "app/CommonArea.h"

TEST(CommonArea, ResetRestoresStartValues) {
    GLOBAL.IEntityNo = 7;
    GLOBAL.ICommon[27] = 99;
    ResetCommonArea();
    EXPECT_EQ(GLOBAL.IEntityNo, 1);
    EXPECT_EQ(GLOBAL.ICommon[27], 0);
}
