#include "words.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine.h"
#include "report.h"
#include "transcription.h"

namespace sorimal {

const std::u16string& RecordText(std::span<const StepRecord> steps, int k) {
  while (k > 0 && steps[k].asBefore) --k;
  return steps[k].text;
}

namespace {

// What ends a word as typed. The rules take a space for a word boundary; a
// tab, an ideographic space or a line break stops every pattern as well, and
// the transcriptions copy each of them as it is.
bool isSeparator(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000' || c == u'\u00A0';
}

// Φ is a boundary that the preparation puts between two words to keep them
// apart until liaison (꽃 위 becomes 꽃Φ위 in slot 2 and is shown with a space
// from slot 4 on); the words stay two.
bool keepsApart(char16_t c) { return isSeparator(c) || c == u'\u03A6'; }

// One stretch of an alignment of two texts a and b: a[pa, pb) became
// b[ca, cb); equal stretches have the same length and the same units.
struct Segment {
  size_t pa, pb, ca, cb;
  bool equal;
};

// Lines up text a with text b, the text of the step after it. The steps
// rewrite a few units at a time (a syllable, a final moving on, a space
// taken out), so the texts are walked together: where they part, the
// nearest point at which they agree again on two units that are no spaces
// (or up to their ends) closes the change. A change longer than that search (a long number read out:
// 1234567원 is 배기십쌈만사처노뱅뉵씹치뤈) is closed at the nearest four units
// that agree within a window; past a work budget proportional to the texts,
// the rest is one change up to the common end. So every step is aligned in
// time linear in its texts, also when every unit of a long line changed.
class Aligner {
 public:
  Aligner(std::u16string_view a, std::u16string_view b)
      : a_(a), b_(b), budget_(int64_t(64) * int64_t(a.size() + b.size()) + (int64_t(1) << 20)) {}

  std::vector<Segment> run() {
    const size_t n = a_.size(), m = b_.size();
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      size_t k = 0;
      while (i + k < n && j + k < m && a_[i + k] == b_[j + k]) ++k;
      push(i, i + k, j, j + k, true);
      i += k, j += k;
      if (i == n || j == m) {
        push(i, n, j, m, false);
        break;
      }
      size_t da = 0, db = 0;
      if (!nearResync(i, j, da, db) && !windowResync(i, j, da, db)) {
        // The common end of the rest.
        size_t s = 0;
        while (s < n - i && s < m - j && a_[n - 1 - s] == b_[m - 1 - s]) ++s;
        push(i, n - s, j, m - s, false);
        push(n - s, n, m - s, m, true);
        break;
      }
      push(i, i + da, j, j + db, false);
      i += da, j += db;
    }
    return std::move(out_);
  }

 private:
  static constexpr size_t kNear = 16, kAnchor = 2, kWindow = 2048, kGram = 4;

  void push(size_t pa, size_t pb, size_t ca, size_t cb, bool equal) {
    if (pa == pb && ca == cb) return;
    if (!out_.empty() && out_.back().equal == equal && out_.back().pb == pa && out_.back().cb == ca) {
      out_.back().pb = pb;
      out_.back().cb = cb;
      return;
    }
    out_.push_back({pa, pb, ca, cb, equal});
  }

  // Whether a from x and b from y agree for kAnchor units that are not
  // spaces (a run of spaces is no place to agree at: the display of Φ as a
  // space and the spacing of sentence marks add and take spaces), or agree
  // up to the end of both.
  bool agree(size_t x, size_t y) const {
    size_t solid = 0;
    for (size_t t = 0; solid < kAnchor; ++t) {
      if (x + t == a_.size() || y + t == b_.size())
        return (x + t == a_.size() && y + t == b_.size()) || (solid > 0 && onlySpaces(a_, x + t) && onlySpaces(b_, y + t));
      if (a_[x + t] != b_[y + t]) return false;
      if (!keepsApart(a_[x + t])) ++solid;
      if (t >= 4 * kAnchor) return true;
    }
    return true;
  }

