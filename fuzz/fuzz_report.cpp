// The report page written from arbitrary step traces.
#include "driver.h"
#include "fuzz_support.h"
#include "report.h"

using namespace sorimal;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WorkHTMLFile = fuzz::ScratchFolder("report") / "StepFile.html";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text is cut into 45 pieces at U+0000: 43 step texts, the IPA and the kana.
  const std::u16string all = fuzz::Units(data, size);
  std::u16string pieces[kStepCount + 2];
  size_t k = 0;
  for (char16_t c : all) {
    if (c == 0 && k + 1 < kStepCount + 2) {
      ++k;
      continue;
    }
    pieces[k].push_back(c);
  }
  for (int i = 0; i < kStepCount; ++i) {
    StepName[i] = StepSlots()[i].title;
    StepStr[i] = pieces[i];
    StepFlg[i] = i == 0 || i >= 41 || (!pieces[i].empty() && (pieces[i][0] & 1));
  }
  StepStr[41] = getRefNumUsei(pieces[41], pieces[0]);
  MakeWorkFile(pieces[kStepCount], pieces[kStepCount + 1]);
  return 0;
}
