#include <gtest/gtest.h>

TEST(Placeholder, Transcription) { SUCCEED(); }
