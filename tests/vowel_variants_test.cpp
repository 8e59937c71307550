#include <gtest/gtest.h>

#include <random>

#include "driver.h"
#include "notation.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::ExpectStep;

using VowelVariants = test::TableFolderTest;

TEST_F(VowelVariants, PossessiveParticleIsE) {
  ExpectStep(func_Wi3Var, {
                              {u"우리나라의 말", u"우리나라에 말"},
                              {u"나의 책", u"나에 책"},
                              {u"의 뜻", u"에 뜻"},
                              {u"우리나라의", u"우리나라에"},
                              {u"나라 학교의", u"나라 학교에"},
                              {u"나의", u"나의"},  // too short to tell
                              {u"너 나의", u"너 나의"},
                              {u"의", u"의"},
                              {u"우리나라의\n말", u"우리나라의\n말"},  // only a space ends the word
                              {u"우리나라의　말", u"우리나라의　말"},  // nor does U+3000
                              {u"의사", u"의사"},
                              {u"", u""},
                              // A final no Sino-Korean syllable has: the particle.
                              {u"밭의", u"밭에"},
                              {u"꽃의", u"꽃에"},
                              {u"우리 밖의", u"우리 밖에"},
                              {u"흙의", u"흙에"},
                              // After ㄱ ㄴ ㄹ ㅁ ㅂ ㅇ a two-letter word may be the noun.
                              {u"강의", u"강의"},
                              {u"합의", u"합의"},
                              {u"우리 책의", u"우리 책의"},
                          });
}

// The word list is applied first, so a listed word is no longer seen as a
// particle.
TEST_F(VowelVariants, WordListBeforeParticle) {
  Table("WiToI.txt", {u"# text, replacement", u"1,민주주의,민주주이", u"0,강의,강이"});
  ExpectStep(func_Wi3Var, {
                              {u"민주주의 국가", u"민주주이 국가"},
                              {u"민주주의", u"민주주이"},
                              {u"강의 시간", u"강에 시간"},
                          });
}

TEST_F(VowelVariants, WiAfterConsonantAndInsideWord) {
  ExpectJamoStep(func_Wi3VarPlus, {
                                      {u"희망", u"히망"},
                                      {u"무늬", u"무니"},
                                      {u"띄어", u"띠어"},
                                      {u"흰색", u"힌색"},
                                      {u"의사", u"의사"},
                                      {u"그 의사", u"그 의사"},
                                      {u"회의", u"회이"},
                                      {u"강의", u"강이"},
                                      {u"의의", u"의이"},
                                      {u"회읜", u"회읜"},  // only 의 without a final
                                      {u"회\n의", u"회\n이"},  // a line break is not a word start
                                      {u"의사 의자", u"의사 의자"},
                                      {u"", u""},
                                  });
}

// The reading of ㅢ as its definition states it on composed text: ㅢ after
// an initial other than ㅇ is ㅣ, the syllables are composed, 의 not at the
// start of a word is 이, and the text is spelt out again. The step works on
// the jamo string in one pass; on jamo strings of every shape (lone jamo,
// jamo runs that compose to nothing, syllables of the text's own) it must
// give the same text.
std::u16string WiByComposing(const std::u16string& jamoText) {
  std::u16string text = jamoText;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == 0x1174 && isLead(text[i - 1]) && text[i - 1] != 0x110B) text[i] = 0x1175;
  text = FuncOne(text);
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == u'의' && text[i - 1] != u' ') text[i] = u'이';
  return FuncNew(text);
}

TEST_F(VowelVariants, WiInOnePassAsByComposing) {
  const std::u16string alphabet = u"\u110B\u1100\u1174\u1175\u1161\u11AB\u11BC 의희x";
  std::mt19937 rng(7);
  for (int k = 0; k < 20000; ++k) {
    std::u16string text;
    for (size_t n = rng() % 10; n > 0; --n) text += alphabet[rng() % alphabet.size()];
    std::u16string output;
    const bool changed = test::Call(func_Wi3VarPlus, text, output);
    const std::u16string expected = WiByComposing(text);
    ASSERT_EQ(test::U8(output), test::U8(expected)) << "text \"" << test::U8(text) << "\"";
    ASSERT_EQ(changed, expected != text) << "text \"" << test::U8(text) << "\"";
  }
}

TEST_F(VowelVariants, YeAfterConsonant) {
  ExpectJamoStep(func_Ye2Var, {
                                  {u"시계", u"시게"},
                                  {u"혜택", u"헤택"},
                                  {u"차례", u"차레"},
                                  {u"폐", u"페"},
                                  {u"예", u"예"},
                                  {u"옛", u"옛"},
                                  {u"", u""},
                              });
}

// The standard mode keeps ㅖ after ㄹ only; every other ㅖ after a consonant
// is [ㅔ] in both modes.
TEST_F(VowelVariants, YeInStandardMode) {
  HyojunFlg = true;
  ExpectJamoStep(func_Ye2Var, {
                                  {u"차례", u"차례"},
                                  {u"실례", u"실례"},
                                  {u"시계", u"시게"},
                                  {u"혜택", u"헤택"},
                                  {u"예", u"예"},
                              });
  HyojunFlg = false;
}

}  // namespace
}  // namespace sorimal
