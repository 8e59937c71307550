// Whole words and phrases rewritten from word lists on composed syllables,
// before the sound-driven rules of the jamo cascade see them: numbers read
// out (native numerals before counters), ㄴ insertion, ㄴ + ㄹ that does not
// liquidize, and tensification in native compounds.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "notation.h"
#include "numerals.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

bool ApplyTable(const Conversion& conv, Table table, const TableCache<ReplaceList>& cache,
                const std::u16string& input, std::u16string& output) {
  const ReplaceList& list = cache.get(conv.tables, {table}, [](const auto& t) { return ReplaceList(RowPairs(*t[0])); });
  return ApplyRule(list, input, output);
}

// The hour counter: before it a number is read with a native numeral.
constexpr std::u16string_view kHour = u"시";

}  // namespace

// Numbers written in digits are read out here, before any sound change, so
// that ㄴ insertion, nasalization and tensification treat them as words
// (16일 십육일 [심뉴길], 100만 백만 [뱅만]).
//
// Before counters a number is read with a native numeral: 1시 is 한시
// (one o'clock), not 일시. The list gives these readings. Rows with flag 2
// are hour readings: they are tried first before 시, written together or with
// one space (1 시 also gives 한시), and then, like the rows with flag 1,
// anywhere in the text. Row order decides overlaps: once a short form is
// replaced, a longer form containing it listed later is never found. Every
// number the list leaves is then read in Sino-Korean (2026년 이천이십육년,
// 30분 삼십분), the list being asked again where a number stands inside a word
// or ends a range (오후3시 오후세시, 3~4개 세~네개); see numerals.h.
bool func_KoyuSusi(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get(conv.tables, {Table::KoyuSusi}, [](const auto& t) {
    const std::vector<Replacement> hours = RowPairs(*t[0], {u"2"});
    std::vector<Replacement> pairs;
    for (const auto& [form, reading] : hours)
      pairs.push_back({form + std::u16string(kHour), reading + std::u16string(kHour)});
    for (const auto& [form, reading] : hours)
      pairs.push_back({form + u' ' + std::u16string(kHour), reading + std::u16string(kHour)});
    for (Replacement& p : RowPairs(*t[0], {u"1", u"2"})) pairs.push_back(std::move(p));
    return ReplaceList(std::move(pairs));
  });
  const bool listed = ApplyRulePadded(list, input, output);
  thread_local std::u16string read;
  if (!ReadNumbers(listed ? output : input, read, list)) return listed;
  output.swap(read);
  return !SameText(output, input);
}

// ㄴ is inserted between the parts of a compound when the first ends in a
// consonant and the second starts with 이, 야, 여, 요, 유: 솜이불 is read 솜니불. The list may write the
// compound with a space (솜 이불); it then matches spaced and unspaced, and
// both give the reading as listed.
bool func_NInsert(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get(conv.tables, {Table::NInsert}, [](const auto& t) {
    std::vector<Replacement> pairs = RowPairs(*t[0]);
    const std::size_t listed = pairs.size();
    for (std::size_t i = 0; i < listed; ++i) {
      std::u16string joined = pairs[i].find;
      std::erase(joined, u' ');
      if (!joined.empty()) pairs.push_back({std::move(joined), pairs[i].rep});
    }
    return ReplaceList(std::move(pairs));
  });
  return ApplyRule(list, input, output);
}

// Words whose ㄴ + ㄹ is read ㄴ + ㄴ rather than ㄹ + ㄹ (의견란 is 의견난);
// the list gives the form that the liquidization rules leave alone.
bool func_NotRyuonNN(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  return ApplyTable(conv, Table::NotRyuonNN, cache, input, output);
}

// Native compounds whose second part begins tense (길가 is read 길까, 손등
// 손뜽); the list gives the tensified form.
bool func_KoyuGosei(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  return ApplyTable(conv, Table::KoyuGosei, cache, input, output);
}

}  // namespace sorimal
