// Tensification after verb and adjective stems. An ending that begins with
// ㄱ ㄷ ㅅ ㅈ is read tense after a stem whose final sounds [n] or [m]
// (신고 [신꼬], 감다 [감따]) and after a stem in ㄼ or ㄾ (넓고 [널꼬], 핥다
// [할따]). The same letters elsewhere are not tensed (신고 "report" [신고],
// 감기 "a cold" [감기]), so only the stems and endings in the word lists are
// tensed. A negation prefix written together with the stem
// (안신고, 못신고) does not hinder it.
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "joined_list.h"
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

using Tables = std::vector<std::shared_ptr<const ParsedTable>>;

// 안 and 못 before the stem, then the bare stem.
const std::vector<std::u16string>& Prefixes() {
  static const std::vector<std::u16string> prefixes = {FuncNew(u"안"), FuncNew(u"못"), u""};
  return prefixes;
}

// The entries of a stem or ending list (third field), as jamo strings.
std::vector<std::u16string> Entries(const ParsedTable& table) {
  std::vector<std::u16string> out;
  for (const Row* r : table.rows(3))
    if (!(*r)[2].empty()) out.push_back(FuncNew((*r)[2]));
  return out;
}

constexpr std::u16string_view kPlain = u"ㄱㄷㅅㅈ", kTense = u"ㄲㄸㅆㅉ";

// Whether c is an initial ㄱ ㄷ ㅅ ㅈ, the consonants an ending tensed here
// begins with (an ending in ㅂ or a vowel is never tensed here).
bool IsTensable(char16_t c) {
  return c == getFst(kPlain[0]) || c == getFst(kPlain[1]) || c == getFst(kPlain[2]) || c == getFst(kPlain[3]);
}

// The tense initial of such a consonant.
char16_t Tense(char16_t c) {
  for (size_t i = 0; i < kPlain.size(); ++i)
    if (c == getFst(kPlain[i])) return getFst(kTense[i]);
  return c;
}

// The ending with its first consonant tensed; empty when it does not begin
// with ㄱ ㄷ ㅅ ㅈ.
std::u16string Tensed(const std::u16string& ending) {
  if (ending.empty() || !IsTensable(ending[0])) return {};
  std::u16string t = ending;
  t[0] = Tense(t[0]);
  return t;
}

// Every space written twice. A pattern for a whole word takes the space on
// either side of it; with single spaces two equal words in a row ("신고 신고")
// would share one and only the first would be found.
std::u16string DoubleSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size() + 8);
  for (char16_t c : s) {
    out.push_back(c);
    if (c == u' ') out.push_back(u' ');
  }
  return out;
}

// The rows are every prefix, stem and ending in turn (prefix first, ending
// last), and each one is a whole word (stem and ending with the space on
// either side) and writes a whole word. Applying the rows in order to the
// text then comes down to applying them to its words: row k turns every word
// equal to its prefix, stem and ending into the tensed word, in row order,
// and a later row sees what an earlier one wrote. Rows are not spelt out
// (there are many thousand): the rows of a word are found by cutting it into
// prefix, stem and ending and looking the pieces up.
struct NMList {
  std::vector<std::u16string> stems;
  std::vector<std::u16string> endings;  // those with a tensed form, in list order
  std::vector<std::u16string> prefixes = Prefixes();
  std::vector<size_t> endingSizes;  // the sizes the endings have, each once, smallest first
  StringIndex stemIndex, endingIndex;

  // Every row's word holds the last unit of its stem before the first of its
  // ending: a text without any such pair has no row's word.
  QuickKeys keys;
  // When a stem or ending holds a space, a row's word is not one word of the
  // text: the rows are applied as a list to the text with its spaces
  // doubled, each a space, the prefix, the stem and the ending, and a space.
  bool wordsOnly = true;
  JoinedList spaced;

  // Row number of prefix p, stem s and ending e.
  uint64_t row(size_t p, size_t s, size_t e) const { return (p * stems.size() + s) * endings.size() + e; }
  struct Parts {
    size_t prefix, stem, ending;
  };
  Parts parts(uint64_t r) const {
    const size_t e = r % endings.size(), ps = r / endings.size();
    return {ps / stems.size(), ps % stems.size(), e};
  }
  // Where the ending of row r starts in its word, when w is that word.
  std::optional<size_t> endingAt(uint64_t r, std::u16string_view w) const {
    const Parts k = parts(r);
    const std::u16string &p = prefixes[k.prefix], &s = stems[k.stem], &e = endings[k.ending];
    if (w.size() != p.size() + s.size() + e.size()) return std::nullopt;
    if (w.compare(0, p.size(), p) || w.compare(p.size(), s.size(), s) || w.compare(p.size() + s.size(), e.size(), e))
      return std::nullopt;
    return p.size() + s.size();
  }

