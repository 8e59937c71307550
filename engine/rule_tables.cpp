#include "rule_tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "utf.h"

namespace sorimal {

std::filesystem::path WiToIFile, KRspecialFile, TempProtectFile, RieulGokanFile, RemoveWakachi1File,
    KoyuSusiFile, NInsertFile, HFstNeedFile, HFstNeedHadaFile, NotRyuonNNFile, KoyuGoseiFile,
    NouonSetsubijiFile, NouonKanjigoFile, NouonRFrequentFile, NouonRFutureFile, InsideVowelFile,
    JyosiGobiFile, NouonNMGokanFile, KTSCGobiFile, NouonRpRTGokanFile, RKGokanFile, VowelWordFile;

namespace {

// Each list with the fewest fields a row needs to be used; the numeral list
// also takes rows flagged 2.
struct TableSlot {
  std::filesystem::path* var;
  const char* name;
  size_t minFields = 3;
  bool flagTwo = false;
};

const TableSlot kTables[] = {
    {&WiToIFile, "WiToI.txt"},
    {&KRspecialFile, "KRspecial.txt"},
    {&TempProtectFile, "TempProtect.txt"},
    {&RieulGokanFile, "RieulGokan.txt"},
    {&RemoveWakachi1File, "RemoveWakachi1.txt"},
    {&KoyuSusiFile, "KoyuSusi.txt", 3, true},
    {&NInsertFile, "NInsert.txt"},
    {&HFstNeedFile, "HFstNeed.txt"},
    {&HFstNeedHadaFile, "HFstNeedHada.txt", 2},
    {&NotRyuonNNFile, "NotRyuonNN.txt"},
    {&KoyuGoseiFile, "KoyuGosei.txt"},
    {&NouonSetsubijiFile, "NouonSetsubiji.txt"},
    {&NouonKanjigoFile, "NouonKanjigo.txt", 2},
    {&NouonRFrequentFile, "NouonRFrequent.txt"},
    {&NouonRFutureFile, "NouonRFuture.txt"},
    {&InsideVowelFile, "InsideVowel.txt"},
    {&JyosiGobiFile, "JyosiGobi.txt", 2},
    {&NouonNMGokanFile, "NouonNMGokan.txt"},
    {&KTSCGobiFile, "KTSCGobi.txt"},
    {&NouonRpRTGokanFile, "NouonRpRTGokan.txt"},
    {&RKGokanFile, "RKGokan.txt"},
    {&VowelWordFile, "VowelWord.txt", 2},
};

static_assert(std::size(kTables) == kTableCount);

bool isBlank(char16_t c) { return c >= 0x0001 && c <= 0x0020; }

Row splitFields(std::u16string_view line) {
  Row fields;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n && isBlank(line[i])) ++i;
  while (i < n) {
    std::u16string field;
    if (line[i] == u'"') {
      ++i;
      while (i < n) {
        if (line[i] == u'"') {
          if (i + 1 < n && line[i + 1] == u'"') {
            field.push_back(u'"');
            i += 2;
            continue;
          }
          ++i;  // closing quote
          break;
        }
        field.push_back(line[i++]);
      }
    } else {
      while (i < n && line[i] != u',' && line[i] > 0x0020) field.push_back(line[i++]);
    }
    fields.push_back(std::move(field));
    while (i < n && isBlank(line[i])) ++i;
    if (i < n && line[i] == u',') {
      if (i + 1 == n) fields.emplace_back();
      ++i;
      while (i < n && isBlank(line[i])) ++i;
    }
  }
  return fields;
}

struct CacheEntry {
  bool exists = false;
  uintmax_t size = 0;
  std::filesystem::file_time_type mtime{};
  uint64_t checkedEpoch = 0;
  std::shared_ptr<const ParsedTable> table;
  // File systems stamp a write with a coarse clock, so a file rewritten soon
  // after it was read may keep its size and time. While the time is that
  // recent the contents are kept and compared instead.
  bool racy = false;
  std::string bytes;
};

// How close to the moment of reading a modification time must be for the
// entry to count as racy; generous enough for file systems that keep times
// to the second or two.
constexpr auto kRacyWindow = std::chrono::seconds(3);

std::atomic<uint64_t> gCheck{1};
std::atomic<uint64_t> gGeneration{0};
std::atomic<uint64_t> gClears{1};
std::atomic<bool> gSnapshot{false};
std::atomic<size_t> gBuiltKeys{0};

std::shared_ptr<const ParsedTable> emptyTable() {
  static const auto t = std::make_shared<const ParsedTable>();
  return t;
}

std::string reasonOf(int err, const char* fallback) { return err ? std::strerror(err) : fallback; }

std::string tooLarge() {
  return "the list is larger than " + std::to_string(kTableSizeLimit >> 20) + " MiB, the most a word list may hold";
}

std::string readWhole(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableError(path, reasonOf(errno, "cannot open the file"));
  std::string data;
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    data.append(buf, static_cast<size_t>(in.gcount()));
    // The file may have grown since its size was looked at.
    if (data.size() > kTableSizeLimit) throw TableError(path, tooLarge());
  }
  if (in.bad()) throw TableError(path, reasonOf(errno, "read error"));
  return data;
}

}  // namespace