  static bool onlySpaces(std::u16string_view s, size_t from) {
    return std::all_of(s.begin() + from, s.end(), keepsApart);
  }

  // The nearest agreement, fewest units skipped in all; of those, the one
  // that skips as many units in both texts first (a syllable replaced by
  // another), then the lopsided ones.
  bool nearResync(size_t i, size_t j, size_t& da, size_t& db) {
    if (budget_ <= 0) return false;
    const size_t n = a_.size() - i, m = b_.size() - j;
    for (size_t d = 1; d <= 2 * kNear; ++d) {
      for (size_t s = 0; s <= 2 * d + 1; ++s) {
        const size_t half = d / 2;
        if (s % 2 == 1 && (s + 1) / 2 > half) continue;
        const size_t x = s % 2 == 0 ? half + s / 2 : half - (s + 1) / 2;
        if (x > d) continue;
        const size_t y = d - x;
        if (x > n || y > m || x > kNear || y > kNear) continue;
        budget_ -= int64_t(2 * kAnchor);
        if (agree(i + x, j + y)) {
          da = x, db = y;
          return true;
        }
      }
    }
    return false;
  }

  // Four units of a text as one key.
  static uint64_t gram(std::u16string_view s, size_t at) {
    uint64_t g = 0;
    for (size_t t = 0; t < kGram; ++t) g = g << 16 | s[at + t];
    return g;
  }

  bool windowResync(size_t i, size_t j, size_t& da, size_t& db) {
    if (budget_ <= 0) return false;
    const size_t n = a_.size(), m = b_.size();
    if (n - i < kGram || m - j < kGram) return false;
    const size_t endB = std::min(m - kGram + 1, j + kWindow), endA = std::min(n - kGram + 1, i + kWindow);
    budget_ -= int64_t(endB - j + endA - i) * 4;
    first_.clear();
    for (size_t y = j; y < endB; ++y) first_.emplace(gram(b_, y), y);
    for (size_t x = i; x < endA; ++x) {
      const auto hit = first_.find(gram(a_, x));
      if (hit != first_.end()) {
        da = x - i, db = hit->second - j;
        return da + db > 0;
      }
    }
    return false;
  }

  std::u16string_view a_, b_;
  int64_t budget_;
  std::vector<Segment> out_;
  std::unordered_map<uint64_t, size_t> first_;
};

// The gap between two words (or before the first, after the last) in one
// step's text: [s, e), the spaces there, or an empty range where a step ran
// the two words together.
struct Gap {
  size_t s = 0, e = 0;
};

// A changed stretch of a's alignment with its separators, for placing the
// gaps that lie inside it.
struct ChangedStretch {
  const Segment* seg = nullptr;
  std::vector<size_t> sepsA, sepsB;    // its spaces (and Φ) before and after
  std::vector<size_t> solidA, solidB;  // its other units
};

// Follows the words of the input through the step texts: where each gap
// between words is in the text of each step, which steps changed each word,
// which units of the text the sound changes wrote, and which gaps the
// preparation took away (the words are then one entry).
class WordTracker {
 public:
  WordTracker(std::u16string_view text, std::vector<Gap> gaps)
      : text_(text), gaps_(std::move(gaps)), written_(text.size(), false), slots_(gaps_.size() - 1, 0),
        joined_(gaps_.size(), false) {}

  std::u16string_view text() const { return text_; }
  const std::vector<Gap>& gaps() const { return gaps_; }
  const std::vector<bool>& joined() const { return joined_; }
  const std::vector<bool>& written() const { return written_; }
  const std::vector<uint64_t>& slots() const { return slots_; }

  // The text of the next step. slot: the step that made it, 0 for the
  // texts between steps that show no sound change (markers taken out);
  // changed: its flag. join: a gap that loses its spaces here joins its
  // words (the preparation's spacing rows).
  void advance(std::u16string_view next, int slot, bool changed, bool join) {
    if (next == text_) return;
    apply(Aligner(text_, next).run(), next, slot, changed, join);
  }

