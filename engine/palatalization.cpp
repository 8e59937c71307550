// Palatalization: a final ㄷ or ㅌ before the vowel ㅣ (or the glide ㅕ) of a
// following 이/여 is pronounced ㅈ or ㅊ and moves into that syllable:
// 굳이 [구지], 같이 [가치], 붙여 [부처]. A ㄷ before 히/혀 merges with the ㅎ
// into ㅊ: 닫히다 [다치다]. Only the final, the next syllable's initial and its
// vowel are rewritten (붙였다 → 부첬다 keeps the ㅆ). These run before liaison,
// which would otherwise carry the ㄷ or ㅌ over unchanged (굳이 *[구디]).
#include "notation.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

namespace {

struct Pair {
  std::u16string_view find, rep;
};

ReplaceList Build(std::initializer_list<Pair> pairs) {
  ReplaceList list;
  for (const Pair& p : pairs) list.add(jamo(p.find), jamo(p.rep));
  return list;
}

bool Apply(const ReplaceList& list, const std::u16string& input, std::u16string& output) {
  output = input;
  list.apply(output);
  return output != input;
}

}  // namespace

// 굳이 → 구지, 맏이 → 마지.
bool func_KougaionTI(const std::u16string& input, std::u16string& output) {
  static const ReplaceList list = Build({{u"-ㄷㅇㅣ", u"ㅈㅣ"}, {u"-ㄷㅇㅕ", u"ㅈㅓ"}});
  return Apply(list, input, output);
}

// 밭이 → 바치, 붙여 → 부처.
bool func_KougaionGTI(const std::u16string& input, std::u16string& output) {
  static const ReplaceList list = Build({{u"-ㅌㅇㅣ", u"ㅊㅣ"}, {u"-ㅌㅇㅕ", u"ㅊㅓ"}});
  return Apply(list, input, output);
}

// 닫히다 → 다치다, 굳혀 → 구처.
bool func_KougaionTH(const std::u16string& input, std::u16string& output) {
  static const ReplaceList list = Build({{u"-ㄷㅎㅣ", u"ㅊㅣ"}, {u"-ㄷㅎㅕ", u"ㅊㅓ"}});
  return Apply(list, input, output);
}

// The ㅌ of ㄾ palatalizes and the ㄹ stays as the final: 핥이 → 할치.
bool func_KougaionRT(const std::u16string& input, std::u16string& output) {
  static const ReplaceList list = Build({{u"-ㄾㅇㅣ", u"-ㄹㅊㅣ"}, {u"-ㄾㅇㅕ", u"-ㄹㅊㅓ"}});
  return Apply(list, input, output);
}

}  // namespace sorimal
