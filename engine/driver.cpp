#include "driver.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "notation.h"
#include "replace_list.h"
#include "report.h"
#include "rule_tables.h"
#include "transcription.h"

namespace sorimal {

std::array<std::u16string, kStepCount> StepName;
std::array<bool, kStepCount> StepFlg;
std::array<std::u16string, kStepCount> StepStr;

bool HFstMuonFlg = false;
bool HyojunFlg = false;
bool Geki_h_Flg = true;
bool Ji_Flg = true;
bool DV_S_Flg = true;
bool RMHTsuFlg = true;
bool GenBunFlg = true;
bool StepTraceFlg = true;
bool StepCopyFlg = true;
std::array<bool, kStepCount> StepAsBefore{};
std::u16string StepVoicing;

const std::u16string& StepText(int k) {
  while (k > 0 && StepAsBefore[k]) --k;
  return StepStr[k];
}

void ForEachVoicedPosition(const std::function<void(size_t)>& position) {
  const std::u16string& reading = StepText(kReadingSlot);
  const size_t n = std::min(reading.size(), StepVoicing.size());
  for (size_t i = 0, cp = 0; i < n; ++i) {
    // The low half of a surrogate pair is part of the code point before it.
    if (i > 0 && reading[i] >= 0xDC00 && reading[i] < 0xE000 && reading[i - 1] >= 0xD800 && reading[i - 1] < 0xDC00)
      continue;
    if (StepVoicing[i] == u'2') position(cp);
    ++cp;
  }
}

std::u16string GloSorih, GloIpa, GloKana;

const std::array<StepSlot, kStepCount>& StepSlots() {
  // The order of the sound changes. Slots 4-14 run on composed syllables,
  // slots 15-40 on the jamo string; each sees exactly what the one before
  // it wrote.
  static const std::array<StepSlot, kStepCount> slots = {{
      {0, u"原文", nullptr},
      {1, u"特殊な読み対応", KRspecial},
      {2, u"間違えやすい語の一時保護", TempProtect},
      {3, u"分かち書き調整", DelWakachi},
      {4, u"固有数詞＋助数詞の読み", func_KoyuSusi},
      {5, u"N挿入", func_NInsert},
      {6, u"ㅎ初声の無音化　その 1　単語で決まる無音化", func_MuonHFstSepa},
      {7, u"流音化しないㄴパッチム＋ㄹ初声", func_NotRyuonNN},
      {8, u"固有語合成語の濃音化", func_KoyuGosei},
      {9, u"接尾辞合成語の濃音化", func_NouonSetsubiji},
      {10, u"ㄹパッチム漢字語の濃音化", func_NouonKanjigo},
      {11, u"未来連体形の濃音化　その 1　分かち書きがない場合", func_NouonRFrequent},
      {12, u"未来連体形の濃音化　その2　分かち書きがある場合", func_NouonRFuture},
      {13, u"의の3変化　その 1　初声がㅇの場合のみ", func_Wi3Var},
      {14, u"27種の連音化　その1　語中の母音", func_Renon27InVo},
      {15, u"ㅎ初声の無音化　その2　前のパッチムとの関連性で決まる無音化", func_MuonHFst},
      {16, u"의の3変化　その2　初声がㅇ以外の場合", func_Wi3VarPlus},
      {17, u"口蓋音化　その 1　ㄷパッチム＋이", func_KougaionTI},
      {18, u"口蓋音化　その2　ㅌパッチム＋이、여、였", func_KougaionGTI},
      {19, u"口蓋音化　その3　ㄷパッチム＋히、혀、혔", func_KougaionTH},
      {20, u"口蓋音化　その4　ㄾパッチム＋이、여、였", func_KougaionRT},
      {21, u"ㅎパッチムの無音化　その 1　ㅎパッチム単独", func_MuonHPat},
      {22, u"ㅎパッチムの無音化　その2　ㅎを含む二重パッチム", func_MuonHDoublePat},
      {23, u"27種の連音化　その 2　母音で始まる助詞・語尾", func_Renon27},
      {24, u"ㅎパッチムの激音化", func_GekionHPat},
      {25, u"ㅎを含む二重パッチムの激音化", func_GekionHDoublePat},
      {26, u"[n][m]音の終声語幹の濃音化", func_NouonNMGokan},
      {27, u"ㄼ、ㄾパッチム語幹の濃音化", func_NouonRpRTGokan},
      {28, u"流音化　その 1　ㄹパッチム＋ㄴ初声", func_RyuonRN},
      {29, u"流音化　その2　ㄹを含む二重パッチム＋ㄴ初声", func_RyuonRDouble},
      {30, u"流音化　その3　ㄴパッチム＋ㄹ初声", func_RyuonNR},
      {31, u"7つの終声への集約　その１　ㄺパッチムを含む語", func_PatRK},
      {32, u"7種の連音化　その 1　母音で始まる単語", func_Renon7Word},
      {33, u"7種の連音化　その2　締め", func_Renon7},
      {34, u"ㅖの2変化", func_Ye2Var},
      {35, u"メインの濃音化　[k][t][p]音終声＋ㄱ、ㄷ、ㅂ、ㅅ、ㅈ初声", func_NouonMain},
      {36, u"ㄹ初声の鼻音化　その 1　[m][ŋ]音終声＋ㄹ初声", func_BionRFst},
      {37, u"ㄹ初声の鼻音化　その2　[k][p]音終声＋ㄹ初声　2段階鼻音化", func_BionRFst2Step},
      {38, u"メインの鼻音化　[k][t][p]音の終声＋ㄴ、ㅁ初声", func_BionMain},
      {39, u"ㅎ初声の激音化", func_GekionHFst},
      {40, u"7つの終声への集約　その２　締め", func_PatNorm},
      {41, u"有声音化", nullptr},
      {42, u"読みハングル", nullptr},
  }};
  return slots;
}

namespace {

constexpr int kFirstA = 4, kLastA = 14, kFirstB = 15, kLastB = 40;

// Placeholders. Quotes, brackets and sentence punctuation stand in the
// working text as a Unicode noncharacter with spaces, so that the rules, which
// take a space for a word boundary, see a word end before the mark and a word
// start after it, and no sound change crosses it (않습니다. keeps the tense
// ㅆ of 않습니다). The markers that steer the rules (| $ ^ μ Φ) become bare
// noncharacters when the user types them: they then pass through like any
// other non-Hangul character and steer nothing. Noncharacters never occur in
// real text (unlike stress marks or primes, which a user may type); the
// user's own are replaced by U+FFFD before conversion.
enum Spacing : unsigned char { kSpaceNone = 0, kSpaceBefore = 1, kSpaceAfter = 2, kSpaceBoth = 3 };
enum MarkKind : unsigned char { kBracket, kSentence, kMarker };
struct Placeholder {
  char16_t mark;
  Spacing spacing;
  MarkKind kind;
};
// Entry i is written as noncharacter U+FDD0 + i (the last one as U+FFFF).
constexpr Placeholder kPlaceholders[] = {
    {u'\'', kSpaceBoth, kBracket},    {u'"', kSpaceBoth, kBracket},     {u'\u201C', kSpaceAfter, kBracket},
    {u'\u201D', kSpaceBefore, kBracket}, {u'\u2018', kSpaceAfter, kBracket}, {u'\u2019', kSpaceBefore, kBracket},
    {u'(', kSpaceAfter, kBracket},     {u')', kSpaceBefore, kBracket},   {u'[', kSpaceAfter, kBracket},
    {u']', kSpaceBefore, kBracket},
    {u'.', kSpaceBoth, kSentence},      {u',', kSpaceBoth, kSentence},      {u'!', kSpaceBoth, kSentence},
    {u'?', kSpaceBoth, kSentence},      {u':', kSpaceBoth, kSentence},      {u';', kSpaceBoth, kSentence},
    {u'\u2026', kSpaceBoth, kSentence}, {u'\u3002', kSpaceBoth, kSentence}, {u'\u3001', kSpaceBoth, kSentence},
    {u'\uFF0C', kSpaceBoth, kSentence}, {u'\uFF0E', kSpaceBoth, kSentence}, {u'\uFF01', kSpaceBoth, kSentence},
    {u'\uFF1F', kSpaceBoth, kSentence}, {u'\uFF1A', kSpaceBoth, kSentence}, {u'\uFF1B', kSpaceBoth, kSentence},
    {u'~', kSpaceBoth, kSentence},      {u'\uFF5E', kSpaceBoth, kSentence}, {u'\u00B7', kSpaceBoth, kSentence},
    {u'|', kSpaceNone, kMarker},        {u'$', kSpaceNone, kMarker},        {u'\u03BC', kSpaceNone, kMarker},
    {u'\u03A6', kSpaceNone, kMarker},   {u'^', kSpaceNone, kMarker},
};
constexpr int kPlaceholderCount = int(std::size(kPlaceholders));
constexpr char16_t kNonCharFirst = 0xFDD0, kNonCharLast = 0xFDEF;
static_assert(kPlaceholderCount == kNonCharLast - kNonCharFirst + 2);

constexpr char16_t placeholderChar(int i) {
  return i < kPlaceholderCount - 1 ? char16_t(kNonCharFirst + i) : char16_t(0xFFFF);
}

int placeholderIndex(char16_t c) {
  if (c >= kNonCharFirst && c <= kNonCharLast) return c - kNonCharFirst;
  return c == 0xFFFF ? kPlaceholderCount - 1 : -1;
}

// The mark's entry in kPlaceholders, or -1. Built once: one lookup per
// character of the text.
int markIndex(char16_t c) {
  static const auto table = [] {
    std::array<signed char, 0x10000> t;
    t.fill(-1);
    for (int i = 0; i < kPlaceholderCount; ++i) t[kPlaceholders[i].mark] = static_cast<signed char>(i);
    return t;
  }();
  return table[c];
}

bool isHangul(char16_t c) {
  return isSyllable(c) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318E) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Which of the marker characters in the text are the user's own.
enum class Markers { kNone, kUser, kPrepared };

std::u16string filter(std::u16string_view s, Markers markers) {
  std::u16string out;
  out.reserve(s.size() + s.size() / 8 + 4);
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    // Noncharacters are the placeholders' own; U+nFFFE and U+nFFFF of the
    // other planes go too, so that no noncharacter of the input survives.
    if ((c >= kNonCharFirst && c <= kNonCharLast) || c == 0xFFFE || c == 0xFFFF) {
      out += u'\uFFFD';
      continue;
    }
    if ((c & 0xFC3F) == 0xD83F && i + 1 < n && s[i + 1] >= 0xDFFE && s[i + 1] <= 0xDFFF) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    const int m = markIndex(c);
    if (m < 0) {
      out += c;
      continue;
    }
    const Placeholder& p = kPlaceholders[m];
    if (p.kind == kMarker) {
      // In the program's own prepared text (the second convert) a bar between
      // two syllables is the one the preparation put there, and so is every Φ
      // (맛Φ없다: the preparation keeps 맛 from 없다 until liaison).
      const bool own = markers == Markers::kNone ||
                       (markers == Markers::kPrepared &&
                        (c == u'\u03A6' ||
                         (c == u'|' && i > 0 && i + 1 < n && isSyllable(s[i - 1]) && isSyllable(s[i + 1]))));
      out += own ? c : placeholderChar(m);
      continue;
    }
    size_t end = i + 1;
    if (p.kind == kSentence) {
      // A run of sentence marks is one boundary. It only matters next to
      // Hangul: 3.14, e.g. and v1.2 stay as they are.
      while (end < n && markIndex(s[end]) >= 0 && kPlaceholders[markIndex(s[end])].kind == kSentence) ++end;
      if (!(i > 0 && isHangul(s[i - 1])) && !(end < n && isHangul(s[end]))) {
        out.append(s.substr(i, end - i));
        i = end - 1;
        continue;
      }
    }
    for (size_t k = i; k < end; ++k) {
      const int mk = markIndex(s[k]);
      const Spacing sp = kPlaceholders[mk].spacing;
      if (sp & kSpaceBefore) out += u' ';
      out += placeholderChar(mk);
      if (sp & kSpaceAfter) out += u' ';
    }
    i = end - 1;
  }
  return out;
}

// Whether StepName holds the titles: they are written at the first
// conversion and again after InitEngine cleared the trace.
bool gTitlesWritten = false;

void writeTitles() {
  if (gTitlesWritten) return;
  for (int k = 0; k < kStepCount; ++k) StepName[k] = StepSlots()[k].title;
  gTitlesWritten = true;
}

// The title and flag of a slot the driver writes itself (0, 41, 42); its
// display text only when the trace is wanted (made by `display` then),
// otherwise emptied, so that no text of an earlier conversion is left in the
// trace.
template <class Display>
void recordLazy(int slot, bool flag, Display&& display) {
  writeTitles();
  StepFlg[slot] = flag;
  StepAsBefore[slot] = false;
  if (StepTraceFlg)
    StepStr[slot] = display();
  else
    StepStr[slot].clear();
}

// The other half of the working text: a step writes into it and the two are
// swapped, so that the steps of a conversion reuse the same two buffers.
std::u16string& scratch() {
  thread_local std::u16string s;
  return s;
}
constexpr size_t kScratchKept = 64 * 1024;

// The units and neighbouring pairs of the jamo string, shared by the steps of
// the second cascade that follow each other without changing it: most of
// those steps find nothing to do, and one whose patterns need a pair that is
// not there is passed over without a scan. (On the composed text of the
// first cascade the word lists are too large for the set to pay.)
struct SharedUnits {
  UnitSet units;
  bool valid = false;
};

// Runs slot's step on text (the result replaces it when the step changed
// it); the flag it returns. A step that changed nothing wrote its input back,
// or, told that its output is not read, nothing at all.
bool runStep(int slot, std::u16string& text, SharedUnits* shared) {
  std::u16string& out = scratch();
  bool flag;
  if (shared) {
    if (!shared->valid) {
      shared->units.assign(&text);
      shared->valid = true;
    }
    StepUnitsScope scope(text, shared->units, &out);
    flag = StepSlots()[slot].fn(text, out);
    if (flag) shared->valid = false;
  } else {
    flag = StepSlots()[slot].fn(text, out);
  }
  if (flag) text.swap(out);
  return flag;
}

// A line break ends a word like a space, and no sound change goes across it:
// 국⏎물 stays 국⏎물 (not 궁물), and the second line of 1월⏎1월 begins a word
// as the first does (이뤌⏎이뤌). So every line of a text is converted as a
// text of its own, exactly as if it had been typed alone: each rule that
// looks for a word start or end at the edge of the text finds one at the
// edge of each line, and no list row can join two lines (할⏎거야 is not
// 할거야). The line breaks are kept as typed: LF, CR LF, a lone CR, several
// in a row. An empty line between them holds no word and is passed over.
//
// The lines are converted a block at a time, step by step: a step runs over
// every line of the block before the next step, so that a word list's
// automaton, which may be large, is used on the whole block while it is in
// the cache. A block holds at most so many lines and code units.
constexpr size_t kBlockLines = 1024, kBlockUnits = 64 * 1024;

struct Line {
  std::u16string text;  // the working text
  std::u16string mid;   // the text the cascades started from
  std::u16string_view breaks;  // the line breaks after the line, in the filtered input
  bool run = true;      // false for an empty line between line breaks
  bool changed = false;  // by the slot that ran last
  SharedUnits units;
  // Where the text of the last slot that holds one shows the line, with its
  // breaks.
  size_t shownAt = 0, shownLen = 0;
};

struct Block {
  std::vector<Line> lines;
  size_t count = 0, units = 0;
  bool full() const { return count >= kBlockLines || units >= kBlockUnits; }
  // A line of the text; a string passed as an rvalue is taken over, not
  // copied (a text of one line).
  template <class Text>
  void add(Text&& text, std::u16string_view breaks, bool run) {
    if (count == lines.size()) lines.emplace_back();
    Line& l = lines[count++];
    l.text = std::forward<Text>(text);
    l.breaks = breaks;
    l.run = run;
    l.changed = false;
    l.units.valid = false;
    units += l.text.size();
  }
  std::span<Line> view() { return {lines.data(), count}; }
  void clear() {
    count = units = 0;
    // The lines keep only the room a line of running text needs.
    for (Line& l : lines) {
      if (l.text.capacity() > kScratchKept) l.text = std::u16string();
      if (l.mid.capacity() > kScratchKept) l.mid = std::u16string();
    }
  }
};

// The block a conversion works in, kept from one conversion to the next (the
// command line converts line after line).
Block& conversionBlock() {
  thread_local Block b;
  return b;
}

// Calls line(text, breaks, run) for each line of s, with the line breaks that
// follow it; a text without line breaks is one line, which is run even when
// empty, like any text.
template <class LineFn>
void splitLines(std::u16string_view s, LineFn&& line) {
  const size_t n = s.size();
  if (std::none_of(s.begin(), s.end(), IsLineBreak)) return line(s, std::u16string_view(), true);
  for (size_t start = 0; start < n;) {
    size_t end = start;
    while (end < n && !IsLineBreak(s[end])) ++end;
    size_t next = end;
    while (next < n && IsLineBreak(s[next])) ++next;
    line(s.substr(start, end - start), s.substr(end, next - end), end > start);
    start = next;
  }
}

// The trace of slots first..last, gathered a block of lines at a time: a
// slot's text is the texts its step gave the lines, with the line breaks
// between them, and its flag says whether the step changed any line. A slot
// holds a text of its own from the first block its step changed, and the
// first slot of a stage (`always`: its text is not the text of the slot
// before it) from the start; until then its text is that of the nearest slot
// before it that holds one, and a slot that changed no line is written at the
// end as the slot before it. For a text of one line this is that line's trace.
class SlotTrace {
 public:
  SlotTrace(int first, int last, std::initializer_list<int> always) : first_(first), last_(last) {
    writeTitles();
    for (int k = first; k <= last; ++k) StepStr[k].clear();
    for (const int k : always) always_[k] = started_[k] = StepTraceFlg;
  }

