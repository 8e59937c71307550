#include <gtest/gtest.h>

TEST(Placeholder, Driver) { SUCCEED(); }
