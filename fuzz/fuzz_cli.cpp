// The command line as a whole, with the shipped word lists. The first two
// bytes choose the options, the rest is standard input (or, by one bit, the
// TEXT argument, cut at its first NUL as a real argument would be). Besides
// what the sanitizers see, what it writes is checked against the input:
// - the exit status is 0, or 1 with the error for the first line that is not
//   valid UTF-8 (and only then), and nothing else is said on standard error;
// - the output is valid UTF-8, one row per conversion, and each row has its
//   shape: four tab-separated fields whose first gives back the input, or one
//   JSON object whose "input" does, or the field asked for; --trace adds 43
//   rows #0 to #42 of four fields each;
// - the report, when asked for, is a UTF-16LE page that ends with </html>.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "driver.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path gReport;

// The options of one case, from the first two bytes.
struct Mode {
  bool json, trace, report, whole, standard, noPrepare, strongH, field, asArgument;
  const char* fieldName;
  bool kana[4];
};

constexpr const char* kFields[] = {"input", "mid", "reading", "ipa", "kana"};
constexpr const char* kKanaOptions[] = {"--no-kana-h", "--no-ji", "--no-short-diphthong", "--keep-initial-tsu"};

Mode modeOf(uint8_t a, uint8_t b) {
  Mode m{};
  m.json = a & 1, m.trace = a & 2, m.report = a & 4, m.whole = a & 8;
  m.standard = a & 16, m.noPrepare = a & 32, m.strongH = a & 64, m.field = a & 128;
  m.fieldName = kFields[(b & 7) % 5];
  for (int k = 0; k < 4; ++k) m.kana[k] = b & (8 << k);
  m.asArgument = b & 128;
  return m;
}

// The options, with the size of the TEXT argument in place of its bytes.
std::string describe(const std::vector<std::string>& args) {
  std::string s;
  for (size_t k = 0; k < args.size(); ++k) {
    if (k) s += ' ';
    s += args[k];
    if (args[k] == "--" && k + 1 < args.size()) return s + " TEXT(" + std::to_string(args[k + 1].size()) + " bytes)";
  }
  return s;
}

std::vector<std::string> gArgs;

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_cli: %s (options: %s)\n", what, describe(gArgs).c_str());
  if (!detail.empty())
    std::fprintf(stderr, "  at: %.*s\n", static_cast<int>(std::min<size_t>(detail.size(), 300)), detail.data());
  std::abort();
}
void require(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) fail(what, detail);
}

