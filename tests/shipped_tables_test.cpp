#include <gtest/gtest.h>

TEST(Placeholder, ShippedTables) { SUCCEED(); }
