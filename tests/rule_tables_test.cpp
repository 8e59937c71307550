#include <gtest/gtest.h>

TEST(Placeholder, RuleTables) { SUCCEED(); }
