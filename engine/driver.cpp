#include "driver.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "notation.h"
#include "replace_list.h"
#include "rules.h"
#include "report.h"
#include "rule_tables.h"
#include "transcription.h"

namespace sorimal {

void ForEachVoicedPosition(std::u16string_view reading, std::u16string_view voicing,
                           const std::function<void(size_t)>& position) {
  const size_t n = std::min(reading.size(), voicing.size());
  for (size_t i = 0, cp = 0; i < n; ++i) {
    // The low half of a surrogate pair is part of the code point before it.
    if (i > 0 && reading[i] >= 0xDC00 && reading[i] < 0xE000 && reading[i - 1] >= 0xD800 && reading[i - 1] < 0xDC00)
      continue;
    if (voicing[i] == u'2') position(cp);
    ++cp;
  }
}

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

// The title and flag of a slot the driver writes itself (0, 41, 42); its
// display text only when the trace is wanted (made by `display` then),
// otherwise emptied, so that no text of an earlier conversion is left in the
// trace.
template <class Display>
void recordLazy(StepTrace& trace, int slot, bool flag, Display&& display) {
  trace.flags[slot] = flag;
  trace.asBefore[slot] = false;
  if (trace.wantTexts)
    trace.texts[slot] = display();
  else
    trace.texts[slot].clear();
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
bool runStep(const Conversion& conv, int slot, std::u16string& text, SharedUnits* shared) {
  std::u16string& out = scratch();
  bool flag;
  if (shared) {
    if (!shared->valid) {
      shared->units.assign(&text);
      shared->valid = true;
    }
    StepUnitsScope scope(text, shared->units, &out);
    flag = StepSlots()[slot].fn(conv, text, out);
    if (flag) shared->valid = false;
  } else {
    flag = StepSlots()[slot].fn(conv, text, out);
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
  SlotTrace(StepTrace& trace, int first, int last, std::initializer_list<int> always)
      : trace_(trace), str_(trace.texts), first_(first), last_(last) {
    for (int k = first; k <= last; ++k) str_[k].clear();
    for (const int k : always) always_[k] = started_[k] = trace.wantTexts;
  }

  // Slot k has run on every line of the block; display(text) is the display
  // text of a line's working text.
  template <class Display>
  void add(int k, std::span<Line> lines, Display&& display) {
    const bool any = std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.changed; });
    changed_[k] |= any;
    if (!trace_.wantTexts) return;
    std::u16string& text = str_[k];
    if (!started_[k]) {
      if (!any) return;
      // The blocks before as the slot before showed them.
      text.assign(str_[lastStarted_], 0, blockStart_[lastStarted_]);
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
        text.append(str_[lastStarted_], l.shownAt, l.shownLen);
      }
      l.shownAt = at;
      l.shownLen = text.size() - at;
    }
    lastStarted_ = k;
  }

  void finish() {
    for (int k = first_; k <= last_; ++k) {
      trace_.flags[k] = changed_[k];
      trace_.asBefore[k] = false;
      if (!trace_.wantTexts || started_[k]) continue;
      // A step that changed nothing shows the text of the slot before it:
      // copied, or, unless copies are wanted, only marked as such.
      if (trace_.copyTexts)
        str_[k] = str_[k - 1];
      else
        trace_.asBefore[k] = true;
    }
  }

 private:
  StepTrace& trace_;
  std::array<std::u16string, kStepCount>& str_;
  int first_, last_;
  int lastStarted_ = 0;
  std::array<bool, kStepCount> always_{}, started_{}, changed_{};
  std::array<size_t, kStepCount> blockStart_{};  // where the current block's part of the slot's text begins
};

// Runs slots first..last on every line of the block. `done`: the code units
// the blocks before came to. Each line is held to the limit of the whole text
// by the replacements; the lines together are held to it here.
void runSlots(const Conversion& conv, int first, int last, std::span<Line> lines, SlotTrace& trace, size_t done) {
  const bool jamo = first >= kFirstB;
  const bool several = lines.size() > 1 || done > 0;
  for (int k = first; k <= last; ++k) {
    size_t units = done;
    for (Line& l : lines) {
      l.changed = l.run && runStep(conv, k, l.text, jamo ? &l.units : nullptr);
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
size_t convertBlock(const Conversion& conv, bool genBunFlg, std::span<Line> lines, SlotTrace& trace, size_t done,
                    std::u16string& mid, std::u16string& sorih) {
  // The second convert shows what the preparation would do, but converts the
  // text as it is.
  if (!genBunFlg)
    for (Line& l : lines) l.mid = l.text;
  runSlots(conv, 1, 3, lines, trace, done);
  for (Line& l : lines) {
    if (genBunFlg) {
      // μ and ^ only steer the preparation tables; the rules never see them.
      std::erase_if(l.text, [](char16_t c) { return c == u'\u03BC' || c == u'^'; });
      l.mid = l.text;
    } else {
      l.text = l.mid;
    }
  }
  runSlots(conv, kFirstA, kLastA, lines, trace, done);
  for (Line& l : lines) {
    l.text = FuncNew(l.text);
    l.units.valid = false;
  }
  runSlots(conv, kFirstB, kLastB, lines, trace, done);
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
std::u16string runCascade(const Conversion& conv, StepTrace& steps, int first, int last, const std::u16string& text) {
  SlotTrace trace(steps, first, last, {first});
  Block block;
  std::u16string out;
  size_t done = 0;
  const auto flush = [&] {
    runSlots(conv, first, last, block.view(), trace, done);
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

void Convert(const Conversion& conv, bool genBunFlg, const std::u16string& s1, std::u16string& mid,
             std::u16string& sorih, std::u16string& ipa, std::u16string& kana, StepTrace& steps) {
  TextLimitScope limit(s1.size());

  recordLazy(steps, 0, true, [&] { return s1; });
  mid.clear();
  sorih.clear();
  {
    // The second convert takes the program's own prepared text, where a bar
    // between two syllables is the preparation's. Each text is let go once
    // the next is made from it: a long line is held only a few times over.
    std::u16string u = genBunFlg ? VsFilter(s1) : VsFilterPrepared(s1);
    SlotTrace trace(steps, 1, kLastB, {1, kFirstA, kFirstB});
    Block& block = conversionBlock();
    block.clear();
    size_t done = 0;
    const auto flush = [&] {
      done += convertBlock(conv, genBunFlg, block.view(), trace, done, mid, sorih);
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
  GetIPAKana(conv.options, sorih, ipa, kana, usei);
  recordLazy(steps, 41, true, [&] { return VsRestore(getRefNumUsei(sorih, usei)); });
  recordLazy(steps, 42, true, [&] { return VsRestore(sorih); });
  if (steps.wantTexts)
    steps.voicing = std::move(usei);
  else
    steps.voicing.clear();
}

std::u16string RunCascadeA(const Conversion& conv, StepTrace& steps, const std::u16string& s1) {
  return runCascade(conv, steps, kFirstA, kLastA, s1);
}

std::u16string RunCascadeB(const Conversion& conv, StepTrace& steps, const std::u16string& v1) {
  return runCascade(conv, steps, kFirstB, kLastB, v1);
}

}  // namespace sorimal
