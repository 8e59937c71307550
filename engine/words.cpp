#include "words.h"

namespace sorimal {

// First form: one entry for the whole text. The word split replaces it.
std::vector<WordEntry> MakeWordEntries(std::span<const StepRecord> steps, const std::u16string& ipa,
                                       const std::u16string& kana) {
  if (steps.size() < size_t(kStepCount)) return {};
  return {WordEntry{steps[0].text, steps[kReadingSlot].text, kana, ipa, {}}};
}

std::vector<WordEntry> LastWordEntries(const std::u16string& ipa, const std::u16string& kana) {
  std::vector<StepRecord> steps(kStepCount);
  for (int k = 0; k < kStepCount; ++k) steps[k] = {StepName[k], StepFlg[k], StepText(k)};
  return MakeWordEntries(steps, ipa, kana);
}

}  // namespace sorimal
