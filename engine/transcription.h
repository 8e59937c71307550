// Transcription of the reading Hangul into IPA and katakana, with the voicing
// decision (is this ㄱ ㄷ ㅂ ㅈ between voiced sounds?) made once for both.
#pragma once

#include <string>

#include "options.h"

namespace sorimal {

// One walk over the jamo string of s1 (the reading Hangul) that builds the IPA,
// the katakana and the voicing string usei: one digit per UTF-16 unit of s1,
// "2" for a syllable whose ㄱ ㄷ ㅂ ㅈ is voiced, "1" for any other syllable or
// Hangul jamo, "0" for every other unit. Characters that are not Hangul are
// copied into both transcriptions exactly as typed. The kana follow the kana
// options of o.
void GetIPAKana(const Options& o, const std::u16string& s1, std::u16string& ipa, std::u16string& kana,
                std::u16string& usei);

// IPA of one leading consonant. Usei_flg: it stands after a vowel or after
// final ㄴ ㅁ ㄹ ㅇ (ㄱ ㄷ ㅂ ㅈ become g d b ʤ); Shi_flg: ㅅ or ㅆ before ㅣ ㅑ ㅕ
// ㅛ ㅠ (s becomes ʃ). Empty for anything but a leading consonant.
std::u16string GetFstConsIPA(bool Usei_flg, bool Shi_flg, char16_t c1);
// IPA of one vowel jamo; empty for anything else.
std::u16string GetVowelIPA(char16_t c1);
// IPA of one trailing consonant: only the seven final sounds ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅇ
// have one (unreleased ᵏ ᵗ ᵖ); any other final gives the empty string.
std::u16string GetPatIPA(char16_t c1);
// Clean-up of generated IPA: final ㄹ before initial ㄹ is a long l, so "lr"
// becomes "ll" (설랄 sɔllal).
std::u16string IPASeikei(std::u16string s1);

}  // namespace sorimal