  // Slot k has run on every line of the block; display(text) is the display
  // text of a line's working text.
  template <class Display>
  void add(int k, std::span<Line> lines, Display&& display) {
    const bool any = std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.changed; });
    changed_[k] |= any;
    if (!StepTraceFlg) return;
    std::u16string& text = StepStr[k];
    if (!started_[k]) {
      if (!any) return;
      // The blocks before as the slot before showed them.
      text.assign(StepStr[lastStarted_], 0, blockStart_[lastStarted_]);
      started_[k] = true;
    }
    blockStart_[k] = text.size();
    for (Line& l : lines) {
      const size_t at = text.size();
      if (l.changed || always_[k]) {
        if (l.run) {
          if (text.empty())
            text = display(l.text);
          else
            text += display(l.text);
        }
        text += l.breaks;
      } else {
        text.append(StepStr[lastStarted_], l.shownAt, l.shownLen);
      }
      l.shownAt = at;
      l.shownLen = text.size() - at;
    }
    lastStarted_ = k;
  }

  void finish() {
    for (int k = first_; k <= last_; ++k) {
      StepFlg[k] = changed_[k];
      StepAsBefore[k] = false;
      if (!StepTraceFlg || started_[k]) continue;
      // A step that changed nothing shows the text of the slot before it:
      // copied, or, without StepCopyFlg, only marked as such.
      if (StepCopyFlg)
        StepStr[k] = StepStr[k - 1];
      else
        StepAsBefore[k] = true;
    }
  }

 private:
  int first_, last_;
  int lastStarted_ = 0;
  std::array<bool, kStepCount> always_{}, started_{}, changed_{};
  std::array<size_t, kStepCount> blockStart_{};  // where the current block's part of StepStr begins
};

