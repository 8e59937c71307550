// The engine as a value: made from a folder of word lists and a set of
// options, it converts texts and returns the results, from any number of
// threads at once. The globals of driver.h are a thin layer over one Engine
// for the window.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "words.h"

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

struct Result {
  std::u16string mid;      // the prepared text the cascades started from
  std::u16string reading;  // reading Hangul
  std::u16string ipa;
  std::u16string kana;
  std::vector<StepRecord> steps;  // the 43 step records, when asked for
  std::vector<size_t> voiced;     // with the steps: code-point positions of voiced consonants in the reading
  std::vector<WordEntry> words;   // when asked for
};

// What a conversion gives besides the four texts.
struct Want {
  bool steps = false;
  bool words = false;
};

class Engine {
 public:
  // The 22 lists of a folder; an empty path: no lists. Throws TableError for
  // a list that exists but cannot be read.
  explicit Engine(const std::filesystem::path& tables, Options options = {});
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  const Options& options() const;

  // prepare: the first convert (the input as typed); false for the second,
  // which converts a prepared text as it is. Throws TextTooLongError,
  // TableError.
  Result convert(std::u16string_view text, bool prepare = true, Want want = {}) const;
  Result convert(std::u16string_view text, const Options& options, bool prepare = true, Want want = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sorimal
