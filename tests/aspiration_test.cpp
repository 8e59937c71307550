/*
 * Checks the three sound-change steps that merge ㅎ with a neighbouring plain consonant into ㅋ, ㅌ,
 * ㅍ or ㅊ. Each table pairs a text with the reading expected from one step alone, and pairs with
 * equal sides pin down what that step must leave untouched. The steps divide the work by where ㅎ
 * stands: 많고 stays as it is in the single-final step and becomes 만코 in the double-final one, while
 * 놓고 does the reverse.
 */
#include <gtest/gtest.h>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;

// The final ㅎ disappears into the next initial, so 놓 + 고 gives 노코. ㅅ has no aspirated partner,
// hence 놓소 stays, and a space blocks the merger.
TEST(Aspiration, FinalH) {
  ExpectJamoStep(func_GekionHPat, {
                                      {u"놓고", u"노코"},
                                      {u"좋다", u"조타"},
                                      {u"좋비", u"조피"},
                                      {u"놓지", u"노치"},
                                      {u"놓소", u"놓소"},
                                      {u"좋 다", u"좋 다"},
                                      {u"많고", u"많고"},
                                      {u"", u""},
                                  });
}

// Only the ㅎ of ㄶ or ㅀ moves on; ㄴ or ㄹ remains as the final. 옳지 않고 requires both matches in one
// text to change.
TEST(Aspiration, DoubleFinalWithH) {
  ExpectJamoStep(func_GekionHDoublePat, {
                                            {u"많고", u"만코"},
                                            {u"싫다", u"실타"},
                                            {u"않지", u"안치"},
                                            {u"끓다", u"끌타"},
                                            {u"많바", u"만파"},
                                            {u"옳비", u"올피"},
                                            {u"옳지 않고", u"올치 안코"},
                                            {u"않소", u"않소"},
                                            {u"놓고", u"놓고"},
                                        });
}

// The vowel after ㅎ matters: final ㅈ gives ㅊ in 맞히다 and 잊혀, but ㅌ in 낮하. Likewise ㄺ keeps its ㄹ in
// 읽히다, whereas 닭 and 흙 lose it.
TEST(Aspiration, InitialH) {
  ExpectJamoStep(func_GekionHFst, {
                                      {u"닭한마리", u"다칸마리"},
                                      {u"흙하고", u"흐카고"},
                                      {u"닭히", u"다키"},  // the syllable first, not 달키
                                      {u"읽히다", u"일키다"},
                                      {u"밝혀", u"발켜"},
                                      {u"앉히다", u"안치다"},
                                      {u"얹혀", u"언쳐"},
                                      {u"넓히다", u"널피다"},
                                      {u"넓혀", u"널펴"},
                                      {u"맞히다", u"마치다"},
                                      {u"잊혀", u"이쳐"},  // not 이텨
                                      {u"축하", u"추카"},
                                      {u"밖하", u"바카"},
                                      {u"부엌호", u"부어코"},
                                      {u"넋하", u"너카"},
                                      {u"깨끗하다", u"깨끄타다"},
                                      {u"맏형", u"마텽"},
                                      {u"밭하", u"바타"},
                                      {u"낮하", u"나타"},
                                      {u"꽃향기", u"꼬턍기"},
                                      {u"입학", u"이팍"},
                                      {u"앞하", u"아파"},
                                      {u"값하다", u"가파다"},
                                      {u"읽하", u"읽하"},  // ㄺ before other vowels
                                      {u"낮 한때", u"낮 한때"},
                                      {u"있히", u"있히"},
                                      {u"많히", u"많히"},
                                      {u"", u""},
                                  });
}

}  // namespace
}  // namespace sorimal
