// An ordered list of whole-text replacements, the shape of almost every sound
// change: each pair is applied to the whole text in turn (with ReplaceStr's
// semantics), so a later pair sees what an earlier one wrote.
//
// Built once per version of the rule tables it comes from; applying it costs
// about one scan of the text for the whole list, not one per pair, and then
// one pass over the text for each pair that rewrites it, however the list is
// written (rows repeated, rows that write back what they found, long finds
// that overlap themselves). The matching automaton is built on the first
// apply, so a list must not be applied from two threads before it has been
// applied once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notation.h"

namespace sorimal {

// Texts longer than twice this are worked on in pieces of this size by the
// lists that apply their rows in turn (ReplaceList, JoinedList): where a text
// grows too long, both stop at the same point.
inline constexpr size_t kReplacePieceSize = 256;

struct Replacement {
  std::u16string find;
  std::u16string rep;
};

// What a text may contain: its code units (256 bits indexed by the low byte
// of each unit, so every jamo has a bit of its own) and its pairs of
// neighbouring units (a bit per pair of unit classes: each jamo and the space
// is a class of its own, other units share four classes). A bit that is clear
// is sure; a set bit may belong to another unit or pair. The set covers more
// than the text itself: the same text with a space at either end or with
// every space doubled, and its jamo string. These are the texts the rules
// actually search. It is worked out when it is first asked for.
class UnitSet {
 public:
  static constexpr unsigned kClasses = 72;

  // The set of *text, which must keep its contents while the set is used.
  void assign(const std::u16string* text) {
    text_ = text;
    done_ = false;
  }
  // False when the text holds no precomposed syllable.
  bool maySyllable() const { return units().syllables; }
  bool has(char16_t c) const { return (units().bits[(c & 0xFF) >> 6] >> (c & 63)) & 1; }
  // True when any of the sorted pair numbers is there.
  bool hasAnyPair(const std::vector<uint16_t>& sorted) const {
    const Pairs& p = pairs();
    for (const uint16_t pair : sorted)
      if ((p[pair >> 6] >> (pair & 63)) & 1) return true;
    return false;
  }
  bool hasAnyUnit(const std::array<uint64_t, 4>& mask) const {
    const auto& u = units().bits;
    return ((u[0] & mask[0]) | (u[1] & mask[1]) | (u[2] & mask[2]) | (u[3] & mask[3])) != 0;
  }

  static unsigned classOf(char16_t c);
  static unsigned pairOf(char16_t a, char16_t b) { return classOf(a) * kClasses + classOf(b); }

 private:
  struct Units {
    std::array<uint64_t, 4> bits{};
    bool syllables = false;
  };
  using Pairs = std::array<uint64_t, kClasses * kClasses / 64>;
  const Units& units() const {
    if (!done_) make();
    return units_;
  }
  const Pairs& pairs() const {
    if (!done_) make();
    return pairs_;
  }
  void make() const;

  const std::u16string* text_ = nullptr;
  mutable bool done_ = false;
  mutable Units units_;
  mutable Pairs pairs_{};
};

// Where the least common pair of neighbouring units of find (two units at
// least) begins, as far as the kind of unit tells: a trailing consonant or a
// syllable before a leading consonant, before a vowel, before the silent ㅇ,
// before a space. A text that lacks that pair cannot hold the find.
size_t RarestPair(std::u16string_view find);

// While the driver runs a step it publishes what it knows of the step's text:
// StepUnits(input) gives the units of input (with a space, which rules add as
// padding, and the jamo of its syllables) when input is that text, and nullptr
// for any other string. The steps of the jamo cascade share the one set, which
// is worked out again only after a step changed the text.
//
// It also names the step's output: the driver reads it only when the step
// says the text changed, so StepOutputUnread(output) tells a step that finds
// nothing to do that it need not copy its input there. Any other string (a
// step's own intermediate text) must be written as usual.
const UnitSet* StepUnits(const std::u16string& text);
bool StepOutputUnread(const std::u16string& output);
class StepUnitsScope {
 public:
  StepUnitsScope(const std::u16string& text, const UnitSet& units, const std::u16string* output = nullptr);
  ~StepUnitsScope();
  StepUnitsScope(const StepUnitsScope&) = delete;
  StepUnitsScope& operator=(const StepUnitsScope&) = delete;

