// The readings of the vowels ㅢ and ㅖ by position.
//
// ㅢ is read [의] at the start of a word (의사), [이] after a consonant or
// inside a word (희망 [히망], 회의 [회이]) and [에] as the possessive particle
// (우리나라의 말 [우리나라에 말]). ㅖ stays [예] in 예 but is read [에] after any
// other initial (시계 [시게], 혜택 [헤택]).
#include <algorithm>

#include "notation.h"
#include "pair_rule.h"
#include "placeholders.h"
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
// before it, so a lone 의 or 나의 at the end stays, and 강의, 합의 are the
// nouns; but after a final that no Sino-Korean syllable has (ㄷ ㅅ ㅈ ㅊ ㅋ ㅌ
// ㅍ ㅎ, the tense and the double finals) the 의 of a two-letter word is the
// particle too (밭의 [바테], 꽃의 [꼬체], 앞의 [아페]). The particle always
// has a noun after it, so a 의 right before sentence punctuation ends a noun
// (민주주의. [민주주이]) and is not the particle.
bool func_Wi3Var(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  // The word list, and whether every word of it holds 의: then a text without
  // 의 is left as it is.
  struct WiList {
    ReplaceList list;
    bool allHoldWi;
  };
  static const TableCache<WiList> cache;
  const WiList& words = cache.get(conv.tables, {Table::WiToI}, [](const auto& t) {
    ReplaceList list(RowPairs(*t[0]));
    const bool all = std::all_of(list.pairs().begin(), list.pairs().end(),
                                 [](const Replacement& p) { return p.find.find(kWi) != std::u16string::npos; });
    return WiList{std::move(list), all};
  });
  output = input;
  if (words.allHoldWi && input.find(kWi) == std::u16string::npos) return false;
  words.list.apply(output);
  for (size_t i = 0; i + 1 < output.size(); ++i)
    if (output[i] == kWi && output[i + 1] == u' ' &&
        !(i + 2 < output.size() && IsSentenceMarkPlaceholder(output[i + 2])))
      output[i] = kE;
  // Sino-Korean syllables end in ㄱ ㄴ ㄹ ㅁ ㅂ ㅇ or in no final at all.
  const auto nativeFinal = [](char16_t syllable) {
    if (!isSyllable(syllable)) return false;
    constexpr std::u16string_view kSino = u"ㄱㄴㄹㅁㅂㅇ";
    const int tail = (syllable - kSyllableFirst) % 28;
    return tail != 0 && std::none_of(kSino.begin(), kSino.end(), [&](char16_t c) {
      return getPat(c) - kTailFirst + 1 == tail;
    });
  };
  const size_t n = output.size();
  if (n >= 2 && output[n - 1] == kWi && output[n - 2] != u' ' &&
      ((n >= 3 && output[n - 3] != u' ') || nativeFinal(output[n - 2])))
    output[n - 1] = kE;
  return output != input;
}

// ㅢ after a consonant is [ㅣ] (무늬 → 무니); the syllable 의 is [이] everywhere
// but at the start of a word (회의 → 회이, 의의 → 의이).
//
// Worked on the jamo string in one pass: ㅢ after an initial other than ㅇ
// becomes ㅣ; ㅇ + ㅢ with no final is the syllable 의, and becomes 이 unless
// it starts the text or follows a space. A precomposed syllable that the text
// holds of its own is spelt out as jamo (with the same reading of 의).
bool func_Wi3VarPlus(const Conversion&, const std::u16string& input, std::u16string& output) {
  constexpr char16_t kIeung = getFst(u'ㅇ'), kVowelWi = getSnd(u'ㅢ'), kVowelI = getSnd(u'ㅣ');
  // Without ㅢ and without syllables of its own nothing changes.
  if (const UnitSet* units = StepUnits(input); units && !units->has(kVowelWi) && !units->maySyllable()) {
    output = input;
    return false;
  }
  const size_t n = input.size();
  const auto startsWord = [&](size_t i) { return i == 0 || input[i - 1] == u' '; };
  output.clear();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = input[i];
    if (isSyllable(c)) {
      AppendKumiHan(output, c == kWi && !startsWord(i) ? kI : c);
    } else if (c == kVowelWi && i > 0 && isLead(input[i - 1])) {
      const bool alone = i + 1 == n || !(isVowel(input[i + 1]) || isTail(input[i + 1]));
      const bool syllableWi = input[i - 1] == kIeung && alone;
      output += input[i - 1] != kIeung || (syllableWi && !startsWord(i - 1)) ? kVowelI : c;
    } else {
      output += c;
    }
  }
  return !SameText(output, input);
}

// Runs after liaison, so a 예 that took over the final before it is read [에]
// as well. The standard pronunciation keeps the ㅖ of 례 (차례 [차례], 실례
// [실례]) and reads only the other ㅖ after a consonant as [ㅔ].
bool func_Ye2Var(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(VowelAfterConsonant(u'ㅖ', u'ㅔ'));
  static const PairRule standard([] {
    ReplaceList l;
    for (char16_t c = kLeadFirst; c <= kLeadLast; ++c)
      if (c != getFst(u'ㅇ') && c != getFst(u'ㄹ'))
        l.add(std::u16string{c, getSnd(u'ㅖ')}, std::u16string{c, getSnd(u'ㅔ')});
    return l;
  }());
  return (conv.options.standard ? standard : rule).apply(input, output);
}

}  // namespace sorimal
