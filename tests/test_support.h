// Shared helpers for the engine tests: temporary folders, word lists written
// as UTF-16LE files, readable failure messages for UTF-16 strings, and the
// table-driven check of a rule step.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rules.h"

namespace sorimal::test {

// Random texts and rows for the tests that check a fast path against the
// same rows spelt out: numbers below n, and words of least..most pieces.
class Draw {
 public:
  explicit Draw(unsigned seed) : rng_(seed) {}
  size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  std::u16string pick(const std::vector<std::u16string>& from, size_t least, size_t most) {
    std::u16string w;
    for (size_t n = least + below(most - least + 1); n-- > 0;) w += from[below(from.size())];
    return w;
  }

 private:
  std::mt19937 rng_;
};

// A field of a list row in double quotes.
inline std::u16string Quoted(const std::u16string& f) { return u"\"" + f + u"\""; }

// UTF-8 form of a UTF-16 string, for failure messages.
std::string U8(std::u16string_view s);

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes lines as a word-list file: UTF-16LE, with the FF FE mark unless
// bom is false, each line followed by eol.
void WriteTable(const std::filesystem::path& file, const std::vector<std::u16string>& lines, bool bom = true,
                std::u16string_view eol = u"\r\n");

// Points all 22 list paths at dir (usually a TempDir, empty or with a few
// lists written by the test) and drops every cached list.
void UseTableFolder(const std::filesystem::path& dir);

// Runs a step function as GetPronun would at this moment: with the options
// of the flags (HyojunFlg, HFstMuonFlg, ...) and the lists at the *File
// paths, looked at afresh. Gives the step's flag.
bool Call(StepFn step, const std::u16string& in, std::u16string& out);

// Runs a step function and returns its output; the flag goes to *changed.
std::u16string Run(StepFn step, const std::u16string& in, bool* changed = nullptr);

// The same on composed text for a second-cascade rule: decomposes, runs, composes.
std::u16string RunJamo(StepFn step, const std::u16string& in, bool* changed = nullptr);

// One input of a rule step and the output it must give.
struct StepCase {
  std::u16string in, out;
};

// Runs the step on each input and checks its output, and that its flag says
// whether the text changed. A failure names the input and the calling line.
void ExpectStep(StepFn step, const std::vector<StepCase>& cases,
                const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The same for a rule of the jamo cascade, with the cases written as composed
// text (see RunJamo).
void ExpectJamoStep(StepFn step, const std::vector<StepCase>& cases,
                    const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The bytes the program has taken from the heap and not given back, where the
// C library tells (glibc 2.33 and later); nullopt elsewhere.
std::optional<size_t> HeapInUse();

// A test with its own, at first empty, folder of word lists in place of the
// shipped ones.
class TableFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTableFolder(dir_.path()); }
  // Writes the list file `name` into the folder.
  void Table(const std::string& name, const std::vector<std::u16string>& lines) { WriteTable(dir_ / name, lines); }

  TempDir dir_;
};

}  // namespace sorimal::test
