#include <gtest/gtest.h>

TEST(Placeholder, Cascade) { SUCCEED(); }
