#include "words.h"

namespace sorimal {

const std::u16string& RecordText(std::span<const StepRecord> steps, int k) {
  while (k > 0 && steps[k].asBefore) --k;
  return steps[k].text;
}

// First form: one entry for the whole text. The word split replaces it.
std::vector<WordEntry> MakeWordEntries(std::span<const StepRecord> steps, const std::u16string& ipa,
                                       const std::u16string& kana) {
  if (steps.size() < size_t(kStepCount)) return {};
  return {WordEntry{steps[0].text, RecordText(steps, kReadingSlot), kana, ipa, {}}};
}

std::vector<WordEntry> LastWordEntries(const std::u16string& ipa, const std::u16string& kana) {
  std::vector<StepRecord> steps(kStepCount);
  for (int k = 0; k < kStepCount; ++k) steps[k] = {StepName[k], StepFlg[k], StepText(k)};
  return MakeWordEntries(steps, ipa, kana);
}

}  // namespace sorimal
