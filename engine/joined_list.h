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
#include <string>
#include <string_view>
#include <vector>

namespace sorimal {

uint64_t WordHash(std::u16string_view w);

// Strings kept end to end in one buffer: a list of many short words costs
// little more than its letters.
class StringPool {
 public:
  void add(std::u16string_view s) {
    text_ += s;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  size_t size() const { return ends_.size(); }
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
// full, so that one look-up is mostly one cache line. It keeps no reference
// to the list, which is given again at each look-up (a vector of strings or
// a StringPool).
class StringIndex {
 public:
  StringIndex() = default;
  template <class Strings>
  explicit StringIndex(const Strings& strings) {
    size_t size = 16;
    while (size < 2 * strings.size()) size *= 2;
    slots_.assign(size, Slot{});
    for (uint32_t id = 0; id < strings.size(); ++id) {
      const uint64_t h = WordHash(strings[id]);
      size_t k = h & (size - 1);
      while (slots_[k].id != UINT32_MAX) k = (k + 1) & (size - 1);
      slots_[k] = {static_cast<uint32_t>(h >> 32), id};
    }
  }
  // Calls found(id) for every string of `strings` (the list it was made
  // from) equal to w, in no particular order.
  template <class Strings, class Found>
  void each(const Strings& strings, std::u16string_view w, Found&& found) const {
    if (slots_.empty()) return;
    const uint64_t h = WordHash(w);
    const uint32_t check = static_cast<uint32_t>(h >> 32);
    const size_t mask = slots_.size() - 1;
    for (size_t k = h & mask; slots_[k].id != UINT32_MAX; k = (k + 1) & mask)
      if (slots_[k].check == check && std::u16string_view(strings[slots_[k].id]) == w) found(slots_[k].id);
  }

 private:
  struct Slot {
    uint32_t check = 0;        // the high half of the hash
    uint32_t id = UINT32_MAX;  // UINT32_MAX: empty
  };
  std::vector<Slot> slots_;
};

// The rows, in order: for each prefix p, for each head h, for each tail t,
// the find lead + p + h + t is replaced by lead + p + h' + t', where h' is h
// with its last unit written as the head's replacement unit and t' is the
// tail's replacement. Heads and tails are never empty. Applying the list
// gives what the ReplaceList of all rows gives: each row applied to the
// whole text in turn, left to right, a later row seeing what an earlier one
// wrote, and text that a row inserted not searched again by that row.
class JoinedList {
 public:
  JoinedList() = default;
  JoinedList(std::u16string lead, std::vector<std::u16string> prefixes)
      : lead_(std::move(lead)), prefixes_(std::move(prefixes)) {}

  // Adds a head or tail at the end of its list; finish() when all are in.
  void addHead(std::u16string_view head, char16_t lastRep);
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
  bool applyPiece(std::u16string& text, size_t reserved) const;
  bool applyChunked(std::u16string& text) const;
  bool inRows(char16_t c) const { return (units_[c >> 6] >> (c & 63)) & 1; }
  static bool has(const std::vector<uint64_t>& bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }

  std::u16string lead_;
  std::vector<std::u16string> prefixes_;
  StringPool heads_, tails_, tailReps_;
  std::u16string headLastReps_;
  StringIndex headIndex_, tailIndex_;
  std::vector<size_t> headSizes_, tailSizes_;  // the sizes there are, each once, smallest first
  // One bit per code unit: the last units of the heads, the first units of
  // the tails (a seam is where one stands before the other), every unit of
  // a row's find.
  std::vector<uint64_t> headLasts_, tailFirsts_, units_;
  size_t maxPrefix_ = 0, maxLen_ = 0;
};

}  // namespace sorimal
