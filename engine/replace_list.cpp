#include "replace_list.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "notation.h"

namespace sorimal {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

constexpr size_t kPieceSize = kReplacePieceSize;

// Per-thread marks, kept from call to call: a new call or scan only bumps a
// counter instead of clearing them.
struct Marks {
  std::vector<uint32_t> pair;   // per pair: the call in which it was queued
  std::vector<uint32_t> state;  // per automaton state: the scan that reported its finds
  uint32_t call = 0, scan = 0;

  void begin(size_t pairs, size_t states) {
    if (++call == 0) {
      std::fill(pair.begin(), pair.end(), 0);
      call = 1;
    }
    if (pair.size() < pairs) pair.resize(pairs, 0);
    if (state.size() < states) state.resize(states, 0);
  }
  // True the first time `id` is marked in this call.
  bool mark(uint32_t id) {
    if (pair[id] == call) return false;
    pair[id] = call;
    return true;
  }
  // A number no earlier scan on this thread had, for any list.
  uint32_t newScan() {
    if (++scan == 0) {
      std::fill(state.begin(), state.end(), 0);
      scan = 1;
    }
    return scan;
  }
};

Marks& marks() {
  thread_local Marks m;
  return m;
}

// Finds up to this length are looked for with ReplaceAllAt's plain search,
// which is the fastest for the short finds of real word lists and never
// compares more than this many units per position of the text.
constexpr size_t kLongFind = 32;

// The plain search compares a find with the text afresh at every position, up
// to the find's length each time: for a long find in a text of near misses
// (가가…가나 against 가가…가가) that is the find's length times the text's. A
// long find is looked for with its border table instead, which reads every
// unit of the text once. Otherwise the same as ReplaceAllAt, down to the error
// for a text that grows too long.
bool ReplaceLongFind(std::u16string& s, std::u16string_view f, std::u16string_view r, std::vector<size_t>* starts,
                     size_t reserved) {
  if (f.size() > s.size()) return false;
  // border[k]: the length of the longest proper prefix of f[0, k] that is
  // also its suffix.
  thread_local std::vector<uint32_t> border;
  border.assign(f.size(), 0);
  for (uint32_t k = 1, b = 0; k < f.size(); ++k) {
    while (b && f[k] != f[b]) b = border[b - 1];
    if (f[k] == f[b]) ++b;
    border[k] = b;
  }
  const size_t total = TextLimit();
  const size_t limit = reserved < total ? total - reserved : 0;
  thread_local std::u16string out;
  out.clear();
  size_t copied = 0;  // s[0, copied) is in out
  bool any = false;
  for (size_t i = 0, b = 0; i < s.size(); ++i) {
    while (b && s[i] != f[b]) b = border[b - 1];
    if (s[i] == f[b]) ++b;
    if (b < f.size()) continue;
    const size_t at = i + 1 - f.size();
    out.append(s, copied, at - copied);
    if (starts) starts->push_back(out.size());
    out.append(r);
    if (out.size() > limit)
      throw TextTooLongError("the text grew beyond " + std::to_string(total) +
                             " characters while the rules rewrote it; a word list probably has a row "
                             "that makes the text grow at every step");
    copied = i + 1;
    b = 0;  // occurrences do not overlap: the search begins afresh after this one
    any = true;
  }
  if (!any) return false;
  out.append(s, copied, std::u16string::npos);
  s.swap(out);
  return true;
}

bool ReplaceFind(std::u16string& s, const Replacement& p, std::vector<size_t>* starts, size_t reserved) {
  return p.find.size() > kLongFind ? ReplaceLongFind(s, p.find, p.rep, starts, reserved)
                                   : ReplaceAllAt(s, p.find, p.rep, starts, reserved);
}

}  // namespace

