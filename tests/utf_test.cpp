// UTF-8 in and out at the edges: strict decoding, and encoding that never
// writes an ill-formed sequence.
#include <gtest/gtest.h>

#include "utf.h"

namespace {

using sorimal::AppendUtf8;
using sorimal::Utf16ToUtf8;
using sorimal::Utf8ToUtf16;

TEST(Utf, DecodesEveryLengthAndItsLimits) {
  const struct {
    std::string_view bytes;
    std::u16string_view units;
  } cases[] = {
      {"", u""},
      {"a\tb", u"a\tb"},
      {"\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},  // around the surrogates
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"국물 kuŋmul クンムㇽ 😀", u"국물 kuŋmul クンムㇽ 😀"},
  };
  for (const auto& c : cases) {
    const auto text = Utf8ToUtf16(c.bytes);
    ASSERT_TRUE(text.has_value()) << c.bytes;
    EXPECT_EQ(*text, c.units) << c.bytes;
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes);
  }
}

TEST(Utf, RefusesIllFormedInput) {
  const std::string_view cases[] = {
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong two bytes
      "\xC1\xBF",          //
      "\xE0\x80\x80",      // overlong three bytes
      "\xE0\x9F\xBF",      //
      "\xED\xA0\x80",      // the surrogate U+D800
      "\xED\xBF\xBF",      // U+DFFF
      "\xF0\x8F\xBF\xBF",  // overlong four bytes
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",  //
      "\xFF",              //
      "\xE3\x28\x80",      // a bad second byte
      "\xE3\x80\x28",      // a bad third byte
      "\xF0\x9F\x98\x28",  // a bad fourth byte
      "\xE3\x80",          // cut short
      "\xF0\x9F\x98",      //
      "\xC3",              //
      "가\xC3\x28나",      // after good text
  };
  for (const std::string_view bytes : cases) {
    EXPECT_FALSE(Utf8ToUtf16(bytes).has_value()) << testing::PrintToString(std::string(bytes));
    std::u16string out;
    EXPECT_FALSE(Utf8ToUtf16(bytes, out)) << testing::PrintToString(std::string(bytes));
  }
}

// The command line decodes every line into the same string.
TEST(Utf, DecodingIntoAStringReplacesWhatItHeld) {
  std::u16string out = u"an earlier, longer line of text";
  ASSERT_TRUE(Utf8ToUtf16("국물", out));
  EXPECT_EQ(out, u"국물");
  ASSERT_TRUE(Utf8ToUtf16("", out));
  EXPECT_EQ(out, u"");
}

TEST(Utf, UnpairedSurrogatesAreWrittenAsReplacementCharacters) {
  const struct {
    std::u16string_view units;
    std::string_view bytes;
  } cases[] = {
      {u"a\xD800", "a\xEF\xBF\xBD"},
      {u"\xDC00z", "\xEF\xBF\xBDz"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the halves in the wrong order
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes) << testing::PrintToString(std::u16string(c.units));
    std::string out = "kept:";
    AppendUtf8(out, c.units);
    EXPECT_EQ(out, "kept:" + std::string(c.bytes));
  }
}

}  // namespace
