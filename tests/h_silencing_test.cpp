#include <gtest/gtest.h>

TEST(Placeholder, HSilencing) { SUCCEED(); }
