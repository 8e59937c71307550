#include <gtest/gtest.h>

TEST(Placeholder, LexicalTensification) { SUCCEED(); }
