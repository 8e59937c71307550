#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "notation.h"
#include "replace_list.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::ExpectStep;
using test::U8;

using Liaison = test::TableFolderTest;

TEST_F(Liaison, WrittenFinalMovesBeforeListedParticles) {
  Table("JyosiGobi.txt", {
                             u"; particles and endings that begin with a vowel",
                             u"1,이",
                             u"1,아",
                             u"1,에",
                             u"1,을",
                             u"1,어",
                             u"1,\u110B\u1169",  // 오 spelt in jamo: still starts with the silent ㅇ
                             u"1,",    // empty: would match every final
                             u"1,는",  // no silent ㅇ: would glue 는 to the final
                             u"0,으로",
                         });
  ExpectJamoStep(func_Renon27,
                 {
                     {u"닭이", u"달기"},  // double finals: the second consonant moves
                     {u"값이", u"갑씨"},  // ㅄ and ㄳ carry their ㅅ over tense
                     {u"넋이", u"넉씨"},
                     {u"앉아", u"안자"},
                     {u"않아", u"아나"},  // ㅎ of ㄶ and ㅀ drops
                     {u"잃어", u"이러"},
                     {u"밟아", u"발바"},
                     {u"읊어", u"을퍼"},
                     {u"핥아", u"할타"},
                     {u"곬이", u"골시"},
                     {u"삶이", u"살미"},
                     {u"밖에", u"바께"},  // the written ㄲ moves as it is
                     {u"옷오", u"오소"},
                     {u"옷을 입어", u"오슬 이버"},
                     {u"강아", u"강아"},  // a final ㅇ never moves
                     {u"옷 이", u"옷 이"},
                     {u"먹는 밥으로", u"먹는 밥으로"},
                     {u"닭 ", u"닭 "},
                 });
}

TEST_F(Liaison, PastFormsMoveWithoutTheList) {
  ExpectJamoStep(func_Renon27,
                 {
                     {u"있었다", u"이썼다"},
                     {u"없었다", u"업섰다"},
                     {u"좋았을", u"좋아쓸"},
                     {u"먹었을", u"먹어쓸"},
                     {u"하였을", u"하여쓸"},
                     {u"닭이", u"닭이"},
                 });
}

// Φ, put in by earlier word lists, stops the final from moving and is removed
// everywhere; the space at the end of the text is the text's own.
TEST_F(Liaison, PhiMarkerAndPaddingSpace) {
  Table("JyosiGobi.txt", {u"1,이", u"1,\"야 \""});
  ExpectJamoStep(func_Renon27,
                 {
                     {u"옷Φ이", u"옷이"},
                     {u"가Φ나Φ", u"가나"},
                     {u"가 Φ나", u"가 나"},
                     {u"옷이 ", u"오시 "},
                     {u"옷이  ", u"오시  "},
                     {u" ", u" "},
                     {u"", u""},
                     // An entry written with a trailing space is word-final, also at
                     // the end of the text.
                     {u"밥야", u"바뱌"},
                     {u"밥야 밥야다", u"바뱌 밥야다"},
                 });
}

TEST_F(Liaison, WordInternalRowsEndOfWordFirst) {
  Table("InsideVowel.txt", {
                               u"; written form, reading",
                               u"1,웃,욷",
                               u"1,웃음,우슴",
                               u"1,,빈",  // empty: would rewrite every space
                               u"1,삶",   // too few fields
                           });
  // 웃음 followed by a space is taken by the second row in the first pass,
  // before the first row's plain form can see it.
  ExpectStep(func_Renon27InVo,
             {
                 {u"웃음 ", u"우슴 "},
                 {u"웃음이 웃음 웃다", u"욷음이 우슴 욷다"},
                 {u"삶이 가", u"삶이 가"},
             });
}

TEST_F(Liaison, ReducedFinalMovesBeforeListedWords) {
  Table("VowelWord.txt", {
                             u"; words that begin with a vowel",
                             u"1,안",
                             u"1,없다",
                             u"1,웃음",
                             u"1,\u110B\u116E\u11AF",  // 울 spelt in jamo
                             u"1,나",  // no silent ㅇ: would glue 나 to every final
                             u"1,",
                         });
  ExpectJamoStep(func_Renon7Word,
                 {
                     {u"옷안", u"오단"},
                     {u"맛없다", u"마덦다"},
                     {u"닭안", u"다간"},  // ㄺ moves as ㄱ
                     {u"밟안", u"바반"},  // ㄼ moves as ㅂ, nothing stays
                     {u"헛웃음", u"허둣음"},  // only the seam is rewritten
                     {u"값없다", u"가벖다"},
                     {u"옷울", u"오둘"},
                     {u"옷 안", u"옷 안"},
                     {u"옷이", u"옷이"},
                     {u"강안", u"강안"},
                     {u"산나", u"산나"},
                 });
}

