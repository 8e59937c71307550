#include "joined_list.h"

#include <algorithm>
#include <functional>

#include "notation.h"

namespace sorimal {

namespace {

constexpr size_t kPieceSize = kReplacePieceSize;

void setBit(std::vector<uint64_t>& bits, char16_t c) { bits[c >> 6] |= uint64_t(1) << (c & 63); }

void addSize(std::vector<size_t>& sizes, size_t size) {
  if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
}

}  // namespace

void JoinedList::reserveHeads(size_t count, size_t units) {
  heads_.reserve(count, units);
  headLastReps_.reserve(headLastReps_.size() + count);
}

void JoinedList::addHead(std::u16string_view head, std::u16string_view lastRep) {
  if (oneUnitReps_ && lastRep.size() != 1) {
    oneUnitReps_ = false;
    for (uint32_t k = 1; k <= heads_.size(); ++k) headRepEnds_.push_back(k);
  }
  heads_.add(head);
  headLastReps_ += lastRep;
  if (!oneUnitReps_) headRepEnds_.push_back(static_cast<uint32_t>(headLastReps_.size()));
}

void JoinedList::addTail(std::u16string_view tail, std::u16string_view rep) {
  tails_.add(tail);
  tailReps_.add(rep);
}

void JoinedList::finish() {
  headLasts_.assign(65536 / 64, 0);
  tailFirsts_.assign(65536 / 64, 0);
  units_.assign(65536 / 64, 0);
  headSizes_.clear();
  tailSize_.clear();
  tailPrefixes_.clear();
  if (rows() == 0) return;
  // The lists are complete: what they kept for growing goes before the
  // indexes take their room.
  heads_.shrink();
  tails_.shrink();
  tailReps_.shrink();
  headLastReps_.shrink_to_fit();
  headRepEnds_.shrink_to_fit();
  for (const char16_t c : lead_) setBit(units_, c);
  for (const std::u16string& p : prefixes_) {
    for (const char16_t c : p) setBit(units_, c);
    maxPrefix_ = std::max(maxPrefix_, p.size());
  }
  size_t maxHead = 0, maxTail = 0, tailUnits = 0;
  for (size_t k = 0; k < heads_.size(); ++k) {
    const std::u16string_view h = heads_[k];
    for (const char16_t c : h) setBit(units_, c);
    setBit(headLasts_, h.back());
    addSize(headSizes_, h.size());
    maxHead = std::max(maxHead, h.size());
  }
  for (size_t k = 0; k < tails_.size(); ++k) {
    const std::u16string_view t = tails_[k];
    for (const char16_t c : t) setBit(units_, c);
    setBit(tailFirsts_, t.front());
    maxTail = std::max(maxTail, t.size());
    tailUnits += t.size();
  }
  tailSize_.assign(maxTail + 1, false);
  size_t bits = 64;
  while (bits < 4 * tailUnits) bits *= 2;
  tailPrefixes_.assign(bits / 64, 0);
  for (size_t k = 0; k < tails_.size(); ++k) {
    const std::u16string_view t = tails_[k];
    tailSize_[t.size()] = true;
    uint64_t h = kWordHashStart;
    for (const char16_t c : t) {
      h = WordHashStep(h, c);
      const uint64_t bit = (WordHashEnd(h) >> 7) & (bits - 1);
      tailPrefixes_[bit >> 6] |= uint64_t(1) << (bit & 63);
    }
  }
  std::sort(headSizes_.begin(), headSizes_.end());
  maxLen_ = lead_.size() + maxPrefix_ + maxHead + maxTail;
  headIndex_ = StringIndex(heads_);
  tailIndex_ = StringIndex(tails_);
}

void JoinedList::spell(uint64_t r, std::u16string& find, std::u16string& rep) const {
  const uint64_t inner = r % (tailsOuter_ ? heads_.size() : tails_.size());
  const uint64_t po = r / (tailsOuter_ ? heads_.size() : tails_.size());
  const uint64_t outer = po % (tailsOuter_ ? tails_.size() : heads_.size());
  const uint64_t p = po / (tailsOuter_ ? tails_.size() : heads_.size());
  const uint64_t h = tailsOuter_ ? inner : outer, t = tailsOuter_ ? outer : inner;
  find.assign(lead_);
  find += prefixes_[p];
  find += heads_[h];
  rep.assign(find);
  rep.pop_back();
  rep += headLastRep(h);
  find += tails_[t];
  rep += tailReps_[t];
}

// The first row at or after `from` with this prefix, one of these heads and
// one of these tails (each ascending), or UINT64_MAX. Rows go by the outer
// entry (head or tail), and within it by the inner one.
uint64_t JoinedList::firstRowOf(size_t prefix, std::span<const uint32_t> heads, std::span<const uint32_t> tails,
                                uint64_t from) const {
  const std::span<const uint32_t> outer = tailsOuter_ ? tails : heads, inner = tailsOuter_ ? heads : tails;
  const uint64_t outerCount = tailsOuter_ ? tails_.size() : heads_.size();
  const uint64_t perOuter = tailsOuter_ ? heads_.size() : tails_.size();
  const auto base = [&](uint32_t o) { return (uint64_t(prefix) * outerCount + o) * perOuter; };
  const auto first =
      std::partition_point(outer.begin(), outer.end(), [&](uint32_t o) { return base(o) + inner.back() < from; });
  if (first == outer.end()) return UINT64_MAX;
  const uint64_t b = base(*first);
  if (b + inner.front() >= from) return b + inner.front();
  // `from` falls among this outer entry's rows, and its last inner entry is
  // at or after it.
  return b + *std::lower_bound(inner.begin(), inner.end(), from - b);
}

// Calls found(r) for rows r >= firstRow whose find occurs in text[from, to),
// possibly more than once per row. A find is cut at the seam between its head
// and its tail: wherever the unit before a seam ends a head and the one after
// it begins a tail (few places in a text), the tails beginning there (while
// the text spells a prefix of one) and the heads ending there (by their
// sizes) are looked up, and each head is checked for a prefix and the lead
// before it.
//
// Rows whose prefix, head and tail are the same texts (an entry repeated in
// a list) have the same find, and only the first of them from firstRow on is
// reported. That is enough: a row whose find is in the text at its turn
// rewrites every occurrence or one overlapping it, so an occurrence that is
// still there at the turn of a later row with the same find touches what an
// earlier row wrote, and the scan around that row's replacements reports it.
template <class Found>
void JoinedList::scan(const std::u16string& text, size_t from, size_t to, uint64_t firstRow, Found&& found) const {
  thread_local std::vector<uint32_t> tails;  // where the index has the tails found
  const std::u16string_view s(text);
  const size_t lead = lead_.size();
  for (size_t q = from + 1; q < to; ++q) {
    if (!has(tailFirsts_, s[q]) || !has(headLasts_, s[q - 1])) continue;
    tails.clear();
    uint64_t hash = kWordHashStart;
    for (size_t size = 1; size < tailSize_.size() && size <= to - q; ++size) {
      hash = WordHashStep(hash, s[q + size - 1]);
      const uint64_t h = WordHashEnd(hash);
      if (!tailPrefix(h)) break;
      if (!tailSize_[size]) continue;
      if (const uint32_t g = tailIndex_.find(tails_, s.substr(q, size), h); g != StringIndex::kNone) tails.push_back(g);
    }
    if (tails.empty()) continue;
    for (const size_t size : headSizes_) {
      if (size + lead > q - from) break;
      const size_t at = q - size;  // where the head begins
      const uint32_t h = headIndex_.find(heads_, s.substr(at, size));
      if (h == StringIndex::kNone) continue;
      for (size_t p = 0; p < prefixes_.size(); ++p) {
        const std::u16string& x = prefixes_[p];
        if (x.size() + lead > at - from) continue;
        const size_t start = at - x.size() - lead;
        if (s.compare(start, lead, lead_) != 0 || s.compare(start + lead, x.size(), x) != 0) continue;
        for (const uint32_t t : tails)
          if (const uint64_t r = firstRowOf(p, headIndex_.members(h), tailIndex_.members(t), firstRow); r != UINT64_MAX)
            found(r);
      }
    }
  }
}

bool JoinedList::apply(std::u16string& text) const {
  if (rows() == 0 || text.empty()) return false;
  if (rows() == 1) {
    std::u16string find, rep;
    spell(0, find, rep);
    return ReplaceAll(text, find, rep);
  }
  return text.size() > 2 * kPieceSize ? applyChunked(text) : applyPiece(text, 0);
}

// The rows that matter are those whose find occurs in the text when the
// row's turn comes. One scan finds the rows present at the start; a row that
// changed the text can only have made new occurrences where it wrote, so the
// text is scanned again only around its replacements, and only for the
// later rows. Rows are taken in order from a min-heap, and each is applied
// with ReplaceAll itself, so the result is that of applying them one by one.
bool JoinedList::applyPiece(std::u16string& text, size_t reserved) const {
  // Kept from call to call (applyPiece does not call itself). A row may be
  // pushed more than once; its copies come off the heap one after another,
  // since a row pushes only later rows, and all but the first are passed
  // over.
  thread_local std::vector<uint64_t> heap;
  thread_local std::vector<size_t> starts;
  thread_local std::u16string find, rep;
  heap.clear();
  scan(text, 0, text.size(), 0, [&](uint64_t r) { heap.push_back(r); });
  std::make_heap(heap.begin(), heap.end(), std::greater<>());
  const auto push = [&](uint64_t r) {
    heap.push_back(r);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  };

  bool any = false, first = true;
  uint64_t last = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const uint64_t r = heap.back();
    heap.pop_back();
    if (!first && r == last) continue;
    first = false;
    last = r;
    spell(r, find, rep);
    starts.clear();
    if (!ReplaceAllAt(text, find, rep, &starts, reserved)) continue;
    any = true;
    if (r + 1 == rows()) break;

    // A new occurrence overlaps an inserted replacement (or, for an empty
    // one, spans the place where the find was cut out), so it lies within
    // maxLen - 1 units of it on either side.
    const size_t reach = maxLen_ - 1;
    size_t winFrom = 0, winTo = 0;
    bool open = false;
    for (const size_t at : starts) {
      const size_t from = at > reach ? at - reach : 0;
      const size_t to = std::min(text.size(), at + rep.size() + reach);
      if (open && from <= winTo) {
        winTo = std::max(winTo, to);
        continue;
      }
      if (open) scan(text, winFrom, winTo, r + 1, push);
      winFrom = from;
      winTo = to;
      open = true;
    }
    if (open) scan(text, winFrom, winTo, r + 1, push);
  }
  return any;
}

