// Quick exact tests and one-pass rewrites for the rule steps of the jamo
// string.
//
// Most steps of the second cascade find nothing to do in most texts: a step
// whose finds all need a unit or a pair of units that the text lacks (as the
// driver's UnitSet tells) returns at once (QuickKeys).
//
// Most sound changes rewrite the seam between a final and the next initial:
// the find is two jamo (final ㄱ, initial ㄴ) and so is what it writes (final
// ㅇ, initial ㄴ). Applied in turn, a later pair sees what an earlier one
// wrote; but when no find can overlap another and no replacement can make an
// occurrence of a later find, every pair rewrites exactly the occurrences that
// were in the text at the start, and one left-to-right pass that looks each
// seam up in a table gives the same text (PairRule). The list is checked for
// that once; one that does not qualify is applied as a list.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "notation.h"
#include "replace_list.h"

namespace sorimal {

// What a text must hold for some find of a list to occur in it: the unit of a
// find of one unit, one pair of neighbouring units of a longer find (the least
// common kind of pair it has). When no find occurs, no pair replaces anything
// and so none can write what a later one would find. Unlike the test of
// ReplaceList, any number of keys is tested: a list of many seams still gets
// a sure "no" from the units the driver has worked out.
class QuickKeys {
 public:
  QuickKeys() = default;
  explicit QuickKeys(const std::vector<Replacement>& pairs) {
    for (const Replacement& p : pairs) add(p.find);
    finish();
  }

  // Keys find by its units at and at + 1, or by its least common pair when
  // at is npos. finish() when every find is in.
  void add(const std::u16string& f, size_t at = std::u16string::npos) {
    if (f.empty()) return;  // matches nothing
    if (f.size() == 1) {
      units_[(f[0] & 0xFF) >> 6] |= uint64_t(1) << (f[0] & 63);
      return;
    }
    if (at == std::u16string::npos || at + 1 >= f.size()) at = RarestPair(f);
    pairs_.push_back(static_cast<uint16_t>(UnitSet::pairOf(f[at], f[at + 1])));
  }
  void finish() {
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
  }

  // False when no find can occur in text; true also when the driver has not
  // worked out the units of text.
  bool mayMatch(const std::u16string& text) const {
    const UnitSet* units = StepUnits(text);
    return !units || units->hasAnyUnit(units_) || units->hasAnyPair(pairs_);
  }

 private:
  std::array<uint64_t, 4> units_{};
  std::vector<uint16_t> pairs_;  // UnitSet pair numbers, sorted
};

// A list with its keys: a rule step that applies it, after the quick test.
struct QuickList {
  ReplaceList list;
  QuickKeys keys;

  explicit QuickList(ReplaceList l) : list(std::move(l)), keys(list.pairs()) {}
  QuickList(ReplaceList l, QuickKeys k) : list(std::move(l)), keys(std::move(k)) {}

  bool apply(const std::u16string& input, std::u16string& output) const {
    if (!keys.mayMatch(input)) {
      KeepInput(input, output);
      return false;
    }
    output = input;
    return list.apply(output) && !SameText(output, input);
  }
};

class PairRule {
 public:
  explicit PairRule(ReplaceList list) : list_(std::move(list)), keys_(list_.pairs()) { direct_ = prepare(); }

  // A rule step: output is input with the list applied; true when it changed.
  bool apply(const std::u16string& input, std::u16string& output) const {
    if (!keys_.mayMatch(input)) {
      KeepInput(input, output);
      return false;
    }
    output = input;
    if (!direct_) return list_.apply(output) && !SameText(output, input);
    const char16_t* in = input.data();
    const size_t n = input.size();
    size_t copied = 0;  // input before this is in output
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      const int k = pairAt(in, i, n);
      if (k < 0) continue;
      if (!any) output.clear();
      any = true;
      output.append(in + copied, i - copied);
      output += list_.pairs()[k].rep;
      i += width_ - 1;
      copied = i + 1;
    }
    if (!any) return false;
    output.append(in + copied, n - copied);
    return !SameText(output, input);
  }

  // Whether the one-pass rewrite is used (for tests).
  bool direct() const { return direct_; }

 private:
  static constexpr char16_t kBlock = 0x1100;  // the jamo block, U+1100..U+11FF
  static bool inBlock(char16_t c) { return (c >> 8) == (kBlock >> 8); }

  // The pair that rewrites the text at i, or -1.
  int pairAt(const char16_t* in, size_t i, size_t n) const {
    const char16_t c = in[i];
    if (!inBlock(c)) return -1;
    const int16_t row = row_[c & 0xFF];
    if (row < 0) return -1;
    if (width_ == 1) return row;
    if (i + 1 >= n || !inBlock(in[i + 1])) return -1;
    return second_[static_cast<size_t>(row) * 256 + (in[i + 1] & 0xFF)];
  }

  // Fills the tables; false when the list must be applied as a list.
  bool prepare() {
    const std::vector<Replacement>& pairs = list_.pairs();
    row_.fill(-1);
    if (pairs.empty() || pairs.size() > INT16_MAX) return false;
    width_ = pairs[0].find.size();
    if (width_ != 1 && width_ != 2) return false;
    for (const Replacement& p : pairs) {
      if (p.find.size() != width_ || p.rep.size() > width_) return false;
      for (const char16_t c : p.find)
        if (!inBlock(c)) return false;
    }
    // Finds of two units must not overlap: no unit begins one find and ends
    // another.
    std::array<bool, 256> first{}, second{};
    for (const Replacement& p : pairs) {
      first[p.find[0] & 0xFF] = true;
      if (width_ == 2) second[p.find[1] & 0xFF] = true;
    }
    if (width_ == 2)
      for (size_t u = 0; u < 256; ++u)
        if (first[u] && second[u]) return false;
    // No replacement may make an occurrence of a later find: inside it, or
    // with the unit before or after it.
    for (size_t k = 0; k < pairs.size(); ++k) {
      const std::u16string& rep = pairs[k].rep;
      for (size_t later = k + 1; later < pairs.size(); ++later) {
        const std::u16string& f = pairs[later].find;
        if (rep.find(f) != std::u16string::npos) return false;
        if (width_ == 2 && (rep.empty() || rep.front() == f[1] || rep.back() == f[0])) return false;
      }
    }
    // The first pair of a find is the one that rewrites it; a later pair with
    // the same find finds nothing left.
    for (size_t k = 0; k < pairs.size(); ++k) {
      const std::u16string& f = pairs[k].find;
      int16_t& row = row_[f[0] & 0xFF];
      if (width_ == 1) {
        if (row < 0) row = static_cast<int16_t>(k);
        continue;
      }
      if (row < 0) {
        row = static_cast<int16_t>(second_.size() / 256);
        second_.resize(second_.size() + 256, -1);
      }
      int16_t& to = second_[static_cast<size_t>(row) * 256 + (f[1] & 0xFF)];
      if (to < 0) to = static_cast<int16_t>(k);
    }
    return true;
  }

  ReplaceList list_;
  QuickKeys keys_;
  bool direct_ = false;
  size_t width_ = 0;
  // By the low byte of a find's first unit: the pair (one-unit finds) or the
  // row of second_ (two-unit finds), -1 for none.
  std::array<int16_t, 256> row_{};
  // Per row, by the low byte of the second unit: the pair, -1 for none.
  std::vector<int16_t> second_;
};

}  // namespace sorimal
