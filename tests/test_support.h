// Shared helpers for the engine tests: temporary folders, word lists written
// as UTF-16LE files, and readable failure messages for UTF-16 strings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sorimal::test {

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

// Runs a step function and returns its output; the flag goes to *changed.
std::u16string Run(bool (*step)(const std::u16string&, std::u16string&), const std::u16string& in,
                   bool* changed = nullptr);

// The same on composed text for a second-cascade rule: decomposes, runs, composes.
std::u16string RunJamo(bool (*step)(const std::u16string&, std::u16string&), const std::u16string& in,
                       bool* changed = nullptr);

}  // namespace sorimal::test