  void apply(const std::vector<Segment>& segs, std::u16string_view next, int slot, bool changed, bool join) {
    std::vector<Gap> moved = mapGaps(segs, next);
    if (slot > 0 && changed) attribute(segs, moved, next, slot);
    std::vector<bool> written(next.size(), false);
    for (const Segment& g : segs) {
      if (g.equal)
        std::copy(written_.begin() + g.pa, written_.begin() + g.pb, written.begin() + g.ca);
      else if (slot > 0 && changed)
        std::fill(written.begin() + g.ca, written.begin() + g.cb, true);
    }
    if (join)
      for (size_t b = 1; b + 1 < moved.size(); ++b)
        if (fused(next, moved[b])) joined_[b] = true;
    written_ = std::move(written);
    gaps_ = std::move(moved);
    text_ = next;
  }

 private:
  static bool onlySpacing(std::u16string_view t, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
      if (!keepsApart(t[k])) return false;
    return true;
  }

  static bool fused(std::u16string_view t, const Gap& g) {
    for (size_t k = g.s; k < g.e; ++k)
      if (keepsApart(t[k])) return false;
    return true;
  }

  // Where a position of the text falls in the next: a unit kept in an equal
  // stretch keeps its place. Inside a change, the k-th separator stays the
  // k-th when the change kept the number of separators. Otherwise the
  // position keeps the count of units before it in the change that are no
  // spaces: a final moving into the next word keeps the syllables (꽃위 ->
  // 꼬뒤: the gap goes between 꼬 and 뒤), and a gap spans the spaces that
  // stand there in the next text.
  // edge: -1 the position of a gap's start, +1 of its end, 0 an empty gap.
  size_t place(const ChangedStretch& c, size_t p, int edge) const {
    const Segment& g = *c.seg;
    if (p == g.pa) return g.ca;
    if (p == g.pb) return g.cb;
    if (edge != 0 && c.sepsA.size() == c.sepsB.size()) {
      const size_t before = size_t(std::lower_bound(c.sepsA.begin(), c.sepsA.end(), p) - c.sepsA.begin());
      if (edge < 0 && before < c.sepsA.size() && c.sepsA[before] == p) return c.sepsB[before];
      if (edge > 0 && before > 0 && c.sepsA[before - 1] + 1 == p) return c.sepsB[before - 1] + 1;
    }
    const size_t solid = size_t(std::lower_bound(c.solidA.begin(), c.solidA.end(), p) - c.solidA.begin());
    if (edge > 0) return solid < c.solidB.size() ? c.solidB[solid] : g.cb;
    if (solid == 0) return g.ca;
    return solid <= c.solidB.size() ? c.solidB[solid - 1] + 1 : g.cb;
  }

  std::vector<Gap> mapGaps(const std::vector<Segment>& segs, std::u16string_view next) const {
    std::vector<Gap> out(gaps_.size());
    size_t k = 0;
    ChangedStretch stretch;
    const auto map = [&](size_t p, int edge) -> size_t {
      // The stretch holding p: for a gap's start the one holding the unit
      // at p, for its end the one holding the unit before p.
      while (k + 1 < segs.size() && (edge > 0 ? segs[k].pb < p : segs[k].pb <= p)) ++k;
      if (segs.empty()) return 0;
      const Segment& g = segs[k];
      if (g.equal) return g.ca + std::min(p, g.pb) - g.pa;
      if (stretch.seg != &g) {
        stretch.seg = &g;
        stretch.sepsA.clear();
        stretch.sepsB.clear();
        stretch.solidA.clear();
        stretch.solidB.clear();
        for (size_t x = g.pa; x < g.pb; ++x) (keepsApart(text_[x]) ? stretch.sepsA : stretch.solidA).push_back(x);
        for (size_t y = g.ca; y < g.cb; ++y) (keepsApart(next[y]) ? stretch.sepsB : stretch.solidB).push_back(y);
      }
      return place(stretch, p, edge);
    };
    size_t floor = 0;
    const size_t last = gaps_.size() - 1;
    for (size_t b = 0; b <= last; ++b) {
      const Gap& g = gaps_[b];
      const bool spaced = g.e > g.s;
      Gap m;
      // The text's own ends stay its ends.
      if (b == 0)
        m.s = 0;
      else if (b == last && !spaced)
        m.s = next.size();
      else
        m.s = map(g.s, spaced ? -1 : 0);
      if (b == last)
        m.e = next.size();
      else
        m.e = spaced ? map(g.e, +1) : m.s;
      // The estimates inside a change keep the gaps in order.
      m.s = std::clamp(m.s, floor, next.size());
      m.e = std::clamp(m.e, m.s, next.size());
      floor = m.e;
      out[b] = m;
    }
    return out;
  }

