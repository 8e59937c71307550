#include <gtest/gtest.h>

TEST(Placeholder, ReplaceList) { SUCCEED(); }
