// The rule tables: the 22 hand-editable word lists (UTF-16LE comma text) that
// hold the engine's knowledge of Korean vocabulary.
//
// A list is parsed once per version of its file (path, size, modification
// time); rules build their patterns from it once per version too, through
// TableCache. An edited, added or deleted file takes effect at the next
// conversion.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "replace_list.h"

namespace sorimal {

// A list file exists but cannot be read (or a file the engine writes cannot be
// written). Carries the path and the system's reason.
class TableError : public std::runtime_error {
 public:
  TableError(std::filesystem::path path, std::string reason);
  const std::filesystem::path& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
};

using Row = std::vector<std::u16string>;

// How the bytes of a list file look. Lists are UTF-16LE; a file saved in
// another encoding reads as garbage, so it is recognised and named.
enum class TableEncoding { Utf16LE, Utf8, Utf16BE, Unknown };
TableEncoding DetectTableEncoding(std::string_view bytes);

// The largest list file that is read (16 MiB). The largest shipped list is
// about 100 KB; a list of half a million entries still fits. A file above it
// is refused with a TableError naming it: parsed, a list takes about 16 times
// its size in memory.
inline constexpr uintmax_t kTableSizeLimit = uintmax_t{16} << 20;

// One version of one list file: every line split into fields.
struct ParsedTable {
  std::vector<Row> lines;
  uint64_t generation = 0;  // unique per parse; 0 for a missing file
  TableEncoding encoding = TableEncoding::Utf16LE;

  // The enabled rows: at least minFields fields, field 1 one of the flags.
  std::vector<const Row*> rows(size_t minFields, std::initializer_list<std::u16string_view> flags = {u"1"}) const;
};

// The (field 2, field 3) pairs of the enabled rows, in file order: the shape of
// every list of plain replacements. A row with an empty field 2 is left out,
// as an empty pattern would rewrite every word.
std::vector<Replacement> RowPairs(const ParsedTable& t, std::initializer_list<std::u16string_view> flags = {u"1"});

// Line and field splitting of a whole file's text (already UTF-16).
std::vector<Row> ParseTableText(std::u16string_view text);
// Decodes the bytes of a file (UTF-16LE, optional FF FE mark).
std::u16string DecodeTableBytes(std::string_view bytes);

// The current version of the list at path: parsed again only when the file's
// size or modification time changed (or, while that time is only seconds old,
// its bytes). A missing file is an empty table. Throws TableError when the
// path exists but cannot be read as a file (unreadable, a folder, a device).
std::shared_ptr<const ParsedTable> LoadTable(const std::filesystem::path& path);

// Changes whenever LoadTable may give something new for a path it has given
// before (a new conversion outside snapshot mode, the cache cleared, ...).
uint64_t TableStateVersion();

// Rules derive patterns from one or more tables; T is rebuilt only when one of
// the tables' generations changed.
template <class T>
class TableCache {
 public:
  // build: T(const std::vector<std::shared_ptr<const ParsedTable>>&).
  template <class Build>
  const T& get(std::initializer_list<const std::filesystem::path*> paths, Build&& build) {
    // Called by a rule at every conversion: when nothing can have changed
    // (same paths, same table state) the lists are not looked up at all, and
    // nothing is allocated unless a table changed.
    const uint64_t version = TableStateVersion();
    bool current = value_ && paths_.size() == paths.size();
    if (current && version != version_) {
      size_t k = 0;
      for (const auto* p : paths)
        if (!(current = LoadTable(*p)->generation == gens_[k++])) break;
    }
    if (current) {
      size_t k = 0;
      for (const auto* p : paths)
        if (!(current = p->native() == paths_[k++])) break;
    }
    if (!current) {
      std::vector<std::shared_ptr<const ParsedTable>> tables;
      std::vector<uint64_t> gens;
      std::vector<std::filesystem::path::string_type> names;
      for (const auto* p : paths) {
        tables.push_back(LoadTable(*p));
        gens.push_back(tables.back()->generation);
        names.push_back(p->native());
      }
      value_ = std::make_unique<T>(build(tables));
      gens_ = std::move(gens);
      paths_ = std::move(names);
    }
    version_ = version;
    return *value_;
  }

 private:
  std::vector<uint64_t> gens_;
  std::vector<std::filesystem::path::string_type> paths_;
  uint64_t version_ = 0;
  std::unique_ptr<T> value_;
};

// Files are looked at (stat) at most once per conversion. GetPronun calls
// BeginTableCheck at its start. With the snapshot on (the command line, for a
// whole run) a list once read is never looked at again.
void BeginTableCheck();
void SetTableSnapshot(bool on);
// Drops every parsed list (tests).
void ClearTableCache();

// The 22 list paths, set together from one folder.
extern std::filesystem::path WiToIFile, KRspecialFile, TempProtectFile, RieulGokanFile,
    RemoveWakachi1File, KoyuSusiFile, NInsertFile, HFstNeedFile, HFstNeedHadaFile,
    NotRyuonNNFile, KoyuGoseiFile, NouonSetsubijiFile, NouonKanjigoFile, NouonRFrequentFile,
    NouonRFutureFile, InsideVowelFile, JyosiGobiFile, NouonNMGokanFile, KTSCGobiFile,
    NouonRpRTGokanFile, RKGokanFile, VowelWordFile;

// The file names of the 22 lists, in the order above.
const std::vector<std::string>& TableFileNames();
void SetTableFolder(const std::filesystem::path& folder);

// What is wrong with the lists in a folder, looked at once per run so that
// conversions never quietly go on without them.
struct TableWarning {
  enum Kind {
    kNoFolder,     // path: the folder, which is missing or not a folder
    kNoLists,      // path: the folder, which holds none of the 22 lists
    kNoUsableRow,  // path: a list with no row its rule would use
    kUtf8,         // path: a list saved as UTF-8
    kUtf16BE,      // path: a list saved as UTF-16BE
    kNotUtf16,     // path: a list that is no text in a known encoding (random bytes, an 8-bit code)
    kUnreadable,   // path: a list that cannot be read; reason says why
  };
  Kind kind;
  std::filesystem::path path;
  std::string reason;
};
std::vector<TableWarning> CheckTableFolder(const std::filesystem::path& folder);
// True when the warnings mean that no list is in use at all.
bool RunsWithoutLists(const std::vector<TableWarning>& warnings);
// The warning as one English sentence naming the file (the command line).
std::string TableWarningText(const TableWarning& w);

// Writes bytes to path as a whole: to a new temporary file beside it (created
// exclusively, so a planted file or link is never written through), flushed
// to disk, then renamed over path, which itself is replaced, not followed if
// it is a link. A failure leaves the old file and throws TableError. The new
// file keeps the old one's permissions, or gets mode (less the umask).
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0666);

// The same for a file written a piece at a time: the pieces go to the
// temporary file, and commit() puts it in place. Destroyed without commit()
// (after an error), the temporary file is removed and path is left as it was.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(std::filesystem::path path, unsigned mode = 0666);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  void write(std::string_view bytes);
  void commit();

 private:
  [[noreturn]] void fail(int err, const char* fallback);
  std::filesystem::path path_;
  std::string name_;
  int fd_ = -1;
};

}  // namespace sorimal