  // Gives the step to every word that a change of it touched: the words it
  // overlaps, the word at an insertion, and both words of a seam that the
  // change touches where no space parts them (before or after the step):
  // nasalization of 밥 before the ㅁ of a word run into it is a change of both.
  void attribute(const std::vector<Segment>& segs, const std::vector<Gap>& moved, std::u16string_view next,
                 int slot) {
    const uint64_t bit = uint64_t(1) << slot;
    const size_t words = slots_.size();
    size_t w = 0;
    for (const Segment& g : segs) {
      if (g.equal) continue;
      // A space or a Φ that a rule of the cascades takes out is no sound
      // change: slot 23 clears the Φ that kept two words apart for liaison.
      // (The preparation's joins are: 국 물 is read as one word.)
      if (slot >= 4 && onlySpacing(text_, g.pa, g.pb) && onlySpacing(next, g.ca, g.cb)) continue;
      // μ and ^ steer only the preparation's tables and are taken out before
      // slot 4 (the user's own stay, as typed).
      if (slot == 4 && g.ca == g.cb &&
          std::all_of(text_.begin() + g.pa, text_.begin() + g.pb, [](char16_t c) { return c == u'\u03BC' || c == u'^'; }))
        continue;
      // Word i spans gaps_[i].e .. gaps_[i + 1].s.
      while (w < words && gaps_[w + 1].e < g.pa) ++w;
      for (size_t i = w; i < words; ++i) {
        const size_t ws = gaps_[i].e, we = gaps_[i + 1].s;
        if (ws > g.pb) break;
        const bool hit = g.pa < g.pb ? (g.pa < we && g.pb > ws) : (ws <= g.pa && g.pa <= we);
        if (hit) slots_[i] |= bit;
        // The gap after word i, at the seam with word i + 1.
        const Gap& gap = gaps_[i + 1];
        if (i + 1 < words && g.pa <= gap.e && g.pb >= gap.s &&
            (fused(text_, gap) || fused(next, moved[i + 1]))) {
          slots_[i] |= bit;
          slots_[i + 1] |= bit;
        }
      }
    }
  }