// Aho–Corasick automaton over the UTF-16 code units of every non-empty find.
// Code units are first mapped to a dense symbol number (0 for a unit that is
// in no pattern: it can never be part of a match, so the automaton falls back
// to its root there). States are numbered so that those where a find ends
// (themselves or through their failure links) come last: the scan tests one
// number to know whether there is anything to report.
struct ReplaceList::Matcher {
  std::array<uint32_t, 256> pageOf{};  // high byte -> 1 + page number, 0 for none
  std::vector<uint32_t> pages;         // 256 symbols per page

  std::vector<uint32_t> rootNext;   // root transition per symbol (0 = stay at root)
  std::vector<uint64_t> firstUnits = std::vector<uint64_t>(65536 / 64);  // the units that begin a find
  // The first two units of every find, one bit per pair (hashed), when no
  // find is a single unit: a unit that begins a find is passed over unless
  // the pair it starts is one of them, so the scan leaves the root (and
  // reads the large transition table) only where a find may really begin.
  std::vector<uint64_t> heads;
  unsigned headShift = 0;
  bool headPair(char16_t a, char16_t b) const {
    const uint32_t h = ((uint32_t(a) << 16) | b) * 0x9E3779B1u >> headShift;
    return (heads[h >> 6] >> (h & 63)) & 1;
  }
  std::vector<uint32_t> edgeBegin;  // per state, into edgeSym/edgeTo (size states + 1)
  std::vector<uint32_t> edgeSym;    // sorted within a state
  std::vector<uint32_t> edgeTo;
  std::vector<uint32_t> fail;
  std::vector<uint32_t> outBegin;  // per state, into outIds: the finds that end here
  std::vector<uint32_t> outIds;
  std::vector<uint32_t> outLink;   // nearest fail-ancestor with finds of its own, or kNone
  std::vector<uint32_t> firstOut;  // the state itself if it has finds, else outLink
  uint32_t firstReporting = 0;     // states from here on have something in firstOut
  // Per pair: whether its find and replacement are the same, the next pair
  // with the same find whose replacement differs (kNone for none), and the
  // reach of the later pairs (the longest later find, less one unit).
  std::vector<bool> keepsText;
  std::vector<uint32_t> nextRewrite;
  std::vector<uint32_t> reachAfter;
  // Unless the automaton is very large, every transition spelt out (states x
  // symbols), in 16 bits when the states allow it.
  std::unique_ptr<uint16_t[]> dfa16;
  std::unique_ptr<uint32_t[]> dfa32;
  size_t symbols = 0;
  size_t maxLen = 0;

  explicit Matcher(const std::vector<Replacement>& pairs);
  template <class T>
  std::unique_ptr<T[]> buildTable(const std::vector<uint32_t>& bfsOrder) const;

  uint32_t symbol(char16_t c) const {
    const uint32_t page = pageOf[c >> 8];
    return page ? pages[(page - 1) * 256 + (c & 0xFF)] : 0;
  }

  uint32_t edge(uint32_t s, uint32_t sym) const {
    const uint32_t* b = edgeSym.data() + edgeBegin[s];
    const uint32_t* e = edgeSym.data() + edgeBegin[s + 1];
    const uint32_t* it = (e - b <= 8) ? std::find(b, e, sym) : std::lower_bound(b, e, sym);
    return it != e && *it == sym ? edgeTo[it - edgeSym.data()] : kNone;
  }

  // The transition by failure links, used while building and for an
  // automaton too large for a table.
  uint32_t next(uint32_t s, uint32_t sym) const {
    if (sym == 0) return 0;
    for (; s != 0; s = fail[s])
      if (const uint32_t t = edge(s, sym); t != kNone) return t;
    return rootNext[sym];
  }

  // For every distinct find that occurs in text[from, to), calls found(id)
  // with the first pair from firstId on that has this find, possibly more
  // than once per id. `walked` (one entry per state) and `key` are what
  // Marks keeps for the scan: scans with the same firstId may share a key.
  template <class F>
  void scan(const std::u16string& text, size_t from, size_t to, uint32_t firstId, uint32_t* walked, uint32_t key,
            F&& found) const {
    if (dfa16)
      scanWith([this](uint32_t s, uint32_t sym) -> uint32_t { return dfa16[s * symbols + sym]; }, text, from, to,
               firstId, walked, key, found);
    else if (dfa32)
      scanWith([this](uint32_t s, uint32_t sym) { return dfa32[s * symbols + sym]; }, text, from, to, firstId,
               walked, key, found);
    else
      scanWith([this](uint32_t s, uint32_t sym) { return next(s, sym); }, text, from, to, firstId, walked, key,
               found);
  }