// Piece by piece (ApplyInPieces): a unit in no find splits the text.
bool JoinedList::applyChunked(std::u16string& text) const {
  return ApplyInPieces(text, [this](char16_t c) { return inRows(c); },
                       [this](std::u16string& piece, size_t reserved) { return applyPiece(piece, reserved); });
}

void RowRuns::add(std::u16string find, std::u16string rep) {
  if (!runs_.empty() && std::holds_alternative<JoinedList>(runs_.back())) closeRun();
  if (runs_.empty() || !std::holds_alternative<ReplaceList>(runs_.back())) runs_.emplace_back(ReplaceList());
  std::get<ReplaceList>(runs_.back()).add(std::move(find), std::move(rep));
}

void RowRuns::addHead(std::u16string_view head, char16_t lastRep) {
  if (tails_.empty()) return;  // no rows
  if (runs_.empty() || !std::holds_alternative<JoinedList>(runs_.back())) {
    JoinedList& run = std::get<JoinedList>(runs_.emplace_back(JoinedList(u"", {u""})));
    for (const Tail& t : tails_) run.addTail(t.text, t.rep);
  }
  std::get<JoinedList>(runs_.back()).addHead(head, lastRep);
  if (seams_.empty()) seams_.assign(UnitSet::kClasses * UnitSet::kClasses / 64, 0);
  for (const Tail& t : tails_) {
    const unsigned pair = UnitSet::pairOf(head.back(), t.text.front());
    seams_[pair >> 6] |= uint64_t(1) << (pair & 63);
  }
}

