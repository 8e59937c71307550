// The conversion driver: punctuation protection, input preparation, the two
// rule cascades, composition, transcription, and the 43-slot step trace.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "rules.h"

namespace sorimal {

inline constexpr int kStepCount = 43;
// The slots of the voicing marks and of the reading Hangul, which the driver
// writes itself after the cascades.
inline constexpr int kVoicingSlot = 41, kReadingSlot = 42;

// Step trace of the last conversion, slots 0..42.
extern std::array<std::u16string, kStepCount> StepName;
extern std::array<bool, kStepCount> StepFlg;
extern std::array<std::u16string, kStepCount> StepStr;

// Options read by the engine at the next conversion.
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

// Punctuation and typed markers to placeholders and back. VsFilter takes the
// user's text: every marker in it is the user's own and steers no rule.
// VsFilterPrepared takes a text prepared by the program (the second convert):
// a bar between two syllables is the preparation's. VsFilterPattern takes a
// word-list pattern, whose markers are the list's, so that a row written with
// a mark finds that mark in the text. Noncharacters become U+FFFD.
std::u16string VsFilter(const std::u16string& s1);
std::u16string VsFilterPrepared(const std::u16string& s1);
std::u16string VsFilterPattern(std::u16string_view s1);
std::u16string VsRestore(const std::u16string& s1);
// True for the placeholder of a sentence mark (. , ! ? and the like).
bool IsSentenceMarkPlaceholder(char16_t c);
// True for LF and CR. A line break ends a word: GetPronun reads each line of a
// text as if it were typed alone, and the kana treat a line start as a word
// start.
bool IsLineBreak(char16_t c);
std::u16string DispPhiFilter(const std::u16string& s1);

}  // namespace sorimal