  template <class Step, class F>
  void scanWith(Step step, const std::u16string& text, size_t from, size_t to, uint32_t firstId, uint32_t* walked,
                uint32_t key, F& found) const {
    uint32_t s = 0;
    for (size_t i = from; i < to; ++i) {
      if (s == 0) {
        // At the root, units that begin no find are passed over without
        // following the automaton: most of a text, for most lists. One bit
        // per code unit tells them apart.
        while (!((firstUnits[text[i] >> 6] >> (text[i] & 63)) & 1) ||
               (!heads.empty() && (i + 1 == to || !headPair(text[i], text[i + 1]))))
          if (++i == to) return;
        s = rootNext[symbol(text[i])];
        if (s == 0) continue;
      } else {
        s = step(s, symbol(text[i]));
      }
      if (s < firstReporting) continue;
      // The finds ending here are those of s and of the states down its
      // chain of output links. A state this scan has reported before has
      // nothing new to give, nor has the rest of its chain, which was
      // reported with it. Without that stop, a text 가가가… against the finds
      // 가, 가가, 가가가, … would list every find again at every position.
      for (uint32_t t = firstOut[s]; t != kNone && walked[t] != key; t = outLink[t]) {
        walked[t] = key;
        // The pairs of one state all have the same find, in list order; the
        // first one from firstId on stands for them all (applyPiece takes
        // the others in turn).
        const uint32_t* b = outIds.data() + outBegin[t];
        const uint32_t* const e = outIds.data() + outBegin[t + 1];
        if (*b < firstId) b = std::lower_bound(b + 1, e, firstId);
        if (b != e) found(*b);
      }
    }
  }
};