TableError::TableError(std::filesystem::path path, std::string reason)
    : std::runtime_error(path.string() + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

std::vector<const Row*> ParsedTable::rows(size_t minFields,
                                          std::initializer_list<std::u16string_view> flags) const {
  std::vector<const Row*> out;
  for (const Row& r : lines) {
    if (r.size() < minFields || r.empty()) continue;
    for (auto f : flags)
      if (r[0] == f) {
        out.push_back(&r);
        break;
      }
  }
  return out;
}

std::vector<Replacement> RowPairs(const ParsedTable& t, std::initializer_list<std::u16string_view> flags) {
  std::vector<Replacement> pairs;
  for (const Row* r : t.rows(3, flags))
    if (!(*r)[1].empty()) pairs.push_back({(*r)[1], (*r)[2]});
  return pairs;
}

std::u16string DecodeTableBytes(std::string_view bytes) {
  size_t start = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    start = 2;
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (c == 0) break;  // U+0000 ends the text
    text.push_back(c);
  }
  return text;
}

TableEncoding DetectTableEncoding(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return TableEncoding::Utf16LE;
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return TableEncoding::Utf16BE;
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return TableEncoding::Utf8;
  // Without a mark: every row has ASCII (the flag, commas, line breaks), whose
  // zero byte comes second in UTF-16LE and first in UTF-16BE; UTF-8 and the
  // 8-bit encodings have no zero bytes at all.
  size_t zeroEven = 0, zeroOdd = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == 0) ++(i % 2 ? zeroOdd : zeroEven);
  if (zeroEven + zeroOdd == 0) {
    if (bytes.empty()) return TableEncoding::Utf16LE;
    return Utf8ToUtf16(bytes) ? TableEncoding::Utf8 : TableEncoding::Unknown;
  }
  const bool little = zeroOdd >= zeroEven;
  // Random bytes have zero bytes too, on both sides. Read as UTF-16 they give
  // control characters and unpaired surrogates, which a list of words does
  // not hold: a text with more than a few is no text at all.
  size_t units = bytes.size() / 2, odd = 0;
  for (size_t i = 0; i < units; ++i) {
    const unsigned c = little ? at(2 * i) | at(2 * i + 1) << 8 : at(2 * i) << 8 | at(2 * i + 1);
    const bool high = c >= 0xD800 && c < 0xDC00, low = c >= 0xDC00 && c < 0xE000;
    const bool nextLow = [&] {
      if (i + 1 >= units) return false;
      const unsigned d = little ? at(2 * i + 2) | at(2 * i + 3) << 8 : at(2 * i + 2) << 8 | at(2 * i + 3);
      return d >= 0xDC00 && d < 0xE000;
    }();
    if (high && nextLow) {
      ++i;
    } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || high || low || c >= 0xFFFE) {
      ++odd;
    }
  }
  if (odd > 1 && odd * 50 > units) return TableEncoding::Unknown;
  return little ? TableEncoding::Utf16LE : TableEncoding::Utf16BE;
}

std::vector<Row> ParseTableText(std::u16string_view text) {
  text = text.substr(0, text.find(u'\0'));  // U+0000 ends the text
  std::vector<Row> lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(splitFields(text.substr(start, i - start)));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;  // CR LF is one break
    start = i + 1;
  }
  if (start < n) lines.push_back(splitFields(text.substr(start)));
  return lines;
}