  std::u16string_view text_;
  std::vector<Gap> gaps_;
  std::vector<bool> written_;
  std::vector<uint64_t> slots_;
  std::vector<bool> joined_;
};

// The text as the driver's filter leaves it before slot 1: every noncharacter
// (the filter keeps them for its placeholders) is U+FFFD.
std::u16string withoutNoncharacters(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if ((c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF) {
      out += u'\uFFFD';
    } else if ((c & 0xFC3F) == 0xD83F && i + 1 < s.size() && s[i + 1] >= 0xDFFE && s[i + 1] <= 0xDFFF) {
      out += u'\uFFFD';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

size_t changedUnits(const std::vector<Segment>& segs) {
  size_t n = 0;
  for (const Segment& g : segs)
    if (!g.equal) n += (g.pb - g.pa) + (g.cb - g.ca);
  return n;
}

// The voiced units of the reading from the voicing step's text, which is the
// reading escaped for the page with each run of voiced syllables in a red
// span. Empty when the text does not spell the reading.
std::vector<bool> voicedUnits(std::u16string_view marked, std::u16string_view reading) {
  static constexpr std::u16string_view kOpen = u"<span class=\"red\">", kClose = u"</span>";
  static constexpr std::pair<std::u16string_view, char16_t> kEntities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}};
  std::vector<bool> voiced(reading.size(), false);
  bool red = false;
  size_t r = 0;
  for (size_t i = 0; i < marked.size();) {
    const std::u16string_view rest = marked.substr(i);
    if (rest.starts_with(kOpen)) {
      red = true;
      i += kOpen.size();
      continue;
    }
    if (rest.starts_with(kClose)) {
      red = false;
      i += kClose.size();
      continue;
    }
    char16_t c = marked[i];
    size_t len = 1;
    if (c == u'&')
      for (const auto& [name, ch] : kEntities)
        if (rest.starts_with(name)) c = ch, len = name.size();
    if (r >= reading.size() || reading[r] != c) return {};
    voiced[r++] = red;
    i += len;
  }
  if (r != reading.size()) return {};
  return voiced;
}

// The positions of the separators of a text.
std::vector<size_t> separators(std::u16string_view s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.size(); ++i)
    if (isSeparator(s[i])) out.push_back(i);
  return out;
}

size_t commonPrefix(std::u16string_view a, std::u16string_view b) {
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return k;
}

// Cuts the transcriptions of the reading where the words part. The
// transcription copies every unit that is not Hangul as it is and writes no
// separator of its own, so the k-th separator of the reading is the k-th of
// the IPA and of the kana: a cut at a space is exact. A cut inside a run of
// syllables (two words the cascades ran together) is found by transcribing
// the syllables from the cut before it, with the syllable before that cut
// for its context: the sound of a consonant depends only on the syllable
// before it (꼬뒤: the ㄷ of 뒤 is voiced after 꼬, ˀko|dwi).
class TranscriptionCuts {
 public:
  TranscriptionCuts(const Options& options, std::u16string_view reading, std::u16string_view ipa,
                    std::u16string_view kana)
      : options_(options), reading_(reading), ipa_(ipa), kana_(kana), sepsR_(separators(reading)), sepsI_(separators(ipa)),
        sepsK_(separators(kana)) {
    valid_ = sepsR_.size() == sepsI_.size() && sepsR_.size() == sepsK_.size();
  }
  bool valid() const { return valid_; }

  // The cut in the IPA and in the kana for a cut of the reading at p; cuts
  // are asked for in order.
  std::pair<size_t, size_t> at(size_t p) {
    while (k_ < sepsR_.size() && sepsR_[k_] < p) ++k_;
    std::pair<size_t, size_t> cut;
    if (p == 0) {
      cut = {0, 0};
    } else if (p >= reading_.size()) {
      cut = {ipa_.size(), kana_.size()};
    } else if (isSeparator(reading_[p - 1])) {
      cut = {sepsI_[k_ - 1] + 1, sepsK_[k_ - 1] + 1};
    } else if (isSeparator(reading_[p])) {
      cut = {sepsI_[k_], sepsK_[k_]};
    } else {
      cut = inside(p);
    }
    last_ = p;
    lastCut_ = cut;
    return cut;
  }

 private:
  std::pair<size_t, size_t> inside(size_t p) {
    // The start of the run: after the separator before p, or the last cut
    // when it lies in the same run.
    const size_t runStart = k_ > 0 ? sepsR_[k_ - 1] + 1 : 0;
    const size_t ipaEnd = k_ < sepsI_.size() ? sepsI_[k_] : ipa_.size();
    const size_t kanaEnd = k_ < sepsK_.size() ? sepsK_[k_] : kana_.size();
    size_t from = runStart, ipaFrom = k_ > 0 ? sepsI_[k_ - 1] + 1 : 0, kanaFrom = k_ > 0 ? sepsK_[k_ - 1] + 1 : 0;
    if (last_ > runStart && last_ < p) from = last_, ipaFrom = lastCut_.first, kanaFrom = lastCut_.second;
    ipaFrom = std::min(ipaFrom, ipaEnd), kanaFrom = std::min(kanaFrom, kanaEnd);
    std::u16string ipa, kana, usei, ipaLead, kanaLead;
    if (from > runStart) {
      const std::u16string context(reading_.substr(from - 1, 1));
      GetIPAKana(options_, context, ipaLead, kanaLead, usei);
    }
    GetIPAKana(options_, std::u16string(reading_.substr(from > runStart ? from - 1 : from, p - from + (from > runStart))),
               ipa, kana, usei);
    const auto piece = [](const std::u16string& whole, const std::u16string& lead) {
      return std::u16string_view(whole).substr(std::min(commonPrefix(whole, lead), whole.size()));
    };
    const size_t ipaCut = ipaFrom + commonPrefix(piece(ipa, ipaLead), ipa_.substr(ipaFrom, ipaEnd - ipaFrom));
    const size_t kanaCut =
        kanaFrom + commonPrefix(piece(kana, kanaLead), kana_.substr(kanaFrom, kanaEnd - kanaFrom));
    return {ipaCut, kanaCut};
  }

