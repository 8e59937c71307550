// Aspiration: ㅎ merges with a neighbouring plain ㄱ ㄷ ㅂ ㅈ into the
// aspirate ㅋ ㅌ ㅍ ㅊ, whether the ㅎ is the final (좋다 [조타], 많고 [만코])
// or the initial after it (축하 [추카], 입학 [이팍]).
#include <array>

#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

namespace {

constexpr std::u16string_view kPlain = u"ㄱㄷㅂㅈ", kAspirate = u"ㅋㅌㅍㅊ";

// A final ㅎ (or the ㅎ of ㄶ, ㅀ) before ㄱ ㄷ ㅂ ㅈ: the initial becomes
// aspirate; what is left of the final (ㄴ or ㄹ, or nothing when remains is
// empty) stays.
ReplaceList FinalHPairs(std::u16string_view finals, std::u16string_view remains) {
  ReplaceList list;
  for (size_t f = 0; f < finals.size(); ++f)
    for (size_t i = 0; i < kPlain.size(); ++i) {
      std::u16string rep = f < remains.size() ? std::u16string(1, getPat(remains[f])) : std::u16string();
      rep += getFst(kAspirate[i]);
      list.add(std::u16string{getPat(finals[f]), getFst(kPlain[i])}, std::move(rep));
    }
  return list;
}

// The first pairs, which need more than the seam; InitialHSeams follows them.
ReplaceList InitialHSpecial() {
  // Before 히 and 혀 the double finals keep their first consonant and ㅈ gives
  // ㅊ (읽히다 → 일키다, 앉히다 → 안치다, 넓히다 → 널피다, 잊혀 → 이쳐); 닭 and
  // 흙 lose their whole ㄺ (닭한마리 → 다칸마리). These come first: the two
  // syllables before the ㄺ pairs, so 닭히 is 다키 and not 달키, and ㅈ before
  // 히, 혀 before ㅈ before any ㅎ, which would give ㅌ.
  return JamoList({
      {u"ㄷㅏ-ㄺㅎ", u"ㄷㅏㅋ"},
      {u"ㅎㅡ-ㄺㅎ", u"ㅎㅡㅋ"},
      {u"-ㄺㅎㅣ", u"-ㄹㅋㅣ"},
      {u"-ㄺㅎㅕ", u"-ㄹㅋㅕ"},
      {u"-ㄵㅎㅣ", u"-ㄴㅊㅣ"},
      {u"-ㄵㅎㅕ", u"-ㄴㅊㅕ"},
      {u"-ㄼㅎㅣ", u"-ㄹㅍㅣ"},
      {u"-ㄼㅎㅕ", u"-ㄹㅍㅕ"},
      {u"-ㅈㅎㅣ", u"ㅊㅣ"},
      {u"-ㅈㅎㅕ", u"ㅊㅕ"},
  });
}

ReplaceList InitialHSeams() {
  // Every other [k], [t], [p] final before ㅎ goes, and the ㅎ becomes ㅋ, ㅌ
  // or ㅍ (축하 → 추카, 깨끗하다 → 깨끄타다, 값하다 → 가파다).
  struct Class {
    std::u16string_view finals;
    char16_t aspirate;
  };
  constexpr std::array<Class, 3> kClasses = {{{u"ㄱㄲㅋㄳ", u'ㅋ'}, {u"ㄷㅌㅅㅈㅊ", u'ㅌ'}, {u"ㅂㅍㅄ", u'ㅍ'}}};
  ReplaceList list;
  for (const auto& c : kClasses)
    for (char16_t f : c.finals)
      list.add(std::u16string{getPat(f), getFst(u'ㅎ')}, std::u16string(1, getFst(c.aspirate)));
  return list;
}

}  // namespace

// 놓고 → 노코, 좋다 → 조타.
bool func_GekionHPat(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(FinalHPairs(u"ㅎ", u""));
  return rule.apply(input, output);
}

// 많고 → 만코, 싫다 → 실타, 않지 → 안치.
bool func_GekionHDoublePat(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(FinalHPairs(u"ㄶㅀ", u"ㄴㄹ"));
  return rule.apply(input, output);
}

// The two parts in turn; the seams in one pass.
bool func_GekionHFst(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const QuickList special(InitialHSpecial());
  static const PairRule seams(InitialHSeams());
  thread_local std::u16string first;
  if (!special.apply(input, first)) return seams.apply(input, output);
  seams.apply(first, output);
  return !SameText(output, input);
}

}  // namespace sorimal
