// Transcription of the reading Hangul into IPA and katakana, with the voicing
// decision (is this ㄱ ㄷ ㅂ ㅈ between voiced sounds?) made once for both.
#pragma once

#include <string>

namespace sorimal {

// usei: one digit per character of s1: "2" voiced ㄱ ㄷ ㅂ ㅈ, "1" other
// syllable, "0" not Hangul.
void GetIPAKana(const std::u16string& s1, std::u16string& ipa, std::u16string& kana, std::u16string& usei);

}  // namespace sorimal