 private:
  const std::u16string* savedText_;
  const UnitSet* savedUnits_;
  const std::u16string* savedOutput_;
};

// What a step that finds nothing to do leaves as its output: the input, or
// nothing when the driver will not read it.
inline void KeepInput(const std::u16string& input, std::u16string& output) {
  if (!StepOutputUnread(output)) output = input;
}

class ReplaceList {
 public:
  ReplaceList();
  explicit ReplaceList(std::vector<Replacement> pairs);
  ReplaceList(std::initializer_list<Replacement> pairs);
  ReplaceList(ReplaceList&&) noexcept;
  ReplaceList& operator=(ReplaceList&&) noexcept;
  ~ReplaceList();

  // Adds a pair at the end (pairs with an empty find are kept but never match).
  void add(std::u16string find, std::u16string rep);
  size_t size() const { return pairs_.size(); }
  const std::vector<Replacement>& pairs() const { return pairs_; }

  // Applies every pair in order; true when any occurrence was replaced.
  bool apply(std::u16string& text) const;
  // False when no pair can occur in a text that `units` was made for: then
  // apply would change nothing, since a pair can only meet what an earlier
  // pair wrote once that one has matched.
  bool mayMatch(const UnitSet& units) const;
  // The same result by the plain loop, one ReplaceAll per pair (the yardstick
  // for tests and benchmarks).
  bool applyNaive(std::u16string& text) const;

 private:
  struct Matcher;
  struct Keys;
  const Keys& keys() const;
  const Matcher& matcher() const;
  [[gnu::noinline]] const Keys& makeKeys() const;
  [[gnu::noinline]] const Matcher& makeMatcher() const;
  bool applyPiece(std::u16string& text, size_t reserved) const;
  bool applyChunked(std::u16string& text) const;
  std::vector<Replacement> pairs_;
  // The automaton and the keys are made at the first apply or mayMatch, once,
  // also when several threads apply the list at the same time.
  struct Lazy;
  std::unique_ptr<Lazy> lazy_;
};

// A fixed list written in the jamo() shorthand of notation.h, one
// (find, replacement) pair per entry: JamoList({{u"-ㄷㅇㅣ", u"ㅈㅣ"}}).
ReplaceList JamoList(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> pairs);

// Removes one space from the front and one from the back, where there is one.
// A pair that matched the padding may have consumed it, so only what is left
// is cut.
void TrimPadding(std::u16string& text);

// A long text, for a list whose rows are applied in turn: a code unit that is
// in no row's find (rowUnit false) can never be part of an occurrence, and no
// row can remove it, so the text falls apart at such a unit into pieces of
// about kReplacePieceSize units that the rows rewrite independently of each
// other. Working piece by piece keeps a long text (a whole book pasted at
// once) linear in its length. applyPiece(piece, reserved) applies the rows to
// one piece, `reserved` being the units of the rest of the text.
template <class RowUnit, class ApplyPiece>
bool ApplyInPieces(std::u16string& text, RowUnit&& rowUnit, ApplyPiece&& applyPiece) {
  std::u16string out;
  out.reserve(text.size());
  bool any = false;
  size_t pos = 0;
  const size_t n = text.size();
  std::u16string piece;
  while (pos < n) {
    size_t end = std::min(n, pos + kReplacePieceSize);
    while (end < n && rowUnit(text[end])) ++end;
    piece.assign(text, pos, end - pos);
    any |= applyPiece(piece, out.size() + (n - end));
    out += piece;
    if (end < n) out.push_back(text[end]);
    pos = end + 1;
  }
  text.swap(out);
  return any;
}

// A rule step that is one list of rows applied in turn (a ReplaceList, or the
// RowRuns of joined_list.h): output is the input with the rows applied, and
// the result says whether the text changed.
template <class Rows>
bool ApplyRule(const Rows& rows, const std::u16string& input, std::u16string& output) {
  if (const UnitSet* units = StepUnits(input); units && !rows.mayMatch(*units)) {
    KeepInput(input, output);
    return false;
  }
  output = input;
  // Nothing replaced means nothing changed; only a replacement can have
  // written the text back as it was.
  return rows.apply(output) && !SameText(output, input);
}

// The same with one space put at each end of the text first, so that a pair
// can use a space for a word boundary at the very start or end of the text;
// TrimPadding then takes away the padding spaces that are still there.
template <class Rows>
bool ApplyRulePadded(const Rows& rows, const std::u16string& input, std::u16string& output) {
  // With nothing to match, taking the padding away again gives the input.
  if (const UnitSet* units = StepUnits(input); units && !rows.mayMatch(*units)) {
    KeepInput(input, output);
    return false;
  }
  output.clear();
  output.reserve(input.size() + 2);
  output += u' ';
  output += input;
  output += u' ';
  rows.apply(output);
  TrimPadding(output);
  return !SameText(output, input);
}

}  // namespace sorimal