ReplaceList::Matcher::Matcher(const std::vector<Replacement>& pairs) {
  // Alphabet: every code unit used by a find, numbered from 1 in code order.
  std::vector<uint64_t> used(65536 / 64, 0);
  for (const auto& p : pairs) {
    for (const char16_t c : p.find) used[c >> 6] |= uint64_t(1) << (c & 63);
    maxLen = std::max(maxLen, p.find.size());
    if (!p.find.empty()) firstUnits[p.find[0] >> 6] |= uint64_t(1) << (p.find[0] & 63);
  }
  // One bit per head pair, about one in sixteen bits set.
  if (std::none_of(pairs.begin(), pairs.end(), [](const Replacement& p) { return p.find.size() == 1; })) {
    size_t bits = 1024;
    while (bits < 16 * pairs.size() && bits < (size_t(1) << 20)) bits *= 2;
    heads.assign(bits / 64, 0);
    headShift = 32 - static_cast<unsigned>(__builtin_ctzll(bits));
    for (const auto& p : pairs) {
      if (p.find.size() < 2) continue;
      const uint32_t h = ((uint32_t(p.find[0]) << 16) | p.find[1]) * 0x9E3779B1u >> headShift;
      heads[h >> 6] |= uint64_t(1) << (h & 63);
    }
  }
  std::vector<char16_t> units;
  for (size_t w = 0; w < used.size(); ++w)
    for (uint64_t bits = used[w]; bits; bits &= bits - 1)
      units.push_back(static_cast<char16_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
  uint32_t nextPage = 0;
  for (size_t k = 0; k < units.size(); ++k) {
    const char16_t c = units[k];
    uint32_t& page = pageOf[c >> 8];
    if (!page) {
      page = ++nextPage;
      pages.resize(size_t(nextPage) * 256, 0);
    }
    pages[(page - 1) * 256 + (c & 0xFF)] = static_cast<uint32_t>(k + 1);
  }
  symbols = units.size() + 1;

  // The trie. With the finds taken in sorted order, the child a find needs
  // at a state either is the child made last there or does not exist yet.
  std::vector<uint32_t> sorted;
  for (uint32_t id = 0; id < pairs.size(); ++id)
    if (!pairs[id].find.empty()) sorted.push_back(id);
  // Stable, so that pairs with the same find stay in list order; a list of
  // one row repeated is then already in order, where a plain sort on
  // (find, id) falls back to its slowest form.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](uint32_t a, uint32_t b) { return pairs[a].find < pairs[b].find; });
  std::vector<uint32_t> parent{kNone}, inSym{0}, lastChild{kNone};
  std::vector<uint32_t> endState(pairs.size(), kNone);
  for (const uint32_t id : sorted) {
    uint32_t st = 0;
    for (char16_t c : pairs[id].find) {
      const uint32_t sym = symbol(c);
      uint32_t t = lastChild[st];
      if (t == kNone || inSym[t] != sym) {
        t = static_cast<uint32_t>(parent.size());
        parent.push_back(st);
        inSym.push_back(sym);
        lastChild.push_back(kNone);
        lastChild[st] = t;
      }
      st = t;
    }
    endState[id] = st;
  }
  lastChild = {};
  const size_t states = parent.size();

  // Pairs that share a find, in list order: each one's next that rewrites.
  keepsText.resize(pairs.size());
  nextRewrite.assign(pairs.size(), kNone);
  for (uint32_t id = 0; id < pairs.size(); ++id) keepsText[id] = pairs[id].find == pairs[id].rep;
  for (size_t k = sorted.size(); k-- > 0;) {
    const uint32_t id = sorted[k];
    if (k + 1 < sorted.size() && endState[sorted[k + 1]] == endState[id]) {
      const uint32_t after = sorted[k + 1];
      nextRewrite[id] = keepsText[after] ? nextRewrite[after] : after;
    }
  }
  reachAfter.assign(pairs.size(), 0);
  size_t longest = 0;
  for (size_t id = pairs.size(); id-- > 1;) {
    longest = std::max(longest, pairs[id].find.size());
    reachAfter[id - 1] = static_cast<uint32_t>(longest > 0 ? longest - 1 : 0);
  }

  // Edges and finds per state as flat lists (children in symbol order, finds
  // in list order), first in building order.
  auto layOut = [&](const std::vector<uint32_t>& newId) {
    edgeBegin.assign(states + 1, 0);
    outBegin.assign(states + 1, 0);
    for (uint32_t t = 1; t < states; ++t) ++edgeBegin[newId[parent[t]] + 1];
    for (uint32_t id = 0; id < pairs.size(); ++id)
      if (endState[id] != kNone) ++outBegin[newId[endState[id]] + 1];
    for (size_t n = 0; n < states; ++n) {
      edgeBegin[n + 1] += edgeBegin[n];
      outBegin[n + 1] += outBegin[n];
    }
    edgeSym.assign(states - 1, 0);
    edgeTo.assign(states - 1, 0);
    outIds.assign(outBegin[states], 0);
    std::vector<uint32_t> fill(edgeBegin.begin(), edgeBegin.end() - 1);
    for (uint32_t t = 1; t < states; ++t) {  // children of a state were made in symbol order
      const uint32_t k = fill[newId[parent[t]]]++;
      edgeSym[k] = inSym[t];
      edgeTo[k] = newId[t];
    }
    fill.assign(outBegin.begin(), outBegin.end() - 1);
    for (uint32_t id = 0; id < pairs.size(); ++id)
      if (endState[id] != kNone) outIds[fill[newId[endState[id]]]++] = id;
    rootNext.assign(symbols, 0);
    for (uint32_t k = edgeBegin[0]; k < edgeBegin[1]; ++k) rootNext[edgeSym[k]] = edgeTo[k];
  };
  // Failure links, parents before children.
  auto linkFailures = [&](const std::vector<uint32_t>& bfs) {
    fail.assign(states, 0);
    outLink.assign(states, kNone);
    for (const uint32_t st : bfs) {
      for (uint32_t k = edgeBegin[st]; k < edgeBegin[st + 1]; ++k) {
        const uint32_t to = edgeTo[k];
        const uint32_t f = st == 0 ? 0 : next(fail[st], edgeSym[k]);
        fail[to] = f;
        outLink[to] = outBegin[f] != outBegin[f + 1] ? f : outLink[f];
      }
    }
  };
  auto breadthFirst = [&] {
    std::vector<uint32_t> order{0};
    order.reserve(states);
    for (size_t q = 0; q < order.size(); ++q)
      for (uint32_t k = edgeBegin[order[q]]; k < edgeBegin[order[q] + 1]; ++k) order.push_back(edgeTo[k]);
    return order;
  };

  std::vector<uint32_t> id(states);
  for (uint32_t st = 0; st < states; ++st) id[st] = st;
  layOut(id);
  const std::vector<uint32_t> order = breadthFirst();
  linkFailures(order);

  // Final numbering, breadth first within each part: the root, the states
  // that report nothing, the states that report. Whether a state reports is
  // known only with its failure link, hence the second pass.
  uint32_t n = 0;
  for (int reporting = 0; reporting < 2; ++reporting) {
    if (reporting) firstReporting = n;
    for (const uint32_t st : order) {
      const bool reports = outBegin[st] != outBegin[st + 1] || outLink[st] != kNone;
      if (reports == bool(reporting)) id[st] = n++;
    }
  }
  layOut(id);
  const std::vector<uint32_t> renumbered = breadthFirst();
  linkFailures(renumbered);
  parent = {};
  inSym = {};
  endState = {};
  firstOut.resize(states);
  for (uint32_t st = 0; st < states; ++st) firstOut[st] = outBegin[st] != outBegin[st + 1] ? st : outLink[st];

  // A full transition table makes each step one lookup. The largest lists
  // (tens of thousands of states over many symbols) keep to the failure links.
  const size_t cells = states * symbols;
  if (states <= 0xFFFF && cells <= (size_t(1) << 22))
    dfa16 = buildTable<uint16_t>(renumbered);
  else if (cells <= (size_t(1) << 20))
    dfa32 = buildTable<uint32_t>(renumbered);
}

// Built in breadth-first order, a state's missing transitions are those of
// its fail state, which is already complete. Every row is written in full, so
// the table is not cleared first.
template <class T>
std::unique_ptr<T[]> ReplaceList::Matcher::buildTable(const std::vector<uint32_t>& bfsOrder) const {
  std::unique_ptr<T[]> table(new T[fail.size() * symbols]);
  table[0] = 0;
  for (size_t sym = 1; sym < symbols; ++sym) table[sym] = static_cast<T>(rootNext[sym]);
  for (const uint32_t s : bfsOrder) {
    if (s == 0) continue;
    T* row = &table[size_t(s) * symbols];
    const T* failRow = &table[size_t(fail[s]) * symbols];
    std::copy(failRow, failRow + symbols, row);
    for (uint32_t k = edgeBegin[s]; k < edgeBegin[s + 1]; ++k) row[edgeSym[k]] = static_cast<T>(edgeTo[k]);
  }
  return table;
}

namespace {

// The class of each unit U+1100..U+11FF: leading consonants 0..18, vowels
// 19..39, trailing consonants 40..66; the other units of that block share
// the classes of units outside it.
constexpr unsigned kSpaceClass = 67;
constexpr unsigned otherClass(char16_t c) { return 68 + c % 4; }
constexpr std::array<uint8_t, 256> kJamoClass = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned k = 0; k < 256; ++k) {
    const char16_t c = static_cast<char16_t>(0x1100 + k);
    t[k] = static_cast<uint8_t>(isLead(c)    ? c - kLeadFirst
                                : isVowel(c) ? 19 + (c - kVowelFirst)
                                : isTail(c)  ? 40 + (c - kTailFirst)
                                             : otherClass(c));
  }
  return t;
}();

}  // namespace

