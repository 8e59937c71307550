#include <gtest/gtest.h>

TEST(Placeholder, Neutralisation) { SUCCEED(); }
