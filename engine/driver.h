// The conversion driver: punctuation protection, input preparation, the two
// rule cascades, composition, transcription, and the 43-slot step trace.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "placeholders.h"

namespace sorimal {

// The step functions (rules.h) take the conversion they run in.
struct Conversion;
using StepFn = bool (*)(const Conversion& conv, const std::u16string& input, std::u16string& output);

inline constexpr int kStepCount = 43;
// The slots of the voicing marks and of the reading Hangul, which the driver
// writes itself after the cascades.
inline constexpr int kVoicingSlot = 41, kReadingSlot = 42;

// The window's globals (globals.cpp): the step trace of the last conversion
// of GetPronun, slots 0..42.
extern std::array<std::u16string, kStepCount> StepName;
extern std::array<bool, kStepCount> StepFlg;
extern std::array<std::u16string, kStepCount> StepStr;

// Options read by GetPronun at the next conversion.
extern bool HFstMuonFlg;  // silence initial ㅎ also after vowels and final ㅁ ㄹ ㅇ
extern bool HyojunFlg;    // standard pronunciation: initial ㅎ never silenced, 례 kept (overrides HFstMuonFlg)
extern bool Geki_h_Flg;   // kana: write aspirated consonants with an h mark
extern bool Ji_Flg;       // kana: voiced ㅈ as ジ rather than ヂ
extern bool DV_S_Flg;     // kana: short form of diphthongs (ドゥエ as デ)
extern bool RMHTsuFlg;    // kana: drop the ッ of a word-initial tense consonant
extern bool GenBunFlg;    // set by the window before each conversion
// Whether a conversion writes the display texts of the step trace (StepStr).
// They are read only by the report and by the command line's --json and
// --trace; without them StepStr is left empty, while StepName and StepFlg are
// still filled. InitEngine turns it on.
extern bool StepTraceFlg;
// With StepTraceFlg: whether a slot whose text is the one of the slot before it
// (a step that changed nothing) keeps a copy of that text in StepStr. On after
// InitEngine (the window and the report read StepStr). The command line turns
// it off, so that the trace of a long line holds only the texts that differ:
// such a slot's StepStr is then empty and StepAsBefore says so, and
// StepText(k) gives every slot's text either way.
extern bool StepCopyFlg;
extern std::array<bool, kStepCount> StepAsBefore;
const std::u16string& StepText(int k);
// The voicing of the reading Hangul of the last conversion, one digit per
// unit of StepStr[42] ("2" a voiced ㄱ ㄷ ㅂ ㅈ, "1" another syllable, "0" not
// Hangul), which slot 41 shows as red marks. Written with the step texts.
extern std::u16string StepVoicing;
// The voiced consonants of the last conversion as positions in its reading
// (StepText(42)), counted in code points from 0: what slot 41 shows in red,
// for the outputs that give the step texts as plain text.
void ForEachVoicedPosition(const std::function<void(size_t)>& position);

// Last results, kept by the caller.
extern std::u16string GloSorih, GloIpa, GloKana;

// Where one conversion writes its step trace: the titles are those of
// StepSlots(); flags[k] whether slot k changed the text; with wantTexts the
// display texts, where a slot that changed nothing holds a copy of the text
// of the slot before it (copyTexts) or is left empty with asBefore[k] set; and
// the voicing of the reading (see StepVoicing). The window's globals are one
// such trace, an Engine's conversion has its own.
struct StepTrace {
  std::array<std::u16string, kStepCount>& texts;
  std::array<bool, kStepCount>& flags;
  std::array<bool, kStepCount>& asBefore;
  std::u16string& voicing;
  bool wantTexts = true;
  bool copyTexts = true;
};

// One conversion with its options and lists: GetPronun's work, with the step
// trace written to steps. Throws TextTooLongError and TableError.
void Convert(const Conversion& conv, bool genBunFlg, const std::u16string& s1, std::u16string& mid,
             std::u16string& sorih, std::u16string& ipa, std::u16string& kana, StepTrace& steps);
// The two cascades alone (MainConvA, MainConvB), each filling its slots.
std::u16string RunCascadeA(const Conversion& conv, StepTrace& steps, const std::u16string& s1);
std::u16string RunCascadeB(const Conversion& conv, StepTrace& steps, const std::u16string& v1);
// The voiced consonants of a reading as code-point positions, from its
// voicing string.
void ForEachVoicedPosition(std::u16string_view reading, std::u16string_view voicing,
                           const std::function<void(size_t)>& position);

// One row of the driver's order: the slot, its title, its step function.
struct StepSlot {
  int slot;
  const char16_t* title;
  StepFn fn;  // nullptr for the slots the driver writes itself (0, 41, 42)
};
// All 43 slots in order.
const std::array<StepSlot, kStepCount>& StepSlots();

// Gives the option flags their start values and clears the step trace.
void InitEngine();

void GetPronun(bool genBunFlg, const std::u16string& s1, std::u16string& mid, std::u16string& sorih,
               std::u16string& ipa, std::u16string& kana);
void MainConvA(const std::u16string& s1, std::u16string& sx);
void MainConvB(const std::u16string& v1, std::u16string& vx);

}  // namespace sorimal
