// PLACEHOLDER until the transcription is written.
#include "transcription.h"

namespace sorimal {

void GetIPAKana(const std::u16string& s1, std::u16string& ipa, std::u16string& kana, std::u16string& usei) {
  ipa.clear();
  kana.clear();
  usei.assign(s1.size(), u'1');
}

}  // namespace sorimal
