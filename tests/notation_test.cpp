/*
 * Checks how Hangul syllables are split into jamo and joined again, how single jamo are named in
 * patterns, and how text is replaced in place. FuncNew splits and FuncOne joins, so several tests
 * feed the result of one to the other or check both against the same table row. Expected values
 * come from Unicode's composition arithmetic or are written out as code units, which keeps them
 * independent of the functions under test. The text length limit is state shared by the whole
 * process; the last test lowers it and puts it back.
 */
#include "notation.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

// Code units as hex, so that a failing jamo comparison is readable.
std::string Hex(std::u16string_view s) {
  std::string out;
  // The longest output is a space, four hex digits and the terminating zero, six bytes in all,
  // since a char16_t never needs more than four digits.
  char buf[8];
  for (char16_t c : s) {
    std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

TEST(Notation, EverySyllableDecomposesByTheCompositionArithmeticAndComposesBack) {
  std::u16string block;
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) block.push_back(static_cast<char16_t>(c));
  const std::u16string j = FuncNew(block);

  // Walk the jamo string and rebuild every syllable from its indices.
  size_t i = 0;
  for (char16_t syl : block) {
    // A syllable needs at least a leading consonant and a vowel, so both units must exist before
    // they are read. ASSERT rather than EXPECT stops the test here instead of reading past the
    // end.
    ASSERT_LT(i + 1, j.size());
    // Both are signed, so a unit below its base gives a negative number instead of wrapping. The
    // values are used only after the next check has accepted the two units.
    const int a = j[i] - 0x1100, b = j[i + 1] - 0x1161;
    ASSERT_TRUE(isLead(j[i]) && isVowel(j[i + 1])) << Hex(std::u16string(1, syl));
    i += 2;
    int c = 0;
    // The base is one below the first trailing consonant, U+11A8, so real finals give 1 to 27 and
    // 0 is left to mean no final. The index i moves past a final only when there is one.
    if (i < j.size() && isTail(j[i])) c = j[i++] - 0x11A7;
    // One leading consonant spans 21 vowels * 28 finals = 588 syllables. For 각 the indices are 0,
    // 0 and 1, giving 0xAC01; for 힣 they are 18, 20 and 27, giving 0xAC00 + 11171 = 0xD7A3.
    ASSERT_EQ(syl, 0xAC00 + a * 588 + b * 28 + c) << Hex(std::u16string(1, syl));
  }
  // Units left over after the last syllable would pass every check in the loop, so the end
  // position is checked too.
  EXPECT_EQ(i, j.size());
  EXPECT_EQ(FuncOne(j), block);
}

TEST(Notation, DecompositionAndCompositionKeepEverythingElse) {
  struct {
    std::u16string text, jamo;
  } const cases[] = {
      {u"", u""},
      {u"각", u"\u1100\u1161\u11A8"},
      {u"가", u"\u1100\u1161"},
      {u"힣", u"\u1112\u1175\u11C2"},
      {u"가 나", u"\u1100\u1161 \u1102\u1161"},
      {u"가 ", u"\u1100\u1161 "},
      {u" 국물! ", u" \u1100\u116E\u11A8\u1106\u116E\u11AF! "},
      {u"ㅋㅋ", u"ㅋㅋ"},  // compatibility jamo pass through
      {u"μ^|Φ$ abc", u"μ^|Φ$ abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(FuncNew(c.text)), Hex(c.jamo)) << U8(c.text);
    EXPECT_EQ(U8(FuncOne(c.jamo)), U8(c.text)) << U8(c.text);
  }
}

// A group that does not fit the syllable shape stays as it is. With two trailing consonants the
// whole group stays loose, rather than becoming 각 and a spare final, while a stray leading
// consonant does not keep the syllable after it from being composed.
TEST(Notation, CompositionLeavesIncompleteGroupsAsJamo) {
  struct {
    const char* what;
    std::u16string jamo, composed;
  } const cases[] = {
      {"group cut by a non-Hangul character", u"\u1100\u1161!\u11A8", u"가!\u11A8"},
      {"lone leading consonant", u"\u1100", u"\u1100"},
      {"lone leading consonant before a syllable", u"\u1100\u1100\u1161", u"\u1100가"},
      {"syllable with a second trailing consonant", u"\u1100\u1161\u11A8\u11A8", u"\u1100\u1161\u11A8\u11A8"},
      {"vowel without leading consonant", u"\u1161\u11A8", u"\u1161\u11A8"},
      {"leading and trailing without vowel", u"\u1100\u11A8", u"\u1100\u11A8"},
      {"trailing before vowel", u"\u1100\u11A8\u1161", u"\u1100\u11A8\u1161"},
      {"group ended by a space at the end", u"\u1100\u1161 ", u"가 "},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(FuncOne(c.jamo)), Hex(c.composed)) << c.what;
  EXPECT_EQ(Hex(DecHangul(u"\u1112\u1175\u11C2")), Hex(u"힣"));
  // The indices count from zero for the leading consonant and the vowel, while final 1 is ㄱ
  // because 0 means none.
  EXPECT_EQ(Hex(GetHangul(0, 0, 1)), Hex(u"각"));
  EXPECT_EQ(Hex(GetKumiHan(u'각')), Hex(u"\u1100\u1161\u11A8"));
}

// Decomposing part of the very text it is appended to: the text grows while it
// is read.
TEST(Notation, AppendFuncNewReadsItsOwnOutput) {
  // Seven units doubled six times make 448, enough for the append to outgrow the string's storage
  // while the view still refers to it. The expected value is built from a separate copy for that
  // reason.
  std::u16string j = u"가각값 abc";
  for (int i = 0; i < 6; ++i) j += j;
  const std::u16string before = j;
  AppendFuncNew(j, std::u16string_view(j).substr(3));
  EXPECT_EQ(j, before + FuncNew(before.substr(3)));
}

TEST(Notation, FuncNewPatWritesCompatibilityConsonantsAsTrailing) {
  EXPECT_EQ(Hex(FuncNewPat(u"ㅋㅋ")), "11BF 11BF");
  EXPECT_EQ(Hex(FuncNewPat(u"각ㄱ")), "1100 1161 11A8 11A8");
  // These three consonants exist only as leading ones, so each becomes U+0000 and the length of
  // the text is kept.
  EXPECT_EQ(Hex(FuncNewPat(u"ㄸㅃㅉ")), "0000 0000 0000");
  EXPECT_EQ(Hex(FuncNewPat(u"ㅏ a")), Hex(u"ㅏ a"));  // vowels and the rest pass
  EXPECT_EQ(Hex(FuncNew(u"ㅋ")), Hex(u"ㅋ"));
}

TEST(Notation, PatternFormsFollowTheJamoOrders) {
  // Leading, vowel and trailing jamo are numbered in these orders; every
  // compatibility jamo outside an order has no form there (U+0000).
  const std::u16string leads = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
  const std::u16string vowels = u"ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ";
  const std::u16string tails = u"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";
  // The range holds the 30 compatibility consonants followed by the 21 vowels. ㄴ, for example, is
  // at 2 among the leads and at 3 among the tails, so it must give U+1102 and U+11AB and have no
  // vowel form.
  for (char16_t c = 0x3131; c <= 0x3163; ++c) {
    const std::u16string s(1, c);
    const size_t l = leads.find(c), v = vowels.find(c), t = tails.find(c);
    const char16_t lead = l == std::u16string::npos ? 0 : static_cast<char16_t>(0x1100 + l);
    const char16_t vowel = v == std::u16string::npos ? 0 : static_cast<char16_t>(0x1161 + v);
    const char16_t tail = t == std::u16string::npos ? 0 : static_cast<char16_t>(0x11A8 + t);
    EXPECT_EQ(Hex(getFst(s)), Hex(std::u16string(1, lead))) << U8(s);
    EXPECT_EQ(Hex(getSnd(s)), Hex(std::u16string(1, vowel))) << U8(s);
    EXPECT_EQ(Hex(getPat(s)), Hex(std::u16string(1, tail))) << U8(s);
    // The FromIndex functions count from 1, hence the + 1. A jamo outside the order has no index,
    // so the comparison is skipped.
    if (l != std::u16string::npos) {
      EXPECT_EQ(Hex(getFstFromIndex(int(l) + 1)), Hex(getFst(s))) << U8(s);
    }
    if (v != std::u16string::npos) {
      EXPECT_EQ(Hex(getSndFromIndex(int(v) + 1)), Hex(getSnd(s))) << U8(s);
    }
    if (t != std::u16string::npos) {
      EXPECT_EQ(Hex(getPatFromIndex(int(t) + 1)), Hex(getPat(s))) << U8(s);
    }
  }
  // The example: trailing ㄷ + leading ㅇ + vowel ㅣ.
  EXPECT_EQ(Hex(getPat(u"ㄷ") + getFst(u"ㅇ") + getSnd(u"ㅣ")), "11AE 110B 1175");
}

// Failure is reported in two ways, and callers see the difference: getPat gives an empty string
// for an argument that is not one character long, where getFst and getSnd give U+0000. For an
// index out of range it is the reverse: getPatFromIndex gives U+0000 and the other two give an
// empty string.
TEST(Notation, PatternFormsOfOddArguments) {
  // Built by count, because a string made from the literal u"\0" would stop at the zero and be
  // empty.
  const std::u16string nul(1, u'\0');
  struct {
    const char* what;
    std::u16string got, expected;
  } const cases[] = {
      {"getPat of ㄸ", getPat(u"ㄸ"), nul},
      {"getPat of empty", getPat(u""), u""},
      {"getPat of two characters", getPat(u"ㄱㄱ"), u""},
      {"getPat of a vowel", getPat(u"ㅏ"), nul},
      {"getPat of a syllable", getPat(u"각"), nul},
      {"getFst of ㄳ", getFst(u"ㄳ"), nul},
      {"getFst of empty", getFst(u""), nul},
      {"getFst of two characters", getFst(u"ㄱㄴ"), nul},
      {"getSnd of ㄱ", getSnd(u"ㄱ"), nul},
      {"getSnd of two characters", getSnd(u"ㅏㅏ"), nul},
      {"getFstFromIndex(0)", getFstFromIndex(0), u""},
      {"getFstFromIndex(20)", getFstFromIndex(20), u""},
      {"getFstFromIndex(19)", getFstFromIndex(19), u"\u1112"},
      {"getSndFromIndex(0)", getSndFromIndex(0), u""},
      {"getSndFromIndex(22)", getSndFromIndex(22), u""},
      {"getSndFromIndex(21)", getSndFromIndex(21), u"\u1175"},
      {"getPatFromIndex(0)", getPatFromIndex(0), nul},
      {"getPatFromIndex(28)", getPatFromIndex(28), nul},
      {"getPatFromIndex(-1)", getPatFromIndex(-1), nul},
      {"getPatFromIndex(27)", getPatFromIndex(27), u"\u11C2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.got), Hex(c.expected)) << c.what;
}

// A '-' turns only the consonant right after it into a trailing one and is then dropped. In "--ㄱ"
// the first '-' is followed by another '-', so it stays in the text.
TEST(Notation, JamoShorthand) {
  struct {
    std::u16string shorthand, expected;
  } const cases[] = {
      {u"-ㄷㅇㅣ", u"\u11AE\u110B\u1175"},
      {u"ㄱ-ㄱ", u"\u1100\u11A8"},
      {u"ㄸ-ㄸ", std::u16string(u"\u1104") + u'\0'},  // ㄸ has no trailing form
      {u" -ㄴ ", u" \u11AB "},
      {u"a-b", u"a-b"},  // a '-' not before a consonant is kept
      {u"-ㅏ", u"-\u1161"},
      {u"--ㄱ", u"-\u11A8"},
      {u"-", u"-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(jamo(c.shorthand)), Hex(c.expected)) << U8(c.shorthand);
}

TEST(Notation, ReplaceStrReplacesLeftToRightWithoutSearchingItsOwnOutput) {
  struct {
    const char* what;
    std::u16string text, sub, rep, expected;
  } const cases[] = {
      {"inserted text is not searched again", u"aa", u"a", u"ab", u"abab"},
      {"empty sub changes nothing", u"abc", u"", u"x", u"abc"},
      {"empty rep deletes", u"abcab", u"ab", u"", u"c"},
      {"occurrences do not overlap", u"aaa", u"aa", u"b", u"ba"},
      {"rep holding sub with a marker", jamo(u"ㄱㅏ-ㄱ"), jamo(u"-ㄱ"), jamo(u"-ㄱ") + u"|",
       jamo(u"ㄱㅏ-ㄱ") + u"|"},
      {"a sub of one placeholder letter", u"a@b@", u"@", u"x", u"axbx"},
      {"a sub that is part of the placeholder", u"QJXVZ", u"XVZ", u"-", u"QJ-"},
      {"the placeholder text in the user's text is kept", u"aQJ@XVZa", u"a", u"b", u"bQJ@XVZb"},
      {"the placeholder text as sub is replaced like any sub", u"aQJ@XVZa", u"QJ@XVZ", u"b", u"aba"},
      {"the placeholder text as rep", u"aba", u"b", u"QJ@XVZ", u"aQJ@XVZa"},
      {"no occurrence", u"abc", u"d", u"e", u"abc"},
  };
  for (const auto& c : cases) {
    std::u16string s = c.text;
    ReplaceStr(s, c.sub, c.rep);
    EXPECT_EQ(U8(s), U8(c.expected)) << c.what;
  }
  std::u16string s = u"abc";
  // The result tells whether sub was found, not whether the text differs: replacing b by b leaves
  // abc as it was and still returns true.
  EXPECT_FALSE(ReplaceAll(s, u"x", u"y"));
  EXPECT_TRUE(ReplaceAll(s, u"b", u"b"));
}

TEST(Notation, ReplaceStrFindsOccurrencesAnywhereInALongText) {
  // Every position in texts of several lengths, with decoys that share the
  // first unit, so that no stretch of the search is skipped wrongly.
  for (size_t len : {15u, 16u, 17u, 33u, 47u}) {
    // The bound keeps all three units inside the text, so the replace below overwrites and never
    // lengthens it. The last round puts the occurrence at the very end.
    for (size_t at = 0; at + 3 <= len; ++at) {
      std::u16string text(len, u'a');
      text[len / 2] = u'b';  // a decoy: b without c
      // Written after the decoy, so that where the two overlap the occurrence stays whole and the
      // decoy gives way. The d behind it shows that the unit following a match survives.
      text.replace(at, 3, u"bcd");
      std::u16string expected = text;
      expected.replace(at, 3, u"Xd");
      ReplaceStr(text, u"bc", u"X");
      EXPECT_EQ(U8(text), U8(expected)) << "length " << len << ", at " << at;
    }
  }
}

TEST(Notation, ATextGrowingBeyondTheLimitStops) {
  // Later tests in the same process use the same limit, so it has to be restored at the end.
  const size_t saved = TextLimit();
  SetTextLimit(10);
  std::u16string s = u"aaaa";
  // Four units would become twelve, over the limit of ten. The text is assigned anew afterwards,
  // so nothing is claimed about what it holds after the throw.
  EXPECT_THROW(ReplaceStr(s, u"a", u"aaa"), TextTooLongError);
  s = u"aaaaaaaaaaaa";  // already past the limit: shrinking is always allowed
  EXPECT_NO_THROW(ReplaceStr(s, u"aa", u"a"));
  EXPECT_EQ(U8(s), "aaaaaa");
  s = u"aaaa";
  EXPECT_NO_THROW(ReplaceStr(s, u"a", u"aa"));  // grows to 8, within the limit
  SetTextLimit(saved);
}

}  // namespace
}  // namespace sorimal