// Keyed by the path's text: looked up for every list at every conversion, and
// comparing path objects component by component is slow.
struct TableFiles::Impl {
  std::mutex mutex;
  std::unordered_map<std::filesystem::path::string_type, CacheEntry> entries;
};

TableFiles::TableFiles() : impl_(std::make_unique<Impl>()) {}
TableFiles::~TableFiles() = default;

void TableFiles::clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->entries.clear();
}

std::shared_ptr<const ParsedTable> TableFiles::load(const std::filesystem::path& path, uint64_t check,
                                                    bool snapshot) {
  namespace fs = std::filesystem;
  if (path.empty()) return emptyTable();
  {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->entries.find(path.native());
    if (it != impl_->entries.end() && it->second.table && (snapshot || it->second.checkedEpoch == check))
      return it->second.table;
  }

  // The file is looked at outside the lock, so that conversions on other
  // threads looking at their lists do not wait for each other.
  std::error_code ec;
  const auto st = fs::status(path, ec);
  const bool exists = !ec && fs::exists(st);
  if (!exists && ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    throw TableError(path, ec.message());
  uintmax_t size = 0;
  fs::file_time_type mtime{};
  if (exists) {
    if (fs::is_directory(st)) throw TableError(path, std::strerror(EISDIR));
    // A pipe or a device could block or never end; a list is a plain file.
    if (!fs::is_regular_file(st)) throw TableError(path, "not a regular file");
    size = fs::file_size(path, ec);
    if (!ec && size > kTableSizeLimit) throw TableError(path, tooLarge());
    mtime = fs::last_write_time(path, ec);
  }

  std::lock_guard lock(impl_->mutex);
  CacheEntry& e = impl_->entries[path.native()];
  if (!exists) {
    e = CacheEntry{};
    e.checkedEpoch = check;
    e.table = emptyTable();
    return e.table;
  }
  const bool same = e.table && e.exists && e.size == size && e.mtime == mtime;
  if (same && !e.racy) {
    e.checkedEpoch = check;
    return e.table;
  }

  const auto readAt = fs::file_time_type::clock::now();
  std::string bytes = readWhole(path);
  if (!(same && bytes == e.bytes)) {
    auto t = std::make_shared<ParsedTable>();
    t->lines = ParseTableText(DecodeTableBytes(bytes));
    t->encoding = DetectTableEncoding(bytes);
    t->generation = ++gGeneration;
    e.table = std::move(t);
  }
  e.exists = true;
  e.size = size;
  e.mtime = mtime;
  e.checkedEpoch = check;
  e.racy = mtime + kRacyWindow >= readAt;
  e.bytes = e.racy ? std::move(bytes) : std::string();
  return e.table;
}

TableSet::TableSet(std::array<std::shared_ptr<const ParsedTable>, kTableCount> tables)
    : tables_(std::move(tables)) {}
TableSet::~TableSet() = default;

const void* TableSet::buildSlow(size_t key, std::initializer_list<Table> ids,
                                const std::function<std::shared_ptr<const void>(const Tables&)>& build) const {
  // One conversion builds, the others that want the same list wait for it:
  // a large list takes a while and much memory, and is built once.
  std::lock_guard lock(mutex_);
  if (const void* value = fast_[key].load(std::memory_order_relaxed)) return value;
  Built b;
  Tables tables;
  for (const Table id : ids) {
    b.ids.push_back(id);
    tables.push_back(tables_[static_cast<size_t>(id)]);
    b.generations.push_back(tables.back()->generation);
  }
  b.value = build(tables);
  built_[key] = std::move(b);
  fast_[key].store(built_[key].value.get(), std::memory_order_release);
  return built_[key].value.get();
}

void TableSet::inherit(const TableSet& older) {
  std::lock_guard lock(older.mutex_);
  for (size_t key = 0; key < kMaxBuilt; ++key) {
    const Built& b = older.built_[key];
    if (!b.value) continue;
    bool same = true;
    for (size_t i = 0; i < b.ids.size() && same; ++i)
      same = tables_[static_cast<size_t>(b.ids[i])]->generation == b.generations[i];
    if (!same) continue;
    built_[key] = b;
    fast_[key].store(b.value.get(), std::memory_order_relaxed);
  }
}

size_t NewBuiltKey() {
  const size_t key = gBuiltKeys++;
  if (key >= TableSet::kMaxBuilt) throw std::logic_error("more kinds of built lists than TableSet keeps");
  return key;
}

TableStore::TableStore(TablePaths paths, std::shared_ptr<TableFiles> files)
    : paths_(std::move(paths)),
      files_(files ? std::move(files) : std::make_shared<TableFiles>()),
      clearSeen_(gClears.load()) {}

TableStore::TableStore(const std::map<std::string, std::u16string>& texts) : fixed_(true) {
  std::array<std::shared_ptr<const ParsedTable>, kTableCount> tables;
  for (size_t i = 0; i < kTableCount; ++i) {
    const auto it = texts.find(kTables[i].name);
    if (it == texts.end()) {
      tables[i] = emptyTable();
      continue;
    }
    auto t = std::make_shared<ParsedTable>();
    t->lines = ParseTableText(it->second);
    t->generation = ++gGeneration;
    tables[i] = std::move(t);
  }
  set_ = std::make_shared<const TableSet>(std::move(tables));
}

void TableStore::setPaths(const TablePaths& paths) {
  std::lock_guard lock(mutex_);
  if (fixed_ || paths == paths_) return;
  paths_ = paths;
  set_.reset();
}

void TableStore::setPaths(const TablePathRefs& paths) {
  std::lock_guard lock(mutex_);
  if (fixed_) return;
  bool same = true;
  for (size_t i = 0; i < kTableCount && same; ++i) same = paths_[i].native() == paths[i]->native();
  if (same) return;
  for (size_t i = 0; i < kTableCount; ++i) paths_[i] = *paths[i];
  set_.reset();
}

std::shared_ptr<const TableSet> TableStore::current() {
  const bool snapshot = gSnapshot.load() || snapshot_.load();
  const uint64_t clears = gClears.load();
  std::unique_lock lock(mutex_);
  if (fixed_) return set_;
  if (clearSeen_ != clears) {
    files_->clear();
    set_.reset();
    clearSeen_ = clears;
  }
  if (set_ && snapshot) return set_;
  const TablePaths paths = paths_;
  const std::shared_ptr<const TableSet> older = set_;
  lock.unlock();

  // Every list is looked at once per conversion, outside the store's lock.
  const uint64_t check = ++gCheck;
  std::array<std::shared_ptr<const ParsedTable>, kTableCount> tables;
  bool same = older != nullptr;
  for (size_t i = 0; i < kTableCount; ++i) {
    tables[i] = files_->load(paths[i], check, snapshot);
    same = same && tables[i] == older->tables_[i];
  }
  if (same) return older;
  auto set = std::make_shared<TableSet>(std::move(tables));
  lock.lock();
  // Another conversion may have made a newer set meanwhile; what it built
  // from the same versions is taken over all the same.
  if (set_) set->inherit(*set_);
  if (older && older != set_) set->inherit(*older);
  if (paths == paths_) set_ = set;
  return set;
}

const std::shared_ptr<TableFiles>& ProcessTableFiles() {
  static const auto files = std::make_shared<TableFiles>();
  return files;
}

std::shared_ptr<const ParsedTable> LoadTable(const std::filesystem::path& path) {
  return ProcessTableFiles()->load(path, gCheck.load(), gSnapshot.load());
}

void BeginTableCheck() { ++gCheck; }
void SetTableSnapshot(bool on) { gSnapshot = on; }
void ClearTableCache() {
  ProcessTableFiles()->clear();
  ++gClears;
}

TablePaths TablePathsIn(const std::filesystem::path& folder) {
  TablePaths paths;
  if (folder.empty()) return paths;
  for (size_t i = 0; i < kTableCount; ++i) paths[i] = folder / kTables[i].name;
  return paths;
}

const TablePathRefs& GlobalTablePathRefs() {
  static const TablePathRefs refs = [] {
    TablePathRefs r;
    for (size_t i = 0; i < kTableCount; ++i) r[i] = kTables[i].var;
    return r;
  }();
  return refs;
}

const std::vector<std::string>& TableFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& t : kTables) v.emplace_back(t.name);
    return v;
  }();
  return names;
}