  // Calls found(r) for every row r >= after whose word is w: w cut into an
  // ending at its end, a prefix at its start and the stem in between.
  template <class Found>
  void rowsOf(std::u16string_view w, uint64_t after, Found&& found) const {
    for (const size_t size : endingSizes) {
      if (size >= w.size()) break;  // a stem is never empty
      const size_t cut = w.size() - size;
      // Every ending starts with ㄱ ㄷ ㅅ ㅈ: most words are passed over here.
      if (!IsTensable(w[cut])) continue;
      endingIndex.each(endings, w.substr(cut), [&](uint32_t e) {
        for (size_t p = 0; p < prefixes.size(); ++p) {
          const size_t at = prefixes[p].size();
          if (at >= cut || w.compare(0, at, prefixes[p]) != 0) continue;
          stemIndex.each(stems, w.substr(at, cut - at), [&](uint32_t s) {
            if (const uint64_t r = row(p, s, e); r >= after) found(r);
          });
        }
      });
    }
  }

  // The text with the rows applied; false when no row found its word. The
  // rows are taken in list order from a heap of (row, word) hits; a word
  // that a row rewrote gets the hits of its new spelling for the later
  // rows, so the result is that of applying the rows one after the other,
  // in time linear in the text.
  bool apply(const std::u16string& input, std::u16string& output) const {
    using Hit = std::pair<uint64_t, uint32_t>;  // row, word number
    thread_local std::vector<std::u16string> words;
    thread_local std::vector<Hit> heap;
    heap.clear();
    const std::u16string_view text = input;
    // The words are copied only when one of them has a row (few texts).
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
      uint32_t number = 0;
      for (size_t from = 0; from < text.size();) {
        size_t to = text.find(u' ', from);
        if (to == std::u16string_view::npos) to = text.size();
        if (to > from) {
          const std::u16string_view w = text.substr(from, to - from);
          if (pass == 0) {
            rowsOf(w, 0, [&](uint64_t r) { heap.push_back({r, number}); });
          } else {
            if (count == words.size()) words.emplace_back();
            words[count++].assign(w);
          }
          ++number;
        }
        from = to + 1;
      }
      if (heap.empty()) return false;
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
    bool any = false;
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      // Plain variables, not a structured binding: the lambda below takes
      // number, which clang 14 cannot capture from a binding.
      const auto r = heap.back().first;
      const auto number = heap.back().second;
      heap.pop_back();
      // The word may have been rewritten since the hit was found.
      const std::optional<size_t> at = endingAt(r, words[number]);
      if (!at) continue;
      // The tensed word is the word with the first consonant of its ending tensed.
      std::u16string& w = words[number];
      w[*at] = Tense(w[*at]);
      any = true;
      rowsOf(w, r + 1, [&](uint64_t later) {
        heap.push_back({later, number});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      });
    }
    if (!any) return false;
    // The words back between the spaces of the input.
    output.clear();
    size_t k = 0;
    for (size_t from = 0; from <= text.size();) {
      size_t to = text.find(u' ', from);
      if (to == std::u16string_view::npos) to = text.size();
      if (to > from) output += words[k++];
      if (to < text.size()) output += u' ';
      from = to + 1;
    }
    return true;
  }
};

// Keys for rows that each hold a stem followed by an ending: every pair of
// the last unit of a stem and the first of an ending, each pair of units
// once (there are far fewer of them than rows).
QuickKeys SeamKeys(std::vector<char16_t> stemLasts, std::vector<char16_t> endingFirsts) {
  for (auto* units : {&stemLasts, &endingFirsts}) {
    std::sort(units->begin(), units->end());
    units->erase(std::unique(units->begin(), units->end()), units->end());
  }
  QuickKeys keys;
  for (const char16_t s : stemLasts)
    for (const char16_t e : endingFirsts) keys.add(std::u16string{s, e}, 0);
  keys.finish();
  return keys;
}

NMList BuildNMList(const Tables& t) {
  NMList nm;
  nm.stems = Entries(*t[0]);
  for (std::u16string& e : Entries(*t[1]))
    if (!Tensed(e).empty()) nm.endings.push_back(std::move(e));
  if (nm.stems.empty() || nm.endings.empty()) return nm;
  std::vector<char16_t> stemLasts, endingFirsts;
  for (const auto& s : nm.stems) stemLasts.push_back(s.back());
  for (const auto& e : nm.endings) endingFirsts.push_back(e.front());
  nm.keys = SeamKeys(std::move(stemLasts), std::move(endingFirsts));
  const auto hasSpace = [](const std::u16string& s) { return s.find(u' ') != std::u16string::npos; };
  nm.wordsOnly = std::none_of(nm.stems.begin(), nm.stems.end(), hasSpace) &&
                 std::none_of(nm.endings.begin(), nm.endings.end(), hasSpace);
  if (!nm.wordsOnly) {
    // The prefixes hold no space, so that the doubled row is the prefix
    // before the doubled stem and ending; the stem is written as it is.
    nm.spaced = JoinedList(u" ", Prefixes());
    for (const auto& s : nm.stems) {
      const std::u16string d = DoubleSpaces(s);
      nm.spaced.addHead(d, d.back());
    }
    for (const auto& e : nm.endings) nm.spaced.addTail(DoubleSpaces(e) + u" ", DoubleSpaces(Tensed(e)) + u" ");
    nm.spaced.finish();
    return nm;
  }
  for (const auto& e : nm.endings)
    if (std::find(nm.endingSizes.begin(), nm.endingSizes.end(), e.size()) == nm.endingSizes.end())
      nm.endingSizes.push_back(e.size());
  std::sort(nm.endingSizes.begin(), nm.endingSizes.end());
  nm.stemIndex = StringIndex(nm.stems);
  nm.endingIndex = StringIndex(nm.endings);
  return nm;
}

