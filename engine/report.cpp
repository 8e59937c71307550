#include "report.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "driver.h"
#include "rule_tables.h"
#include "words.h"

namespace sorimal {

std::filesystem::path WorkHTMLFile;
std::u16string MakerSiteURL = u"https://sorimal.example/";
std::filesystem::path ReportAssetFolder;

namespace {

// 2000 as 2,000.
std::u16string withThousands(size_t n) {
  std::u16string digits;
  for (int k = 0; n || k == 0; ++k, n /= 10) {
    if (k && k % 3 == 0) digits.insert(digits.begin(), u',');
    digits.insert(digits.begin(), char16_t(u'0' + n % 10));
  }
  return digits;
}

constexpr std::u16string_view kOpenRed = u"<span class=\"red\">";
constexpr std::u16string_view kCloseRed = u"</span>";

// The four characters that could be taken for markup. Every text goes through
// here exactly once, where it is written, so the voicing step's ready-made
// markup is never escaped a second time.
void appendEscaped(std::u16string& out, char16_t c) {
  switch (c) {
    case u'&': out += u"&amp;"; break;
    case u'<': out += u"&lt;"; break;
    case u'>': out += u"&gt;"; break;
    case u'"': out += u"&quot;"; break;
    default: out.push_back(c);
  }
}

std::u16string escaped(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) appendEscaped(out, c);
  return out;
}

// The units appendEscaped rewrites, as bits: & < > ".
constexpr uint64_t kMarkupBits = 1ull << u'&' | 1ull << u'<' | 1ull << u'>' | 1ull << u'"';

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes s with every maximal run of marked code units in a red span; marked(k)
// tells whether unit k is marked. A character outside the BMP is one pair of
// code units: it is highlighted whole when either half is marked, so that no
// span starts or ends inside it. A run reaching the end of s stays open; the
// enclosing paragraph ends it.
//
// Units that need neither a tag nor escaping before them are copied a stretch
// at a time.
template <class Marked>
std::u16string highlighted(const std::u16string& s, const Marked& marked) {
  std::u16string out;
  out.reserve(s.size() * 2 + 32);
  bool open = false;
  size_t copied = 0;  // s before this is written
  for (size_t k = 0; k < s.size(); ++k) {
    const bool pair = k + 1 < s.size() && isHigh(s[k]) && isLow(s[k + 1]);
    const bool m = pair ? marked(k) || marked(k + 1) : marked(k);
    const char16_t c = s[k];
    const bool markup = c < 64 && (kMarkupBits >> c & 1);
    if (m != open || markup) {
      out.append(s, copied, k - copied);
      if (m != open) out += m ? kOpenRed : kCloseRed;
      open = m;
      copied = k;
      if (markup) {
        appendEscaped(out, c);
        copied = k + 1;
      }
    }
    if (pair) ++k;
  }
  out.append(s, copied);
  return out;
}

// The address of a file of ReportAssetFolder as the page refers to it: the
// bare name when the files lie beside the page, else a file address with
// every byte outside the plain URL characters percent-encoded.
std::u16string assetHref(std::u16string_view name) {
  if (ReportAssetFolder.empty()) return std::u16string(name);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(ReportAssetFolder, ec);
  if (ec) folder = ReportAssetFolder;
  const std::u8string path = folder.generic_u8string();
  std::u16string href = path.starts_with(u8"/") ? u"file://" : u"file:///";
  const auto plain = [](char8_t c) {
    return (c >= u8'a' && c <= u8'z') || (c >= u8'A' && c <= u8'Z') || (c >= u8'0' && c <= u8'9') ||
           c == u8'-' || c == u8'.' || c == u8'_' || c == u8'~' || c == u8'/' || c == u8':';
  };
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (char8_t c : path) {
    if (plain(c)) {
      href.push_back(c);
    } else {
      href.push_back(u'%');
      href.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
      href.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
    }
  }
  if (!href.ends_with(u'/')) href.push_back(u'/');
  return href + std::u16string(name);
}

// The line that says by which rules the page's reading was made.
std::u16string modeLine() {
  std::u16string mode = HyojunFlg     ? u"標準発音（ㅎ初声は無音化せず、례のㅖもそのまま）"
                        : HFstMuonFlg ? u"日常の発音（ㅎ初声の無音化：強め）"
                                      : u"日常の発音（ㅎ初声の無音化：通常）";
  return u"<p class=\"mode\">発音の基準：" + mode + u"</p>";
}

// The help page of each step slot; slots 0 and 42 have none.
const char16_t* helpPage(int n) {
  static const char16_t* const pages[42] = {
      nullptr,
      u"kspecial.html",                                                  // 1
      u"removeWakachi.html",     u"removeWakachi.html",                  // 2, 3
      u"susi.html",              u"nInsert.html",                        // 4, 5
      u"muonka.html",            u"ryuonka.html",                        // 6, 7
      u"nouonka.html",           u"nouonka.html",   u"nouonka.html",     // 8-10
      u"nouonka.html",           u"nouonka.html",                        // 11, 12
      u"wi3vars.html",           u"renonka.html",                        // 13, 14
      u"muonka.html",            u"wi3vars.html",                        // 15, 16
      u"kougaionka.html",        u"kougaionka.html",                     // 17, 18
      u"kougaionka.html",        u"kougaionka.html",                     // 19, 20
      u"muonka.html",            u"muonka.html",                         // 21, 22
      u"renonka.html",                                                   // 23
      u"gekionka.html",          u"gekionka.html",                       // 24, 25
      u"nouonka.html",           u"nouonka.html",                        // 26, 27
      u"ryuonka.html",           u"ryuonka.html",   u"ryuonka.html",     // 28-30
      u"final7cons.html",                                                // 31
      u"renonka.html",           u"renonka.html",                        // 32, 33
      u"je2vars.html",           u"nouonka.html",                        // 34, 35
      u"bionka.html",            u"bionka.html",    u"bionka.html",      // 36-38
      u"gekionka.html",          u"final7cons.html",                     // 39, 40
      u"yuseionka.html",                                                 // 41
  };
  return n >= 1 && n <= 41 ? pages[n] : nullptr;
}

// The voicing step's text is made by getRefNumUsei during the conversion and
// is already page markup, escaped. Compared with the step before, it would be
// escaped a second time; only a text with no markup and nothing escaped in it
// (no '<', no '&') reads the same as plain text and can be compared.
std::u16string voicingStepLine(const std::u16string& before, const std::u16string& voiced) {
  if (voiced.find_first_of(u"<&") != std::u16string::npos) return voiced;
  return getRefNumDef(before, voiced);
}

// The reading of a word with what the sound changes wrote in red, the run
// that reaches its end closed in its cell.
std::u16string wordReading(const WordEntry& e, const std::vector<bool>& written) {
  std::u16string cell = highlighted(e.reading, [&](size_t k) { return k < written.size() && written[k]; });
  const size_t open = cell.rfind(kOpenRed), close = cell.rfind(kCloseRed);
  if (open != std::u16string::npos && (close == std::u16string::npos || close < open)) cell += kCloseRed;
  return cell;
}

// The steps that changed a word, each a link to its help page, or 変化なし.
std::u16string wordChanges(const WordEntry& e) {
  if (e.changes.empty()) return u"<span class=\"nochange\">変化なし</span>";
  std::u16string cell;
  for (const WordChange& c : e.changes) {
    if (!cell.empty()) cell += u"<br>";
    cell += u"<a href=" + GetLinkDest(c.slot) + u" target=\"_blank\">" + escaped(c.title) + u"</a>";
  }
  return cell;
}

void appendUtf16le(std::string& bytes, std::u16string_view text) {
  const size_t old = bytes.size();
  bytes.resize(old + text.size() * 2);
  char* o = bytes.data() + old;
  for (const char16_t c : text) {
    *o++ = static_cast<char>(c & 0xFF);
    *o++ = static_cast<char>(c >> 8);
  }
}

}  // namespace

