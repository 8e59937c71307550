// Nasalization at the seam between a final consonant and the next initial.
// The finals still stand as spelled here (reduction to the seven final sounds
// runs later), so every spelling of a class is listed, not only its
// representative.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

namespace {

// A class of spelled finals and the nasal they become.
struct FinalClass {
  std::u16string_view finals;  // compatibility consonants, in list order
  char16_t nasal;
};

constexpr FinalClass kFinalK{u"ㄱㄲㅋㄳㄺ", u'ㅇ'};
constexpr FinalClass kFinalT{u"ㄷㅅㅆㅈㅊㅌㅎ", u'ㄴ'};
constexpr FinalClass kFinalP{u"ㅂㅍㅄㄼㄿ", u'ㅁ'};

// final + leading `lead` → nasal of the class + leading `becomes`, for each
// final of each class in order.
void AddSeams(ReplaceList& list, std::initializer_list<FinalClass> classes, char16_t lead, char16_t becomes) {
  for (const FinalClass& c : classes)
    for (char16_t f : c.finals)
      list.add({getPat(f), getFst(lead)}, {getPat(c.nasal), getFst(becomes)});
}

}  // namespace

// After final ㅁ or ㅇ an initial ㄹ is read ㄴ: 종로 → 종노, 심리 → 심니.
bool func_BionRFst(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(JamoList({{u"-ㅁㄹ", u"-ㅁㄴ"}, {u"-ㅇㄹ", u"-ㅇㄴ"}}));
  return rule.apply(input, output);
}

// After a [k] or [p] final (and after ㅊ) ㄹ first becomes ㄴ, and the final
// then nasalizes before that ㄴ; both changes are written at once:
// 백리 → 뱅니, 협력 → 혐녁, 몇리 → 면니. The other [t] finals before ㄹ are
// left alone (받력 stays).
bool func_BionRFst2Step(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule([] {
    ReplaceList l;
    AddSeams(l, {kFinalK, FinalClass{u"ㅊ", kFinalT.nasal}, kFinalP}, u'ㄹ', u'ㄴ');
    return l;
  }());
  return rule.apply(input, output);
}

// A [k], [t] or [p] final before initial ㄴ or ㅁ becomes ㅇ, ㄴ or ㅁ:
// 국물 → 궁물, 닫는 → 단는, 없는 → 엄는, 앞마당 → 암마당. A space between
// the words blocks it (밥 먹다 keeps its ㅂ here).
bool func_BionMain(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule([] {
    ReplaceList l;
    for (char16_t lead : {u'ㄴ', u'ㅁ'}) AddSeams(l, {kFinalK, kFinalT, kFinalP}, lead, lead);
    return l;
  }());
  return rule.apply(input, output);
}

}  // namespace sorimal