TEST(Renon7, ClosingReducedLiaison) {
  ExpectJamoStep(func_Renon7,
                 {
                     {u"밖에", u"바게"},
                     {u"옷안", u"오단"},
                     {u"꽃아래", u"꼬다래"},
                     {u"닭앞", u"다갚"},
                     {u"넓어", u"너버"},
                     {u"앉아", u"아나"},
                     {u"잃어", u"이러"},
                     {u"삶아", u"사마"},
                     {u"강아", u"강아"},
                     {u"옷 안", u"옷 안"},
                     {u"옷|안", u"옷|안"},
                     {u"옷.안", u"옷.안"},
                 });
}

// Once the written final has moved before a listed particle, nothing is left
// for the closing step: 밖에 is read 바께, not 바게.
TEST_F(Liaison, WrittenLiaisonComesFirst) {
  Table("JyosiGobi.txt", {u"1,에"});
  bool changed = true;
  const std::u16string after27 = test::Run(func_Renon27, FuncNew(u"밖에"));
  EXPECT_EQ(U8(FuncOne(test::Run(func_Renon7, after27, &changed))), U8(u"바께"));
  EXPECT_FALSE(changed);
}

// What each final before a silent ㅇ is written as when the written final
// moves (Renon27), and when its reduced sound moves (Renon7Word), in the
// order the rows take them; the jamo() shorthand.
const std::pair<std::u16string_view, std::u16string_view> kWrittenRows[] = {
    {u"-ㄱ", u"ㄱ"},    {u"-ㄲ", u"ㄲ"},    {u"-ㅋ", u"ㅋ"},    {u"-ㄳ", u"-ㄱㅆ"}, {u"-ㄺ", u"-ㄹㄱ"},
    {u"-ㄷ", u"ㄷ"},    {u"-ㅅ", u"ㅅ"},    {u"-ㅆ", u"ㅆ"},    {u"-ㅈ", u"ㅈ"},    {u"-ㅊ", u"ㅊ"},
    {u"-ㅌ", u"ㅌ"},    {u"-ㅂ", u"ㅂ"},    {u"-ㅍ", u"ㅍ"},    {u"-ㅄ", u"-ㅂㅆ"}, {u"-ㄼ", u"-ㄹㅂ"},
    {u"-ㄿ", u"-ㄹㅍ"}, {u"-ㄴ", u"ㄴ"},    {u"-ㄵ", u"-ㄴㅈ"}, {u"-ㄶ", u"ㄴ"},    {u"-ㅁ", u"ㅁ"},
    {u"-ㄻ", u"-ㄹㅁ"}, {u"-ㄹ", u"ㄹ"},    {u"-ㄽ", u"-ㄹㅅ"}, {u"-ㄾ", u"-ㄹㅌ"}, {u"-ㅀ", u"ㄹ"},
};
const std::pair<std::u16string_view, std::u16string_view> kReducedRows[] = {
    {u"-ㄱ", u"ㄱ"}, {u"-ㄲ", u"ㄱ"}, {u"-ㅋ", u"ㄱ"}, {u"-ㄳ", u"ㄱ"}, {u"-ㄺ", u"ㄱ"}, {u"-ㄷ", u"ㄷ"}, {u"-ㅅ", u"ㄷ"},
    {u"-ㅆ", u"ㄷ"}, {u"-ㅈ", u"ㄷ"}, {u"-ㅊ", u"ㄷ"}, {u"-ㅌ", u"ㄷ"}, {u"-ㅂ", u"ㅂ"}, {u"-ㅍ", u"ㅂ"}, {u"-ㅄ", u"ㅂ"},
    {u"-ㄼ", u"ㅂ"}, {u"-ㄿ", u"ㅂ"}, {u"-ㄴ", u"ㄴ"}, {u"-ㄵ", u"ㄴ"}, {u"-ㄶ", u"ㄴ"}, {u"-ㅁ", u"ㅁ"}, {u"-ㄻ", u"ㅁ"},
    {u"-ㄹ", u"ㄹ"}, {u"-ㄽ", u"ㄹ"}, {u"-ㄾ", u"ㄹ"}, {u"-ㅀ", u"ㄹ"},
};
const std::pair<std::u16string_view, std::u16string_view> kPastRows[] = {
    {u"있었", u"이썼"}, {u"없었", u"업섰"}, {u"았을", u"아쓸"}, {u"었을", u"어쓸"}, {u"였을", u"여쓸"}};