void SetTableFolder(const std::filesystem::path& folder) {
  for (const auto& t : kTables) *t.var = folder / t.name;
}

std::vector<TableWarning> CheckTableFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {{TableWarning::kNoFolder, folder, {}}};
  std::vector<TableWarning> out;
  bool anyUsable = false, anyUnreadable = false;
  for (const auto& slot : kTables) {
    const fs::path path = folder / slot.name;
    if (!fs::exists(fs::status(path, ec))) continue;  // a missing list is simply empty
    try {
      const auto table = LoadTable(path);
      switch (table->encoding) {
        case TableEncoding::Utf8: out.push_back({TableWarning::kUtf8, path, {}}); continue;
        case TableEncoding::Utf16BE: out.push_back({TableWarning::kUtf16BE, path, {}}); continue;
        case TableEncoding::Unknown: out.push_back({TableWarning::kNotUtf16, path, {}}); continue;
        case TableEncoding::Utf16LE: break;
      }
      const bool usable = slot.flagTwo ? !table->rows(slot.minFields, {u"1", u"2"}).empty()
                                       : !table->rows(slot.minFields).empty();
      if (usable)
        anyUsable = true;
      else
        out.push_back({TableWarning::kNoUsableRow, path, {}});
    } catch (const TableError& e) {
      out.push_back({TableWarning::kUnreadable, path, e.reason()});
      anyUnreadable = true;  // the conversion stops on it instead
    }
  }
  if (!anyUsable && !anyUnreadable) out.push_back({TableWarning::kNoLists, folder, {}});
  return out;
}

