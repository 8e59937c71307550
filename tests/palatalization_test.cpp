#include <gtest/gtest.h>

TEST(Placeholder, Palatalization) { SUCCEED(); }
