#include "cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "block_pool.h"
#include "driver.h"
#include "engine.h"
#include "report.h"
#include "rule_tables.h"
#include "user_folders.h"
#include "utf.h"

namespace sorimal {
namespace {

namespace fs = std::filesystem;

// The command line as given.
struct Args {
  std::string text;
  std::vector<std::string> inputs;
  std::string output;
  unsigned jobs = 1;
  bool whole = false, json = false, trace = false, noPrepare = false;
  bool standard = false;
  bool strongH = false, noKanaH = false, noJi = false, noShortDiphthong = false, keepInitialTsu = false;
  std::string field;
  std::string tables;
  std::string report;
};

// One conversion: its input and what it gave.
struct Converted {
  std::u16string input;
  // The input as it was read, whose UTF-8 is also the input's own: valid
  // UTF-8 decodes and encodes back to the same bytes.
  std::string_view inputUtf8;
  Result out;
};

// For each ASCII character a format escapes, the letter written after the
// backslash; 0 for the characters written as they are.
using EscapeLetters = std::array<char, 128>;

// A tab, a line break or a backslash in a field of the tab-separated output
// would shift the columns or rows, so they are written as \t, \n, \r and \\.
constexpr EscapeLetters kTsvEscapes = [] {
  EscapeLetters e{};
  e['\t'] = 't', e['\n'] = 'n', e['\r'] = 'r', e['\\'] = '\\';
  return e;
}();

// JSON strings: the quote and the backslash, \n, \r, \t, and the other control
// characters as \u00XX (marked 'u').
constexpr EscapeLetters kJsonEscapes = [] {
  EscapeLetters e{};
  for (int c = 0; c < 0x20; ++c) e[c] = 'u';
  e['"'] = '"', e['\\'] = '\\', e['\n'] = 'n', e['\r'] = 'r', e['\t'] = 't';
  return e;
}();

// Writing to the output failed (a full disk, a closed pipe): the run stops.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a field is written: as it is, escaped for the tab-separated rows, or as
// a JSON string.
enum class Format { kPlain, kTsv, kJson };

// The output, collected over many rows and handed to the stream in large
// writes: a write per row costs more than making the row. A row longer than
// the buffer goes out in pieces as it is made, so that a long line is never
// held whole in its encoded form (a JSON row holds 48 texts).
class Output {
 public:
  explicit Output(std::ostream& out) : out_(out) {}

  void put(char c) { *room(1) = c, ++size_; }
  void put(std::string_view s) {
    while (!s.empty()) {
      const size_t n = std::min(s.size(), kPiece);
      std::memcpy(room(n), s.data(), n);
      size_ += n;
      s.remove_prefix(n);
    }
  }
  void number(size_t n) {
    char* o = room(24);
    wrote(std::to_chars(o, o + 24, n).ptr);
  }
  // A field in UTF-8, written a piece at a time.
  void field(Format f, std::u16string_view s) {
    if (f == Format::kJson) put('"');
    while (!s.empty()) {
      size_t n = std::min(s.size(), kPiece);
      // A surrogate pair stays in one piece.
      if (n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] < 0xDC00) --n;
      char* o = room(n * (f == Format::kJson ? 6 : 3) + 1);
      wrote(encode(f, o, s.substr(0, n)));
      s.remove_prefix(n);
    }
    if (f == Format::kJson) put('"');
  }
  // The same for a field at hand in UTF-8 as well: the bytes to escape are
  // ASCII, which never occur inside a multi-byte character, so a field
  // without them is copied as it is.
  void tsvField(std::u16string_view s, std::string_view utf8) {
    for (const char c : {'\t', '\n', '\r', '\\'})
      if (std::memchr(utf8.data(), c, utf8.size())) return field(Format::kTsv, s);
    put(utf8);
  }

  // The step titles come again in every row of --trace and --json: each is
  // encoded once, and again only if it changes.
  void title(Format f, int k, std::u16string_view s) {
    Remembered& r = (f == Format::kJson ? jsonTitles_ : tsvTitles_)[k];
    if (!r.known || !same(r.text, s)) {
      r.known = true;
      r.text = s;
      r.bytes.resize(s.size() * 6 + 3);
      char* o = r.bytes.data();
      if (f == Format::kJson) *o++ = '"';
      o = encode(f, o, s);
      if (f == Format::kJson) *o++ = '"';
      r.bytes.resize(static_cast<size_t>(o - r.bytes.data()));
    }
    put(r.bytes);
  }

