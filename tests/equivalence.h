// Every result of the conversion, written as text, for a corpus of lines under
// each combination of word lists and options: the record that the equivalence
// test compares with the one kept in tests/data. scripts/expected.sh writes
// that record anew when a list or a rule is changed on purpose.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sorimal::equivalence {

// The shipped word lists or none at all, and the six options. kanaOnly: the
// run differs from the one before it only in a kana option, which touches the
// kana and nothing else; its record holds the kana only.
struct Config {
  bool shipped = true;
  bool strongH = false;  // HFstMuonFlg
  bool standard = false;  // HyojunFlg
  bool kanaH = true;     // Geki_h_Flg
  bool ji = true;        // Ji_Flg
  bool shortDiphthong = true;  // DV_S_Flg
  bool dropTsu = true;   // RMHTsuFlg
  bool kanaOnly = false;
  std::string Name() const;
};

// Every combination: for each choice of lists and of the reading (everyday,
// everyday with strong ㅎ silencing, standard), first the
// default kana options (full record), then the other fifteen kana ones.
std::vector<Config> Configs();

// The non-empty lines of a UTF-8 file.
std::vector<std::u16string> ReadLines(const std::filesystem::path& file);

// Sets the options and the word lists of config (empty: the folder `none`).
void Apply(const Config& config, const std::filesystem::path& shipped, const std::filesystem::path& none);

// One record line per result of converting each line under the options now
// set; with trace, the step trace too (every flag, and each step text that
// differs from the one before it: slot 0 is compared with the input, slot 42
// with the reading). The kana of the run before (base, one per
// line) shortens a kana-only record to "=" where it is the same.
std::vector<std::string> Record(const std::vector<std::u16string>& lines, bool kanaOnly, bool trace,
                                std::vector<std::string>* kana, const std::vector<std::string>* base);

// A kana-only record line for kana (UTF-8) against the kana of the base run,
// and the kana it stands for.
std::string KanaChange(const std::string& kana, const std::string& base);
std::string ApplyKanaChange(const std::string& change, const std::string& base);

// The slot titles, one line each.
std::vector<std::string> TitleLines();

}  // namespace sorimal::equivalence
