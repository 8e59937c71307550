// Tensification after verb and adjective stems. An ending that begins with
// ㄱ ㄷ ㅅ ㅈ is read tense after a stem whose final sounds [n] or [m]
// (신고 [신꼬], 감다 [감따]) and after a stem in ㄼ or ㄾ (넓고 [널꼬], 핥다
// [할따]). The same letters elsewhere are not tensed (신고 "report" [신고],
// 감기 "a cold" [감기]), so only the stems and endings in the word lists are
// tensed. A negation prefix written together with the stem
// (안신고, 못신고) does not hinder it.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "notation.h"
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

// The ending with its first consonant tensed; empty when it does not begin with
// ㄱ ㄷ ㅅ ㅈ (an ending in ㅂ or a vowel is never tensed here).
std::u16string Tensed(const std::u16string& ending) {
  constexpr std::u16string_view kPlain = u"ㄱㄷㅅㅈ", kTense = u"ㄲㄸㅆㅉ";
  for (size_t i = 0; i < kPlain.size(); ++i)
    if (!ending.empty() && ending[0] == getFst(kPlain[i])) {
      std::u16string t = ending;
      t[0] = getFst(kTense[i]);
      return t;
    }
  return {};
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

uint64_t WordHash(std::u16string_view w) {
  uint64_t h = 14695981039346656037u;
  for (const char16_t c : w) h = (h ^ c) * 1099511628211u;
  return h;
}

// Every pattern of the list is one whole word (stem and ending with the space
// on either side), and so is what it writes. Applying the pairs in order to
// the text then comes down to applying them to its words: pair k turns every
// word equal to its stem and ending into the tensed word, in list order, and
// a later pair sees what an earlier one wrote. Looking the words up costs far
// less than running a matcher of many thousand patterns over the text.
struct NMList {
  struct Pair {
    std::u16string word, tensed;
  };
  std::vector<Pair> pairs;
  // The pairs by the hash of their word, open addressing in a table of a power
  // of two slots at most half full: one look-up is mostly one cache line.
  struct Slot {
    uint64_t hash = 0;
    uint32_t pair = UINT32_MAX;  // UINT32_MAX: empty
  };
  std::vector<Slot> byWord;

  void index() {
    size_t size = 16;
    while (size < 2 * pairs.size()) size *= 2;
    byWord.assign(size, Slot{});
    for (uint32_t id = 0; id < pairs.size(); ++id) {
      const uint64_t h = WordHash(pairs[id].word);
      size_t k = h & (size - 1);
      while (byWord[k].pair != UINT32_MAX) k = (k + 1) & (size - 1);
      byWord[k] = {h, id};
    }
  }
  // When a stem or ending holds a space, the pairs are applied as a list.
  bool wordsOnly = true;
  ReplaceList list;

  // Calls found(k) for every pair k > after whose word is w.
  template <class Found>
  void pairsOf(std::u16string_view w, uint32_t after, Found&& found) const {
    if (byWord.empty()) return;
    const uint64_t h = WordHash(w);
    const size_t mask = byWord.size() - 1;
    for (size_t k = h & mask; byWord[k].pair != UINT32_MAX; k = (k + 1) & mask)
      if (byWord[k].hash == h && byWord[k].pair + 1 > after && pairs[byWord[k].pair].word == w) found(byWord[k].pair);
  }

  // The text with the pairs applied; false when no pair found its word. The
  // pairs are taken in list order from a heap of (pair, word) hits; a word
  // that a pair rewrote gets the hits of its new spelling for the later
  // pairs, so the result is that of applying the pairs one after the other,
  // in time linear in the text.
  bool apply(const std::u16string& input, std::u16string& output) const {
    using Hit = std::pair<uint32_t, uint32_t>;  // pair, word number
    thread_local std::vector<std::u16string> words;
    thread_local std::vector<Hit> heap;
    heap.clear();
    const std::u16string_view text = input;
    // The words are copied only when one of them has a pair (few texts).
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
      uint32_t number = 0;
      for (size_t from = 0; from < text.size();) {
        size_t to = text.find(u' ', from);
        if (to == std::u16string_view::npos) to = text.size();
        if (to > from) {
          const std::u16string_view w = text.substr(from, to - from);
          if (pass == 0) {
            pairsOf(w, 0, [&](uint32_t id) { heap.push_back({id, number}); });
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
      const auto id = heap.back().first;
      const auto number = heap.back().second;
      heap.pop_back();
      const Pair& p = pairs[id];
      if (words[number] != p.word) continue;
      words[number] = p.tensed;
      any = true;
      pairsOf(p.tensed, id + 1, [&](uint32_t later) {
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

NMList BuildNMList(const Tables& t) {
  const auto stems = Entries(*t[0]);
  const auto endings = Entries(*t[1]);
  NMList nm;
  for (const auto& p : Prefixes())
    for (const auto& s : stems)
      for (const auto& e : endings) {
        const std::u16string tensed = Tensed(e);
        if (tensed.empty()) continue;
        std::u16string word = p + s + e;
        if (word.find(u' ') != std::u16string::npos) nm.wordsOnly = false;
        nm.pairs.push_back({std::move(word), p + s + tensed});
      }
  if (!nm.wordsOnly) {
    for (const auto& pair : nm.pairs)
      nm.list.add(u" " + DoubleSpaces(pair.word) + u" ", u" " + DoubleSpaces(pair.tensed) + u" ");
    nm.pairs.clear();
  }
  nm.index();
  return nm;
}

ReplaceList BuildRpRTList(const Tables& t) {
  const auto stems = Entries(*t[0]);
  const auto endings = Entries(*t[1]);
  ReplaceList list;
  for (const auto& p : Prefixes())
    for (const auto& s : stems) {
      // The stem's ㄼ or ㄾ is read ㄹ before the consonant: 넓고 [널꼬].
      std::u16string spoken = s;
      if (spoken.back() == getPat(u'ㄼ') || spoken.back() == getPat(u'ㄾ')) spoken.back() = getPat(u'ㄹ');
      for (const auto& e : endings) {
        const std::u16string tensed = Tensed(e);
        if (tensed.empty()) continue;
        // The suffix 기 (겨 when run together with 어) makes passive and
        // causative verbs, which keep a plain ㄱ.
        if (e.size() > 1 && e[0] == getFst(u'ㄱ') && (e[1] == getSnd(u'ㅣ') || e[1] == getSnd(u'ㅕ'))) continue;
        list.add(u" " + p + s + e, u" " + p + spoken + tensed);
      }
    }
  return list;
}

}  // namespace

// The stem and ending must make up the whole word: 신고 → 신꼬, but 신고요 is
// left alone.
bool func_NouonNMGokan(const std::u16string& input, std::u16string& output) {
  static TableCache<NMList> cache;
  const NMList& nm = cache.get({&NouonNMGokanFile, &KTSCGobiFile}, BuildNMList);
  if (nm.wordsOnly) {
    if (!nm.apply(input, output)) {
      output = input;
      return false;
    }
    return !SameText(output, input);
  }
  const ReplaceList& list = nm.list;
  // Doubling the spaces and halving them again gives the input back.
  if (const UnitSet* units = StepUnits(input); units && !list.mayMatch(*units)) {
    output = input;
    return false;
  }
  output.assign(u"  ");
  output += DoubleSpaces(input);
  output += u"  ";
  if (!list.apply(output)) {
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
bool func_NouonRpRTGokan(const std::u16string& input, std::u16string& output) {
  static const std::u16string balp = FuncNew(u"밟");
  static TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get({&NouonRpRTGokanFile, &KTSCGobiFile}, BuildRpRTList);
  if (const UnitSet* units = StepUnits(input); units && !units->has(getPat(u'ㄼ')) && !list.mayMatch(*units)) {
    output = input;
    return false;
  }
  std::u16string text = u" " + input + u" ";
  for (size_t pos = text.find(balp); pos != std::u16string::npos; pos = text.find(balp, pos + balp.size())) {
    const size_t next = pos + balp.size();
    if (next < text.size() && (text[next] == getFst(u'ㅇ') || text[next] == getFst(u'ㅎ'))) continue;
    text[next - 1] = getPat(u'ㅂ');
  }
  list.apply(text);
  TrimPadding(text);
  output = std::move(text);
  return !SameText(output, input);
}

}  // namespace sorimal
