#include "cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <new>
#include <ostream>
#include <stdexcept>

#include "driver.h"
#include "report.h"
#include "rule_tables.h"
#include "user_folders.h"
#include "utf.h"

namespace sorimal {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string text;
  bool whole = false, json = false, trace = false, noPrepare = false;
  bool standard = false;
  bool strongH = false, noKanaH = false, noJi = false, noShortDiphthong = false, keepInitialTsu = false;
  std::string field;
  std::string tables;
  std::string report;
};

struct Result {
  std::u16string input, mid, reading, ipa, kana;
  // The input as it was read, whose UTF-8 is also the input's own: valid
  // UTF-8 decodes and encodes back to the same bytes.
  std::string_view inputUtf8;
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
      waiting();
      fill();
    }
  }

 private:
  // Adds what the stream has at hand, waiting for it only when it has none.
  void fill() {
    if (in_.sgetc() == std::char_traits<char>::eof()) {
      ended_ = true;
      return;
    }
    const size_t old = buf_.size();
    buf_.resize(old + static_cast<size_t>(std::max<std::streamsize>(in_.in_avail(), 1)));
    const std::streamsize got = in_.sgetn(buf_.data() + old, static_cast<std::streamsize>(buf_.size() - old));
    buf_.resize(old + static_cast<size_t>(std::max<std::streamsize>(got, 0)));
  }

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

// The text a row shows for step k: the step's own, but for the voicing step
// the reading as plain text (its red marks are the "voiced" positions of
// --json).
const std::u16string& stepShown(int k) { return StepText(k == kVoicingSlot ? kReadingSlot : k); }

void writeJson(Output& out, const Result& r) {
  out.put("{\"input\":");
  out.field(Format::kJson, r.input);
  out.put(",\"mid\":");
  out.field(Format::kJson, r.mid);
  out.put(",\"reading\":");
  out.field(Format::kJson, r.reading);
  out.put(",\"ipa\":");
  out.field(Format::kJson, r.ipa);
  out.put(",\"kana\":");
  out.field(Format::kJson, r.kana);
  out.put(",\"steps\":[");
  for (int k = 0; k < kStepCount; ++k) {
    out.put(k ? ",{\"slot\":" : "{\"slot\":");
    out.number(static_cast<size_t>(k));
    out.put(",\"title\":");
    out.title(Format::kJson, k, StepName[k]);
    out.put(StepFlg[k] ? ",\"changed\":true,\"text\":" : ",\"changed\":false,\"text\":");
    out.stepText(Format::kJson, k, stepShown(k));
    if (k == kVoicingSlot) {
      // The voiced consonants of the reading, as positions in it (code points
      // from 0), which the report marks in red.
      out.put(",\"voiced\":[");
      bool first = true;
      ForEachVoicedPosition([&](size_t cp) {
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

void writeResult(Output& out, const Options& o, const Result& r) {
  if (o.json) {
    writeJson(out, r);
  } else if (!o.field.empty()) {
    const std::u16string* f = o.field == "input" ? &r.input
                              : o.field == "mid" ? &r.mid
                              : o.field == "reading" ? &r.reading
                              : o.field == "ipa" ? &r.ipa
                                                 : &r.kana;
    if (f == &r.input)
      out.put(r.inputUtf8);
    else
      out.field(Format::kPlain, *f);
    out.put('\n');
  } else {
    out.tsvField(r.input, r.inputUtf8);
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
      out.put(StepFlg[k] ? "\t1\t" : "\t0\t");
      out.title(Format::kTsv, k, StepName[k]);
      out.put('\t');
      out.stepText(Format::kTsv, k, stepShown(k));
      out.put('\n');
    }
  }
  out.endRow();
}

// The result is written into r, whose buffers are reused from line to line;
// r.input holds the text.
const Result& convert(const Options& o, Result& r) {
  GenBunFlg = !o.noPrepare;
  GetPronun(GenBunFlg, r.input, r.mid, r.reading, r.ipa, r.kana);
  // The mid text is shown only by --json and --field mid.
  if (o.json || o.field == "mid") r.mid = VsRestore(r.mid);
  if (!o.report.empty()) {
    GloSorih = r.reading;
    GloIpa = r.ipa;
    GloKana = r.kana;
  }
  return r;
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
  Options o;
  CLI::App app{"Shows how Korean text is pronounced: reading Hangul, IPA and katakana.\n"
               "Each conversion prints input, reading Hangul, IPA and kana separated by tabs; a tab,\n"
               "line break or backslash inside a field is written as \\t, \\n, \\r or \\\\.",
               "sorimal-cli"};
  app.add_option("TEXT", o.text, "Text to convert (default: every line of standard input)");
  app.add_flag("--whole", o.whole, "All of standard input is one conversion");
  app.add_flag("--json", o.json, "One JSON object per conversion");
  app.add_option("--field", o.field, "Print only this result")
      ->check(CLI::IsMember({"input", "mid", "reading", "ipa", "kana"}));
  app.add_flag("--trace", o.trace, "Print the 43 steps after each conversion");
  app.add_option("--tables", o.tables, "Folder of the word lists");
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

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return written(out, err, app.help());
  } catch (const CLI::CallForVersion& e) {
    return written(out, err, std::string(e.what()) + '\n');
  } catch (const CLI::ParseError& e) {
    err << "sorimal-cli: " << e.what() << "\n" << app.help();
    return 2;
  }
  if (app.count("--report") && o.report.empty()) {
    err << "sorimal-cli: --report needs the name of the file to write\n";
    return 2;
  }

  InitEngine();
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

  long lineNo = 1;
  Result result;
  Output output(out);
  // After an error the rows done so far still go out, if they can.
  const auto flushDone = [&output] {
    try {
      output.flush();
    } catch (const OutputError&) {
    }
  };
  try {
    if (app.count("TEXT")) {
      result.inputUtf8 = o.text;
      if (!Utf8ToUtf16(result.inputUtf8, result.input)) {
        err << "sorimal-cli: error: line 1: not valid UTF-8\n";
        return 1;
      }
      writeResult(output, o, convert(o, result));
    } else if (o.whole) {
      const std::string all = readAll(in);
      result.inputUtf8 = all;
      if (!Utf8ToUtf16(all, result.input)) {
        err << "sorimal-cli: error: line " << firstBadLine(all) << ": not valid UTF-8\n";
        return 1;
      }
      writeResult(output, o, convert(o, result));
    } else {
      LineReader lines(in);
      // Rows done go out before the program waits for more input, so that a
      // program feeding it a line at a time gets each answer.
      const auto waiting = [&output] { output.flush(); };
      std::string_view line;
      for (long& n = lineNo; lines.next(line, waiting); ++n) {
        result.inputUtf8 = line;
        if (!Utf8ToUtf16(line, result.input)) {
          output.flush();
          err << "sorimal-cli: error: line " << n << ": not valid UTF-8\n";
          return 1;
        }
        writeResult(output, o, convert(o, result));
      }
    }
    if (!o.report.empty()) {
      WorkHTMLFile = fs::path(o.report);
      ReportAssetFolder = reportAssetFolder();
      MakeWorkFile(GloIpa, GloKana);
    }
    output.flush();
  } catch (const OutputError& e) {
    err << "sorimal-cli: error: cannot write the output: " << e.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    flushDone();
    err << "sorimal-cli: error: line " << lineNo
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