unsigned UnitSet::classOf(char16_t c) {
  if ((c >> 8) == 0x11) return kJamoClass[c & 0xFF];
  return c == u' ' ? kSpaceClass : otherClass(c);
}

void UnitSet::make() const {
  units_ = {};
  pairs_ = {};
  auto add = [this](unsigned& prev, char16_t c) {
    units_.bits[(c & 0xFF) >> 6] |= uint64_t(1) << (c & 63);
    const unsigned k = classOf(c), pair = prev * kClasses + k;
    pairs_[pair >> 6] |= uint64_t(1) << (pair & 63);
    prev = k;
  };
  // The text as it is, between two spaces (a space may stand beside another).
  unsigned prev = kSpaceClass;
  add(prev, u' ');
  for (const char16_t c : *text_) {
    add(prev, c);
    units_.syllables |= isSyllable(c);
  }
  add(prev, u' ');
  // Its jamo string, where the text has syllables.
  if (units_.syllables) {
    prev = kSpaceClass;
    for (const char16_t c : *text_) {
      if (isSyllable(c)) {
        const int y = c - kSyllableFirst;
        add(prev, static_cast<char16_t>(kLeadFirst + y / 588));
        add(prev, static_cast<char16_t>(kVowelFirst + (y % 588) / 28));
        if (y % 28) add(prev, static_cast<char16_t>(0x11A7 + y % 28));
      } else {
        add(prev, c);
      }
    }
    add(prev, u' ');
  }
  done_ = true;
}