bool RunsWithoutLists(const std::vector<TableWarning>& warnings) {
  for (const auto& w : warnings)
    if (w.kind == TableWarning::kNoFolder || w.kind == TableWarning::kNoLists) return true;
  return false;
}

std::string TableWarningText(const TableWarning& w) {
  const std::string p = w.path.string();
  switch (w.kind) {
    case TableWarning::kNoFolder: return p + ": no such folder of word lists; conversions run without the lists";
    case TableWarning::kNoLists: return p + ": no usable word list in this folder; conversions run without the lists";
    case TableWarning::kNoUsableRow: return p + ": the list has no usable row";
    case TableWarning::kUtf8: return p + ": the list is saved as UTF-8, not UTF-16LE; its rows are not read";
    case TableWarning::kUtf16BE: return p + ": the list is saved as UTF-16BE, not UTF-16LE; its rows are not read";
    case TableWarning::kNotUtf16: return p + ": the list is not text in a known encoding (UTF-16LE, UTF-16BE or UTF-8); its rows are not read";
    case TableWarning::kUnreadable: return p + ": " + w.reason;
  }
  return p;
}

WholeFileWriter::WholeFileWriter(std::filesystem::path path, unsigned mode)
    : path_(std::move(path)), name_(path_.string() + ".XXXXXX") {
  // mkstemp creates the file with O_CREAT | O_EXCL under a name no one could
  // have guessed: a link or file planted there makes it pick another name.
  fd_ = ::mkstemp(name_.data());
  if (fd_ < 0) throw TableError(path_, reasonOf(errno, "cannot create a temporary file"));
  struct stat old {};
  mode_t perms;
  if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    perms = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The owner can always read and write back what the program wrote, even
    // under a umask that takes everything away (as in a browser's in-memory
    // file system).
    perms = (static_cast<mode_t>(mode) & ~mask) | S_IRUSR | S_IWUSR;
  }
  if (::fchmod(fd_, perms) != 0) {
    const int err = errno;
    ::close(fd_);
    ::unlink(name_.c_str());
    throw TableError(path_, reasonOf(err, "cannot set the permissions"));
  }
}

WholeFileWriter::~WholeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
}

void WholeFileWriter::fail(int err, const char* fallback) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(name_.c_str());
  name_.clear();
  throw TableError(path_, reasonOf(err, fallback));
}

void WholeFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("WholeFileWriter used after commit or failure");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, "write error");
    }
    done += static_cast<size_t>(n);
  }
}

void WholeFileWriter::commit() {
  if (fd_ < 0) throw std::logic_error("WholeFileWriter used after commit or failure");
  if (::fsync(fd_) != 0) fail(errno, "cannot flush the file to disk");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno, "write error");
  if (::rename(name_.c_str(), path_.c_str()) != 0) fail(errno, "cannot replace the file");
  name_.clear();
  // The rename itself is on disk only once the folder is.
  std::filesystem::path dir = path_.parent_path();
  if (dir.empty()) dir = ".";
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  WholeFileWriter file(path, mode);
  file.write(bytes);
  file.commit();
}

}  // namespace sorimal
