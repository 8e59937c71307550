#include <gtest/gtest.h>

TEST(Placeholder, Notation) { SUCCEED(); }