namespace {
thread_local const std::u16string* gStepText = nullptr;
thread_local const UnitSet* gStepUnits = nullptr;
thread_local const std::u16string* gStepOutput = nullptr;
}  // namespace

const UnitSet* StepUnits(const std::u16string& text) { return &text == gStepText ? gStepUnits : nullptr; }
bool StepOutputUnread(const std::u16string& output) { return &output == gStepOutput; }

StepUnitsScope::StepUnitsScope(const std::u16string& text, const UnitSet& units, const std::u16string* output)
    : savedText_(gStepText), savedUnits_(gStepUnits), savedOutput_(gStepOutput) {
  gStepText = &text;
  gStepUnits = &units;
  gStepOutput = output;
}
StepUnitsScope::~StepUnitsScope() {
  gStepText = savedText_;
  gStepUnits = savedUnits_;
  gStepOutput = savedOutput_;
}

size_t RarestPair(std::u16string_view f) {
  auto rank = [](char16_t c) {
    if (isTail(c) || isSyllable(c)) return 5;
    if (isLead(c)) return c == 0x110B ? 1 : 4;
    if (isVowel(c)) return 3;
    return c == u' ' ? 0 : 2;
  };
  size_t best = 0;
  for (size_t i = 1; i + 1 < f.size(); ++i)
    if (rank(f[i]) + rank(f[i + 1]) > rank(f[best]) + rank(f[best + 1])) best = i;
  return best;
}

// For each find, one pair of neighbouring units that a text must hold for the
// find to occur in it (RarestPair). A find of one unit needs that unit.
struct ReplaceList::Keys {
  std::array<uint64_t, 4> units{};
  std::vector<uint16_t> pairs;  // sorted, without repeats
  bool always = false;          // too many pairs to be worth testing

  // Testing costs a few instructions a pair; past a few dozen, a scan of a
  // short text is as cheap, and the list is always scanned.
  static constexpr size_t kMaxPairs = 32;

  explicit Keys(const std::vector<Replacement>& pairList) {
    std::vector<uint64_t> seen(UnitSet::kClasses * UnitSet::kClasses / 64, 0);
    for (const Replacement& p : pairList) {
      const std::u16string& f = p.find;
      if (f.empty()) continue;
      if (f.size() == 1) {
        units[(f[0] & 0xFF) >> 6] |= uint64_t(1) << (f[0] & 63);
        continue;
      }
      const size_t best = RarestPair(f);
      const unsigned pair = UnitSet::pairOf(f[best], f[best + 1]);
      if ((seen[pair >> 6] >> (pair & 63)) & 1) continue;
      seen[pair >> 6] |= uint64_t(1) << (pair & 63);
      pairs.push_back(static_cast<uint16_t>(pair));
      if (pairs.size() > kMaxPairs) {
        always = true;
        pairs.clear();
        return;
      }
    }
    std::sort(pairs.begin(), pairs.end());
  }
};

