#include <gtest/gtest.h>

TEST(Placeholder, Nasalization) { SUCCEED(); }
