#include <gtest/gtest.h>

TEST(Placeholder, Liquidization) { SUCCEED(); }