  // The display text of step k. Most steps change nothing and show the text
  // of the step before: that text, written just before, is copied rather than
  // encoded again while it is still in the buffer and fits beside it.
  void stepText(Format f, int k, std::u16string_view s) {
    const size_t n = stepTo_ - stepFrom_;
    // The bytes are still there when nothing went out since they were
    // written, and the copy needs no more room than the buffer has.
    if (k && stepHanded_ == handed_ && same(s, lastStep_) && kBuffer - size_ >= n) {
      const size_t from = size_;
      std::memcpy(buf_.data() + size_, buf_.data() + stepFrom_, n);
      size_ += n;
      stepFrom_ = from;
      stepTo_ = size_;
      return;
    }
    const size_t handed = handed_;
    const size_t from = size_;
    field(f, s);
    lastStep_ = s;
    // Where a piece went out while it was written, the text is not whole in
    // the buffer.
    stepHanded_ = handed == handed_ ? handed_ : kNever;
    stepFrom_ = from;
    stepTo_ = size_;
  }

  // A conversion's output is complete: it goes out once enough has gathered.
  void endRow() {
    rowStart_ = size_;
    if (size_ >= kHandOver) hand(size_);
  }
  // Every complete row goes out now, before the program waits for input or
  // stops; a row cut short by an error is dropped, unless it had grown past
  // the buffer and gone out in part.
  void flush() {
    hand(rowStart_);
    errno = 0;
    out_.flush();
    check();
  }

 private:
  static constexpr size_t kHandOver = 64 * 1024;
  // Units of a field encoded at a time, and bytes copied at a time.
  static constexpr size_t kPiece = 16 * 1024;
  // The buffer: the rows waiting to go out and room for the largest piece.
  static constexpr size_t kBuffer = kHandOver + kPiece * 6 + 64;

  // Writes an ASCII character for WriteUtf8, escaped where the letters say.
  template <const EscapeLetters& letters>
  struct Escaping {
    char* operator()(char* o, char c) const {
      const char e = letters[static_cast<unsigned char>(c)];
      if (!e) {
        *o = c;
        return o + 1;
      }
      o[0] = '\\', o[1] = e;
      if (e != 'u') return o + 2;
      static constexpr char kHex[] = "0123456789abcdef";
      o[2] = '0', o[3] = '0', o[4] = kHex[(c >> 4) & 15], o[5] = kHex[c & 15];
      return o + 6;
    }
  };
  // s in UTF-8 from o, which has room for 6 bytes a unit (JSON) or 3 (the
  // others), and one more; the end.
  static char* encode(Format f, char* o, std::u16string_view s) {
    switch (f) {
      case Format::kPlain: return WriteUtf8(o, s);
      case Format::kTsv: return WriteUtf8(o, s, Escaping<kTsvEscapes>{});
      case Format::kJson: return WriteUtf8(o, s, Escaping<kJsonEscapes>{});
    }
    return o;
  }

  // Equal texts; a byte comparison, where == on UTF-16 strings compares unit
  // by unit.
  static bool same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
  }
  struct Remembered {
    bool known = false;
    std::u16string text;
    std::string bytes;
  };

  // Room for n more bytes after the output so far (n at most a piece), to be
  // written and then passed to wrote() as the new end. When the buffer is
  // full, what it holds goes out first, the row so far included.
  char* room(size_t n) {
    if (kBuffer - size_ < n) hand(size_);
    if (buf_.size() < kBuffer) buf_.resize(kBuffer);
    return buf_.data() + size_;
  }
  void wrote(const char* end) { size_ = static_cast<size_t>(end - buf_.data()); }
  // The first n bytes go out, and the buffer is empty again.
  void hand(size_t n) {
    if (n) {
      errno = 0;
      out_.write(buf_.data(), static_cast<std::streamsize>(n));
      check();
    }
    size_ = rowStart_ = 0;
    ++handed_;
  }
  void check() {
    if (!out_) throw OutputError(errno ? std::strerror(errno) : "the output stream failed");
  }

  std::ostream& out_;
  std::string buf_;  // its size is the room; the output is its first size_ bytes
  size_t size_ = 0, rowStart_ = 0;
  size_t handed_ = 0;  // how many times the buffer went out
  // The last step text written, its bytes, and the hand-over they belong to.
  static constexpr size_t kNever = static_cast<size_t>(-1);
  std::u16string_view lastStep_;
  size_t stepFrom_ = 0, stepTo_ = 0;
  size_t stepHanded_ = kNever;
  std::array<Remembered, kStepCount> tsvTitles_, jsonTitles_;
};

