#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "driver.h"
#include "replace_list.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectStep;

using PrepareTest = test::TableFolderTest;

TEST_F(PrepareTest, WithoutTablesTextIsUnchangedAndSpacesKept) {
  for (StepFn step : {KRspecial, TempProtect, DelWakachi})
    ExpectStep(step, {{u"", u""}, {u" ", u" "}, {u"  ", u"  "}, {u" 알지만 ", u" 알지만 "}, {u"할 거야", u"할 거야"}});
}

TEST_F(PrepareTest, KRspecialAppliesEnabledRowsInFileOrder) {
  Table("KRspecial.txt", {
                             u"# comment row",
                             u"1,가,나",
                             u"1,나,다",  // sees what the row above wrote
                             u"0,라,마",
                             u"1,\"할 수\",할쑤",
                             u"1,,빈",  // empty pattern: skipped
                             u"1,바",   // too few fields
                         });
  ExpectStep(KRspecial, {{u"가", u"다"}, {u"라", u"라"}, {u"할 수 있다", u"할쑤 있다"}, {u"바다", u"바다"}});
}

TEST_F(PrepareTest, TempProtectMarksStemBeforeEachEnding) {
  Table("RieulGokan.txt", {u"1,알,know", u"1,놀", u"1,,empty"});
  ExpectStep(TempProtect, {
                              {u"알지 않아", u"알|지 않아"},
                              {u"알지 마", u"알|지 마"},
                              {u"알지 말고", u"알|지 말고"},
                              {u"알지 못해", u"알|지 못해"},
                              {u"알지만", u"알|지만"},
                              {u"알게 됐다", u"알|게 됐다"},
                              {u" 알게 ", u" 알|게 "},
                              {u"알아", u"알아"},
                              {u"알|지만", u"알|지만"},  // already marked
                              {u"놀지만", u"놀지만"},    // row with two fields only
                              {u"가게", u"가게"},        // empty stem row is not a stem
                          });
}

TEST_F(PrepareTest, TempProtectRowsUseSpaceAsWordBoundaryAndRunBeforeStems) {
  Table("TempProtect.txt", {u"1,\" 가 \",\" 가μ \"", u"1,알지만,알^지만"});
  Table("RieulGokan.txt", {u"1,알,know"});
  ExpectStep(TempProtect, {
                              {u"가", u"가μ"},
                              {u"가 나 가", u"가μ 나 가μ"},
                              {u"나가", u"나가"},
                              {u"알지만", u"알^지만"},  // the stem no longer meets 지만
                              {u"알게", u"알|게"},
                          });
}

