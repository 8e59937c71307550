// The learner's view of a conversion: one entry for each word of the input as
// typed (split at spaces), with its reading Hangul, kana and IPA and the sound
// changes that touched it. Built once here from the step trace the driver
// records, and shown by the report, the page, the window and the command line.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "driver.h"
#include "options.h"

namespace sorimal {

// One step of the trace: its title, whether it changed the text, and the text
// it shows (the display text of StepText(k) for the globals).
// A step that changed nothing may leave its text empty and say that it is the
// text of the slot before (asBefore), so that the trace of a long line holds
// only the texts that differ; RecordText gives every slot's text either way.
struct StepRecord {
  std::u16string title;
  bool changed = false;
  std::u16string text;
  bool asBefore = false;
};
const std::u16string& RecordText(std::span<const StepRecord> steps, int k);

struct WordChange {
  int slot = 0;           // the step's slot, 1..41
  std::u16string title;   // the step's title (StepName)
  std::u16string help;    // its help page with the anchor, "nouonka.html#rule35" (no quotes, no folder)
};

struct WordEntry {
  std::u16string word;     // as typed, sentence marks and Latin included
  std::u16string reading;  // reading Hangul
  std::u16string kana;
  std::u16string ipa;
  std::vector<WordChange> changes;  // in slot order, each step once; empty: nothing changed the word
};

// The word entries of a conversion from its 43 step records and the IPA and
// kana of the whole text. A word is what the input holds between spaces
// (tabs, U+3000 and line breaks count as spaces); words that the preparation
// joined (a spacing row of slot 3: 할 수 -> 할쑤) are one entry, whose word
// keeps the space as typed. A sound change at the seam of two words that the
// cascades ran together (꽃 위 -> 꼬뒤) is listed for both. Slot 41 (voicing)
// is listed for a word whose reading has a voiced consonant: the reading
// Hangul does not show it, the kana and IPA do. The kana and IPA of a word
// are its part of the whole text's transcriptions. Time linear in the size of
// the texts.
std::vector<WordEntry> MakeWordEntries(std::span<const StepRecord> steps, const std::u16string& ipa,
                                       const std::u16string& kana, const Options& options = {});

// The same for the last conversion of the globals (StepName, StepFlg,
// StepText), whose IPA and kana the caller kept. Needs the step trace
// (StepTraceFlg) of that conversion.
std::vector<WordEntry> LastWordEntries(const std::u16string& ipa, const std::u16string& kana);

// The entries one at a time, for an output that writes them as they come:
// a long line has a word every few characters, and its entries held at once
// take some 400 bytes a word. With each entry come the units of its reading that a sound
// change wrote (slots 1 to 40), one flag per UTF-16 unit of the reading:
// what the report shows in red. Voicing changes no Hangul and marks nothing.
using WordEntryFn = std::function<void(const WordEntry&, const std::vector<bool>& written)>;
void ForEachWordEntry(std::span<const StepRecord> steps, const std::u16string& ipa, const std::u16string& kana,
                      const WordEntryFn& entry, const Options& options = {});
// The same for the last conversion of the globals, whose trace is read in
// place.
void ForEachLastWordEntry(const std::u16string& ipa, const std::u16string& kana, const WordEntryFn& entry);

}  // namespace sorimal
