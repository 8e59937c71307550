#include <gtest/gtest.h>

#include "driver.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;

// One word for each of the 17 finals; together they use all five initials.
TEST(NouonMain, EveryKTPFinalTensesTheNextInitial) {
  // The same step also reduces the final: 옷장 becomes 옫짱, with ㅅ turned into ㄷ.
  ExpectJamoStep(func_NouonMain, {
      {u"학교", u"학꾜"},
      {u"깎다", u"깍따"},
      {u"부엌도", u"부억또"},
      {u"넋두리", u"넉뚜리"},
      {u"닭장", u"닥짱"},
      {u"듣고", u"듣꼬"},
      {u"옷장", u"옫짱"},
      {u"있다", u"읻따"},
      {u"낮보다", u"낟뽀다"},
      {u"꽃집", u"꼳찝"},
      {u"밭고랑", u"받꼬랑"},
      {u"놓소", u"녿쏘"},
      {u"입술", u"입쑬"},
      {u"덮개", u"덥깨"},
      {u"값도", u"갑또"},
      {u"넓게", u"널께"},  // ㄼ keeps its ㄹ
      {u"읊고", u"읍꼬"},
      {u"학교 꽃집 학교", u"학꾜 꼳찝 학꾜"},
  });
}

// The clusters ㄵ, ㄶ, ㄻ, ㄽ, ㄾ and ㅀ do not trigger tensing, a space or comma blocks it, and 각까 is
// already tense.
TEST(NouonMain, LeavesOtherFinalsAndBoundariesAlone) {
  ExpectJamoStep(func_NouonMain, {
      {u"신고", u"신고"},
      {u"갈등", u"갈등"},
      {u"앉다", u"앉다"},
      {u"감다", u"감다"},
      {u"강둑", u"강둑"},
      {u"많다", u"많다"},
      {u"삶도", u"삶도"},
      {u"곬도", u"곬도"},
      {u"핥고", u"핥고"},
      {u"잃고", u"잃고"},
      {u"책 값", u"책 값"},
      {u"책,값", u"책,값"},
      {u"각까", u"각까"},
      {u"학나", u"학나"},
      {u"", u""},
  });
}

// ㅎ + ㅅ is ㅆ. Everyday speech closes the syllable on [t] (놓소 [녿쏘]); the
// standard writes nothing of the ㅎ (놓소 [노쏘]). Every other pair, ㅎ before
// the other initials and every other final before ㅅ, reads alike in both.
TEST(NouonMain, FinalHBeforeSByMode) {
  const struct {
    const char16_t* in;
    const char16_t *everyday, *standard;
  } cases[] = {
      {u"놓소", u"녿쏘", u"노쏘"},
      {u"좋습니다", u"졷씁니다", u"조씁니다"},
      {u"닿소 놓소", u"닫쏘 녿쏘", u"다쏘 노쏘"},
      {u"옷소매", u"옫쏘매", u"옫쏘매"},      // ㅅ final: [t] in both
      {u"낫습니다", u"낟씁니다", u"낟씁니다"},
      {u"놓지", u"녿찌", u"녿찌"},            // ㅎ + ㅈ is aspiration's, before this step
      {u"히읗 소리", u"히읗 소리", u"히읗 소리"},  // a space between
  };
  for (bool standard : {false, true}) {
    HyojunFlg = standard;
    SCOPED_TRACE(standard ? "standard" : "everyday");
    for (const auto& c : cases) {
      const std::u16string want = standard ? c.standard : c.everyday;
      EXPECT_EQ(test::U8(test::RunJamo(func_NouonMain, c.in)), test::U8(want)) << test::U8(c.in);
    }
  }
  HyojunFlg = false;
}

}  // namespace
}  // namespace sorimal