// Random confused-word rows and stems over a few syllables (a few stems or
// some 700, about as many as are kept as stems rather than spelt out; stems
// that end another, repeat, or hold a space or a bar; rows that make or
// break a stem before an ending), on texts of those syllables and the
// endings: the step
// gives what its rows spelt out and applied in turn to the text between two
// spaces give: the confused-word rows, then each stem before each ending in
// turn, written with a bar between them.
TEST_F(PrepareTest, TempProtectIsEachStemBeforeEachEndingInTurn) {
  test::Draw draw(17);
  const std::vector<std::u16string> syllables = {u"알", u"놀", u"지", u"게", u"만", u"않", u"가", u" ", u"|", u"."};
  const std::vector<std::u16string> textPieces = {u"알", u"놀", u"지", u"게", u"만", u"않", u"가", u" ",
                                                  u"|", u"지 않", u"지 마", u"지 말", u"지 못", u"지만"};
  constexpr std::array<std::u16string_view, 6> kEndings = {u"지 않", u"지 마", u"지 말", u"지 못", u"지만", u"게"};
  for (int round = 0; round < 120; ++round) {
    std::vector<std::u16string> protectRows, stemRows;
    ReplaceList spelt;
    for (size_t n = draw.below(4); n-- > 0;) {
      const std::u16string find = draw.pick(syllables, 0, 3), rep = draw.pick(syllables, 0, 3);
      protectRows.push_back((draw.below(6) ? u"1," : u"0,") + test::Quoted(find) + u"," + test::Quoted(rep));
      if (protectRows.back()[0] == u'1' && !find.empty()) spelt.add(VsFilterPattern(find), VsFilterPattern(rep));
    }
    for (size_t n = draw.below(2) ? draw.below(8) : 780 + draw.below(100); n-- > 0;) {
      const std::u16string stem = draw.pick(syllables, draw.below(20) ? 1 : 0, 2);
      stemRows.push_back((draw.below(10) ? u"1," : u"0,") + test::Quoted(stem) + u",x");
      if (stemRows.back()[0] != u'1' || stem.empty()) continue;
      for (auto ending : kEndings) spelt.add(stem + std::u16string(ending), stem + u"|" + std::u16string(ending));
    }
    Table("TempProtect.txt", protectRows);
    Table("RieulGokan.txt", stemRows);
    for (int k = 0; k < 30; ++k) {
      const std::u16string text = draw.pick(textPieces, 0, k % 10 == 9 ? 400 : 8);
      std::u16string expected = u" " + text + u" ";
      spelt.applyNaive(expected);
      TrimPadding(expected);
      bool changed = false;
      const std::u16string got = test::Run(TempProtect, text, &changed);
      ASSERT_EQ(test::U8(got), test::U8(expected)) << "round " << round << ", text [" << test::U8(text) << "]";
      EXPECT_EQ(changed, got != text);
    }
  }
}

// Twenty thousand stems make 120,000 rows: kept as the stems, they take
// some 5 MB with the parsed list; spelt out, the rows took some 20 MB.
TEST_F(PrepareTest, TempProtectMemoryFollowsTheStems) {
  std::vector<std::u16string> stems;
  for (int k = 0; k < 20000; ++k)  // 갈, 갈갈, 걀, ...
    stems.push_back(u"1," + std::u16string(1 + k / 11172, static_cast<char16_t>(0xAC08 + k % 399 * 28)) + u",x");
  Table("RieulGokan.txt", stems);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectStep(TempProtect, {{u"갈지만 갈갈게", u"갈|지만 갈갈|게"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{8} << 20);
}

TEST_F(PrepareTest, DelWakachiMatchesRowsAsJamoWithFinalConsonants) {
  Table("RemoveWakachi1.txt", {u"1,\"ㄹ 거\",ㄹ거"});
  ExpectStep(DelWakachi, {
                             {u"할 거야", u"할거야"},
                             {u"갈 거", u"갈거"},
                             {u"할 걱정", u"할걱정"},  // the row's 거 is the start of 걱
                             {u"하는 거야", u"하는 거야"},
                             {u" 할 거야 ", u" 할거야 "},
                             {u"\u1100\u1161", u"가"},  // loose jamo get composed
                         });
}

TEST_F(PrepareTest, DelWakachiBoundarySpaceMatchesAtTextEdges) {
  Table("RemoveWakachi1.txt", {u"1,\" 그 거 \",\" 그거 \""});
  ExpectStep(DelWakachi, {{u"그 거", u"그거"}, {u"이 그 거 저", u"이 그거 저"}, {u"그 거야", u"그 거야"}});
}

// A row may take the space put at either end; only a space still there is cut.
TEST_F(PrepareTest, RowThatTakesThePaddingLeavesTheTextWhole) {
  const std::vector<std::u16string> rows = {u"1,\" 그\",그", u"1,\"요 \",요"};
  Table("TempProtect.txt", rows);
  Table("RemoveWakachi1.txt", rows);
  for (StepFn step : {TempProtect, DelWakachi})
    ExpectStep(step, {{u"그", u"그"}, {u"해요", u"해요"}, {u"그 해요 가", u"그 해요가"}});
}

}  // namespace
}  // namespace sorimal
