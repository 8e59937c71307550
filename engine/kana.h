// Katakana for the reading Hangul. A leading consonant is written together
// with the vowel after it (ㄱ + ㅛ is キョ, voiced ギョ); a trailing consonant
// becomes a small kana (ㄱ ㇰ, ㄹ ㇽ, ㅁ ㇺ, ...); KanaSeiKei then tidies the
// sokuon that tense consonants bring. The kana options of the conversion
// (Options: kana_h, kana_ji, kana_short_diphthongs, kana_drop_initial_tsu)
// choose between the spellings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "options.h"

namespace sorimal {

// Kana of the leading consonant c1 with the vowel cc that follows it; empty
// when c1 is not a leading consonant, and no vowel kana when cc is not a vowel.
// Usei_flg: c1 stands between voiced sounds. Shi_flg is accepted for symmetry
// with GetFstConsIPA and not needed: the サ row already spells シャ, シュ, シ.
std::u16string GetFstConsKana(const Options& o, bool Usei_flg, bool Shi_flg, char16_t c1, char16_t cc);
// The same, appended to out.
void AppendFstConsKana(const Options& o, std::u16string& out, bool Usei_flg, char16_t c1, char16_t cc);

// Small kana of a trailing consonant; empty for anything but the seven final
// sounds ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅇ.
std::u16string GetPatKana(char16_t c1);
std::u16string_view PatKana(char16_t c1);

// Clean-up of a finished kana text: merges the ッ of a tense initial into a
// final ㄱ, ㄷ, ㄴ or ㅇ before it (국까 クㇰカ, 갇따 カッタ, 안따 アンタ), writes
// the final ㅂ as プ, and with kana_drop_initial_tsu drops a ッ at the start of the text or
// right after a space or a line break (까 カ).
std::u16string KanaSeiKei(const Options& o, std::u16string s1);

// The same clean-up on one stretch of generated kana inside a longer text:
// atWordStart tells whether the stretch begins the text or follows a space or
// a line break, so
// that the user's own characters around it are never rewritten.
std::u16string KanaSeiKeiRun(const Options& o, std::u16string run, bool atWordStart);
// The same on run[0..size) in place; gives the new size.
size_t KanaSeiKeiSpan(const Options& o, char16_t* run, size_t size, bool atWordStart);

}  // namespace sorimal
