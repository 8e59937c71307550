// Tensification that the sounds alone do not predict: it depends on the word
// (the suffix of a compound, a Sino-Korean word, a future attributive form),
// so each case comes from a word list and runs on composed syllables, before
// the general tensification of the jamo cascade.
//
// Each rule puts one space in front of the text, so that a row whose pattern
// begins with a space (a word start) also matches at the start of the text,
// and takes that space away again at the end.
#include <array>
#include <string_view>
#include <utility>

#include "joined_list.h"
#include "notation.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

// Removes the space the rule put in front (or one the text began with, if a
// row consumed the padding).
void TrimFront(std::u16string& s) {
  if (!s.empty() && s.front() == u' ') s.erase(0, 1);
}

template <class List>
bool ApplyFrontPadded(const List& list, const std::u16string& input, std::u16string& output) {
  output.clear();
  output += u' ';
  output += input;
  list.apply(output);
  TrimFront(output);
  return !SameText(output, input);
}

// Field 3 of the future-attributive forms (the list's field 2 is a free
// comment column); an empty form is left out, it would match everywhere. The
// forms are views into the rows of the list.
std::vector<std::u16string_view> FutureForms(const ParsedTable& t) {
  std::vector<std::u16string_view> forms;
  for (const Row* r : t.rows(3))
    if (!(*r)[2].empty()) forms.push_back((*r)[2]);
  return forms;
}

// Calls take(x) for each text x that stands directly before the word that
// gets tense, in the order they are tried. A form listed with a leading space
// must start a word; for it the negated spellings written together with the
// verb (안갈 데, 못갈 데) come first, then the form itself with its space. A
// form without a space is tried once, in the first round.
template <class Take>
void EachFuturePrefix(const std::vector<std::u16string_view>& forms, Take&& take) {
  std::u16string x;
  for (int pass = 0; pass < 3; ++pass) {
    for (const std::u16string_view f : forms) {
      if (f.front() != u' ') {
        if (pass != 0) continue;
        x.assign(f);
      } else {
        x.assign(pass == 0 ? u"안" : pass == 1 ? u"못" : u" ");
        x += f.substr(1);
      }
      take(std::as_const(x));
    }
  }
}

std::vector<std::u16string> FuturePrefixes(const std::vector<std::u16string_view>& forms) {
  std::vector<std::u16string> out;
  EachFuturePrefix(forms, [&](const std::u16string& x) { out.push_back(x); });
  return out;
}

// Plain initial consonants and their tense partners.
constexpr std::array<std::pair<char16_t, char16_t>, 5> kTense = {
    {{u'ㄱ', u'ㄲ'}, {u'ㄷ', u'ㄸ'}, {u'ㅂ', u'ㅃ'}, {u'ㅅ', u'ㅆ'}, {u'ㅈ', u'ㅉ'}}};
// After ㄹ in a Sino-Korean word only the coronals turn tense.
constexpr std::array<std::pair<char16_t, char16_t>, 3> kTenseAfterRieul = {
    {{u'ㄷ', u'ㄸ'}, {u'ㅅ', u'ㅆ'}, {u'ㅈ', u'ㅉ'}}};

}  // namespace

// Compounds whose suffix begins tense: 문법 is read 문뻡. Whole-word rows.
bool func_NouonSetsubiji(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list =
      cache.get(conv.tables, {Table::NouonSetsubiji}, [](const auto& t) { return ReplaceList(RowPairs(*t[0])); });
  return ApplyFrontPadded(list, input, output);
}

// Sino-Korean words whose first syllable ends in ㄹ tense a following ㄷ, ㅅ,
// ㅈ: 발전 → 발쩐, 갈등 → 갈뜽, 일시 → 일씨 (but not ㄱ or ㅂ: 발견 stays).
// The list names the two-syllable words; the tense form is derived here.
bool func_NouonKanjigo(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get(conv.tables, {Table::NouonKanjigo}, [](const auto& t) {
    ReplaceList l;
    for (const Row* r : t[0]->rows(2)) {
      const std::u16string& word = (*r)[1];
      if (word.size() != 2) continue;
      std::u16string second = FuncNew(word.substr(1));
      for (const auto& [plain, tense] : kTenseAfterRieul)
        ReplaceStr(second, std::u16string(1, getFst(plain)), std::u16string(1, getFst(tense)));
      std::u16string read = word.substr(0, 1) + FuncOne(second);
      if (read != word) l.add(word, std::move(read));
    }
    return l;
  });
  return ApplyFrontPadded(list, input, output);
}