// The lines of the input, read a block at a time instead of a line at a time.
// A line ends at \n, and a \r before it goes with the line end (Windows
// files); a last line without a line end counts as well, an empty input has
// no line.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(*in.rdbuf()) {}

  // The next line, valid until the next call; false at the end of the input.
  // Before it may wait for input, waiting() is called.
  template <class Waiting>
  bool next(std::string_view& line, Waiting&& waiting) {
    // Where a line end may be: past what was searched before a block was
    // added, so that a line many blocks long is searched once.
    size_t from = pos_;
    for (;;) {
      const size_t nl = buf_.find('\n', from);
      if (nl != std::string::npos || (ended_ && pos_ < buf_.size())) {
        const size_t stop = nl == std::string::npos ? buf_.size() : nl;
        line = std::string_view(buf_).substr(pos_, stop - pos_);
        pos_ = stop + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
      }
      if (ended_) return false;
      buf_.erase(0, pos_);
      pos_ = 0;
      from = buf_.size();
      // Nothing at hand (a pipe that pauses, or the end): the reading may
      // wait.
      if (in_.in_avail() <= 0) waiting();
      fill();
    }
  }

 private:
  // Adds what the stream has at hand, up to a block, waiting for it only
  // when it has none. A file counts as wholly at hand, and a large one is
  // still read a block at a time.
  void fill() {
    if (in_.sgetc() == std::char_traits<char>::eof()) {
      ended_ = true;
      return;
    }
    const size_t old = buf_.size();
    buf_.resize(old + static_cast<size_t>(std::clamp<std::streamsize>(in_.in_avail(), 1, kBlock)));
    const std::streamsize got = in_.sgetn(buf_.data() + old, static_cast<std::streamsize>(buf_.size() - old));
    buf_.resize(old + static_cast<size_t>(std::max<std::streamsize>(got, 0)));
  }

  static constexpr std::streamsize kBlock = 1 << 20;
  std::streambuf& in_;
  std::string buf_;
  size_t pos_ = 0;
  bool ended_ = false;
};

// All of the input.
std::string readAll(std::istream& in) {
  std::string all;
  char block[1 << 16];
  for (std::streamsize got; (got = in.rdbuf()->sgetn(block, sizeof block)) > 0;)
    all.append(block, static_cast<size_t>(got));
  return all;
}

// The 43 steps of a conversion as the rows show them: those the driver's
// globals hold after a conversion made on them, or the records an Engine's
// conversion returned.
class StepView {
 public:
  StepView() = default;
  explicit StepView(const Result& r) : r_(&r) {}

  const std::u16string& title(int k) const { return r_ ? r_->steps[k].title : StepName[k]; }
  bool changed(int k) const { return r_ ? r_->steps[k].changed : StepFlg[k]; }
  // The step's own text, but for the voicing step the reading as plain text
  // (its red marks are the "voiced" positions of --json).
  const std::u16string& shown(int k) const {
    const int slot = k == kVoicingSlot ? kReadingSlot : k;
    return r_ ? RecordText(r_->steps, slot) : StepText(slot);
  }
  template <class F>
  void voiced(F&& f) const {
    if (r_)
      for (const size_t p : r_->voiced) f(p);
    else
      ForEachVoicedPosition(f);
  }

 private:
  const Result* r_ = nullptr;
};

