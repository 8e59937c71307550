#include <gtest/gtest.h>

TEST(Placeholder, Aspiration) { SUCCEED(); }
