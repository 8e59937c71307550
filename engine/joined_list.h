// Replacement lists whose rows are every entry of one word list joined to
// every entry of another, applied without spelling the rows out.
//
// Some rules join two lists: each future attributive form with each word
// written together with it (할 + 수록 → 할쑤록), each stem with each ending
// (넓 + 고 → 널꼬). Spelt out, the rows are the product of the two lists: a
// few thousand entries on each side would make millions of rows, and as
// many strings and automaton states. Here a row is a number, and the rows
// that occur in a text are found by cutting the text at a seam into a head
// that ends there and a tail that begins there, each looked up in the index
// of its own list. Memory grows with the lists, not with their product.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replace_list.h"

namespace sorimal {

// The hash of a word is made a unit at a time (WordHashStep from
// kWordHashStart), then mixed (WordHashEnd): the hashes of all the prefixes
// of a text are had in one pass over it.
inline constexpr uint64_t kWordHashStart = 14695981039346656037u;
inline uint64_t WordHashStep(uint64_t h, char16_t c) { return (h ^ c) * 1099511628211u; }
// FNV leaves the high bits, which the index keeps as its check, poorly mixed
// for short words: the low bits are folded in.
inline uint64_t WordHashEnd(uint64_t h) { return h ^ (h << 29); }
inline uint64_t WordHash(std::u16string_view w) {
  uint64_t h = kWordHashStart;
  for (const char16_t c : w) h = WordHashStep(h, c);
  return WordHashEnd(h);
}

// Strings kept end to end in one buffer: a list of many short words costs
// little more than its letters.
class StringPool {
 public:
  void add(std::u16string_view s) {
    text_ += s;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  size_t size() const { return ends_.size(); }
  // Room for `count` more strings of `units` code units in all.
  void reserve(size_t count, size_t units) {
    text_.reserve(text_.size() + units);
    ends_.reserve(ends_.size() + count);
  }
  // Gives back the room kept for more strings.
  void shrink() {
    text_.shrink_to_fit();
    ends_.shrink_to_fit();
  }
  std::u16string_view operator[](size_t i) const {
    const uint32_t from = i ? ends_[i - 1] : 0;
    return std::u16string_view(text_).substr(from, ends_[i] - from);
  }

 private:
  std::u16string text_;
  std::vector<uint32_t> ends_;
};

// The numbers of the strings of a list by their text, for looking a piece of
// a word up: open addressing in a table of a power of two slots at most half
// full, so that one look-up is mostly one cache line. Equal strings share one
// slot: a list that repeats an entry many times costs no more to index and
// look up than one that has it once. It keeps no reference to the list, which
// is given again at each look-up (a vector of strings or a StringPool).
class StringIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  StringIndex() = default;
  template <class Strings>
  explicit StringIndex(const Strings& strings) {
    size_t size = 16;
    while (size < 2 * strings.size()) size *= 2;
    slots_.assign(size, Slot{});
    const size_t mask = size - 1;
    // (group, number) for every string after the first of its text.
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    std::vector<uint32_t> firsts;  // the first number of each group
    for (uint32_t id = 0; id < strings.size(); ++id) {
      const std::u16string_view w(strings[id]);
      const uint64_t h = WordHash(w);
      const uint32_t check = static_cast<uint32_t>(h >> 32);
      size_t k = h & mask;
      const auto same = [&](const Slot& slot) {
        const uint32_t v = slot.value;
        return slot.check == check && std::u16string_view(strings[v & kGroup ? firsts[v & ~kGroup] : v]) == w;
      };
      while (slots_[k].value != kNone && !same(slots_[k])) k = (k + 1) & mask;
      Slot& slot = slots_[k];
      if (slot.value == kNone) {
        slot = {check, id};
        continue;
      }
      if (!(slot.value & kGroup)) {
        firsts.push_back(slot.value);
        slot.value = kGroup | static_cast<uint32_t>(firsts.size() - 1);
      }
      repeats.push_back({slot.value & ~kGroup, id});
    }
    // The members of each group, ascending: its first number, then the
    // repeats in the order they came.
    starts_.assign(firsts.size() + 1, 0);
    for (const auto& r : repeats) ++starts_[r.first + 1];
    for (size_t g = 0; g < firsts.size(); ++g) starts_[g + 1] += starts_[g] + 1;
    members_.resize(firsts.size() + repeats.size());
    for (size_t g = 0; g < firsts.size(); ++g) members_[starts_[g]] = firsts[g];
    std::vector<uint32_t>& next = firsts;  // where the next repeat of each group goes
    for (size_t g = 0; g < next.size(); ++g) next[g] = starts_[g] + 1;
    for (const auto& [g, id] : repeats) members_[next[g]++] = id;
  }