void writeJson(Output& out, const Converted& row, const StepView& steps) {
  const Result& r = row.out;
  out.put("{\"input\":");
  out.field(Format::kJson, row.input);
  out.put(",\"mid\":");
  out.field(Format::kJson, r.mid);
  out.put(",\"reading\":");
  out.field(Format::kJson, r.reading);
  out.put(",\"ipa\":");
  out.field(Format::kJson, r.ipa);
  out.put(",\"kana\":");
  out.field(Format::kJson, r.kana);
  // The learner's view: each word of the input with its reading and the
  // sound changes that touched it, each with its help page.
  out.put(",\"words\":[");
  for (size_t i = 0; i < r.words.size(); ++i) {
    const WordEntry& w = r.words[i];
    out.put(i ? ",{\"word\":" : "{\"word\":");
    out.field(Format::kJson, w.word);
    out.put(",\"reading\":");
    out.field(Format::kJson, w.reading);
    out.put(",\"kana\":");
    out.field(Format::kJson, w.kana);
    out.put(",\"ipa\":");
    out.field(Format::kJson, w.ipa);
    out.put(",\"changes\":[");
    for (size_t c = 0; c < w.changes.size(); ++c) {
      out.put(c ? ",{\"title\":" : "{\"title\":");
      out.field(Format::kJson, w.changes[c].title);
      out.put(",\"help\":");
      out.field(Format::kJson, w.changes[c].help);
      out.put('}');
    }
    out.put("]}");
  }
  out.put("],\"steps\":[");
  for (int k = 0; k < kStepCount; ++k) {
    out.put(k ? ",{\"slot\":" : "{\"slot\":");
    out.number(static_cast<size_t>(k));
    out.put(",\"title\":");
    out.title(Format::kJson, k, steps.title(k));
    out.put(steps.changed(k) ? ",\"changed\":true,\"text\":" : ",\"changed\":false,\"text\":");
    out.stepText(Format::kJson, k, steps.shown(k));
    if (k == kVoicingSlot) {
      // The voiced consonants of the reading, as positions in it (code points
      // from 0), which the report marks in red.
      out.put(",\"voiced\":[");
      bool first = true;
      steps.voiced([&](size_t cp) {
        if (!first) out.put(',');
        out.number(cp);
        first = false;
      });
      out.put(']');
    }
    out.put('}');
  }
  out.put("]}\n");
}

void writeResult(Output& out, const Args& o, const Converted& row, const StepView& steps) {
  const Result& r = row.out;
  if (o.json) {
    writeJson(out, row, steps);
  } else if (!o.field.empty()) {
    const std::u16string* f = o.field == "input" ? &row.input
                              : o.field == "mid" ? &r.mid
                              : o.field == "reading" ? &r.reading
                              : o.field == "ipa" ? &r.ipa
                                                 : &r.kana;
    if (f == &row.input)
      out.put(row.inputUtf8);
    else
      out.field(Format::kPlain, *f);
    out.put('\n');
  } else {
    out.tsvField(row.input, row.inputUtf8);
    out.put('\t');
    out.field(Format::kTsv, r.reading);
    out.put('\t');
    out.field(Format::kTsv, r.ipa);
    out.put('\t');
    out.field(Format::kTsv, r.kana);
    out.put('\n');
  }
  if (o.trace) {
    for (int k = 0; k < kStepCount; ++k) {
      out.put('#');
      out.number(static_cast<size_t>(k));
      out.put(steps.changed(k) ? "\t1\t" : "\t0\t");
      out.title(Format::kTsv, k, steps.title(k));
      out.put('\t');
      out.stepText(Format::kTsv, k, steps.shown(k));
      out.put('\n');
    }
  }
  out.endRow();
}

// The word entries of the last conversion on the globals. The step texts
// are lent to the records for the call and given back, not copied: a long
// line's words then take no more memory than the entries themselves.
std::vector<WordEntry> lastWords(const std::u16string& ipa, const std::u16string& kana) {
  struct Lent {
    std::vector<StepRecord> steps = std::vector<StepRecord>(kStepCount);
    ~Lent() {
      for (int k = 0; k < kStepCount; ++k) steps[k].text.swap(StepStr[k]);
    }
  } lent;
  for (int k = 0; k < kStepCount; ++k) {
    StepRecord& r = lent.steps[k];
    r.title = StepName[k];
    r.changed = StepFlg[k];
    // A slot that shows the text of the slot before it holds none itself.
    r.asBefore = k && StepAsBefore[k];
    r.text.swap(StepStr[k]);
  }
  return MakeWordEntries(lent.steps, ipa, kana);
}

// A conversion on the driver's globals, which also keep its steps. The result
// is written into row.out, whose buffers are reused from line to line;
// row.input holds the text.
const Converted& convert(const Args& o, Converted& row) {
  Result& r = row.out;
  GenBunFlg = !o.noPrepare;
  GetPronun(GenBunFlg, row.input, r.mid, r.reading, r.ipa, r.kana);
  // The mid text is shown only by --json and --field mid.
  if (o.json || o.field == "mid") r.mid = VsRestore(r.mid);
  if (o.json) r.words = lastWords(r.ipa, r.kana);
  if (!o.report.empty()) {
    GloSorih = r.reading;
    GloIpa = r.ipa;
    GloKana = r.kana;
  }
  return row;
}

