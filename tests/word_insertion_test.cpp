#include <gtest/gtest.h>

TEST(Placeholder, WordInsertion) { SUCCEED(); }