// Runs slots first..last on every line of the block. `done`: the code units
// the blocks before came to. Each line is held to the limit of the whole text
// by the replacements; the lines together are held to it here.
void runSlots(int first, int last, std::span<Line> lines, SlotTrace& trace, size_t done) {
  const bool jamo = first >= kFirstB;
  const bool several = lines.size() > 1 || done > 0;
  for (int k = first; k <= last; ++k) {
    size_t units = done;
    for (Line& l : lines) {
      l.changed = l.run && runStep(k, l.text, jamo ? &l.units : nullptr);
      units += l.text.size();
    }
    if (several && units > TextLimit())
      throw TextTooLongError("the text grew beyond " + std::to_string(TextLimit()) +
                             " characters while the rules rewrote it; a word list probably has a row "
                             "that makes the text grow at every step");
    if (k <= 3)
      trace.add(k, lines, [](const std::u16string& t) { return VsRestore(t); });
    else if (!jamo)
      trace.add(k, lines, [](const std::u16string& t) { return VsRestore(DispPhiFilter(t)); });
    else
      trace.add(k, lines, [](const std::u16string& t) { return VsRestore(DispPhiFilter(FuncOne(t))); });
  }
}

// Slots 1 to 40 on a block of lines of the filtered text; appends their mid
// texts and readings to mid and sorih. Gives the length of the block's jamo
// strings, the longest texts it became.
size_t convertBlock(bool genBunFlg, std::span<Line> lines, SlotTrace& trace, size_t done, std::u16string& mid,
                    std::u16string& sorih) {
  // The second convert shows what the preparation would do, but converts the
  // text as it is.
  if (!genBunFlg)
    for (Line& l : lines) l.mid = l.text;
  runSlots(1, 3, lines, trace, done);
  for (Line& l : lines) {
    if (genBunFlg) {
      // μ and ^ only steer the preparation tables; the rules never see them.
      std::erase_if(l.text, [](char16_t c) { return c == u'\u03BC' || c == u'^'; });
      l.mid = l.text;
    } else {
      l.text = l.mid;
    }
  }
  runSlots(kFirstA, kLastA, lines, trace, done);
  for (Line& l : lines) {
    l.text = FuncNew(l.text);
    l.units.valid = false;
  }
  runSlots(kFirstB, kLastB, lines, trace, done);
  size_t units = 0;
  for (Line& l : lines) {
    units += l.text.size();
    // The bar kept ㄹ-stems apart from their endings through both cascades.
    std::erase(l.text, u'|');
    if (mid.empty())
      mid = std::move(l.mid);
    else
      mid += l.mid;
    mid += l.breaks;
    if (sorih.empty())
      sorih = VsRestore(FuncOne(l.text));
    else
      sorih += VsRestore(FuncOne(l.text));
    sorih += l.breaks;
  }
  return units;
}

