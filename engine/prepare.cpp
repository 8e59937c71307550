// Input preparation: special readings, protection of easily confused words and
// word-spacing adjustment, each driven by a word list, before any sound change.
#include <array>
#include <string_view>

#include "joined_list.h"
#include "notation.h"
#include "placeholders.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

// A verb stem ending in ㄹ followed by these endings looks like the future
// attributive ㄹ, whose next consonant is tense (할게 is read 할께), yet 알게
// and 알지 않아 keep a plain ㄱ and ㅈ. The bar after the stem (알|지 않아)
// keeps the two syllables from matching any two-syllable pattern; the driver
// removes it before composing the reading.
constexpr std::array<std::u16string_view, 6> kRieulEndings = {u"지 않", u"지 마", u"지 말", u"지 못", u"지만", u"게"};

// The rows of the preparation lists may name sentence punctuation (ㄹ 일. is
// read ㄹ닐.); the text they run on holds it as a placeholder, so the rows
// are put in the same form.
std::vector<Replacement> MarkedRowPairs(const ParsedTable& table) {
  std::vector<Replacement> pairs = RowPairs(table);
  for (Replacement& p : pairs) {
    p.find = VsFilterPattern(p.find);
    p.rep = VsFilterPattern(p.rep);
  }
  return pairs;
}

}  // namespace

bool KRspecial(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list =
      cache.get(conv.tables, {Table::KRspecial}, [](const auto& t) { return ReplaceList(MarkedRowPairs(*t[0])); });
  return ApplyRule(list, input, output);
}

bool TempProtect(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  // The confused-word rows come first; the stems then see their result. The
  // rows of the stems are each stem before each ending in turn, kept as the
  // stems and the endings (spelt out, a 16 MiB list of stems took 750 MB).
  static const TableCache<RowRuns> cache;
  const RowRuns& rows = cache.get(conv.tables, {Table::TempProtect, Table::RieulGokan}, [](const auto& t) {
    std::vector<RowRuns::Tail> endings;
    for (std::u16string_view ending : kRieulEndings)
      endings.push_back({std::u16string(ending), u'|' + std::u16string(ending)});
    RowRuns l(std::move(endings));
    for (Replacement& p : MarkedRowPairs(*t[0])) l.add(std::move(p.find), std::move(p.rep));
    for (const Row* r : t[1]->rows(3)) {
      const std::u16string& stem = (*r)[1];
      if (stem.empty()) continue;  // would mark every ending in the text
      l.addHead(stem, stem.back());
    }
    l.finish();
    return l;
  });
  return ApplyRulePadded(rows, input, output);
}

bool DelWakachi(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  // Rows are matched on the jamo string, with their compatibility consonants
  // standing for final consonants: the row ㄹ 거 → ㄹ거 joins 할 거야 into
  // 할거야 for any syllable ending in ㄹ.
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get(conv.tables, {Table::RemoveWakachi1}, [](const auto& t) {
    std::vector<Replacement> pairs = MarkedRowPairs(*t[0]);
    for (Replacement& p : pairs) {
      p.find = FuncNewPat(p.find);
      p.rep = FuncNewPat(p.rep);
    }
    return ReplaceList(std::move(pairs));
  });
  thread_local std::u16string j;
  j.assign(1, u' ');
  AppendFuncNew(j, input);
  j += u' ';
  // Nothing replaced: the syllables come back as they were, unless the text
  // holds loose jamo of its own.
  if (!list.apply(j) && !HasJamo(input)) {
    output = input;
    return false;
  }
  FuncOneInto(j, output);
  TrimPadding(output);
  return !SameText(output, input);
}

}  // namespace sorimal
