#include "driver.h"

#include <algorithm>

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
bool Geki_h_Flg = true;
bool Ji_Flg = true;
bool DV_S_Flg = true;
bool RMHTsuFlg = true;
bool GenBunFlg = true;
bool StepTraceFlg = true;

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

// Quotes and brackets become placeholders with spaces, so that the rules
// (which treat a space as a word boundary) see quoted words as words.
struct Placeholder {
  const char16_t* mark;
  const char16_t* placeholder;
};
constexpr Placeholder kPlaceholders[] = {
    {u"'", u" \u01C1 "},   {u"\"", u" \u01C0 "},  {u"\u201C", u"\u2036 "}, {u"\u201D", u" \u2033"},
    {u"\u2018", u"\u2035 "}, {u"\u2019", u" \u2032"}, {u"(", u"\u02C8 "},     {u")", u" \u02CC"},
    {u"[", u"\u2045 "},    {u"]", u" \u2046"},
};

// The title and flag of a slot; its display text only when the trace is
// wanted (made by `display` then), otherwise emptied, so that no text of an
// earlier conversion is left in the trace.
template <class Display>
void recordLazy(int slot, bool flag, Display&& display) {
  // The title is written only when it is not there yet (the first
  // conversion, or after InitEngine cleared the trace).
  static const auto titles = [] {
    std::array<std::u16string_view, kStepCount> t;
    for (int k = 0; k < kStepCount; ++k) t[k] = StepSlots()[k].title;
    return t;
  }();
  if (!SameText(StepName[slot], titles[slot])) StepName[slot] = titles[slot];
  StepFlg[slot] = flag;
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

// The units and neighbouring pairs of the jamo string, shared by the steps of
// the second cascade that follow each other without changing it: most of
// those steps find nothing to do, and one whose patterns need a pair that is
// not there is passed over without a scan. (On the composed text of the
// first cascade the word lists are too large for the set to pay.)
struct SharedUnits {
  UnitSet units;
  bool valid = false;
};

// Runs slot's step on text (the result replaces it); the flag it returns.
bool runStep(int slot, std::u16string& text, SharedUnits* shared) {
  std::u16string& out = scratch();
  bool flag;
  if (shared) {
    if (!shared->valid) {
      shared->units.assign(&text);
      shared->valid = true;
    }
    StepUnitsScope scope(text, shared->units);
    flag = StepSlots()[slot].fn(text, out);
    if (flag) shared->valid = false;
  } else {
    flag = StepSlots()[slot].fn(text, out);
  }
  text.swap(out);
  return flag;
}

// Runs one cascade slot: the rule, its flag and its display text. A rule that
// changed nothing shows the same text as the slot before it in its cascade.
void runSlot(int slot, std::u16string& text, bool jamoText, bool firstOfCascade, SharedUnits* shared) {
  const bool flag = runStep(slot, text, shared);
  recordLazy(slot, flag, [&] {
    if (!flag && !firstOfCascade) return StepStr[slot - 1];
    return VsRestore(DispPhiFilter(jamoText ? FuncOne(text) : text));
  });
}

// Lifts the engine's text-size guard for one conversion: a word list whose
// rows make the text grow at every step stops with an error instead of
// exhausting memory.
class TextLimitScope {
 public:
  explicit TextLimitScope(size_t inputSize) : saved_(TextLimit()) {
    SetTextLimit(inputSize * 100 + 1000000);
  }
  ~TextLimitScope() { SetTextLimit(saved_); }

 private:
  size_t saved_;
};

}  // namespace

void InitEngine() {
  HFstMuonFlg = false;
  StepTraceFlg = true;
  Geki_h_Flg = true;
  Ji_Flg = true;
  DV_S_Flg = true;
  RMHTsuFlg = true;
  for (int k = 0; k < kStepCount; ++k) {
    StepName[k].clear();
    StepFlg[k] = false;
    StepStr[k].clear();
  }
}

std::u16string VsFilter(const std::u16string& s1) {
  std::u16string s = s1;
  for (const auto& p : kPlaceholders) ReplaceStr(s, p.mark, p.placeholder);
  return s;
}

std::u16string VsRestore(const std::u16string& s1) {
  // Every placeholder holds one of these marks; most texts have none.
  const auto isMark = [](char16_t c) {
    return c == 0x01C1 || c == 0x01C0 || c == 0x2036 || c == 0x2033 || c == 0x2035 || c == 0x2032 ||
           c == 0x02C8 || c == 0x02CC || c == 0x2045 || c == 0x2046;
  };
  if (std::none_of(s1.begin(), s1.end(), isMark)) return s1;
  std::u16string s = s1;
  for (const auto& p : kPlaceholders) ReplaceStr(s, p.placeholder, p.mark);
  return s;
}

std::u16string DispPhiFilter(const std::u16string& s1) {
  std::u16string s = s1;
  ReplaceStr(s, u"\u03A6", u" ");
  return s;
}

void MainConvA(const std::u16string& s1, std::u16string& sx) {
  sx = s1;
  for (int k = kFirstA; k <= kLastA; ++k) runSlot(k, sx, false, k == kFirstA, nullptr);
}

void MainConvB(const std::u16string& v1, std::u16string& vx) {
  vx = v1;
  SharedUnits shared;
  for (int k = kFirstB; k <= kLastB; ++k) runSlot(k, vx, true, k == kFirstB, &shared);
}

void GetPronun(bool genBunFlg, const std::u16string& s1, std::u16string& mid, std::u16string& sorih,
               std::u16string& ipa, std::u16string& kana) {
  BeginTableCheck();
  TextLimitScope limit(s1.size());

  recordLazy(0, true, [&] { return s1; });
  const std::u16string t = VsFilter(s1);

  // Slots 1-3: the preparation steps, each on the one before.
  std::u16string u = t;
  for (int k = 1; k <= 3; ++k) {
    const bool flag = runStep(k, u, nullptr);
    recordLazy(k, flag, [&] { return VsRestore(u); });
  }
  // μ and ^ only steer the preparation tables; the rules never see them.
  ReplaceStr(u, u"\u03BC", u"");
  ReplaceStr(u, u"^", u"");

  mid = genBunFlg ? u : t;
  std::u16string a, b;
  MainConvA(mid, a);
  MainConvB(FuncNew(a), b);
  // The bar kept ㄹ-stems apart from their endings through both cascades.
  ReplaceStr(b, u"|", u"");
  sorih = VsRestore(FuncOne(b));

  std::u16string usei;
  GetIPAKana(sorih, ipa, kana, usei);
  recordLazy(41, true, [&] { return VsRestore(getRefNumUsei(sorih, usei)); });
  recordLazy(42, true, [&] { return VsRestore(sorih); });
}

}  // namespace sorimal