// The 1-based number of the first line that is not valid UTF-8.
long firstBadLine(const std::string& all) {
  long n = 1;
  for (size_t start = 0;; ++n) {
    const size_t end = all.find('\n', start);
    if (!Utf8ToUtf16(std::string_view(all).substr(start, end == std::string::npos ? end : end - start)))
      return n;
    if (end == std::string::npos) return n;
    start = end + 1;
  }
}

// A line that is not valid UTF-8: the run stops there, after the rows before
// it. where names the input ("" when there is only standard input).
struct BadLine {
  std::string where;
  long line;
};

// The rows for --output FILE: gathered in a temporary file beside it, which
// replaces FILE only once the run is done; a run that fails leaves FILE as it
// was.
class WholeFileBuf : public std::streambuf {
 public:
  explicit WholeFileBuf(const fs::path& path) : file_(path) {}
  void commit() { file_.commit(); }
  // Why the last write failed, with the file's name; empty while none did.
  const std::string& error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!error_.empty()) return 0;
    try {
      file_.write(std::string_view(s, static_cast<size_t>(n)));
      return n;
    } catch (const std::exception& e) {
      error_ = e.what();
      return 0;
    }
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }

 private:
  WholeFileWriter file_;
  std::string error_;
};

Options engineOptions(const Args& o) {
  Options e;
  e.strong_h = o.strongH;
  e.standard = o.standard;
  e.kana_h = !o.noKanaH;
  e.kana_ji = !o.noJi;
  e.kana_short_diphthongs = !o.noShortDiphthong;
  e.kana_drop_initial_tsu = !o.keepInitialTsu;
  return e;
}

// The driver's globals for the conversions made on them (one thread, or the
// long lines and the report's conversion beside the workers).
void applyGlobals(const Args& o) {
  HFstMuonFlg = o.strongH;
  HyojunFlg = o.standard;
  Geki_h_Flg = !o.noKanaH;
  Ji_Flg = !o.noJi;
  DV_S_Flg = !o.noShortDiphthong;
  RMHTsuFlg = !o.keepInitialTsu;
  // The step texts are composed only for the outputs that show them.
  StepTraceFlg = o.json || o.trace || !o.report.empty();
  // A step that changed nothing shows the text before it, which the rows
  // copy: the trace of a long line keeps only the texts that differ.
  StepCopyFlg = false;
}

// With --jobs: lines go to the workers in blocks of this many lines or bytes
// of input; the rows with the 43 steps (--json, --trace) are some 50 times
// the input, the plain rows some 4 times, so their blocks are smaller. A line
// longer than kLongLine is converted alone, as with one thread, after the
// blocks before it, so that its rows stream out as they are made instead of
// being held whole in memory.
constexpr size_t kBlockLines = 256;
constexpr size_t kBlockBytes = 64 * 1024, kStepBlockBytes = 8 * 1024;
constexpr size_t kLongLine = 64 * 1024;
// Blocks in flight for each worker: enough that none waits for the writer.
constexpr size_t kBlocksPerWorker = 3;

// A worker's own buffers, reused from block to block.
struct Worker {
  std::ostringstream rows;
  Output out{rows};
  Converted row;
};

// Converts a block's lines on a worker thread, into rows kept in the block
// until it is its turn to be written; no global state is touched here.
void convertBlock(const Engine& engine, const Args& o, Worker& w, LineBlock& b) {
  const Want want{o.json || o.trace, o.json};
  b.failedAt = b.lines();
  for (size_t i = 0; i < b.lines(); ++i) {
    try {
      const std::string_view line = b.line(i);
      if (!Utf8ToUtf16(line, w.row.input)) {
        b.failedAt = i;
        b.badUtf8 = true;
        break;
      }
      w.row.inputUtf8 = line;
      w.row.out = engine.convert(w.row.input, !o.noPrepare, want);
      if (o.json || o.field == "mid") w.row.out.mid = VsRestore(w.row.out.mid);
      writeResult(w.out, o, w.row, StepView(w.row.out));
    } catch (...) {
      b.failedAt = i;
      b.error = std::current_exception();
      break;
    }
  }
  w.out.flush();
  b.rows = std::move(w.rows).str();
  w.rows.str(std::string());
  w.row.out = Result();
  std::string().swap(b.text);
}

}  // namespace