  // Where the strings of `strings` (the list it was made from) equal to w
  // are, for members(); kNone when there is none.
  template <class Strings>
  uint32_t find(const Strings& strings, std::u16string_view w) const {
    return find(strings, w, WordHash(w));
  }
  // The same, given WordHash(w).
  template <class Strings>
  uint32_t find(const Strings& strings, std::u16string_view w, uint64_t h) const {
    if (slots_.empty()) return kNone;
    const uint32_t check = static_cast<uint32_t>(h >> 32);
    const size_t mask = slots_.size() - 1;
    for (size_t k = h & mask; slots_[k].value != kNone; k = (k + 1) & mask)
      if (slots_[k].check == check && std::u16string_view(strings[first(k)]) == w) return static_cast<uint32_t>(k);
    return kNone;
  }
  // The numbers of the strings found there, ascending.
  std::span<const uint32_t> members(uint32_t found) const {
    const uint32_t v = slots_[found].value;
    if (!(v & kGroup)) return std::span<const uint32_t>(&slots_[found].value, 1);
    const uint32_t g = v & ~kGroup;
    return std::span<const uint32_t>(members_).subspan(starts_[g], starts_[g + 1] - starts_[g]);
  }
  // Calls found(id) for every string of `strings` equal to w, in ascending
  // order.
  template <class Strings, class Found>
  void each(const Strings& strings, std::u16string_view w, Found&& found) const {
    if (const uint32_t k = find(strings, w); k != kNone)
      for (const uint32_t id : members(k)) found(id);
  }

 private:
  // A slot's value is the number of the one string of its text, or kGroup
  // and the group of the several strings that have it.
  static constexpr uint32_t kGroup = uint32_t{1} << 31;
  uint32_t first(size_t k) const {
    const uint32_t v = slots_[k].value;
    return v & kGroup ? members_[starts_[v & ~kGroup]] : v;
  }
  struct Slot {
    uint32_t check = 0;      // the high half of the hash
    uint32_t value = kNone;  // kNone: empty
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> starts_;   // group g is members_[starts_[g], starts_[g + 1])
  std::vector<uint32_t> members_;  // the strings' numbers, group by group
};

// The rows, in order: for each prefix p, for each head h, for each tail t
// (or, with the tails outer, for each tail t, for each head h), the find
// lead + p + h + t is replaced by lead + p + h' + t', where h' is h with its
// last unit written as the head's replacement (none, one or more units) and
// t' is the tail's replacement. Heads and tails are never empty. Applying
// the list gives what the ReplaceList of all rows gives: each row applied to
// the whole text in turn, left to right, a later row seeing what an earlier
// one wrote, and text that a row inserted not searched again by that row.
//
// The tails are outer where the long list comes second in the text but its
// entries lead the order: each vowel-initial particle after every final in
// turn (final + 이, final + 을, ...).
class JoinedList {
 public:
  enum class Outer { kHeads, kTails };

  JoinedList() = default;
  JoinedList(std::u16string lead, std::vector<std::u16string> prefixes, Outer outer = Outer::kHeads)
      : lead_(std::move(lead)), prefixes_(std::move(prefixes)), tailsOuter_(outer == Outer::kTails) {}

  // Adds a head or tail at the end of its list; finish() when all are in.
  // A long list of heads is best announced first: room for `count` heads of
  // `units` code units in all is then taken at once, and not grown by
  // doubling, which holds the old and the new room together for a while.
  void reserveHeads(size_t count, size_t units);
  void addHead(std::u16string_view head, std::u16string_view lastRep);
  void addHead(std::u16string_view head, char16_t lastRep) { addHead(head, std::u16string_view(&lastRep, 1)); }
  void addTail(std::u16string_view tail, std::u16string_view rep);
  void finish();

  // The number of rows.
  uint64_t rows() const { return uint64_t(prefixes_.size()) * heads_.size() * tails_.size(); }
  // The find and the replacement of row r.
  void spell(uint64_t r, std::u16string& find, std::u16string& rep) const;

