// Main tensification. After a final that sounds [k], [t] or [p], a plain
// initial ㄱ ㄷ ㅂ ㅅ ㅈ is pronounced tense, and the final is written as the
// representative of its class: 학교 [학꾜], 꽃집 [꼳찝], 값도 [갑또]. The
// final ㄼ keeps its ㄹ (넓게 [널께]). Finals ㄴ ㄹ ㅁ ㅇ and the double finals
// that sound like them are tensed only by the word lists of the stem rules.
//
// A final ㅎ before ㅅ: ㅎ and ㅅ together are read as ㅆ. In everyday speech
// the ㅎ is written as the [t] it closes the syllable with, like every [t]
// final (놓소 [녿쏘]; the closure is heard as the pause before the tense ㅆ,
// which is the sound learners know: ノッソ). The standard pronunciation
// writes nothing of the ㅎ (놓소 [노쏘], 좋습니다 [조씀니다], 닿소 [다쏘]); the
// ㅎ of ㄶ and ㅀ, whose other consonant stays, is the stem rules' (많소 [만쏘]).
#include <array>

#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

namespace {

struct FinalClass {
  std::u16string_view finals;  // compatibility jamo, in list order
  char16_t becomes;
};

// [k], [t], [p] finals in list order; ㄼ is a [p] final that keeps its ㄹ.
constexpr std::array<FinalClass, 5> kFinals = {{
    {u"ㄱㄲㅋㄳㄺ", u'ㄱ'},
    {u"ㄷㅅㅆㅈㅊㅌㅎ", u'ㄷ'},
    {u"ㅂㅍㅄ", u'ㅂ'},
    {u"ㄼ", u'ㄹ'},
    {u"ㄿ", u'ㅂ'},
}};

constexpr std::u16string_view kPlain = u"ㄱㄷㅂㅅㅈ", kTense = u"ㄲㄸㅃㅆㅉ";

ReplaceList BuildList(bool standard) {
  ReplaceList list;
  for (size_t i = 0; i < kPlain.size(); ++i)
    for (const auto& cls : kFinals)
      for (char16_t f : cls.finals) {
        std::u16string rep{getPat(cls.becomes), getFst(kTense[i])};
        if (standard && f == u'ㅎ' && kPlain[i] == u'ㅅ') rep.erase(0, 1);
        list.add(std::u16string{getPat(f), getFst(kPlain[i])}, std::move(rep));
      }
  return list;
}

}  // namespace

bool func_NouonMain(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const PairRule everyday(BuildList(false));
  static const PairRule standard(BuildList(true));
  return (conv.options.standard ? standard : everyday).apply(input, output);
}

}  // namespace sorimal