std::u16string getRefNumDef(const std::u16string& s0, const std::u16string& s1) {
  // Texts of different length cannot be lined up: shown without highlight.
  if (s0.size() != s1.size()) return escaped(s1);
  return highlighted(s1, [&](size_t k) { return s0[k] != s1[k]; });
}

// A run of voiced syllables is opened with a red span before its first
// syllable and closed before the first syllable after it. The voicing string
// has one digit per character; where it falls short, the character counts
// as unvoiced.
std::u16string getRefNumUsei(const std::u16string& s1, const std::u16string& Useistr) {
  return highlighted(s1, [&](size_t k) { return k < Useistr.size() && Useistr[k] == u'2'; });
}

std::u16string GetLinkDest(int n) {
  std::u16string dest = u"\"";
  if (const char16_t* page = helpPage(n)) dest += assetHref(page);
  dest += u"#rule";
  const std::string num = std::to_string(n);
  dest.append(num.begin(), num.end());
  dest += u"\"";
  return dest;
}

std::u16string HelpLink(int n) {
  std::u16string link;
  if (const char16_t* page = helpPage(n)) link = page;
  link += u"#rule";
  const std::string num = std::to_string(n);
  link.append(num.begin(), num.end());
  return link;
}

void WriteWordTable(const std::u16string& pron, const std::u16string& kana,
                    const std::function<void(std::u16string_view)>& put, size_t maxWords) {
  // Word by word, before the steps: which word is read differently, and by
  // which rules. A text with no word (before any conversion) has no table.
  const auto line = [&](std::initializer_list<std::u16string_view> parts) {
    for (const std::u16string_view part : parts) put(part);
    put(u"\r\n");
  };
  size_t words = 0;
  ForEachLastWordEntry(pron, kana, [&](const WordEntry& e, const std::vector<bool>& written) {
    if (words++ == 0) {
      line({u"<p class=\"words_name\">■単語ごとの読み：</p>"});
      line({u"<table class=\"words\">"});
      line({u"<tr><th>単語</th><th>読みハングル</th><th>発音カナ</th><th>発音変化</th></tr>"});
    }
    if (words > maxWords) {
      if (words == maxWords + 1)
        line({u"<tr><td colspan=\"4\">…（長い文のため、最初の", withThousands(maxWords),
              u"語だけを表示しています）</td></tr>"});
      return;
    }
    // One row: the word as typed, its reading, its kana, its changes; each
    // cell is made and written in turn, so that the row of a long word is
    // not held whole.
    put(u"<tr><td class=\"ko2\">");
    put(escaped(e.word));
    put(u"</td><td class=\"ko\">");
    put(wordReading(e, written));
    put(u"</td><td class=\"jp\">");
    put(escaped(e.kana));
    put(u"</td><td class=\"changes\">");
    put(wordChanges(e));
    line({u"</td></tr>"});
  });
  if (words) {
    line({u"</table>"});
    line({u"<hr>"});
  }
}