// Each is made by the first thread that needs it; the others wait for it on
// the mutex, and once it is there a thread only loads the pointer.
struct ReplaceList::Lazy {
  std::mutex mutex;
  std::unique_ptr<Matcher> matcherOwned;
  std::unique_ptr<Keys> keysOwned;
  std::atomic<const Matcher*> matcher{nullptr};
  std::atomic<const Keys*> keys{nullptr};
};

inline const ReplaceList::Keys& ReplaceList::keys() const {
  if (const Keys* k = lazy_->keys.load(std::memory_order_acquire)) return *k;
  return makeKeys();
}

const ReplaceList::Keys& ReplaceList::makeKeys() const {
  std::lock_guard lock(lazy_->mutex);
  if (!lazy_->keysOwned) {
    lazy_->keysOwned = std::make_unique<Keys>(pairs_);
    lazy_->keys.store(lazy_->keysOwned.get(), std::memory_order_release);
  }
  return *lazy_->keysOwned;
}

inline const ReplaceList::Matcher& ReplaceList::matcher() const {
  if (const Matcher* m = lazy_->matcher.load(std::memory_order_acquire)) return *m;
  return makeMatcher();
}

const ReplaceList::Matcher& ReplaceList::makeMatcher() const {
  std::lock_guard lock(lazy_->mutex);
  if (!lazy_->matcherOwned) {
    lazy_->matcherOwned = std::make_unique<Matcher>(pairs_);
    lazy_->matcher.store(lazy_->matcherOwned.get(), std::memory_order_release);
  }
  return *lazy_->matcherOwned;
}

bool ReplaceList::mayMatch(const UnitSet& units) const {
  if (!lazy_) return false;  // moved from: no pairs
  const Keys& k = keys();
  return k.always || units.hasAnyUnit(k.units) || units.hasAnyPair(k.pairs);
}

ReplaceList::ReplaceList() : lazy_(std::make_unique<Lazy>()) {}
ReplaceList::ReplaceList(std::vector<Replacement> pairs) : pairs_(std::move(pairs)), lazy_(std::make_unique<Lazy>()) {}
ReplaceList::ReplaceList(std::initializer_list<Replacement> pairs) : pairs_(pairs), lazy_(std::make_unique<Lazy>()) {}
ReplaceList::ReplaceList(ReplaceList&&) noexcept = default;
ReplaceList& ReplaceList::operator=(ReplaceList&&) noexcept = default;
ReplaceList::~ReplaceList() = default;

void ReplaceList::add(std::u16string find, std::u16string rep) {
  pairs_.push_back({std::move(find), std::move(rep)});
  // What was made for the pairs before is made again for all of them. A list
  // is filled before it is shared, so no other thread looks meanwhile.
  if (!lazy_ || lazy_->matcher.load(std::memory_order_relaxed) || lazy_->keys.load(std::memory_order_relaxed))
    lazy_ = std::make_unique<Lazy>();
}

bool ReplaceList::applyNaive(std::u16string& text) const {
  bool any = false;
  for (const auto& p : pairs_) any |= ReplaceAll(text, p.find, p.rep);
  return any;
}

bool ReplaceList::apply(std::u16string& text) const {
  if (pairs_.empty() || text.empty() || !lazy_) return false;
  if (pairs_.size() == 1) return ReplaceFind(text, pairs_[0], nullptr, 0);
  if (matcher().maxLen == 0) return false;
  return text.size() > 2 * kPieceSize ? applyChunked(text) : applyPiece(text, 0);
}

