#include <gtest/gtest.h>

TEST(Placeholder, MainTensification) { SUCCEED(); }
