#include <gtest/gtest.h>

TEST(Placeholder, Prepare) { SUCCEED(); }
