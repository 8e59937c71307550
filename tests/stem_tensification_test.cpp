#include <gtest/gtest.h>

TEST(Placeholder, StemTensification) { SUCCEED(); }