// The length of the strict UTF-8 sequence at s[i] (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0 if there is none.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned c = b(0);
  size_t len;
  char32_t cp, least;
  if (c < 0x80) return 1;
  if (c >= 0xC0 && c < 0xE0)
    len = 2, cp = c & 0x1F, least = 0x80;
  else if (c >= 0xE0 && c < 0xF0)
    len = 3, cp = c & 0x0F, least = 0x800;
  else if (c >= 0xF0 && c < 0xF8)
    len = 4, cp = c & 0x07, least = 0x10000;
  else
    return 0;
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  return len;
}
bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8Length(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A strict reader of one JSON value, enough to tell that a row is a JSON
// object and to take the strings back out of it.
class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}

  // One object that fills the whole row, with the string members and the
  // array of step objects that every row has. Returns its "input".
  std::optional<std::string> row() {
    std::optional<std::string> input;
    bool names[6] = {};
    int steps = -1;
    if (!take('{')) return std::nullopt;
    do {
      std::string name;
      if (!string(&name) || !take(':')) return std::nullopt;
      static constexpr std::string_view kNames[] = {"input", "mid", "reading", "ipa", "kana"};
      bool known = false;
      for (int k = 0; k < 5; ++k)
        if (name == kNames[k]) {
          std::string v;
          if (names[k] || !string(&v)) return std::nullopt;
          names[k] = known = true;
          if (k == 0) input = v;
        }
      if (known) continue;
      if (name == "steps") {
        if (names[5] || !take('[')) return std::nullopt;
        names[5] = true;
        steps = 0;
        if (!take(']')) {
          do {
            if (peek() != '{' || !value(0)) return std::nullopt;
            ++steps;
          } while (take(','));
          if (!take(']')) return std::nullopt;
        }
      } else if (!value(0)) {
        return std::nullopt;
      }
    } while (take(','));
    if (!take('}') || i_ != s_.size() || steps != sorimal::kStepCount) return std::nullopt;
    for (bool n : names)
      if (!n) return std::nullopt;
    return input;
  }

 private:
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  bool value(int depth) {
    if (depth > 16) return false;
    switch (peek()) {
      case '"': return string(nullptr);
      case '{':
        ++i_;
        if (take('}')) return true;
        do {
          if (!string(nullptr) || !take(':') || !value(depth + 1)) return false;
        } while (take(','));
        return take('}');
      case '[':
        ++i_;
        if (take(']')) return true;
        do {
          if (!value(depth + 1)) return false;
        } while (take(','));
        return take(']');
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool digits() {
    const size_t from = i_;
    while (peek() >= '0' && peek() <= '9') ++i_;
    return i_ > from;
  }
  bool number() {
    take('-');
    if (!take('0') && !digits()) return false;
    if (take('.') && !digits()) return false;
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return true;
  }
  std::optional<unsigned> hex4() {
    if (s_.size() - i_ < 4) return std::nullopt;
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
  }
  // A string; its value goes to out when out is given.
  bool string(std::string* out) {
    if (!take('"')) return false;
    for (;;) {
      if (i_ == s_.size()) return false;
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        if (out) *out += c;
        ++i_;
        continue;
      }
      ++i_;
      const char e = peek();
      ++i_;
      char32_t cp;
      switch (e) {
        case '"': cp = '"'; break;
        case '\\': cp = '\\'; break;
        case '/': cp = '/'; break;
        case 'b': cp = '\b'; break;
        case 'f': cp = '\f'; break;
        case 'n': cp = '\n'; break;
        case 'r': cp = '\r'; break;
        case 't': cp = '\t'; break;
        case 'u': {
          const auto u = hex4();
          if (!u) return false;
          cp = *u;
          if (cp >= 0xDC00 && cp < 0xE000) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            if (!word("\\u")) return false;
            const auto low = hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          }
          break;
        }
        default: return false;
      }
      if (out) appendUtf8(*out, cp);
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

// The tab-separated fields of a row, unescaped; nullopt for a backslash
// that does not begin one of the four escapes.
std::optional<std::vector<std::string>> tsvFields(std::string_view row) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\\') {
      fields.back() += c;
    } else {
      const char e = ++i < row.size() ? row[i] : '\0';
      if (e == 't') fields.back() += '\t';
      else if (e == 'n') fields.back() += '\n';
      else if (e == 'r') fields.back() += '\r';
      else if (e == '\\') fields.back() += '\\';
      else return std::nullopt;
    }
  }
  return fields;
}

// Takes the next row off the front of rest; nullopt when nothing is left.
std::optional<std::string_view> nextRow(std::string_view& rest) {
  if (rest.empty()) return std::nullopt;
  const size_t nl = rest.find('\n');
  require(nl != std::string_view::npos, "the output does not end with a line end", rest);
  const std::string_view row = rest.substr(0, nl);
  rest.remove_prefix(nl + 1);
  return row;
}

void checkTrace(std::string_view& rest) {
  for (int k = 0; k < sorimal::kStepCount; ++k) {
    const auto row = nextRow(rest);
    require(row.has_value(), "the trace stops before its 43 rows");
    const auto fields = tsvFields(*row);
    require(fields && fields->size() == 4, "a trace row is not four fields", *row);
    require((*fields)[0] == "#" + std::to_string(k), "a trace row has the wrong number", *row);
    require((*fields)[1] == "0" || (*fields)[1] == "1", "a trace row's flag is not 0 or 1", *row);
  }
}

// The output rows of one conversion of input, taken off the front of rest.
// When many conversions share the output, a row is one line; for the only
// one, a field printed as it is may span lines up to where the trace begins.
void checkConversion(const Mode& m, std::string_view input, std::string_view& rest, bool only) {
  std::string_view row;
  if (only && m.field && !m.json) {
    // The row is what comes before the trace's 43 lines.
    size_t end = rest.size();
    for (int k = m.trace ? sorimal::kStepCount : 0; k > 0; --k) {
      require(end >= 2, "the trace stops before its 43 rows");
      end = rest.rfind('\n', end - 2);
      require(end != std::string_view::npos, "the trace stops before its 43 rows");
      ++end;
    }
    require(end > 0 && rest[end - 1] == '\n', "the output does not end with a line end", rest);
    row = rest.substr(0, end - 1);
    rest.remove_prefix(end);
  } else {
    const auto r = nextRow(rest);
    require(r.has_value(), "a conversion wrote no row");
    row = *r;
  }
  if (m.json) {
    const auto got = JsonReader(row).row();
    require(got.has_value(), "a --json row is not a JSON object with the six members", row);
    require(*got == input, "the JSON input member is not the input", row);
  } else if (m.field) {
    if (std::string_view(m.fieldName) == "input") require(row == input, "--field input is not the input", row);
  } else {
    const auto fields = tsvFields(row);
    require(fields && fields->size() == 4, "a row is not four tab-separated fields", row);
    require((*fields)[0] == input, "a row's first field is not the input", row);
  }
  if (m.trace) checkTrace(rest);
}

