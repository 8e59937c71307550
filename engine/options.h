// The options of a conversion: which reading the rules give and how the kana
// are written. They travel with each conversion, so that conversions with
// different options may run at the same time.
#pragma once

namespace sorimal {

// The six switches of a conversion.
struct Options {
  bool strong_h = false;             // silence initial ㅎ also after vowels and final ㅁ ㄹ ㅇ (HFstMuonFlg)
  bool standard = false;             // standard pronunciation; overrides strong_h (HyojunFlg)
  bool kana_h = true;                // kana: aspirated consonants with an h mark (Geki_h_Flg)
  bool kana_ji = true;               // kana: voiced ㅈ as ジ rather than ヂ (Ji_Flg)
  bool kana_short_diphthongs = true; // kana: ドゥエ as デ (DV_S_Flg)
  bool kana_drop_initial_tsu = true; // kana: no ッ for a word-initial tense consonant (RMHTsuFlg)
  bool operator==(const Options&) const = default;
};

}  // namespace sorimal