// One cascade on every line of text, for MainConvA and MainConvB.
std::u16string runCascade(int first, int last, const std::u16string& text) {
  SlotTrace trace(first, last, {first});
  Block block;
  std::u16string out;
  size_t done = 0;
  const auto flush = [&] {
    runSlots(first, last, block.view(), trace, done);
    for (Line& l : block.view()) {
      done += l.text.size();
      out += l.text;
      out += l.breaks;
    }
    block.clear();
  };
  splitLines(text, [&](std::u16string_view t, std::u16string_view breaks, bool run) {
    block.add(t, breaks, run);
    if (block.full()) flush();
  });
  if (block.count) flush();
  trace.finish();
  return out;
}

// Sets the engine's text-size guard for one conversion: a word list whose
// rows make the text grow at every step stops with an error instead of
// exhausting memory. A number read out grows at most 6 times (-1%
// 마이너스일퍼센트, in jamo); the shipped lists make a text grow at most 3.5
// times (numerals read out before a counter: 99살 아흔아홉살, in jamo), and
// 2.1 times over a large corpus of running text; quotes and brackets become
// three units each. Sixteen times leaves a wide margin for the user's own
// rows; the fixed allowance covers short texts, which grow by at most about
// 1,400 units.
class TextLimitScope {
 public:
  static constexpr size_t kGrowth = 16;
  static constexpr size_t kAllowance = 65536;
  explicit TextLimitScope(size_t inputSize) : saved_(TextLimit()) {
    SetTextLimit(inputSize > (static_cast<size_t>(-1) - kAllowance) / kGrowth ? static_cast<size_t>(-1)
                                                                               : inputSize * kGrowth + kAllowance);
  }
  ~TextLimitScope() { SetTextLimit(saved_); }

