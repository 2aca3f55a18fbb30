/*
 * Checks that a rect's right and bottom lie outside it and survive a round trip through QRect.
 */
#include <gtest/gtest.h>

#include "geometry.h"

TEST(Geometry, RightAndBottomAreExclusive)
{
    const TRect r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({30, 20}));
    EXPECT_FALSE(r.Contains({10, 50}));
    EXPECT_EQ(TRect::FromQRect(r.ToQRect()), r);
}
