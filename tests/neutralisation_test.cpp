#include <gtest/gtest.h>

#include "notation.h"
#include "rule_tables.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::U8;

using PatRK = test::TableFolderTest;

TEST_F(PatRK, StemAtWordStartBeforeGiyeokEnding) {
  Table("RKGokan.txt", {
                           u"; 2nd field: dictionary form, 3rd: the stem",
                           u"1,읽다,읽",
                           u"1,맑다,맑",
                           u"0,긁다,긁",
                           u"1,늙",  // too few fields
                           u"1,빈칸,",  // no stem: would hit every word that begins with ㄱ
                       });
  ExpectJamoStep(func_PatRK, {
                                 {u"읽고", u"일꼬"},
                                 {u"책을 읽고", u"책을 일꼬"},
                                 {u"읽고 맑게", u"일꼬 말께"},
                                 {u"읽거나 읽기", u"일꺼나 일끼"},
                                 {u"  읽고  ", u"  일꼬  "},  // the text's own spaces are kept
                                 {u"안읽고", u"안읽고"},       // not at the start of a word
                                 {u"읽어", u"읽어"},           // the ending does not start with ㄱ
                                 {u"긁고", u"긁고"},
                                 {u"늙고", u"늙고"},
                                 {u"가고 갔다", u"가고 갔다"},
                                 {u"", u""},
                                 {u" ", u" "},
                             });
}

TEST_F(PatRK, MissingListChangesNothing) { ExpectJamoStep(func_PatRK, {{u" 읽고 ", u" 읽고 "}}); }

// Every case here changes: the flag must say so.
TEST(PatNorm, ReducesEveryFinalToOneOfTheSeven) {
  ExpectJamoStep(func_PatNorm, {
      {u"닭", u"닥"},     {u"값", u"갑"},         {u"여덟", u"여덜"}, {u"앉", u"안"},
      {u"히읗", u"히읃"}, {u"옷", u"옫"},         {u"꽃밭", u"꼳받"}, {u"부엌", u"부억"},
      {u"밖", u"박"},     {u"넋", u"넉"},         {u"있", u"읻"},     {u"낮", u"낟"},
      {u"잎", u"입"},     {u"읊", u"읍"},         {u"많", u"만"},     {u"삶", u"삼"},
      {u"곬", u"골"},     {u"핥", u"할"},         {u"잃", u"일"},
      {u"옷, 꽃.", u"옫, 꼳."},  // the final is reduced whatever follows it
  });
}

TEST(PatNorm, SevenFinalsStayAndEveryOtherFinalIsReduced) {
  const std::u16string seven = jamo(u"-ㄱ-ㄴ-ㄷ-ㄹ-ㅁ-ㅂ-ㅇ");
  for (char16_t tail = kTailFirst; tail <= kTailLast; ++tail) {
    const std::u16string in = jamo(u"ㄱㅏ") + tail;
    bool changed = false;
    const std::u16string out = test::Run(func_PatNorm, in, &changed);
    ASSERT_EQ(out.size(), 3u) << U8(FuncOne(in));
    EXPECT_NE(seven.find(out[2]), std::u16string::npos) << U8(FuncOne(in)) << " -> " << U8(FuncOne(out));
    EXPECT_EQ(changed, seven.find(tail) == std::u16string::npos) << U8(FuncOne(in));
  }
  ExpectJamoStep(func_PatNorm, {{u"강 밥 산", u"강 밥 산"}});
}

}  // namespace
}  // namespace sorimal