// Random lists of entries over a few syllables (a few entries, or some 160,
// about as many as are joined rather than spelt out; entries repeat, one
// begins another, and a moved final makes or breaks the find of a later
// row), on texts of syllables with and without finals, vowel-initial
// syllables, loose jamo, Φ, spaces and the past forms: each step gives what
// its rows, every entry after each final in turn, spelt out and applied in
// turn to the text's jamo give. Some texts are long enough to be worked on
// in pieces.
TEST_F(Liaison, EachEntryAfterEveryFinalInTurn) {
  test::Draw draw(11);
  const std::vector<std::u16string> entrySyllables = {u"아", u"이", u"악", u"알", u"았", u"었", u"을", u"안",
                                                      u"닭", u"가", u"\u110B\u1169", u"\u11A8"};
  const std::vector<std::u16string> textPieces = {u"각", u"닭", u"값", u"않", u"옷", u"있", u"밖", u"삶", u"강",
                                                  u"아", u"이", u"었", u"을", u"악", u"가", u"Φ", u" ", u" ",
                                                  u"\u11A8", u"\u110B", u"있었", u"았을"};
  const std::u16string ieung(1, getFst(u'ㅇ'));
  for (const bool written : {true, false}) {
    SCOPED_TRACE(written ? "JyosiGobi.txt" : "VowelWord.txt");
    const std::string file = written ? "JyosiGobi.txt" : "VowelWord.txt";
    const StepFn step = written ? func_Renon27 : func_Renon7Word;
    for (int round = 0; round < 100; ++round) {
      std::vector<std::u16string> rows, entries;
      for (size_t n = draw.below(2) ? draw.below(7) : 330 + draw.below(90); n-- > 0;) {
        const std::u16string e = draw.pick(entrySyllables, 0, 2) + (draw.below(4) ? u"" : u" ");
        rows.push_back((draw.below(8) ? u"1,\"" : u"0,\"") + e + u"\"");
        const std::u16string j = FuncNew(e);
        if (rows.back()[0] == u'1' && !j.empty() && j[0] == ieung[0]) entries.push_back(j);
      }
      Table(file, rows);
      ReplaceList spelt;
      if (written) {
        spelt.add(u"Φ", u" Φ");
        for (const auto& [form, moved] : kPastRows) spelt.add(FuncNew(form), FuncNew(moved));
      }
      for (const std::u16string& j : entries)
        for (const auto& [tail, rep] : written ? std::span(kWrittenRows) : std::span(kReducedRows))
          spelt.add(jamo(tail) + j, jamo(rep) + j.substr(1));
      if (written) spelt.add(u" Φ", u"");
      for (int k = 0; k < 30; ++k) {
        const std::u16string text = FuncNew(draw.pick(textPieces, 0, k % 15 == 14 ? 400 : 8));
        std::u16string expected = text;
        if (written) expected += u' ';
        spelt.applyNaive(expected);
        if (written && !expected.empty() && expected.back() == u' ') expected.pop_back();
        bool changed = false;
        const std::u16string got = test::Run(step, text, &changed);
        ASSERT_EQ(U8(got), U8(expected)) << "round " << round << ", text [" << U8(FuncOne(text)) << "]";
        EXPECT_EQ(changed, got != text);
      }
    }
  }
}

// Twenty thousand entries make 500,000 rows in each list: kept as the
// entries, they take a few megabytes with the parsed list; spelt out, the
// rows took some 100 MB.
TEST_F(Liaison, MemoryFollowsTheEntries) {
  std::vector<std::u16string> rows;
  for (int k = 0; k < 20000; ++k)  // 아가, 애가, ... 아까, ...
    rows.push_back(u"1," + std::u16string{static_cast<char16_t>(0xC544 + k % 21 * 28 + k / 21 % 28),
                                          static_cast<char16_t>(0xAC00 + k / 588 % 19 * 588)});
  Table("JyosiGobi.txt", rows);
  Table("VowelWord.txt", rows);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectJamoStep(func_Renon27, {{u"닭아가 옷애가", u"달가가 오새가"}});
  ExpectJamoStep(func_Renon7Word, {{u"닭아가 옷애가", u"다가가 오대가"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{16} << 20);
}

TEST_F(Liaison, MissingListsLeaveTheTextAlone) {
  ExpectStep(func_Renon27InVo, {{u"웃음 웃음이", u"웃음 웃음이"}});
  ExpectJamoStep(func_Renon7Word, {{u"옷안", u"옷안"}});
}

}  // namespace
}  // namespace sorimal