  Options options_;
  std::u16string_view reading_, ipa_, kana_;
  std::vector<size_t> sepsR_, sepsI_, sepsK_;
  bool valid_ = false;
  size_t k_ = 0;  // separators of the reading before the cut asked for last
  size_t last_ = 0;
  std::pair<size_t, size_t> lastCut_{0, 0};
};

}  // namespace

namespace {

// The trace as the entries read it: a slot's text, title and flag, read in
// place (the globals' texts of a long line are not copied).
struct TraceView {
  std::function<const std::u16string&(int)> text;
  std::function<const std::u16string&(int)> title;
  std::function<bool(int)> changed;
  Options options;  // the conversion's, for the kana and IPA of a word cut inside a run
};

// Gives each entry (to be taken over) and the marks of its reading; count,
// if given, hears first how many entries there will be.
void forEachEntry(const TraceView& trace, const std::u16string& ipa, const std::u16string& kana,
                  const std::function<void(WordEntry&, const std::vector<bool>&)>& entry,
                  const std::function<void(size_t)>& count = nullptr) {
  const auto& text = trace.text;
  const std::u16string& input = text(0);

  // The words as typed and the gaps around them.
  std::vector<Gap> gaps;
  std::vector<std::pair<size_t, size_t>> words;
  {
    size_t i = 0;
    const size_t n = input.size();
    Gap g;
    while (i < n && isSeparator(input[i])) ++i;
    g.e = i;
    gaps.push_back(g);
    while (i < n) {
      const size_t start = i;
      while (i < n && !isSeparator(input[i])) ++i;
      words.push_back({start, i});
      g.s = i;
      while (i < n && isSeparator(input[i])) ++i;
      g.e = i;
      gaps.push_back(g);
    }
  }
  if (words.empty()) return;

  WordTracker tracker(input, std::move(gaps));
  // Copies are made only of texts that differ (a long line is held once).
  std::u16string filteredCopy = withoutNoncharacters(input);
  std::u16string_view filtered = input;
  if (filteredCopy != input)
    filtered = filteredCopy;
  else
    filteredCopy = std::u16string();
  tracker.advance(filtered, 0, false, false);
  const WordTracker unprepared = tracker;

  // The preparation (slots 1 to 3); a gap it takes away joins its words.
  for (int k = 1; k <= 3; ++k) tracker.advance(text(k), k, trace.changed(k), true);
  // Slot 4 starts from the prepared text, or, in a second convert of a text
  // the user prepared (no preparation), from the text as typed, while slots 1
  // to 3 still show what the preparation would have done. The trace does not
  // say which: the one slot 4 is closer to is the one it started from.
  const std::u16string& first = text(4);
  {
    std::vector<Segment> fromPrepared = Aligner(tracker.text(), first).run();
    if (tracker.text() != filtered) {
      std::vector<Segment> fromTyped = Aligner(filtered, first).run();
      if (changedUnits(fromTyped) < changedUnits(fromPrepared)) {
        tracker = unprepared;
        fromPrepared = std::move(fromTyped);
      }
    }
    tracker.apply(fromPrepared, first, 4, trace.changed(4), false);
  }
  for (int k = 5; k <= 40; ++k) tracker.advance(text(k), k, trace.changed(k), false);
  // The bar that keeps ㄹ stems apart is taken out before the reading.
  const std::u16string& reading = text(kReadingSlot);
  tracker.advance(reading, 0, false, false);

  const std::vector<bool> voiced = voicedUnits(text(kVoicingSlot), reading);
  const std::vector<Gap>& at = tracker.gaps();
  const std::vector<bool>& joined = tracker.joined();
  const std::vector<bool>& written = tracker.written();
  TranscriptionCuts cuts(trace.options, reading, ipa, kana);

  if (count) count(size_t(std::count(joined.begin() + 1, joined.end() - 1, false)) + 1);
  std::vector<bool> marks;
  std::pair<size_t, size_t> cut = cuts.valid() ? cuts.at(at[0].e) : std::pair<size_t, size_t>{0, 0};
  for (size_t w = 0; w < words.size();) {
    size_t last = w;
    uint64_t slots = tracker.slots()[w];
    while (last + 1 < words.size() && joined[last + 1]) slots |= tracker.slots()[++last];
    WordEntry e;
    e.word = input.substr(words[w].first, words[last].second - words[w].first);
    const size_t rs = at[w].e, re = std::max(at[last + 1].s, rs);
    e.reading = reading.substr(rs, re - rs);
    marks.assign(written.begin() + rs, written.begin() + re);
    for (size_t k = rs; k < re && k < voiced.size(); ++k)
      if (voiced[k]) slots |= uint64_t(1) << kVoicingSlot;
    if (cuts.valid()) {
      const std::pair<size_t, size_t> end = cuts.at(re);
      const size_t ie = std::max(end.first, cut.first), ke = std::max(end.second, cut.second);
      e.ipa = ipa.substr(cut.first, ie - cut.first);
      e.kana = kana.substr(cut.second, ke - cut.second);
      cut = cuts.at(at[last + 1].e);
      cut = {std::max(cut.first, ie), std::max(cut.second, ke)};
    }
    e.changes.reserve(size_t(std::popcount(slots)));
    for (int k = 1; k <= kVoicingSlot; ++k)
      if (slots >> k & 1) e.changes.push_back({k, trace.title(k), HelpLink(k)});
    entry(e, marks);
    w = last + 1;
  }
}

}  // namespace