  // Applies every row in order; true when any occurrence was replaced.
  bool apply(std::u16string& text) const;

 private:
  template <class Found>
  void scan(const std::u16string& text, size_t from, size_t to, uint64_t firstRow, Found&& found) const;
  uint64_t firstRowOf(size_t prefix, std::span<const uint32_t> heads, std::span<const uint32_t> tails,
                      uint64_t from) const;
  bool applyPiece(std::u16string& text, size_t reserved) const;
  bool applyChunked(std::u16string& text) const;
  bool inRows(char16_t c) const { return (units_[c >> 6] >> (c & 63)) & 1; }
  static bool has(const std::vector<uint64_t>& bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }

  std::u16string lead_;
  std::vector<std::u16string> prefixes_;
  bool tailsOuter_ = false;
  StringPool heads_, tails_, tailReps_;
  // What each head's last unit is written as, end to end: one unit a head
  // (a long list of heads costs no more) until a head has another number of
  // them, from when on headRepEnds_ tells where each one ends.
  std::u16string headLastReps_;
  bool oneUnitReps_ = true;
  std::vector<uint32_t> headRepEnds_;
  std::u16string_view headLastRep(size_t h) const {
    if (oneUnitReps_) return std::u16string_view(headLastReps_).substr(h, 1);
    const uint32_t from = h ? headRepEnds_[h - 1] : 0;
    return std::u16string_view(headLastReps_).substr(from, headRepEnds_[h] - from);
  }
  StringIndex headIndex_, tailIndex_;
  std::vector<size_t> headSizes_;  // the sizes there are, each once, smallest first
  std::vector<bool> tailSize_;     // by size: whether a tail has it
  // The hashes of every prefix of every tail, one bit each (a few bits per
  // unit of the tails): the tails that begin at a seam are looked for by
  // walking the text from it while it spells the prefix of some tail, and
  // the walk mostly ends a unit or two after the seam.
  std::vector<uint64_t> tailPrefixes_;
  bool tailPrefix(uint64_t hash) const {
    const uint64_t bit = (hash >> 7) & (tailPrefixes_.size() * 64 - 1);
    return (tailPrefixes_[bit >> 6] >> (bit & 63)) & 1;
  }
  // One bit per code unit: the last units of the heads, the first units of
  // the tails (a seam is where one stands before the other), every unit of
  // a row's find.
  std::vector<uint64_t> headLasts_, tailFirsts_, units_;
  size_t maxPrefix_ = 0, maxLen_ = 0;
};

// Below this many rows a list is spelt out rather than joined: so it takes
// some 600 KB at most, and its rows are matched in the one pass over the
// text that a replacement list takes for all of its rows, together with the
// rows around them, where a joined list takes a pass of its own that looks
// its entries up wherever a seam stands (a final before a silent ㅇ is
// common). The shipped lists are that small.
inline constexpr uint64_t kLeastJoinedRows = 4096;

// Rows applied in turn, some spelt out one by one (the rows of another list,
// entries that do not split into a head and the tails) and the others in
// runs of every head of the run followed by each of a fixed list of tails,
// in turn (each stem before each ending). A run of many rows is kept as a
// JoinedList, so that a long list of heads costs about its own size, and
// the rows between such runs as a ReplaceList, with the runs of fewer than
// kLeastJoinedRows rows: a list whose heads are broken up by many rows spelt
// out then takes no more than all its rows spelt out would.
class RowRuns {
 public:
  struct Tail {
    std::u16string text, rep;
  };
  explicit RowRuns(std::vector<Tail> tails) : tails_(std::move(tails)) {}

  // Adds a row at the end; finish() when all are in.
  void add(std::u16string find, std::u16string rep);
  // Adds the rows head + each tail at the end, written lastRep in place of
  // the head's last unit and the tail's replacement in place of the tail.
  void addHead(std::u16string_view head, char16_t lastRep);
  void finish();

  // Applies every row in order; true when any occurrence was replaced.
  bool apply(std::u16string& text) const;
  // False when no row can occur in a text that `units` was made for.
  bool mayMatch(const UnitSet& units) const;

 private:
  void closeRun();

  std::vector<Tail> tails_;
  std::vector<std::variant<ReplaceList, JoinedList>> runs_;
  std::vector<uint64_t> seams_;  // UnitSet pairs of a head's last unit and a tail's first, one bit each
  std::vector<uint16_t> seamPairs_;
};

}  // namespace sorimal
