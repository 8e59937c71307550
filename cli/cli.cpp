#include "cli.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>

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
};

std::string jsonString(std::u16string_view s) {
  std::string out = "\"";
  for (char c : Utf16ToUtf8(s)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  return out + "\"";
}

// A field of the tab-separated output: a tab, a line break or a backslash in
// it would shift the columns or rows, so they are written as \t, \n, \r
// and \\.
void appendTsvField(std::string& out, std::u16string_view s) {
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    const char* escaped = c == u'\t' ? "\\t" : c == u'\n' ? "\\n" : c == u'\r' ? "\\r" : c == u'\\' ? "\\\\" : nullptr;
    if (!escaped) continue;
    AppendUtf8(out, s.substr(from, i - from));
    out += escaped;
    from = i + 1;
  }
  AppendUtf8(out, s.substr(from));
}

std::string tsvField(std::u16string_view s) {
  std::string out;
  appendTsvField(out, s);
  return out;
}

void writeJson(std::ostream& out, const Result& r) {
  out << "{\"input\":" << jsonString(r.input) << ",\"mid\":" << jsonString(r.mid)
      << ",\"reading\":" << jsonString(r.reading) << ",\"ipa\":" << jsonString(r.ipa)
      << ",\"kana\":" << jsonString(r.kana) << ",\"steps\":[";
  for (int k = 0; k < kStepCount; ++k) {
    if (k) out << ',';
    out << "{\"slot\":" << k << ",\"title\":" << jsonString(StepName[k])
        << ",\"changed\":" << (StepFlg[k] ? "true" : "false") << ",\"text\":" << jsonString(StepStr[k]) << '}';
  }
  out << "]}\n";
}

void writeResult(std::ostream& out, const Options& o, const Result& r) {
  if (o.json) {
    writeJson(out, r);
  } else if (!o.field.empty()) {
    const std::u16string* f = o.field == "input" ? &r.input
                              : o.field == "mid" ? &r.mid
                              : o.field == "reading" ? &r.reading
                              : o.field == "ipa" ? &r.ipa
                                                 : &r.kana;
    out << Utf16ToUtf8(*f) << '\n';
  } else {
    // One buffer for the row, kept from row to row.
    thread_local std::string row;
    row.clear();
    appendTsvField(row, r.input);
    row += '\t';
    appendTsvField(row, r.reading);
    row += '\t';
    appendTsvField(row, r.ipa);
    row += '\t';
    appendTsvField(row, r.kana);
    row += '\n';
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  if (o.trace) {
    for (int k = 0; k < kStepCount; ++k)
      out << '#' << k << '\t' << (StepFlg[k] ? '1' : '0') << '\t' << tsvField(StepName[k]) << '\t'
          << tsvField(StepStr[k]) << '\n';
  }
}

// The result is written into r, whose buffers are reused from line to line.
const Result& convert(const Options& o, std::u16string&& text, Result& r) {
  r.input = std::move(text);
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
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "sorimal-cli: " << e.what() << "\n" << app.help();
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
  try {
    if (app.count("TEXT")) {
      auto text = Utf8ToUtf16(o.text);
      if (!text) {
        err << "sorimal-cli: error: line 1: not valid UTF-8\n";
        return 1;
      }
      writeResult(out, o, convert(o, std::move(*text), result));
    } else if (o.whole) {
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto text = Utf8ToUtf16(all);
      if (!text) {
        err << "sorimal-cli: error: line " << firstBadLine(all) << ": not valid UTF-8\n";
        return 1;
      }
      writeResult(out, o, convert(o, std::move(*text), result));
    } else {
      std::string line;
      for (long& n = lineNo; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto text = Utf8ToUtf16(line);
        if (!text) {
          out.flush();
          err << "sorimal-cli: error: line " << n << ": not valid UTF-8\n";
          return 1;
        }
        writeResult(out, o, convert(o, std::move(*text), result));
      }
    }
    if (!o.report.empty()) {
      WorkHTMLFile = fs::path(o.report);
      ReportAssetFolder = reportAssetFolder();
      MakeWorkFile(GloIpa, GloKana);
    }
  } catch (const std::bad_alloc&) {
    out.flush();
    err << "sorimal-cli: error: line " << lineNo
        << ": out of memory while converting (the text or a word list is too large for the memory available)\n";
    return 1;
  } catch (const std::exception& e) {
    out.flush();
    err << "sorimal-cli: error: " << e.what() << '\n';
    return 1;
  }
  out.flush();
  return 0;
}

}  // namespace sorimal
