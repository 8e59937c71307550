#include <gtest/gtest.h>

TEST(Placeholder, VowelVariants) { SUCCEED(); }