// The rows are every prefix, stem and ending in turn (prefix first, ending
// last): a space, the prefix, the stem and the ending, written with the
// stem's ㄼ or ㄾ read ㄹ and the ending's first consonant tense. They are
// the rows of a JoinedList, with the stems as heads and the endings as tails.
struct RpRTList {
  JoinedList rows{u" ", Prefixes()};
  // Keyed by the seam of stem and ending: far fewer keys than rows, and rare
  // in texts.
  QuickKeys keys;
};

RpRTList BuildRpRTList(const Tables& t) {
  RpRTList l;
  std::vector<char16_t> stemLasts, endingFirsts;
  for (const Row* r : t[0]->rows(3)) {
    if ((*r)[2].empty()) continue;
    const std::u16string s = FuncNew((*r)[2]);
    // The stem's ㄼ or ㄾ is read ㄹ before the consonant: 넓고 [널꼬].
    const bool rp = s.back() == getPat(u'ㄼ') || s.back() == getPat(u'ㄾ');
    l.rows.addHead(s, rp ? getPat(u'ㄹ') : s.back());
    stemLasts.push_back(s.back());
  }
  for (const auto& e : Entries(*t[1])) {
    const std::u16string tensed = Tensed(e);
    if (tensed.empty()) continue;
    // The suffix 기 (겨 when run together with 어) makes passive and
    // causative verbs, which keep a plain ㄱ.
    if (e.size() > 1 && e[0] == getFst(u'ㄱ') && (e[1] == getSnd(u'ㅣ') || e[1] == getSnd(u'ㅕ'))) continue;
    l.rows.addTail(e, tensed);
    endingFirsts.push_back(e.front());
  }
  l.rows.finish();
  l.keys = SeamKeys(std::move(stemLasts), std::move(endingFirsts));
  return l;
}

}  // namespace

// The stem and ending must make up the whole word: 신고 → 신꼬, but 신고요 is
// left alone.
bool func_NouonNMGokan(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<NMList> cache;
  const NMList& nm = cache.get(conv.tables, {Table::NouonNMGokan, Table::KTSCGobi}, BuildNMList);
  if (!nm.keys.mayMatch(input)) {
    output = input;
    return false;
  }
  if (nm.wordsOnly) {
    if (!nm.apply(input, output)) {
      output = input;
      return false;
    }
    return !SameText(output, input);
  }
  // Doubling the spaces and halving them again gives the input back.
  output.assign(u"  ");
  output += DoubleSpaces(input);
  output += u"  ";
  if (!nm.spaced.apply(output)) {
    output = input;
    return false;
  }
  ReplaceStr(output, u"  ", u" ");
  TrimPadding(output);
  return !SameText(output, input);
}

// The word must begin with the stem and ending; more may follow (넓고요 →
// 널꼬요).
//
// 밟 is the one ㄼ stem read with its ㅂ before a consonant: 밟다 [밥따], 밟고
// [밥꼬], 밟는 [밤는], 짓밟고 [짇밥꼬]. Before a vowel the ㄼ stays whole and
// its ㅂ moves on by liaison (밟아 [발바]), and before ㅎ the ㅂ merges with it
// into ㅍ (밟히다 [발피다]); so a 밟 followed by the silent ㅇ or by ㅎ is left
// as it is.
bool func_NouonRpRTGokan(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const std::u16string balp = FuncNew(u"밟");
  static const TableCache<RpRTList> cache;
  const RpRTList& rp = cache.get(conv.tables, {Table::NouonRpRTGokan, Table::KTSCGobi}, BuildRpRTList);
  if (const UnitSet* units = StepUnits(input); units && !units->has(getPat(u'ㄼ')) && !rp.keys.mayMatch(input)) {
    output = input;
    return false;
  }
  std::u16string& text = output;
  text.clear();
  text += u' ';
  text += input;
  text += u' ';
  for (size_t pos = text.find(balp); pos != std::u16string::npos; pos = text.find(balp, pos + balp.size())) {
    const size_t next = pos + balp.size();
    if (next < text.size() && (text[next] == getFst(u'ㅇ') || text[next] == getFst(u'ㅎ'))) continue;
    text[next - 1] = getPat(u'ㅂ');
  }
  rp.rows.apply(text);
  TrimPadding(text);
  return !SameText(output, input);
}

}  // namespace sorimal