namespace {

// The shipped data, found as the window finds it: below PROGRAMFILES when it
// is set, else share/sorimal below the executable's prefix when installed,
// else the source tree's data folder (a program run from its build folder).
fs::path installedDataFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) candidates.push_back(exe.parent_path().parent_path() / "share" / "sorimal");
  candidates.insert(candidates.end(), {SORIMAL_SOURCE_DATA_DIR, SORIMAL_INSTALL_DATA_DIR});
  return InstalledDataFolder(candidates);
}

// A folder counts as the user's copy once it holds a word list (a .txt file);
// a folder the window made but never filled does not.
bool holdsLists(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) return true;
  return false;
}

// The help pages, style sheet and logo the report links to: the user's copy
// beside the user's lists when it is complete, else the shipped ones.
fs::path reportAssetFolder() {
  const fs::path user = UserSysFolder();
  std::error_code ec;
  if (fs::is_regular_file(user / "general.html", ec) && fs::is_regular_file(user / "banebo3.css", ec)) return user;
  return installedDataFolder() / "Sys";
}

// Writes the help or version text; the exit status: 1, with a message, when it
// could not be written.
int written(std::ostream& out, std::ostream& err, const std::string& text) {
  errno = 0;
  out << text;
  out.flush();
  if (out) return 0;
  err << "sorimal-cli: error: cannot write the output: " << (errno ? std::strerror(errno) : "the output stream failed")
      << '\n';
  return 1;
}

}  // namespace