// The future attributive ㄹ tenses the consonant after it. Written together
// with a frequent word the whole word is replaced from the list (할수 → 할쑤).
// The rows are every form (in the order of FuturePrefixes) followed by every
// word of the list, each written as the form followed by the tense word; the
// forms are the heads of a JoinedList and the words its tails, so that the
// rows are never spelt out.
bool func_NouonRFrequent(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<JoinedList> cache;
  const JoinedList& list = cache.get(conv.tables, {Table::NouonRFuture, Table::NouonRFrequent}, [](const auto& t) {
    JoinedList l(u"", {u""});
    for (const std::u16string& x : FuturePrefixes(FutureForms(*t[0]))) l.addHead(x, x.back());
    for (const auto& [word, tense] : RowPairs(*t[1])) l.addTail(word, tense);
    l.finish();
    return l;
  });
  return ApplyFrontPadded(list, input, output);
}

// After a space the future attributive tenses the first consonant of any
// word: 할 거야 → 할 꺼야, 갈 데 → 갈 떼. A word starting with ㅎ, ㄴ, ㅁ or a
// vowel has no tense partner and stays.
bool func_NouonRFuture(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  // Matched on the jamo string, so the consonant is the next word's leading
  // consonant whatever its vowel. The rows are every spelling of a form (in
  // the order of EachFuturePrefix), each followed by a space and every plain
  // consonant in turn, which it writes tense. They are the rows of a
  // JoinedList with the spellings as heads and the space and the five
  // consonants as tails, so that a long list of forms is kept once and not
  // five times over (16 MiB of forms made 2 GB of rows). The seam between
  // a form and its space is rare in a text: a list is looked up only where a
  // form's last jamo stands before a space and a plain consonant. The heads
  // are counted first, so that their room is taken once. ends holds the
  // last jamo of each form.
  struct FutureList {
    JoinedList list{u"", {u""}};
    std::u16string ends;
  };
  static const TableCache<FutureList> cache;
  const FutureList& future = cache.get(conv.tables, {Table::NouonRFuture}, [](const auto& t) {
    FutureList f;
    std::u16string z;
    const auto each = [&](auto&& take) {
      EachFuturePrefix(FutureForms(*t[0]), [&](const std::u16string& x) {
        z.clear();
        AppendFuncNew(z, x);
        take(std::as_const(z));
      });
    };
    size_t count = 0, units = 0;
    each([&](const std::u16string& head) { ++count, units += head.size(); });
    f.list.reserveHeads(count, units);
    each([&](const std::u16string& head) {
      if (f.ends.find(head.back()) == std::u16string::npos) f.ends += head.back();
      f.list.addHead(head, head.back());
    });
    for (const auto& [plain, tense] : kTense)
      f.list.addTail(std::u16string{u' ', getFst(plain)}, std::u16string{u' ', getFst(tense)});
    f.list.finish();
    return f;
  });
  // A row can match only where a space stands between a form's last jamo and
  // a plain consonant. The jamo on either side of a space in the input are
  // the last one of the unit before it (the padding space at the start) and
  // the first one of the unit after it.
  const auto mayMatch = [&] {
    for (size_t k = 0; k + 1 < input.size(); ++k) {
      if (input[k] != u' ') continue;
      char16_t next = input[k + 1];
      if (isSyllable(next)) next = static_cast<char16_t>(kLeadFirst + (next - kSyllableFirst) / 588);
      bool plain = false;
      for (const auto& [p, t] : kTense) plain |= next == getFst(p);
      if (!plain) continue;
      char16_t last = k == 0 ? u' ' : input[k - 1];
      if (isSyllable(last)) {
        const int y = last - kSyllableFirst;
        last = static_cast<char16_t>(y % 28 ? 0x11A7 + y % 28 : kVowelFirst + (y % 588) / 28);
      }
      if (future.ends.find(last) != std::u16string::npos) return true;
    }
    return false;
  };
  // Nothing replaced: the syllables come back as they were, unless the text
  // holds loose jamo of its own.
  if (!mayMatch() && !HasJamo(input)) {
    output = input;
    return false;
  }
  thread_local std::u16string j;
  j.assign(1, u' ');
  AppendFuncNew(j, input);
  if (!future.list.apply(j) && !HasJamo(input)) {
    output = input;
    return false;
  }
  FuncOneInto(j, output);
  TrimFront(output);
  return !SameText(output, input);
}

}  // namespace sorimal