// The pairs that matter are those whose find occurs in the text at the moment
// the pair's turn comes. One scan finds the finds present at the start; a pair
// that changed the text can only have made new occurrences where it wrote, so
// the text is scanned again only around its replacements, and only for the
// later pairs. Pairs are taken in list order from a min-heap, and each is
// applied with ReplaceAllAt's semantics, so the result is that of the plain
// loop.
//
// Pairs with the same find (a row repeated, or the same spelling with
// different readings) are queued one at a time: a scan queues the first of
// them from its turn on. When that one has rewritten the text, every
// occurrence of the find that is left touches what it wrote (a left-to-right
// pass leaves no whole occurrence of its find between two of its
// replacements), so the scan around its replacements queues the next. A
// repeated row is thus not simply dropped: it matters again whenever the
// text still, or once more, holds its find at its turn (가 -> 가가, or 가 -> 나
// with 나 -> 가 in between). A pair whose find and replacement are the same
// never changes the text: it only says that something matched, and hands its
// place in the queue to the next pair with its find.
bool ReplaceList::applyPiece(std::u16string& text, size_t reserved) const {
  const Matcher& m = matcher();
  Marks& marks = sorimal::marks();
  marks.begin(pairs_.size(), m.fail.size());
  uint32_t* const walked = marks.state.data();
  // Kept from call to call (applyPiece does not call itself).
  thread_local std::vector<uint32_t> heap;
  thread_local std::vector<size_t> starts;
  heap.clear();
  auto push = [&](uint32_t id) {
    if (!marks.mark(id)) return;
    heap.push_back(id);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  };
  m.scan(text, 0, text.size(), 0, walked, marks.newScan(), push);

  bool any = false;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const uint32_t id = heap.back();
    heap.pop_back();
    const Replacement& p = pairs_[id];
    // Until something has matched, only the first scan has queued pairs and
    // the text is still the one it read, so the find is there. Afterwards
    // only the flag could change, and it is set.
    // (A text already beyond the limit goes the long way, which stops it
    // just as the plain loop does.)
    if (m.keepsText[id] && text.size() + reserved <= TextLimit()) {
      any = true;
      if (m.nextRewrite[id] != kNone) push(m.nextRewrite[id]);
      continue;
    }
    starts.clear();
    if (!ReplaceFind(text, p, &starts, reserved)) continue;
    any = true;
    if (id + 1 == pairs_.size()) break;

    // A new occurrence of a later find overlaps an inserted rep (or, for an
    // empty rep, spans the place where the find was cut out), so it lies
    // within that find's length less one unit of it on either side.
    const size_t reach = m.reachAfter[id];
    const uint32_t key = marks.newScan();
    size_t winFrom = 0, winTo = 0;
    bool open = false;
    for (size_t at : starts) {
      const size_t from = at > reach ? at - reach : 0;
      const size_t to = std::min(text.size(), at + p.rep.size() + reach);
      if (open && from <= winTo) {
        winTo = std::max(winTo, to);
        continue;
      }
      if (open) m.scan(text, winFrom, winTo, id + 1, walked, key, push);
      winFrom = from;
      winTo = to;
      open = true;
    }
    if (open) m.scan(text, winFrom, winTo, id + 1, walked, key, push);
  }
  return any;
}

// Piece by piece (ApplyInPieces): a unit in no find splits the text.
bool ReplaceList::applyChunked(std::u16string& text) const {
  const Matcher& m = matcher();
  return ApplyInPieces(text, [&m](char16_t c) { return m.symbol(c) != 0; },
                       [this](std::u16string& piece, size_t reserved) { return applyPiece(piece, reserved); });
}

ReplaceList JamoList(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> pairs) {
  ReplaceList list;
  for (const auto& [find, rep] : pairs) list.add(jamo(find), jamo(rep));
  return list;
}

void TrimPadding(std::u16string& text) {
  if (!text.empty() && text.front() == u' ') text.erase(0, 1);
  if (!text.empty() && text.back() == u' ') text.pop_back();
}

}  // namespace sorimal
