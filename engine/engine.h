// The engine as a value: made from a folder of word lists and a set of
// options, it converts texts and returns the results, from any number of
// threads at once: its lists are shared read-only, each conversion keeps its
// own working texts, step trace and text limit. The globals of driver.h are a
// thin layer over one Engine for the window.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "rule_tables.h"
#include "words.h"

namespace sorimal {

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
  // With steps: a slot that changed nothing holds a copy of the text before
  // it instead of asBefore.
  bool stepCopies = false;
};

class Engine {
 public:
  // The 22 lists of a folder; an empty path: no lists. Throws TableError for
  // a list that exists but cannot be read.
  explicit Engine(const std::filesystem::path& tables, Options options = {});
  // Lists held in memory, by file name (TableFileNames()): the text of each
  // list file; a list not given is empty. Never looked for on disk.
  explicit Engine(const std::map<std::string, std::u16string>& lists, Options options = {});
  // Over a store of lists the caller keeps (the window's globals point it at
  // the *File paths).
  explicit Engine(std::shared_ptr<TableStore> tables, Options options = {});
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  const Options& options() const;
  // Keeps the lists as they were read (the first conversion, or the
  // constructor from a folder) instead of looking at every list file at each
  // conversion as the window does: for batch work, where an edited list is
  // picked up by a new Engine.
  void keepLists(bool on = true);

  // prepare: the first convert (the input as typed); false for the second,
  // which converts a prepared text as it is. Throws TextTooLongError,
  // TableError.
  Result convert(std::u16string_view text, bool prepare = true, Want want = {}) const;
  Result convert(std::u16string_view text, const Options& options, bool prepare = true, Want want = {}) const;

  // The conversion with its step trace written into steps (GetPronun writes
  // the window's globals this way); the four texts as in Result.
  void convertInto(std::u16string_view text, const Options& options, bool prepare, StepTrace& steps,
                   std::u16string& mid, std::u16string& reading, std::u16string& ipa, std::u16string& kana) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What the window's option flags (driver.h) say now, and the lists at the
// *File paths as a conversion starting now reads them: the options and lists
// of GetPronun, for code that runs a step of the window's conversion alone.
Options GlobalOptions();
std::shared_ptr<const TableSet> GlobalTables();

}  // namespace sorimal