// The 1-based number of the first line (ended by \n) that is not valid UTF-8;
// 0 if all are.
size_t firstBadLine(std::string_view s) {
  size_t n = 1;
  for (size_t start = 0;; ++n) {
    const size_t end = s.find('\n', start);
    if (!validUtf8(s.substr(start, end == std::string_view::npos ? end : end - start))) return n;
    if (end == std::string_view::npos) return 0;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path scratch = sorimal::fuzz::ScratchFolder("cli");
  // An empty user folder: neither the lists nor the report's assets come
  // from this machine's user.
  fs::create_directories(scratch / "user");
  setenv("APPDATA", (scratch / "user").c_str(), 1);
  gReport = scratch / "report.html";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Mode m = modeOf(data[0], data[1]);
  std::string_view payload(reinterpret_cast<const char*>(data) + 2, size - 2);

  gArgs = {"--tables", SORIMAL_SOURCE_DATA_DIR "/Tbl"};
  if (m.json) gArgs.push_back("--json");
  if (m.trace) gArgs.push_back("--trace");
  if (m.whole) gArgs.push_back("--whole");
  if (m.standard) gArgs.push_back("--standard");
  if (m.noPrepare) gArgs.push_back("--no-prepare");
  if (m.strongH) gArgs.push_back("--strong-h");
  if (m.field) gArgs.insert(gArgs.end(), {"--field", m.fieldName});
  for (int k = 0; k < 4; ++k)
    if (m.kana[k]) gArgs.push_back(kKanaOptions[k]);
  if (m.report) {
    gArgs.insert(gArgs.end(), {"--report", gReport.string()});
    std::error_code ec;
    fs::remove(gReport, ec);
  }
  if (m.asArgument) {
    payload = payload.substr(0, payload.find('\0'));
    gArgs.insert(gArgs.end(), {"--", std::string(payload)});
  }

  std::istringstream in(m.asArgument ? std::string() : std::string(payload));
  std::ostringstream out, err;
  const int status = sorimal::RunCli(gArgs, in, out, err);
  const std::string output = out.str();

  // The conversions, as the command line cuts its input.
  std::vector<std::string_view> inputs;
  if (m.asArgument || m.whole) {
    inputs.push_back(payload);
  } else {
    for (size_t start = 0; start < payload.size();) {
      size_t end = payload.find('\n', start);
      if (end == std::string_view::npos) end = payload.size();
      std::string_view line = payload.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      inputs.push_back(line);
      start = end + 1;
    }
  }
  size_t bad = 0;  // the first conversion whose input is not valid UTF-8, 1-based
  for (size_t k = 0; k < inputs.size() && !bad; ++k)
    if (!validUtf8(inputs[k])) bad = k + 1;

  require(status == 0 || status == 1, "the exit status is neither 0 nor 1", err.str());
  require((status == 1) == (bad != 0), status ? "exit status 1 for valid UTF-8" : "exit status 0 for invalid UTF-8",
          err.str());
  if (bad) {
    const size_t line = m.asArgument ? 1 : m.whole ? firstBadLine(payload) : bad;
    require(err.str() == "sorimal-cli: error: line " + std::to_string(line) + ": not valid UTF-8\n",
            "the error for invalid UTF-8 is not the one expected", err.str());
  } else {
    require(err.str().empty(), "something was said on standard error", err.str());
  }

  require(validUtf8(output), "the output is not valid UTF-8");
  std::string_view rest = output;
  const size_t done = bad ? bad - 1 : inputs.size();
  for (size_t k = 0; k < done; ++k) checkConversion(m, inputs[k], rest, inputs.size() == 1);
  require(rest.empty(), "the output goes on after the last conversion", rest);

  if (m.report && status == 0) {
    std::ifstream f(gReport, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    static const std::string kEnd(std::string_view("<\0/\0h\0t\0m\0l\0>\0\r\0\n\0", 18));
    require(page.size() >= 2 + kEnd.size() && page.compare(0, 2, "\xFF\xFE") == 0 &&
                page.compare(page.size() - kEnd.size(), kEnd.size(), kEnd) == 0,
            "the report is not a UTF-16LE page ending with </html>");
  }
  return 0;
}