void MakeWorkFile(const std::u16string& pron, const std::u16string& kana) {
  // Written to a fresh temporary file beside it, then renamed: a failed write
  // leaves the old page, and a link planted beside it is not followed. The
  // page goes out a line at a time, so that the trace of a long text is not
  // held again as a page.
  WholeFileWriter file(WorkHTMLFile);
  std::string page = "\xFF\xFE";
  const auto put = [&](std::u16string_view part) {
    appendUtf16le(page, part);
    if (page.size() >= (1 << 20)) {
      file.write(page);
      page.clear();
    }
  };
  const auto line = [&](std::initializer_list<std::u16string_view> parts) {
    for (const std::u16string_view part : parts) put(part);
    put(u"\r\n");
  };
  line({u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        u"\"http://www.w3.org/TR/html4/loose.dtd\">"});
  line({u"<html lang=\"ja\">"});
  line({u"<head>"});
  line({u"<meta http-equiv=\"Content-Type\" content=\"text/html;\">"});
  line({u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">"});
  line({u"<link rel=\"stylesheet\" href=\"", assetHref(u"banebo3.css"), u"\" type=\"text/css\">"});
  line({u"<title>Hangul Pronunciation</title>"});
  line({u"</head>"});
  line({u"<body>"});
  line({u"<p><a href=\"", escaped(MakerSiteURL), u"\"><img src=\"", assetHref(u"logo_8A.png"),
        u"\" align=\"top\" ></a></p>"});
  line({u"<h1>ハングル発音変化\u3000\uFF08<a href=\"", assetHref(u"general.html"),
        u"\" target=\"_blank\">変換方法</a>\uFF09</h1>"});
  line({u"<hr>"});
  line({u"<p class=\"basebun_name\">■元の文章：</p>"});
  line({u"<p class=\"basebun\"><span class=\"ko2\">", escaped(StepText(0)), u"</span></p>"});
  line({u"<hr>"});
  WriteWordTable(pron, kana, put);
  for (int i = 1; i <= 41; ++i) {
    if (!StepFlg[i]) continue;
    line({u"<p class=\"process_name\">・", escaped(StepName[i]), u": ---><a href=", GetLinkDest(i),
          u" target=\"_blank\">参照</a></p>"});
    line({u"<p class=\"process\">",
          i == 41 ? voicingStepLine(StepText(40), StepText(41)) : getRefNumDef(StepText(i - 1), StepText(i)),
          u"</p>"});
  }
  line({u"<hr>"});
  line({u"<p class=\"result_name\">■読みハングル：</p>"});
  line({u"<p class=\"result\">", escaped(StepText(42)), u"</p>"});
  line({u"<p class=\"result_name\">■発音記号：</p>"});
  line({u"<p class=\"result\"><span class=\"ipa\">", escaped(pron), u"</span></p>"});
  line({u"<p class=\"result_name\">■発音カナ：</p>"});
  line({u"<p class=\"result\"><span class=\"jp\">", escaped(kana), u"</span></p>"});
  line({modeLine()});
  line({u"</body>"});
  line({u"</html>"});
  file.write(page);
  file.commit();
}

}  // namespace sorimal
