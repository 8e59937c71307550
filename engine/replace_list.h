// An ordered list of whole-text replacements, the shape of almost every sound
// change: each pair is applied to the whole text in turn (with ReplaceStr's
// semantics), so a later pair sees what an earlier one wrote.
//
// Built once per version of the rule tables it comes from; applying it costs
// about one scan of the text for the whole list, not one per pair. The
// matching automaton is built on the first apply, so a list must not be
// applied from two threads before it has been applied once.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorimal {

struct Replacement {
  std::u16string find;
  std::u16string rep;
};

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
  // The same result by the plain loop, one ReplaceAll per pair (the yardstick
  // for tests and benchmarks).
  bool applyNaive(std::u16string& text) const;

 private:
  struct Matcher;
  bool applyPiece(std::u16string& text, size_t reserved) const;
  bool applyChunked(std::u16string& text) const;
  std::vector<Replacement> pairs_;
  mutable std::unique_ptr<Matcher> matcher_;
};

// A fixed list written in the jamo() shorthand of notation.h, one
// (find, replacement) pair per entry: JamoList({{u"-ㄷㅇㅣ", u"ㅈㅣ"}}).
ReplaceList JamoList(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> pairs);

// A rule step that is one list: output is the input with the list applied,
// and the result says whether the text changed.
bool ApplyRule(const ReplaceList& list, const std::u16string& input, std::u16string& output);

// The same with one space put at each end of the text first, so that a pair
// can use a space for a word boundary at the very start or end of the text;
// TrimPadding then takes away the padding spaces that are still there.
bool ApplyRulePadded(const ReplaceList& list, const std::u16string& input, std::u16string& output);

// Removes one space from the front and one from the back, where there is one.
// A pair that matched the padding may have consumed it, so only what is left
// is cut.
void TrimPadding(std::u16string& text);

}  // namespace sorimal
