// The rule tables: the 22 hand-editable word lists (UTF-16LE comma text) that
// hold the engine's knowledge of Korean vocabulary.
//
// A list is parsed once per version of its file (path, size, modification
// time); rules build their patterns from it once per version too, through
// TableCache. An edited, added or deleted file takes effect at the next
// conversion. Each Engine keeps its own lists (TableStore); a conversion reads
// one TableSet from start to end.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

// The 22 lists, in the order of TableFileNames().
enum class Table : uint8_t {
  WiToI, KRspecial, TempProtect, RieulGokan, RemoveWakachi1, KoyuSusi, NInsert, HFstNeed, HFstNeedHada,
  NotRyuonNN, KoyuGosei, NouonSetsubiji, NouonKanjigo, NouonRFrequent, NouonRFuture, InsideVowel, JyosiGobi,
  NouonNMGokan, KTSCGobi, NouonRpRTGokan, RKGokan, VowelWord,
};
inline constexpr size_t kTableCount = 22;
using TablePaths = std::array<std::filesystem::path, kTableCount>;
using TablePathRefs = std::array<const std::filesystem::path*, kTableCount>;
// The paths of the 22 lists in folder; an empty folder: every path empty, so
// that every list is empty.
TablePaths TablePathsIn(const std::filesystem::path& folder);

// Parsed list files by path: a file is parsed again only when its size or
// modification time changed (or, while that time is only seconds old, its
// bytes). A missing file is an empty table. Safe to use from many threads.
class TableFiles {
 public:
  TableFiles();
  ~TableFiles();
  TableFiles(const TableFiles&) = delete;
  TableFiles& operator=(const TableFiles&) = delete;

  // The version of the file at path. A file already looked at in this check
  // (the same `check` number) or, with snapshot, ever read is not looked at
  // again. Throws TableError when the path exists but cannot be read as a
  // file (unreadable, a folder, a device).
  std::shared_ptr<const ParsedTable> load(const std::filesystem::path& path, uint64_t check, bool snapshot);
  void clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What one conversion reads: one version of each of the 22 lists, and what
// the rules built from them, each built once for the versions it was built
// from. A conversion holds its set while it runs, whatever changes on disk in
// the meantime; many conversions may share one set.
class TableSet {
 public:
  using Tables = std::vector<std::shared_ptr<const ParsedTable>>;
  explicit TableSet(std::array<std::shared_ptr<const ParsedTable>, kTableCount> tables);
  ~TableSet();
  TableSet(const TableSet&) = delete;
  TableSet& operator=(const TableSet&) = delete;

  const ParsedTable& table(Table t) const { return *tables_[static_cast<size_t>(t)]; }

  // The value that build(tables) gives for the tables ids, under key (one key
  // per kind of built list, see TableCache). Built by the first conversion
  // that asks and shared, read only, by every other.
  template <class T, class Build>
  const T& built(size_t key, std::initializer_list<Table> ids, Build&& build) const {
    const void* value = fast_[key].load(std::memory_order_acquire);
    if (!value)
      value = buildSlow(key, ids, [&](const Tables& tables) -> std::shared_ptr<const void> {
        return std::make_shared<const T>(build(tables));
      });
    return *static_cast<const T*>(value);
  }

  // The most kinds of built lists (TableCache objects) a program may have.
  static constexpr size_t kMaxBuilt = 64;

 private:
  friend class TableStore;
  struct Built {
    std::vector<Table> ids;
    std::vector<uint64_t> generations;
    std::shared_ptr<const void> value;
  };
  const void* buildSlow(size_t key, std::initializer_list<Table> ids,
                        const std::function<std::shared_ptr<const void>(const Tables&)>& build) const;
  // Takes over what `older` built from lists that this set holds in the same
  // version.
  void inherit(const TableSet& older);