std::string DefaultTableFolder() {
  const fs::path user = UserTableFolder();
  if (holdsLists(user)) return user.string();
  return (installedDataFolder() / "Tbl").string();
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Args o;
  o.jobs = std::max(1u, std::thread::hardware_concurrency());
  CLI::App app{"Shows how Korean text is pronounced: reading Hangul, IPA and katakana.\n"
               "Each conversion prints input, reading Hangul, IPA and kana separated by tabs; a tab,\n"
               "line break or backslash inside a field is written as \\t, \\n, \\r or \\\\.",
               "sorimal-cli"};
  app.add_option("TEXT", o.text, "Text to convert (default: every line of standard input or of the --input files)")
      ->type_name("");
  app.add_option("--input", o.inputs,
                 "Convert every line of FILE (- for standard input); may be given more than once, the files are "
                 "read in the order given")
      ->type_name("FILE")
      ->allow_extra_args(false);
  app.add_option("--output", o.output,
                 "Write the rows to FILE instead of standard output; FILE is replaced only once the run is done")
      ->type_name("FILE");
  app.add_option("--jobs", o.jobs,
                 "Convert the lines on N threads, the rows still in input order (default: the number of cores, " +
                     std::to_string(o.jobs) + "); 1 converts one line after the other")
      ->type_name("N")
      ->check(CLI::Range(1u, 1024u).description(""));
  app.add_flag("--whole", o.whole, "All of standard input (or of each --input file) is one conversion");
  app.add_flag("--json", o.json, "One JSON object per conversion, with every step and every word");
  app.add_option("--field", o.field, "Print only this result")
      ->type_name("NAME")
      ->check(CLI::IsMember({"input", "mid", "reading", "ipa", "kana"}));
  app.add_flag("--trace", o.trace, "Print the 43 steps after each conversion");
  app.add_option("--tables", o.tables, "Folder of the word lists")->type_name("DIR");
  app.add_flag("--no-prepare", o.noPrepare, "Skip the input preparation (the second convert button)");
  app.add_flag("--strong-h", o.strongH, "Silence initial h also after vowels and final m, l, ng");
  app.add_flag("--no-kana-h", o.noKanaH, "Kana: no h mark on aspirated consonants");
  app.add_flag("--no-ji", o.noJi, "Kana: write voiced j as ヂ");
  app.add_flag("--no-short-diphthong", o.noShortDiphthong, "Kana: full form of diphthongs");
  app.add_flag("--keep-initial-tsu", o.keepInitialTsu, "Kana: keep ッ before a word-initial tense consonant");
  app.add_option("--report", o.report,
                 "Write the HTML report of the last conversion to FILE; it links the installed style sheet, "
                 "logo and help pages by absolute address")
      ->type_name("FILE");
  app.add_flag("--standard", o.standard,
               "Standard pronunciation: initial h always kept (전화 전화), 례 kept (차례 차례); "
               "overrides --strong-h");
  app.set_version_flag("--version", std::string("sorimal-cli ") + SORIMAL_VERSION);
  const std::string defaultTables = DefaultTableFolder();
  app.footer("Word lists without --tables: " + defaultTables +
             (defaultTables == UserTableFolder().string()
                  ? "\n  (your own copy, the one the window uses and you may have edited)"
                  : "\n  (the installed lists; the window's copy " + UserTableFolder().string() +
                        " holds none yet)"));

  // A bad option is said in one line, with where to find the right ones.
  const auto badOption = [&err](std::string reason) {
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    err << "sorimal-cli: error: " << reason << "; see sorimal-cli --help\n";
    return 2;
  };
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return written(out, err, app.help());
  } catch (const CLI::CallForVersion& e) {
    return written(out, err, std::string(e.what()) + '\n');
  } catch (const CLI::ParseError& e) {
    return badOption(e.what());
  }
  if (app.count("--report") && o.report.empty()) return badOption("--report needs the name of the file to write");
  if (app.count("--output") && o.output.empty()) return badOption("--output needs the name of the file to write");
  if (app.count("TEXT") && !o.inputs.empty()) return badOption("give either TEXT or --input, not both");

  // Every input is checked before anything is converted, so that a name
  // mistyped at the end of a list does not leave the run half done.
  const bool named = !o.inputs.empty();
  if (!named) o.inputs.push_back("-");
  for (const std::string& name : o.inputs) {
    if (name == "-") continue;
    std::error_code ec;
    errno = 0;
    const bool folder = fs::is_directory(name, ec);
    std::ifstream probe(name, std::ios::binary);
    if (folder || !probe) {
      err << "sorimal-cli: error: cannot read " << name << ": "
          << std::strerror(folder ? EISDIR : errno ? errno : ENOENT) << '\n';
      return 1;
    }
  }

  InitEngine();
  applyGlobals(o);
  const fs::path tables = o.tables.empty() ? fs::path(defaultTables) : fs::path(o.tables);
  std::error_code folderError;
  if (!o.tables.empty() && !fs::is_directory(tables, folderError)) {
    err << "sorimal-cli: error: --tables " << o.tables << ": "
        << (fs::exists(tables, folderError) ? "not a folder" : "no such folder") << '\n';
    return 1;
  }
  SetTableFolder(tables);
  // One snapshot of the word lists for the whole run.
  SetTableSnapshot(true);
  struct SnapshotOff {
    ~SnapshotOff() { SetTableSnapshot(false); }
  } snapshotOff;
  // Lists that are there but give nothing are said once, before converting;
  // a list that cannot be read stops the first conversion with an error.
  for (const TableWarning& w : CheckTableFolder(tables))
    if (w.kind != TableWarning::kUnreadable) err << "sorimal-cli: warning: " << TableWarningText(w) << '\n';

  std::optional<WholeFileBuf> file;
  std::optional<std::ostream> fileOut;
  if (!o.output.empty()) {
    try {
      file.emplace(o.output);
    } catch (const std::exception& e) {
      err << "sorimal-cli: error: cannot write the output: " << e.what() << '\n';
      return 1;
    }
    fileOut.emplace(&*file);
  }
  Output output(fileOut ? *fileOut : out);
  // Where the conversion that failed was: the input's name (with --input)
  // and its line.
  std::string where;
  long lineNo = 1;
  Converted row;
  // After an error the rows done so far still go out, if they can.
  const auto flushDone = [&output] {
    try {
      output.flush();
    } catch (const OutputError&) {
    }
  };
  try {
    // The text of the last line, kept for the report when the workers
    // converted it.
    std::string last;
    bool globalsHoldLast = true;
    // The workers, made with the first block that needs them.
    std::optional<Engine> engine;
    std::optional<BlockPool> pool;
    const auto writeBlock = [&](LineBlock& b) {
      output.put(b.rows);
      output.endRow();
      if (b.failedAt < b.lines() || b.error) {
        where = named ? o.inputs[static_cast<size_t>(b.input)] : std::string();
        lineNo = b.firstLine + static_cast<long>(b.failedAt);
        if (b.badUtf8) throw BadLine{where, lineNo};
        std::rethrow_exception(b.error);
      }
    };
    if (app.count("TEXT")) {
      row.inputUtf8 = o.text;
      if (!Utf8ToUtf16(row.inputUtf8, row.input)) throw BadLine{"", 1};
      writeResult(output, o, convert(o, row), StepView());
    }
    for (size_t input = 0; input < o.inputs.size() && !app.count("TEXT"); ++input) {
      const std::string& name = o.inputs[input];
      std::ifstream opened;
      if (name != "-") {
        opened.open(name, std::ios::binary);
        if (!opened) throw std::runtime_error("cannot read " + name + ": " + std::strerror(errno ? errno : ENOENT));
      }
      std::istream& stream = name == "-" ? in : opened;
      where = named ? name : std::string();
      if (o.whole) {
        const std::string all = readAll(stream);
        row.inputUtf8 = all;
        if (!Utf8ToUtf16(all, row.input)) throw BadLine{where, firstBadLine(all)};
        writeResult(output, o, convert(o, row), StepView());
        continue;
      }
      LineReader lines(stream);
      std::string_view line;
      if (o.jobs == 1) {
        // Rows done go out before the program waits for more input, so that
        // a program feeding it a line at a time gets each answer.
        const auto waiting = [&output] { output.flush(); };
        for (long& n = lineNo = 1; lines.next(line, waiting); ++n) {
          row.inputUtf8 = line;
          if (!Utf8ToUtf16(line, row.input)) throw BadLine{where, n};
          writeResult(output, o, convert(o, row), StepView());
        }
        continue;
      }
      const size_t blockBytes = o.json || o.trace ? kStepBlockBytes : kBlockBytes;
      auto block = std::make_unique<LineBlock>();
      const auto send = [&] {
        if (!block->lines()) return;
        if (!pool) {
          engine.emplace(tables, engineOptions(o));
          pool.emplace(o.jobs, o.jobs * kBlocksPerWorker, [&] {
            return [&engine, &o, w = std::make_shared<Worker>()](LineBlock& b) { convertBlock(*engine, o, *w, b); };
          });
        }
        pool->submit(std::move(block), writeBlock);
        block = std::make_unique<LineBlock>();
      };
      // Before the reading waits, every row done goes out, as with one
      // thread.
      const auto waiting = [&] {
        send();
        if (pool) pool->drain(writeBlock);
        output.flush();
      };
      for (long n = 1; lines.next(line, waiting); ++n) {
        if (line.size() > kLongLine) {
          send();
          if (pool) pool->drain(writeBlock);
          lineNo = n;
          row.inputUtf8 = line;
          if (!Utf8ToUtf16(line, row.input)) throw BadLine{where, n};
          applyGlobals(o);
          writeResult(output, o, convert(o, row), StepView());
          globalsHoldLast = true;
          continue;
        }
        if (!block->lines()) {
          block->firstLine = n;
          block->input = static_cast<int>(input);
        }
        block->add(line);
        if (!o.report.empty()) last.assign(line);
        globalsHoldLast = false;
        if (block->lines() >= kBlockLines || block->text.size() >= blockBytes) send();
      }
      send();
    }
    if (pool) pool->drain(writeBlock);
    pool.reset();
    if (!o.report.empty()) {
      // The report is of the last conversion: one the workers made is made
      // again on the globals, which the report reads.
      if (!globalsHoldLast) {
        applyGlobals(o);
        row.inputUtf8 = last;
        Utf8ToUtf16(last, row.input);
        convert(o, row);
      }
      WorkHTMLFile = fs::path(o.report);
      ReportAssetFolder = reportAssetFolder();
      MakeWorkFile(GloIpa, GloKana);
    }
    output.flush();
    if (file) {
      try {
        file->commit();
      } catch (const std::exception& e) {
        throw OutputError(e.what());
      }
    }
  } catch (const BadLine& bad) {
    try {
      output.flush();
    } catch (const OutputError& e) {
      err << "sorimal-cli: error: cannot write the output: "
          << (file && !file->error().empty() ? file->error() : e.what()) << '\n';
      return 1;
    }
    err << "sorimal-cli: error: " << (bad.where.empty() ? "" : bad.where + ": ") << "line " << bad.line
        << ": not valid UTF-8\n";
    return 1;
  } catch (const OutputError& e) {
    err << "sorimal-cli: error: cannot write the output: "
        << (file && !file->error().empty() ? file->error() : e.what()) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    flushDone();
    err << "sorimal-cli: error: " << (where.empty() ? "" : where + ": ") << "line " << lineNo
        << ": out of memory while converting (the text or a word list is too large for the memory available)\n";
    return 1;
  } catch (const std::exception& e) {
    flushDone();
    err << "sorimal-cli: error: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace sorimal