namespace {

TraceView recordsView(std::span<const StepRecord> steps, const Options& options) {
  return {[steps](int k) -> const std::u16string& { return RecordText(steps, k); },
          [steps](int k) -> const std::u16string& { return steps[k].title; },
          [steps](int k) { return steps[k].changed; }, options};
}

TraceView globalsView() {
  return {[](int k) -> const std::u16string& { return StepText(k); },
          [](int k) -> const std::u16string& { return StepName[k]; }, [](int k) { return StepFlg[k]; },
          GlobalOptions()};
}

std::vector<WordEntry> collect(const TraceView& trace, const std::u16string& ipa, const std::u16string& kana) {
  std::vector<WordEntry> entries;
  forEachEntry(
      trace, ipa, kana, [&](WordEntry& e, const std::vector<bool>&) { entries.push_back(std::move(e)); },
      [&](size_t n) { entries.reserve(n); });
  return entries;
}

}  // namespace

std::vector<WordEntry> MakeWordEntries(std::span<const StepRecord> steps, const std::u16string& ipa,
                                       const std::u16string& kana, const Options& options) {
  if (steps.size() < size_t(kStepCount)) return {};
  return collect(recordsView(steps, options), ipa, kana);
}

void ForEachWordEntry(std::span<const StepRecord> steps, const std::u16string& ipa, const std::u16string& kana,
                      const WordEntryFn& entry, const Options& options) {
  if (steps.size() >= size_t(kStepCount)) forEachEntry(recordsView(steps, options), ipa, kana, entry);
}

void ForEachLastWordEntry(const std::u16string& ipa, const std::u16string& kana, const WordEntryFn& entry) {
  forEachEntry(globalsView(), ipa, kana, entry);
}

std::vector<WordEntry> LastWordEntries(const std::u16string& ipa, const std::u16string& kana) {
  return collect(globalsView(), ipa, kana);
}

}  // namespace sorimal
