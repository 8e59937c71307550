#include <gtest/gtest.h>

TEST(Placeholder, Report) { SUCCEED(); }
