// ㅎ silencing. An initial ㅎ is often not pronounced after ㄴ, ㅁ, ㄹ, ㅇ or a
// vowel (전화 [저놔], 열심히 [열시미]), and a final ㅎ falls silent before a
// vowel (좋아 [조아], 않아 [아나]).
//
// The initial-ㅎ work is done in two steps. On composed text, word lists mark
// every ㅎ that must stay pronounced with "$" (간단하다 keeps its h: 간단$하다).
// On the jamo string, the ㅎ is then silenced by the final or vowel before it;
// a "$" between the two blocks the pattern, and the markers are removed.
//
// The standard pronunciation keeps every initial ㅎ (전화 [전화], 결혼 [결혼]);
// in that mode the second step only removes the markers. The ㅎ of a final
// before a vowel and the aspiration of ㅎ with a plain consonant are not
// weakening but rules of the standard, and run in both modes.
#include <array>

#include "joined_list.h"
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

// The forms of 하다 whose ㅎ a listed verb keeps: 하다, 한, 할, 합니다, 해, 했다.
constexpr std::array<std::u16string_view, 6> kHadaForms = {u"하", u"한", u"할", u"합", u"해", u"했"};

RowRuns BuildKeepHList(const std::vector<std::shared_ptr<const ParsedTable>>& t) {
  std::vector<RowRuns::Tail> forms;
  for (auto form : kHadaForms) forms.push_back({std::u16string(form), u"$" + std::u16string(form)});
  RowRuns rows(std::move(forms));
  // Words respelled outright; a "$" in the replacement keeps the next ㅎ.
  for (Replacement& p : RowPairs(*t[0])) rows.add(std::move(p.find), std::move(p.rep));
  // Verbs in 하다 whose ㅎ stays: 간단하다 and 간단했다 become 간단$하다 and
  // 간단$했다. Each verb's 하다 is written as each form in turn. A verb that
  // ends in its only 하다 gives the rows of its stem before each form, kept
  // as the stem (spelt out, a 16 MiB list of verbs took 900 MB); any other
  // verb has every 하다 in it written so, and its rows are spelt out.
  for (const Row* r : t[1]->rows(2)) {
    const std::u16string& verb = (*r)[1];
    if (verb.empty()) continue;
    if (verb.size() > 2 && verb.find(u"하다") == verb.size() - 2) {
      rows.addHead(std::u16string_view(verb).substr(0, verb.size() - 2), verb[verb.size() - 3]);
      continue;
    }
    for (auto form : kHadaForms) {
      std::u16string plain = verb, marked = verb;
      ReplaceStr(plain, u"하다", form);
      ReplaceStr(marked, u"하다", u"$" + std::u16string(form));
      if (plain != marked) rows.add(std::move(plain), std::move(marked));
    }
  }
  rows.finish();
  return rows;
}

// Initial ㅎ silenced by what precedes it. The final ㄴ, ㅁ or ㄹ moves into the
// syllable that lost its h (전화 → 저놔); a final ㅇ stays and the ㅎ becomes the
// silent ㅇ (조용히 → 조용이). Normally only after ㄴ, and before ㅣ after ㅁ, ㄹ, ㅇ;
// the strong setting silences every ㅎ after ㅁ, ㄹ, ㅇ or a vowel (오후 → 오우).
ReplaceList BuildInitialHList(bool strong) {
  ReplaceList list = JamoList({{u"-ㄴㅎ", u"ㄴ"}, {u"-ㅁㅎㅣ", u"ㅁㅣ"}, {u"-ㄹㅎㅣ", u"ㄹㅣ"}, {u"-ㅇㅎㅣ", u"-ㅇㅇㅣ"}});
  if (strong) {
    list.add(jamo(u"-ㅁㅎ"), jamo(u"ㅁ"));
    list.add(jamo(u"-ㄹㅎ"), jamo(u"ㄹ"));
    list.add(jamo(u"-ㅇㅎ"), jamo(u"-ㅇㅇ"));
    for (char16_t v = kVowelFirst; v <= kVowelLast; ++v)
      list.add(std::u16string{v, getFst(u'ㅎ')}, std::u16string{v, getFst(u'ㅇ')});
  }
  list.add(u"$", u"");
  return list;
}

}  // namespace

bool func_MuonHFstSepa(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<RowRuns> cache;
  const RowRuns& rows = cache.get(conv.tables, {Table::HFstNeed, Table::HFstNeedHada}, BuildKeepHList);
  return ApplyRule(rows, input, output);
}

bool func_MuonHFst(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const QuickList normal(BuildInitialHList(false));
  static const QuickList strong(BuildInitialHList(true));
  static const QuickList markersOnly(ReplaceList({{u"$", u""}}));
  if (conv.options.standard) return markersOnly.apply(input, output);
  return (conv.options.strong_h ? strong : normal).apply(input, output);
}

// A lone final ㅎ before a vowel is dropped: 좋아 → 조아, 놓인 → 노인.
bool func_MuonHPat(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(JamoList({{u"-ㅎㅇ", u"ㅇ"}}));
  return rule.apply(input, output);
}

// In ㄶ and ㅀ the ㅎ is dropped and the other consonant moves on: 않아 → 아나,
// 싫어 → 시러.
bool func_MuonHDoublePat(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(JamoList({{u"-ㄶㅇ", u"ㄴ"}, {u"-ㅀㅇ", u"ㄹ"}}));
  return rule.apply(input, output);
}

}  // namespace sorimal
