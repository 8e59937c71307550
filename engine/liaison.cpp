// Liaison: a final consonant moves to the next syllable when that syllable
// starts with a vowel (its initial is the silent ㅇ).
//
// Two kinds. Before a vowel-initial particle or ending, and inside a word,
// the written final itself moves, and of a double final only the second
// consonant moves: 닭이 [달기], 값이 [갑씨], 앉아 [안자], 않아 [아나] (the ㅎ
// is dropped). Before a vowel-initial word, and wherever a final still stands
// before a vowel once every table has been applied, the final is first
// reduced to the sound it has at the end of a word and that sound moves:
// 옷안 [오단], 밖에 [바게]. The first kind runs earlier, so the second only
// sees what the word lists did not name.
#include "joined_list.h"
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

namespace {

// What a final and the silent ㅇ after it become when the written final moves
// (jamo() shorthand: '-' marks a trailing consonant). ㄳ and ㅄ carry their ㅅ
// over tense; ㄶ and ㅀ lose their ㅎ.
struct Carry {
  std::u16string_view tail, rep;
};
constexpr Carry kWrittenFinals[] = {
    {u"-ㄱ", u"ㄱ"},    {u"-ㄲ", u"ㄲ"},    {u"-ㅋ", u"ㅋ"},    {u"-ㄳ", u"-ㄱㅆ"}, {u"-ㄺ", u"-ㄹㄱ"},
    {u"-ㄷ", u"ㄷ"},    {u"-ㅅ", u"ㅅ"},    {u"-ㅆ", u"ㅆ"},    {u"-ㅈ", u"ㅈ"},    {u"-ㅊ", u"ㅊ"},
    {u"-ㅌ", u"ㅌ"},    {u"-ㅂ", u"ㅂ"},    {u"-ㅍ", u"ㅍ"},    {u"-ㅄ", u"-ㅂㅆ"}, {u"-ㄼ", u"-ㄹㅂ"},
    {u"-ㄿ", u"-ㄹㅍ"}, {u"-ㄴ", u"ㄴ"},    {u"-ㄵ", u"-ㄴㅈ"}, {u"-ㄶ", u"ㄴ"},    {u"-ㅁ", u"ㅁ"},
    {u"-ㄻ", u"-ㄹㅁ"}, {u"-ㄹ", u"ㄹ"},    {u"-ㄽ", u"-ㄹㅅ"}, {u"-ㄾ", u"-ㄹㅌ"}, {u"-ㅀ", u"ㄹ"},
};

// The sound a final has at the end of a word, for the reduced liaison. ㄺ is
// carried over as ㄱ and ㄼ as ㅂ. A final ㅇ never moves, and a final ㅎ
// before a vowel has already been silenced.
struct Representative {
  char16_t rep;
  std::u16string_view tails;
};
constexpr Representative kRepresentatives[] = {
    {u'ㄱ', u"ㄱㄲㅋㄳㄺ"}, {u'ㄷ', u"ㄷㅅㅆㅈㅊㅌ"}, {u'ㅂ', u"ㅂㅍㅄㄼㄿ"},
    {u'ㄴ', u"ㄴㄵㄶ"},     {u'ㅁ', u"ㅁㄻ"},         {u'ㄹ', u"ㄹㄽㄾㅀ"},
};

// Past tense forms whose ㅆ is carried over tense whether or not the ending
// is listed: 있었다 [이썼다], 없었다 [업섰다], 먹었을 [머거쓸].
constexpr std::u16string_view kPastForms[][2] = {
    {u"있었", u"이썼"}, {u"없었", u"업섰"}, {u"았을", u"아쓸"}, {u"었을", u"어쓸"}, {u"였을", u"여쓸"},
};

constexpr char16_t kSilentIeung = 0x110B;
constexpr char16_t kPhi = u'Φ';

// An entry of a vowel-initial word list must start with the silent ㅇ, as
// the initial of its first syllable or as a loose leading jamo; an empty one
// would match every final.
bool StartsWithSilentIeung(const std::u16string& entry) {
  return !entry.empty() && FuncNew(entry.substr(0, 1))[0] == kSilentIeung;
}

std::u16string Tail(char16_t compat) { return std::u16string(1, getPat(compat)); }
std::u16string Lead(char16_t compat) { return std::u16string(1, getFst(compat)); }

// Liaison lists are keyed by the final and silent ㅇ that each find moves (or
// the marker Φ, which the finds without such a seam hold): far fewer keys
// than rows, and texts without any such seam are common.
void AddLiaisonKey(QuickKeys& keys, const std::u16string& f) {
  size_t at = 0;
  while (at + 1 < f.size() && !(isTail(f[at]) && f[at + 1] == kSilentIeung)) ++at;
  keys.add(f, at + 1 < f.size() ? at : std::u16string::npos);
}

// The rows that move a final before each vowel-initial entry of a word list:
// entry by entry, and for each entry every final in turn, the final and the
// entry are written as the final's replacement and the entry without its
// silent ㅇ. Spelt out, a list of entries made some 25 rows of each (a 16 MiB
// list took 7 GB); the rows are those of a joined list with the finals as
// heads and the entries as tails, outer in the order. A list of few entries
// is spelt out all the same. Every find holds a final before the silent ㅇ,
// which keys it.
struct FinalsBeforeEntries {
  struct Final {
    char16_t tail;
    std::u16string rep;
  };
  std::vector<Final> finals;
  JoinedList rows;
  QuickKeys keys;

