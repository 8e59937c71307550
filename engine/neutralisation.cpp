// Final-consonant neutralisation: only seven sounds can close a Korean
// syllable (ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅇ), so every other written final is read as one
// of them: 닭 [닥], 옷 [옫], 여덟 [여덜], 꽃밭 [꼳받].
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

// Stems ending in ㄺ (읽-, 맑-) read their ㄹ, not their ㄱ, before an ending
// that starts with ㄱ, and that ㄱ turns tense: 읽고 [일꼬], 맑게 [말께].
// The stems come from the word list; a stem counts only at the start of a
// word (안읽고 is left alone), hence the space around the text.
bool func_PatRK(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<QuickList> cache;
  const QuickList& stems = cache.get(conv.tables, {Table::RKGokan}, [](const auto& tables) {
    ReplaceList l;
    for (const Row* row : tables[0]->rows(3)) {
      const std::u16string& stem = (*row)[2];
      if (stem.empty()) continue;  // would hit every word that begins with ㄱ
      const std::u16string j = FuncNew(stem);
      const std::u16string withoutFinal = j.substr(0, j.size() - 1);
      l.add(u" " + j + jamo(u"ㄱ"), u" " + withoutFinal + jamo(u"-ㄹㄲ"));
    }
    return QuickList(std::move(l));
  });
  // With nothing to match, taking the padding away again gives the input.
  if (!stems.keys.mayMatch(input)) {
    output = input;
    return false;
  }
  output.clear();
  output += u' ';
  output += input;
  output += u' ';
  stems.list.apply(output);
  TrimPadding(output);
  return !SameText(output, input);
}

// Whatever final is still written when every other rule has run is reduced
// to the one that is pronounced, wherever it stands. ㄼ is read ㄹ here
// (여덟 [여덜]), though the reduced liaison carries it over as ㅂ.
bool func_PatNorm(const Conversion&, const std::u16string& input, std::u16string& output) {
  struct Reduction {
    std::u16string_view tails;
    char16_t to;
  };
  static constexpr Reduction kSevenFinals[] = {
      {u"ㄲㅋㄳㄺ", u'ㄱ'}, {u"ㅅㅆㅈㅊㅌㅎ", u'ㄷ'}, {u"ㅍㅄㄿ", u'ㅂ'},
      {u"ㄵㄶ", u'ㄴ'},     {u"ㄻ", u'ㅁ'},          {u"ㄼㄽㄾㅀ", u'ㄹ'},
  };
  static const PairRule rule([] {
    ReplaceList l;
    for (const Reduction& r : kSevenFinals)
      for (char16_t tail : r.tails) l.add(std::u16string(1, getPat(tail)), std::u16string(1, getPat(r.to)));
    return l;
  }());
  return rule.apply(input, output);
}

}  // namespace sorimal
