// Palatalization: a final ㄷ or ㅌ before the vowel ㅣ (or the glide ㅕ) of a
// following 이/여 is pronounced ㅈ or ㅊ and moves into that syllable:
// 굳이 [구지], 같이 [가치], 붙여 [부처]. A ㄷ before 히/혀 merges with the ㅎ
// into ㅊ: 닫히다 [다치다]. Only the final, the next syllable's initial and its
// vowel are rewritten (붙였다 → 부첬다 keeps the ㅆ). These run before liaison,
// which would otherwise carry the ㄷ or ㅌ over unchanged (굳이 *[구디]).
#include "pair_rule.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

// 굳이 → 구지, 맏이 → 마지.
bool func_KougaionTI(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const QuickList rule(JamoList({{u"-ㄷㅇㅣ", u"ㅈㅣ"}, {u"-ㄷㅇㅕ", u"ㅈㅓ"}}));
  return rule.apply(input, output);
}

// 밭이 → 바치, 붙여 → 부처.
bool func_KougaionGTI(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const QuickList rule(JamoList({{u"-ㅌㅇㅣ", u"ㅊㅣ"}, {u"-ㅌㅇㅕ", u"ㅊㅓ"}}));
  return rule.apply(input, output);
}

// 닫히다 → 다치다, 굳혀 → 구처.
bool func_KougaionTH(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const QuickList rule(JamoList({{u"-ㄷㅎㅣ", u"ㅊㅣ"}, {u"-ㄷㅎㅕ", u"ㅊㅓ"}}));
  return rule.apply(input, output);
}

// The ㅌ of ㄾ palatalizes and the ㄹ stays as the final: 핥이 → 할치.
bool func_KougaionRT(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const QuickList rule(JamoList({{u"-ㄾㅇㅣ", u"-ㄹㅊㅣ"}, {u"-ㄾㅇㅕ", u"-ㄹㅊㅓ"}}));
  return rule.apply(input, output);
}

}  // namespace sorimal