 private:
  size_t saved_;
};

}  // namespace

void InitEngine() {
  HFstMuonFlg = false;
  HyojunFlg = false;
  StepTraceFlg = true;
  Geki_h_Flg = true;
  Ji_Flg = true;
  DV_S_Flg = true;
  RMHTsuFlg = true;
  StepCopyFlg = true;
  gTitlesWritten = false;
  for (int k = 0; k < kStepCount; ++k) {
    StepName[k].clear();
    StepFlg[k] = false;
    StepAsBefore[k] = false;
    StepStr[k].clear();
  }
  StepVoicing.clear();
}

std::u16string VsFilter(const std::u16string& s1) { return filter(s1, Markers::kUser); }

std::u16string VsFilterPrepared(const std::u16string& s1) { return filter(s1, Markers::kPrepared); }

std::u16string VsFilterPattern(std::u16string_view s1) { return filter(s1, Markers::kNone); }

bool IsSentenceMarkPlaceholder(char16_t c) {
  const int i = placeholderIndex(c);
  return i >= 0 && kPlaceholders[i].kind == kSentence;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

std::u16string VsRestore(const std::u16string& s1) {
  const auto isPlaceholder = [](char16_t c) { return placeholderIndex(c) >= 0; };
  if (std::none_of(s1.begin(), s1.end(), isPlaceholder)) return s1;
  // A placeholder takes its spaces back with it where they are still there:
  // a rule that joined words next to it may have taken one away.
  std::u16string out;
  out.reserve(s1.size());
  const size_t n = s1.size();
  for (size_t i = 0; i < n; ++i) {
    const int m = placeholderIndex(s1[i]);
    if (m < 0) {
      out += s1[i];
      continue;
    }
    const Spacing sp = kPlaceholders[m].spacing;
    if ((sp & kSpaceBefore) && !out.empty() && out.back() == u' ') out.pop_back();
    out += kPlaceholders[m].mark;
    if ((sp & kSpaceAfter) && i + 1 < n && s1[i + 1] == u' ') ++i;
  }
  return out;
}

std::u16string DispPhiFilter(const std::u16string& s1) {
  std::u16string s = s1;
  ReplaceStr(s, u"\u03A6", u" ");
  return s;
}

void MainConvA(const std::u16string& s1, std::u16string& sx) { sx = runCascade(kFirstA, kLastA, s1); }

void MainConvB(const std::u16string& v1, std::u16string& vx) { vx = runCascade(kFirstB, kLastB, v1); }

void GetPronun(bool genBunFlg, const std::u16string& s1, std::u16string& mid, std::u16string& sorih,
               std::u16string& ipa, std::u16string& kana) {
  BeginTableCheck();
  TextLimitScope limit(s1.size());

  recordLazy(0, true, [&] { return s1; });
  mid.clear();
  sorih.clear();
  {
    // The second convert takes the program's own prepared text, where a bar
    // between two syllables is the preparation's. Each text is let go once
    // the next is made from it: a long line is held only a few times over.
    std::u16string u = genBunFlg ? VsFilter(s1) : VsFilterPrepared(s1);
    SlotTrace trace(1, kLastB, {1, kFirstA, kFirstB});
    Block& block = conversionBlock();
    block.clear();
    size_t done = 0;
    const auto flush = [&] {
      done += convertBlock(genBunFlg, block.view(), trace, done, mid, sorih);
      block.clear();
    };
    // The lines are those of the input: no rule writes a line break, and no
    // word list row holds one (a row is a line of its file).
    if (std::none_of(u.begin(), u.end(), IsLineBreak)) {
      block.add(std::move(u), std::u16string_view(), true);
    } else {
      splitLines(u, [&](std::u16string_view text, std::u16string_view breaks, bool run) {
        block.add(text, breaks, run);
        if (block.full()) flush();
      });
    }
    if (block.count) flush();
    trace.finish();
  }
  // The working texts of a long line are let go before the transcription;
  // the steps' scratch keeps only the room a line of running text needs.
  if (scratch().capacity() > kScratchKept) scratch() = std::u16string();

  std::u16string usei;
  GetIPAKana(sorih, ipa, kana, usei);
  recordLazy(41, true, [&] { return VsRestore(getRefNumUsei(sorih, usei)); });
  recordLazy(42, true, [&] { return VsRestore(sorih); });
  if (StepTraceFlg)
    StepVoicing = std::move(usei);
  else
    StepVoicing.clear();
}

}  // namespace sorimal
