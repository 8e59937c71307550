/*
 * Checks three nasalization steps one at a time, so a seam that belongs to one step must pass
 * through another untouched. Word tables go through ExpectJamoStep, while the full grid of finals
 * is built with jamo() and run directly, with the changed flag compared as well.
 */
#include <gtest/gtest.h>

#include "notation.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::U8;

// 받력 stays in all three steps: ㄷ is neither ㅁ or ㅇ nor a [k] or [p] final, and the ㄹ after it is
// not a nasal.
TEST(Nasalization, EmptyAndUnrelatedTextUnchanged) {
  for (StepFn step : {func_BionRFst, func_BionRFst2Step, func_BionMain})
    ExpectJamoStep(step, {{u"", u""}, {u"아버지", u"아버지"}, {u"밥 먹다", u"밥 먹다"}, {u"받력", u"받력"}});
}

TEST(Nasalization, RieulAfterMOrNgBecomesN) {
  ExpectJamoStep(func_BionRFst, {
                                    {u"종로", u"종노"},
                                    {u"심리", u"심니"},
                                    {u"대통령 정류장", u"대통녕 정뉴장"},
                                    {u"백리", u"백리"},
                                    {u"종 로", u"종 로"},
                                });
}

// Both sides change in one step: 값리 becomes 감니, the whole cluster ㅄ giving way to ㅁ. ㅊ is taken
// here too, as 몇리 shows, while 종로 is left to func_BionRFst.
TEST(Nasalization, RieulAfterKOrPNasalizesBothSides) {
  ExpectJamoStep(func_BionRFst2Step, {
                                         {u"백리", u"뱅니"},     {u"밖로", u"방노"}, {u"부엌로", u"부엉노"},
                                         {u"넋로", u"넝노"},     {u"닭로", u"당노"}, {u"몇리", u"면니"},
                                         {u"협력", u"혐녁"},     {u"앞로", u"암노"}, {u"값리", u"감니"},
                                         {u"밟로", u"밤노"},     {u"읊리", u"음니"},
                                         {u"옷로", u"옷로"},  // other [t] finals stay
                                         {u"종로", u"종로"},     {u"백 리", u"백 리"},
                                     });
}

// Every final before ㄴ and ㅁ: the [k], [t], [p] spellings become the nasal
// of their class, all other finals are left alone.
TEST(Nasalization, MainNasalizesEveryObstruentFinal) {
  const std::u16string nasalOf[][2] = {
      {u"ㄱ", u"ㅇ"}, {u"ㄲ", u"ㅇ"}, {u"ㅋ", u"ㅇ"}, {u"ㄳ", u"ㅇ"}, {u"ㄺ", u"ㅇ"}, {u"ㄷ", u"ㄴ"}, {u"ㅅ", u"ㄴ"},
      {u"ㅆ", u"ㄴ"}, {u"ㅈ", u"ㄴ"}, {u"ㅊ", u"ㄴ"}, {u"ㅌ", u"ㄴ"}, {u"ㅎ", u"ㄴ"}, {u"ㅂ", u"ㅁ"}, {u"ㅍ", u"ㅁ"},
      {u"ㅄ", u"ㅁ"}, {u"ㄼ", u"ㅁ"}, {u"ㄿ", u"ㅁ"}, {u"ㄴ", u"ㄴ"}, {u"ㄹ", u"ㄹ"}, {u"ㅁ", u"ㅁ"}, {u"ㅇ", u"ㅇ"},
      {u"ㄵ", u"ㄵ"}, {u"ㄶ", u"ㄶ"}, {u"ㄻ", u"ㄻ"}, {u"ㄽ", u"ㄽ"}, {u"ㄾ", u"ㄾ"}, {u"ㅀ", u"ㅀ"}};
  for (const auto& [final, nasal] : nasalOf) {
    for (const std::u16string lead : {u"ㄴ", u"ㅁ", u"ㄹ", u"ㅇ"}) {
      // The '-' must stand directly before the final when jamo() runs, since it is what makes that
      // consonant trailing and not leading.
      const std::u16string in = jamo(u"ㄱㅏ-" + final + lead + u"ㅏ");
      // Before ㄹ and ㅇ nothing may change. Final ㄳ with lead ㅁ expects 강마, but with lead ㅇ it
      // expects the input back.
      const std::u16string want = lead == u"ㄴ" || lead == u"ㅁ" ? jamo(u"ㄱㅏ-" + nasal + lead + u"ㅏ") : in;
      SCOPED_TRACE("final " + U8(final) + " before " + U8(lead));
      bool changed = false;
      EXPECT_EQ(U8(FuncOne(test::Run(func_BionMain, in, &changed))), U8(FuncOne(want)));
      // Rows that map a final to itself, such as ㄴ or ㄵ, expect a false flag even before ㄴ and ㅁ.
      EXPECT_EQ(changed, in != want);
    }
  }
}

TEST(Nasalization, MainNasalizesWords) {
  ExpectJamoStep(func_BionMain, {
                                    {u"국물", u"궁물"},
                                    {u"닫는", u"단는"},
                                    {u"없는", u"엄는"},
                                    {u"앞마당", u"암마당"},
                                    {u"작년 십만", u"장년 심만"},
                                    {u"밥 먹다", u"밥 먹다"},
                                });
}

}  // namespace
}  // namespace sorimal
