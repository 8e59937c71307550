#include "cli.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>

#include "driver.h"
#include "report.h"
#include "rule_tables.h"
#include "utf.h"

namespace sorimal {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string text;
  bool whole = false, json = false, trace = false, noPrepare = false;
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
    out << Utf16ToUtf8(r.input) << '\t' << Utf16ToUtf8(r.reading) << '\t' << Utf16ToUtf8(r.ipa) << '\t'
        << Utf16ToUtf8(r.kana) << '\n';
  }
  if (o.trace) {
    for (int k = 0; k < kStepCount; ++k)
      out << '#' << k << '\t' << (StepFlg[k] ? '1' : '0') << '\t' << Utf16ToUtf8(StepName[k]) << '\t'
          << Utf16ToUtf8(StepStr[k]) << '\n';
  }
}

Result convert(const Options& o, const std::u16string& text) {
  Result r;
  r.input = text;
  GenBunFlg = !o.noPrepare;
  GetPronun(GenBunFlg, text, r.mid, r.reading, r.ipa, r.kana);
  r.mid = VsRestore(r.mid);
  GloSorih = r.reading;
  GloIpa = r.ipa;
  GloKana = r.kana;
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

std::string DefaultTableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path().parent_path() / "share" / "sorimal" / "Tbl";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  const fs::path source = fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl";
  if (fs::is_directory(source, ec)) return source.string();
  return (fs::path(SORIMAL_INSTALL_DATA_DIR) / "Tbl").string();
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  CLI::App app{"Shows how Korean text is pronounced: reading Hangul, IPA and katakana.", "sorimal-cli"};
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
  app.add_option("--report", o.report, "Write the report of the last conversion to FILE");

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "sorimal-cli: " << e.what() << "\n" << app.help();
    return 2;
  }

  InitEngine();
  HFstMuonFlg = o.strongH;
  Geki_h_Flg = !o.noKanaH;
  Ji_Flg = !o.noJi;
  DV_S_Flg = !o.noShortDiphthong;
  RMHTsuFlg = !o.keepInitialTsu;
  // The step texts are composed only for the outputs that show them.
  StepTraceFlg = o.json || o.trace || !o.report.empty();
  SetTableFolder(o.tables.empty() ? fs::path(DefaultTableFolder()) : fs::path(o.tables));
  // One snapshot of the word lists for the whole run.
  SetTableSnapshot(true);
  struct SnapshotOff {
    ~SnapshotOff() { SetTableSnapshot(false); }
  } snapshotOff;

  try {
    if (app.count("TEXT")) {
      auto text = Utf8ToUtf16(o.text);
      if (!text) {
        err << "sorimal-cli: error: line 1: not valid UTF-8\n";
        return 1;
      }
      writeResult(out, o, convert(o, *text));
    } else if (o.whole) {
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto text = Utf8ToUtf16(all);
      if (!text) {
        err << "sorimal-cli: error: line " << firstBadLine(all) << ": not valid UTF-8\n";
        return 1;
      }
      writeResult(out, o, convert(o, *text));
    } else {
      std::string line;
      for (long n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto text = Utf8ToUtf16(line);
        if (!text) {
          out.flush();
          err << "sorimal-cli: error: line " << n << ": not valid UTF-8\n";
          return 1;
        }
        writeResult(out, o, convert(o, *text));
      }
    }
    if (!o.report.empty()) {
      WorkHTMLFile = fs::path(o.report);
      MakeWorkFile(GloIpa, GloKana);
    }
  } catch (const std::exception& e) {
    out.flush();
    err << "sorimal-cli: error: " << e.what() << '\n';
    return 1;
  }
  out.flush();
  return 0;
}

}  // namespace sorimal
