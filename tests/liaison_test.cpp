#include <gtest/gtest.h>

TEST(Placeholder, Liaison) { SUCCEED(); }
