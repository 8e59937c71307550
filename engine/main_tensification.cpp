// Main tensification. After a final that sounds [k], [t] or [p], a plain
// initial ㄱ ㄷ ㅂ ㅅ ㅈ is pronounced tense, and the final is written as the
// representative of its class: 학교 [학꾜], 꽃집 [꼳찝], 값도 [갑또]. The
// final ㄼ keeps its ㄹ (넓게 [널께]). Finals ㄴ ㄹ ㅁ ㅇ and the double finals
// that sound like them are tensed only by the word lists of the stem rules.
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

ReplaceList BuildList() {
  ReplaceList list;
  for (size_t i = 0; i < kPlain.size(); ++i)
    for (const auto& cls : kFinals)
      for (char16_t f : cls.finals)
        list.add(std::u16string{getPat(f), getFst(kPlain[i])},
                 std::u16string{getPat(cls.becomes), getFst(kTense[i])});
  return list;
}

}  // namespace

bool func_NouonMain(const std::u16string& input, std::u16string& output) {
  static const PairRule rule(BuildList());
  return rule.apply(input, output);
}

}  // namespace sorimal
