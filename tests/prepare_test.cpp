#include <gtest/gtest.h>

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
