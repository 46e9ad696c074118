#include <gtest/gtest.h>

#include "platform/Mathf.h"

TEST(Mathf, InverseLerpIsZeroForEqualEnds) { EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f); }