  std::array<std::shared_ptr<const ParsedTable>, kTableCount> tables_;
  mutable std::array<std::atomic<const void*>, kMaxBuilt> fast_{};
  mutable std::mutex mutex_;
  mutable std::array<Built, kMaxBuilt> built_;
};

// The lists of one Engine: their paths and the files and sets read from them.
// Safe to use from many threads.
class TableStore {
 public:
  // files: where the list files are parsed and kept; by default the store's
  // own.
  explicit TableStore(TablePaths paths, std::shared_ptr<TableFiles> files = nullptr);
  // Lists given as their texts (by file name, as TableFileNames() spells
  // them), fixed for the store's life; a list not given is empty.
  explicit TableStore(const std::map<std::string, std::u16string>& texts);

  // Points the store at other files; the next set reads them.
  void setPaths(const TablePaths& paths);
  // The same from the variables (the window's), copied only when one changed.
  void setPaths(const TablePathRefs& paths);
  // The set a conversion starting now reads: every list file is looked at
  // (unless the snapshot mode of SetTableSnapshot is on and the lists were
  // read before), and a new set is made only when one of them changed.
  // Throws TableError for a list that exists but cannot be read.
  std::shared_ptr<const TableSet> current();
  // With on, the store keeps the lists it has read as the snapshot mode
  // does, for this store alone: batch work then does not look at 22 files
  // for every line.
  void setSnapshot(bool on) { snapshot_ = on; }

 private:
  std::atomic<bool> snapshot_{false};
  std::mutex mutex_;
  TablePaths paths_;
  std::shared_ptr<TableFiles> files_;
  std::shared_ptr<const TableSet> set_;
  uint64_t clearSeen_ = 0;
  bool fixed_ = false;
};

// One kind of list a rule builds from its tables: a function-local static
// names it, and each TableSet keeps the value.
template <class T>
class TableCache {
 public:
  TableCache() : key_(NextBuiltKey()) {}
  // build: T(const TableSet::Tables&), the tables in the order of ids.
  template <class Build>
  const T& get(const TableSet& tables, std::initializer_list<Table> ids, Build&& build) const {
    return tables.built<T>(key_, ids, std::forward<Build>(build));
  }

 private:
  static size_t NextBuiltKey();
  size_t key_;
};
size_t NewBuiltKey();
template <class T>
size_t TableCache<T>::NextBuiltKey() {
  return NewBuiltKey();
}

// The current version of the list at path, for code that reads a list file
// outside a conversion (the folder check, tests): the same rules as above,
// through one cache for the process, which the window's conversions
// (GetPronun) share, so that a list checked at start-up is not parsed twice.
std::shared_ptr<const ParsedTable> LoadTable(const std::filesystem::path& path);
const std::shared_ptr<TableFiles>& ProcessTableFiles();

// LoadTable looks at a file at most once between two calls of
// BeginTableCheck, which GetPronun calls at its start. With the snapshot on
// (the command line, for a whole run) a list once read is never looked at
// again, by LoadTable or by any TableStore.
void BeginTableCheck();
void SetTableSnapshot(bool on);
// Drops every parsed list, of LoadTable and of every TableStore (tests, the
// page after it wrote the lists).
void ClearTableCache();

// The 22 list paths of the window's conversions (GetPronun), set together
// from one folder.
extern std::filesystem::path WiToIFile, KRspecialFile, TempProtectFile, RieulGokanFile,
    RemoveWakachi1File, KoyuSusiFile, NInsertFile, HFstNeedFile, HFstNeedHadaFile,
    NotRyuonNNFile, KoyuGoseiFile, NouonSetsubijiFile, NouonKanjigoFile, NouonRFrequentFile,
    NouonRFutureFile, InsideVowelFile, JyosiGobiFile, NouonNMGokanFile, KTSCGobiFile,
    NouonRpRTGokanFile, RKGokanFile, VowelWordFile;
// The variables, in the order of Table.
const TablePathRefs& GlobalTablePathRefs();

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
