// The readings of the vowels ㅢ and ㅖ by position.
//
// ㅢ is read [의] at the start of a word (의사), [이] after a consonant or
// inside a word (희망 [히망], 회의 [회이]) and [에] as the possessive particle
// (우리나라의 말 [우리나라에 말]). ㅖ stays [예] in 예 but is read [에] after any
// other initial (시계 [시게], 혜택 [헤택]).
#include "driver.h"
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

constexpr char16_t kWi = u'의', kI = u'이', kE = u'에';

// (C + from) → (C + to) for every initial C except the silent ㅇ.
ReplaceList VowelAfterConsonant(char16_t from, char16_t to) {
  ReplaceList list;
  for (char16_t c = kLeadFirst; c <= kLeadLast; ++c)
    if (c != getFst(u'ㅇ')) list.add(std::u16string{c, getSnd(from)}, std::u16string{c, getSnd(to)});
  return list;
}

}  // namespace

// The syllable 의 as the possessive particle: a 의 that ends a word is read
// [에]. At the very end of the text this needs two letters of the same word
// before it, so a lone 의 or 나의 at the end stays. The particle always has a
// noun after it, so a 의 right before sentence punctuation ends a noun
// (민주주의. [민주주이]) and is not the particle.
bool func_Wi3Var(const std::u16string& input, std::u16string& output) {
  static TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get({&WiToIFile}, [](const auto& t) { return ReplaceList(RowPairs(*t[0])); });
  output = input;
  list.apply(output);
  for (size_t i = 0; i + 1 < output.size(); ++i)
    if (output[i] == kWi && output[i + 1] == u' ' &&
        !(i + 2 < output.size() && IsSentenceMarkPlaceholder(output[i + 2])))
      output[i] = kE;
  const size_t n = output.size();
  if (n >= 3 && output[n - 1] == kWi && output[n - 2] != u' ' && output[n - 3] != u' ') output[n - 1] = kE;
  return output != input;
}

// ㅢ after a consonant is [ㅣ] (무늬 → 무니); the syllable 의 is [이] everywhere
// but at the start of a word (회의 → 회이, 의의 → 의이).
bool func_Wi3VarPlus(const std::u16string& input, std::u16string& output) {
  static const ReplaceList list = VowelAfterConsonant(u'ㅢ', u'ㅣ');
  // Without ㅢ nothing changes, and without syllables of its own the text
  // comes back from composing and decomposing as it was.
  if (const UnitSet* units = StepUnits(input); units && !units->has(getSnd(u'ㅢ')) && !units->maySyllable()) {
    output = input;
    return false;
  }
  std::u16string text = input;
  list.apply(text);
  text = FuncOne(text);
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == kWi && text[i - 1] != u' ') text[i] = kI;
  output = FuncNew(text);
  return !SameText(output, input);
}

// Runs after liaison, so a 예 that took over the final before it is read [에]
// as well. The standard pronunciation keeps the ㅖ of 례 (차례 [차례], 실례
// [실례]) and reads only the other ㅖ after a consonant as [ㅔ].
bool func_Ye2Var(const std::u16string& input, std::u16string& output) {
  static const PairRule rule(VowelAfterConsonant(u'ㅖ', u'ㅔ'));
  static const PairRule standard([] {
    ReplaceList l;
    for (char16_t c = kLeadFirst; c <= kLeadLast; ++c)
      if (c != getFst(u'ㅇ') && c != getFst(u'ㄹ'))
        l.add(std::u16string{c, getSnd(u'ㅖ')}, std::u16string{c, getSnd(u'ㅔ')});
    return l;
  }());
  return (HyojunFlg ? standard : rule).apply(input, output);
}

}  // namespace sorimal