void RowRuns::closeRun() {
  JoinedList run = std::move(std::get<JoinedList>(runs_.back()));
  runs_.pop_back();
  if (run.rows() >= kLeastJoinedRows) {
    run.finish();
    runs_.emplace_back(std::move(run));
    return;
  }
  if (runs_.empty()) runs_.emplace_back(ReplaceList());
  ReplaceList& rows = std::get<ReplaceList>(runs_.back());
  std::u16string find, rep;
  for (uint64_t r = 0; r < run.rows(); ++r) {
    run.spell(r, find, rep);
    rows.add(find, rep);
  }
}

void RowRuns::finish() {
  if (!runs_.empty() && std::holds_alternative<JoinedList>(runs_.back())) closeRun();
  seamPairs_.clear();
  for (size_t pair = 0; pair < seams_.size() * 64; ++pair)
    if ((seams_[pair >> 6] >> (pair & 63)) & 1) seamPairs_.push_back(static_cast<uint16_t>(pair));
  seams_ = {};
}

bool RowRuns::apply(std::u16string& text) const {
  bool any = false;
  for (const auto& run : runs_) {
    if (const auto* spelt = std::get_if<ReplaceList>(&run))
      any |= spelt->apply(text);
    else
      any |= std::get<JoinedList>(run).apply(text);
  }
  return any;
}

bool RowRuns::mayMatch(const UnitSet& units) const {
  // Every row of a run holds the seam of its head and tail.
  if (units.hasAnyPair(seamPairs_)) return true;
  for (const auto& run : runs_)
    if (const auto* rows = std::get_if<ReplaceList>(&run); rows && rows->mayMatch(units)) return true;
  return false;
}

}  // namespace sorimal