  // Adds the rows of the entries of the list's second field that start with
  // the silent ㅇ: to the end of `spelt` when they are few (true then), else
  // to the joined list.
  bool addEntries(const ParsedTable& table, ReplaceList& spelt) {
    const std::vector<const Row*> entries = table.rows(2);
    size_t count = 0;
    for (const Row* row : entries) count += StartsWithSilentIeung((*row)[1]);
    const bool few = count * finals.size() < kLeastJoinedRows;
    if (!few) {
      rows = JoinedList(u"", {u""}, JoinedList::Outer::kTails);
      for (const Final& f : finals) rows.addHead(std::u16string_view(&f.tail, 1), f.rep);
    }
    std::u16string j;
    for (const Row* row : entries) {
      const std::u16string& entry = (*row)[1];
      if (!StartsWithSilentIeung(entry)) continue;
      j.clear();
      AppendFuncNew(j, entry);
      if (!few) {
        rows.addTail(j, std::u16string_view(j).substr(1));
        continue;
      }
      for (const Final& f : finals) spelt.add(f.tail + j, f.rep + j.substr(1));
    }
    return few;
  }
  // Indexes and keys the joined rows (with no entry there is none).
  void finish() {
    rows.finish();
    if (rows.rows() != 0)
      for (const Final& f : finals) keys.add(std::u16string{f.tail, kSilentIeung}, 0);
    keys.finish();
  }
};

}  // namespace

// Word-internal liaison from the word list, on composed text (웃음 → 우슴).
// Occurrences at the end of a word are rewritten first, for every row, and
// only then the others.
bool func_Renon27InVo(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  static const TableCache<ReplaceList> cache;
  const ReplaceList& list = cache.get(conv.tables, {Table::InsideVowel}, [](const auto& tables) {
    const std::vector<Replacement> rows = RowPairs(*tables[0]);
    ReplaceList l;
    for (const auto& [find, rep] : rows) l.add(find + u" ", rep + u" ");
    for (const auto& [find, rep] : rows) l.add(find, rep);
    return l;
  });
  return ApplyRule(list, input, output);
}

// Liaison of the written final before the particles and endings of the word
// list. The marker Φ, put in by earlier word lists, keeps a final from moving
// across it and is removed here for good. The text gets a space at its end
// so that an entry written with a trailing space (a word-final ending) also
// matches at the end of the text.
//
// The rows are applied in turn: Φ is first set apart by a space (so that no
// final before it meets a silent ㅇ), the past forms move, then the finals
// before the entries (a joined list), and last the space and Φ go.
bool func_Renon27(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  // Spelt out, the rows are all in `before`.
  struct WrittenLiaison {
    ReplaceList before, after;
    FinalsBeforeEntries entries;
  };
  static const TableCache<WrittenLiaison> cache;
  const WrittenLiaison& liaison = cache.get(conv.tables, {Table::JyosiGobi}, [](const auto& tables) {
    WrittenLiaison w;
    w.before.add(std::u16string(1, kPhi), std::u16string{u' ', kPhi});
    for (const auto& form : kPastForms) w.before.add(FuncNew(form[0]), FuncNew(form[1]));
    for (const Carry& c : kWrittenFinals) w.entries.finals.push_back({jamo(c.tail)[0], jamo(c.rep)});
    (w.entries.addEntries(*tables[0], w.before) ? w.before : w.after).add(std::u16string{u' ', kPhi}, u"");
    for (const ReplaceList* l : {&w.before, &w.after})
      for (const Replacement& p : l->pairs()) AddLiaisonKey(w.entries.keys, p.find);
    w.entries.finish();
    return w;
  });

  if (!liaison.entries.keys.mayMatch(input)) {
    output = input;
    return false;
  }
  output.assign(input);
  output += u' ';
  // Most texts hold neither Φ nor a past form, and Φ with the space before
  // it is removed only where there is a Φ.
  if (const UnitSet* units = StepUnits(input); !units || liaison.before.mayMatch(*units))
    liaison.before.apply(output);
  liaison.entries.rows.apply(output);
  if (liaison.after.size() && output.find(kPhi) != std::u16string::npos) liaison.after.apply(output);
  if (!output.empty() && output.back() == u' ') output.pop_back();
  return !SameText(output, input);
}

// Reduced liaison before the vowel-initial words of the word list, written
// without a space as in a compound: 옷안 [오단], 맛없다 [마덥따]. Only the final
// and the silent ㅇ are rewritten.
bool func_Renon7Word(const Conversion& conv, const std::u16string& input, std::u16string& output) {
  struct ReducedLiaison {
    FinalsBeforeEntries entries;
    ReplaceList spelt;
  };
  static const TableCache<ReducedLiaison> cache;
  const ReducedLiaison& liaison = cache.get(conv.tables, {Table::VowelWord}, [](const auto& tables) {
    ReducedLiaison w;
    for (const Representative& r : kRepresentatives)
      for (char16_t tail : r.tails) w.entries.finals.push_back({getPat(tail), Lead(r.rep)});
    w.entries.addEntries(*tables[0], w.spelt);
    for (const Replacement& p : w.spelt.pairs()) AddLiaisonKey(w.entries.keys, p.find);
    w.entries.finish();
    return w;
  });
  if (!liaison.entries.keys.mayMatch(input)) {
    KeepInput(input, output);
    return false;
  }
  output = input;
  const bool any = liaison.spelt.size() ? liaison.spelt.apply(output) : liaison.entries.rows.apply(output);
  return any && !SameText(output, input);
}

// The closing reduced liaison: any final still directly before a silent ㅇ
// moves as its reduced sound (밖에 [바게]). A space, a punctuation mark or a
// marker in between stops it (옷 안 stays).
bool func_Renon7(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule([] {
    ReplaceList l;
    for (const Representative& r : kRepresentatives)
      for (char16_t tail : r.tails) l.add(Tail(tail) + Lead(u'ㅇ'), Lead(r.rep));
    return l;
  }());
  return rule.apply(input, output);
}

}  // namespace sorimal
