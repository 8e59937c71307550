// Numbers written in digits, read out in Hangul before the sound changes.
//
// Korean reads a number with the Sino-Korean numerals (일 이 삼 ...) unless a
// native counter follows (세 시, 다섯 개, 스무 살); the list of those counters
// is read by the caller first, and asked again here where a number is not at
// the start of a word. The Sino-Korean number groups its digits by four (만,
// 억, 조, 경) and leaves out the 1 before 십, 백, 천 and 만 (100 백, 10000 만)
// but not before 억 and 조 (일억). Fractions are read digit by digit after
// 점, zero as 영 in amounts and 공 where digits are read one by one (phone
// numbers, codes such as 007).
#include "numerals.h"

#include <optional>
#include <string>
#include <vector>

#include "notation.h"
#include "placeholders.h"
#include "replace_list.h"

namespace sorimal {

namespace {

constexpr std::u16string_view kSinoDigit[10] = {u"영", u"일", u"이", u"삼", u"사",
                                                u"오", u"육", u"칠", u"팔", u"구"};
constexpr std::u16string_view kNativeOnes[10] = {u"",     u"한",   u"두",   u"세",   u"네",
                                                 u"다섯", u"여섯", u"일곱", u"여덟", u"아홉"};
constexpr std::u16string_view kNativeTens[10] = {u"",     u"열",   u"스물", u"서른", u"마흔",
                                                 u"쉰",   u"예순", u"일흔", u"여든", u"아흔"};
constexpr std::u16string_view kPlace[4] = {u"", u"십", u"백", u"천"};
constexpr std::u16string_view kMyriad[5] = {u"", u"만", u"억", u"조", u"경"};

// Full-width digits are what a Japanese input method types.
int digitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'\uFF10' && c <= u'\uFF19') return c - u'\uFF10';
  return -1;
}
bool isDigit(char16_t c) { return digitValue(c) >= 0; }

// What a character stands for between two digits: decimal point or the dot of
// a date, thousands separator, the colon of a time, hyphen, slash, or the
// tilde of a range (0: none of them).
char16_t separatorOf(char16_t c) {
  switch (c) {
    case u'.':
    case u'\uFF0E':
      return u'.';
    case u',':
    case u'\uFF0C':
      return u',';
    case u':':
    case u'\uFF1A':
      return u':';
    case u'-':
    case u'\uFF0D':
    case u'\u2010':
    case u'\u2011':
    case u'\u2013':
      return u'-';
    case u'/':
    case u'\uFF0F':
      return u'/';
    case u'~':
    case u'\uFF5E':
    case u'\u301C':
      return u'~';
    default:
      return 0;
  }
}

bool isMinus(char16_t c) { return c == u'-' || c == u'\u2212' || c == u'\uFF0D'; }
bool isPercent(char16_t c) { return c == u'%' || c == u'\uFF05'; }
bool isAsciiAlnum(char16_t c) { return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z'); }

bool isHangulLetter(char16_t c) {
  return isSyllable(c) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318E) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Letters of other scripts: Latin, Greek, Cyrillic, kana and kanji. Φ and μ
// are left out: in the working text they are the program's own markers.
bool isForeignLetter(char16_t c) {
  if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') return true;
  if (c < 0xAA) return false;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x52F) return c != 0x3A6 && c != 0x3BC;
  return (c >= 0x1E00 && c <= 0x1FFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool isNoncharacter(char16_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF; }

// A character that makes a number next to it part of a name or a code: a
// letter of another script, _ # @ \ &, and the steering marks the user typed
// ($ | ^ μ Φ), which stand in the text as placeholders. The placeholders of
// brackets and quotes are boundaries like a space.
bool isIdentChar(char16_t c) {
  if (isForeignLetter(c) || c == u'_' || c == u'#' || c == u'@' || c == u'\\' || c == u'&') return true;
  if (!isNoncharacter(c)) return false;
  const std::u16string mark = VsRestore(std::u16string(1, c));
  return mark.size() == 1 && (mark[0] == u'$' || mark[0] == u'|' || mark[0] == u'^' || mark[0] == u'\u03BC' ||
                              mark[0] == u'\u03A6');
}

// Units of time and date: before them a number written with a leading zero
// (07시, 2026년 03월) is read as the number.
bool isTimeUnit(char16_t c) {
  return c == u'년' || c == u'월' || c == u'일' || c == u'시' || c == u'분' || c == u'초';
}

enum class Script { kNone, kHangul, kForeign };

// The script of the nearest letter before (step -1) or after (step +1) pos,
// past spaces, digits and marks, on the same line and at most a few words away.
Script nearestScript(const std::u16string& t, size_t pos, int step) {
  constexpr int kReach = 40;
  for (int k = 0; k < kReach; ++k) {
    if (step < 0 ? pos == 0 : pos >= t.size()) break;
    const char16_t c = step < 0 ? t[--pos] : t[pos++];
    if (c == u'\n' || c == u'\r') break;
    if (isHangulLetter(c)) return Script::kHangul;
    if (isForeignLetter(c)) return Script::kForeign;
  }
  return Script::kNone;
}

// One run of digits inside a number, and what stands before it.
struct Group {
  size_t begin, end;  // the digits
  char16_t sep;       // the separator before it (separatorOf), 0 for the first group
};

std::u16string asciiDigits(const std::u16string& t, const Group& g) {
  std::u16string s;
  for (size_t k = g.begin; k < g.end; ++k) s += static_cast<char16_t>(u'0' + digitValue(t[k]));
  return s;
}

// The value of a group of at most four digits (-1 for a longer one).
int groupValue(const std::u16string& t, const Group& g) {
  if (g.end - g.begin > 4) return -1;
  int v = 0;
  for (size_t k = g.begin; k < g.end; ++k) v = v * 10 + digitValue(t[k]);
  return v;
}

std::u16string sinoOf(int v) {
  std::u16string digits;
  for (const char c : std::to_string(v)) digits += static_cast<char16_t>(c);
  return SinoNumber(digits);
}

void appendDigitByDigit(std::u16string& out, std::u16string_view digits, std::u16string_view zero) {
  for (const char16_t c : digits) out += c == u'0' ? zero : kSinoDigit[c - u'0'];
}

class Reader {
 public:
  Reader(const std::u16string& text, const ReplaceList& counters) : t_(text), counters_(counters) {}

  bool read(std::u16string& out) {
    size_t i = 0;
    while (i < t_.size() && !isDigit(t_[i])) ++i;
    if (i == t_.size()) return false;
    std::u16string w;
    w.reserve(t_.size() + t_.size() / 2 + 16);
    size_t copied = 0;
    bool changed = false;
    while (i < t_.size()) {
      if (!isDigit(t_[i])) {
        ++i;
        continue;
      }
      std::u16string reading;
      size_t begin = i, end = i;
      if (readNumber(i, begin, end, reading)) {
        w.append(t_, copied, begin - copied);
        w += reading;
        copied = end;
        changed = true;
        if (w.size() > TextLimit()) throw TextTooLongError("the text grew beyond the limit while reading numbers");
      }
      i = end;
    }
    if (!changed) return false;
    w.append(t_, copied, std::u16string::npos);
    out = std::move(w);
    return true;
  }

 private:
  // The groups of the number that starts at i: digits joined by single
  // separators. A dot followed by one space joins only the parts of a date
  // (2026. 1. 15).
  std::vector<Group> scan(size_t i) const {
    std::vector<Group> gs;
    size_t j = i;
    while (j < t_.size() && isDigit(t_[j])) ++j;
    gs.push_back({i, j, 0});
    while (j + 1 < t_.size()) {
      const char16_t s = separatorOf(t_[j]);
      if (!s) break;
      size_t k = j + 1;
      if (s == u'.' && t_[k] == u' ' && gs.size() <= 2 && gs[0].end - gs[0].begin == 4) ++k;
      if (k >= t_.size() || !isDigit(t_[k])) break;
      j = k;
      while (j < t_.size() && isDigit(t_[j])) ++j;
      gs.push_back({k, j, s});
    }
    return gs;
  }

  // Reads the number whose first digit is at i. True with the part of the
  // text it replaces, [begin, end), and its reading; false when it stays as
  // written, with end past it.
  bool readNumber(size_t i, size_t& begin, size_t& end, std::u16string& reading) {
    const std::vector<Group> gs = scan(i);
    begin = i;
    end = gs.back().end;
    // A percent sign that is not the start of a format (%s, %1$s, %%).
    bool percent = false;
    if (end < t_.size() && isPercent(t_[end])) {
      if (end + 1 < t_.size() && (isAsciiAlnum(t_[end + 1]) || isPercent(t_[end + 1]) || isIdentChar(t_[end + 1]))) {
        ++end;
        return false;
      }
      percent = true;
    }
    const size_t after = end + (percent ? 1 : 0);
    // A minus sign at the start of a word, before a number that ends the
    // text or is followed by Hangul, a percent sign or a fraction (-5도,
    // -1이면, -0.5); before a space it may as well be a command option (-1
    // 옵션), and the hyphen stays.
    const bool minus = i > 0 && isMinus(t_[i - 1]) && (i == 1 || t_[i - 2] == u' ') &&
                       (after == t_.size() || isSyllable(t_[after]) || percent ||
                        (gs.size() == 2 && gs[1].sep == u'.'));
    const size_t first = minus ? i - 1 : i;
    if (nextToIdentifier(first, after) || inLatinText(first, after)) return false;

    std::u16string r;
    size_t last = after;  // where the text read ends: past a counter the list read with the number
    if (isPhone(gs)) {
      for (size_t k = 0; k < gs.size(); ++k) {
        if (k) r += u' ';
        appendDigitByDigit(r, asciiDigits(t_, gs[k]), u"공");
      }
    } else {
      if (minus) {
        if (isTime(gs, 0, gs.size())) return false;  // a time zone (-04:00)
        r += u"마이너스";
        begin = first;
      }
      readRange(gs, r, last);
    }
    if (percent) r += u"퍼센트";
    reading = std::move(r);
    end = last;
    return true;
  }

  // Whether the number [b, e) is part of a name or a code: an identifier
  // character next to it, or a few marks and then one (v1, %1, H.264, UTF-8,
  // E.M.U.-6; 3D, mp3, 3.x).
  bool nextToIdentifier(size_t b, size_t e) const {
    constexpr int kMarks = 3;
    size_t k = b;
    for (int m = 0; k > 0 && m <= kMarks; ++m) {
      const char16_t c = t_[--k];
      if (isIdentChar(c) || (m == 0 && isPercent(c))) return true;
      if (!separatorOf(c)) break;
    }
    k = e;
    for (int m = 0; k < t_.size() && m <= kMarks; ++m) {
      const char16_t c = t_[k++];
      if (isIdentChar(c)) return true;
      if (!separatorOf(c)) break;
    }
    return false;
  }

  // A number among Latin words, with no Hangul on either side: 3.14 in an
  // English sentence.
  bool inLatinText(size_t b, size_t e) const {
    const Script before = nearestScript(t_, b, -1), after = nearestScript(t_, e, +1);
    return before != Script::kHangul && after != Script::kHangul &&
           (before == Script::kForeign || after == Script::kForeign);
  }

  size_t len(const Group& g) const { return g.end - g.begin; }

  // 010-1234-5678, 02-123-4567, 1588-1234: groups of digits joined by
  // hyphens, read digit by digit.
  bool isPhone(const std::vector<Group>& gs) const {
    for (size_t k = 1; k < gs.size(); ++k)
      if (gs[k].sep != u'-') return false;
    if (gs.size() >= 3) {
      if (len(gs.back()) != 4) return false;
      for (const Group& g : gs)
        if (len(g) < 1 || len(g) > 4) return false;
      return true;
    }
    if (gs.size() != 2) return false;
    const Group &a = gs[0], &b = gs[1];
    if (digitValue(t_[a.begin]) == 0) return len(a) >= 2 && len(a) <= 4 && len(b) >= 3 && len(b) <= 4;
    // The four-digit numbers of companies (15xx, 16xx, 18xx), not a range of
    // years such as 1600-1700.
    if (len(a) != 4 || len(b) != 4 || digitValue(t_[a.begin]) != 1) return false;
    const int second = digitValue(t_[a.begin + 1]);
    if (second != 5 && second != 6 && second != 8) return false;
    const int va = groupValue(t_, a), vb = groupValue(t_, b);
    return !(vb > va && vb - va < 1000);
  }

  // 9:30, 18:00, 9:30:15 (hours up to 24, minutes and seconds in two digits).
  bool isTime(const std::vector<Group>& gs, size_t a, size_t b) const {
    if (b - a < 2 || b - a > 3) return false;
    if (len(gs[a]) > 2 || groupValue(t_, gs[a]) > 24) return false;
    for (size_t k = a + 1; k < b; ++k)
      if (gs[k].sep != u':' || len(gs[k]) != 2 || groupValue(t_, gs[k]) > 59) return false;
    return true;
  }

  // 2026.1.15, 2026. 1. 15, 2026-01-15, 2026/01/15.
  bool isDate(const std::vector<Group>& gs, size_t a, size_t b) const {
    if (b - a != 3) return false;
    const char16_t s = gs[a + 1].sep;
    if ((s != u'.' && s != u'-' && s != u'/') || gs[a + 2].sep != s) return false;
    const int y0 = digitValue(t_[gs[a].begin]);
    if (len(gs[a]) != 4 || (y0 != 1 && y0 != 2)) return false;
    const int m = groupValue(t_, gs[a + 1]), d = groupValue(t_, gs[a + 2]);
    return len(gs[a + 1]) <= 2 && len(gs[a + 2]) <= 2 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
  }

  // The month: 6월 is 유월 and 10월 시월, the others their number.
  static std::u16string month(int m) {
    if (m == 6) return u"유";
    if (m == 10) return u"시";
    return sinoOf(m);
  }

  // The Hangul syllables right after pos (at most a word's length): the
  // counter or ending the number is read with.
  std::u16string_view wordAt(size_t pos) const {
    size_t e = pos;
    while (e < t_.size() && e - pos < 16 && isSyllable(t_[e])) ++e;
    return std::u16string_view(t_).substr(pos, e - pos);
  }

  // What the counter list makes of digits (ASCII, no leading zero) before
  // word when both stand at the start of a word: their reading, or nothing
  // when the list has no row for them.
  std::optional<std::u16string> listReading(std::u16string_view digits, std::u16string_view word) const {
    std::u16string s;
    s.reserve(digits.size() + word.size() + 2);
    s += u' ';
    s += digits;
    s += word;
    s += u' ';
    if (!counters_.apply(s)) return std::nullopt;
    TrimPadding(s);
    for (const char16_t c : s)
      if (isDigit(c)) return std::nullopt;
    if (SameText(s, std::u16string(digits) + std::u16string(word))) return std::nullopt;
    return s;
  }

  // The last number of a run when it is a plain number: the counter list
  // may read it with the word after it (then last moves past that word, and
  // native tells whether it gave the native numeral), else it is read here.
  // alone: the number is the whole run.
  std::u16string readLast(const Group& g, bool alone, size_t& last, bool& native) const {
    const int v = groupValue(t_, g);
    const char16_t next = g.end < t_.size() ? t_[g.end] : u'\0';
    std::u16string digits = asciiDigits(t_, g);
    // A leading zero: a code read digit by digit (007), except in a time or
    // a date (07시 일곱시, 03월 삼월).
    const bool zeros = digits.size() >= 2 && digits[0] == u'0';
    if (zeros) {
      if (!isTimeUnit(next)) {
        std::u16string r;
        appendDigitByDigit(r, digits, u"공");
        return r;
      }
      const size_t nonzero = digits.find_first_not_of(u'0');
      digits.erase(0, nonzero == std::u16string::npos ? digits.size() - 1 : nonzero);
    }
    bool fullWidth = false;
    for (size_t k = g.begin; k < g.end; ++k) fullWidth = fullWidth || t_[k] > u'9';
    // At the start of a word, as typed, the list has had its say already.
    const bool atWordStart = alone && (g.begin == 0 || t_[g.begin - 1] == u' ') && !fullWidth && !zeros;
    const std::u16string_view word = wordAt(g.end);
    if (!atWordStart && !word.empty() && digits.size() <= 4 && digits != u"0") {
      if (std::optional<std::u16string> listed = listReading(digits, word)) {
        const std::u16string own = NativeNumber(v);
        native = !own.empty() && listed->starts_with(own);
        last = g.end + word.size();
        return std::move(*listed);
      }
    }
    if (next == u'월' && v >= 1 && v <= 12) return month(v);
    // A number written with its place (1만 원, 1천 명) has no 1, as when it
    // is spelled out: 만 원, 천 명; 1억 is 일억.
    if (digits == u"1" && (next == u'십' || next == u'백' || next == u'천' || next == u'만')) return {};
    return SinoNumber(digits);
  }

  // Reads the groups of one number, in pieces: the parts of a range (~ or -)
  // and, inside each, dates, times and numbers joined by : or /; the marks
  // between the pieces stay as typed. last is where the text read ends; it
  // moves past the counter when the list reads the last number with it.
  void readRange(const std::vector<Group>& gs, std::u16string& r, size_t& last) const {
    std::vector<std::pair<size_t, size_t>> pieces;
    for (size_t c = 0; c < gs.size();) {
      size_t e = c + 1;
      // A date keeps its hyphens (2026-01-15).
      if (c + 3 <= gs.size() && isDate(gs, c, c + 3) &&
          (c + 3 == gs.size() || gs[c + 3].sep == u'-' || gs[c + 3].sep == u'~'))
        e = c + 3;
      else
        while (e < gs.size() && gs[e].sep != u'~' && gs[e].sep != u'-') ++e;
      pieces.push_back({c, e});
      c = e;
    }

    const size_t n = pieces.size();
    std::vector<std::u16string> readings(n);
    bool native = false;
    const auto [la, lb] = pieces.back();
    if (lb - la == 1)
      readings[n - 1] = readLast(gs[la], n == 1, last, native);
    else
      readings[n - 1] = readPiece(gs, la, lb);
    // The numbers before it in a range take the native numeral when it has
    // one: 3~4개 세~네개, 1-2시간 한-두시간.
    for (size_t k = n - 1; k-- > 0;) {
      const auto [pa, pb] = pieces[k];
      const int v = pb - pa == 1 ? groupValue(t_, gs[pa]) : -1;
      native = native && v >= 1 && v <= 99;
      readings[k] = native ? NativeNumber(v) : readPiece(gs, pa, pb);
    }
    for (size_t k = 0; k < n; ++k) {
      if (k) {
        const size_t from = gs[pieces[k].first - 1].end;
        r.append(t_, from, gs[pieces[k].first].begin - from);
      }
      r += readings[k];
    }
  }

  // One piece: a date, a time, or numbers joined by : or / (or a dot and a
  // space), each an amount.
  std::u16string readPiece(const std::vector<Group>& gs, size_t a, size_t b) const {
    std::u16string r;
    if (isDate(gs, a, b)) {
      r += SinoNumber(asciiDigits(t_, gs[a]));
      r += u"년 ";
      r += month(groupValue(t_, gs[a + 1]));
      r += u"월 ";
      r += SinoNumber(asciiDigits(t_, gs[a + 2]));
      r += u"일";
      return r;
    }
    if (isTime(gs, a, b)) {
      // The hour is read as the counter list reads it before 시 (9시 아홉시).
      std::u16string hour = asciiDigits(t_, gs[a]);
      if (hour.size() == 2 && hour[0] == u'0') hour.erase(0, 1);
      if (std::optional<std::u16string> listed = listReading(hour, u"시"))
        r += *listed;
      else
        r += SinoNumber(hour) + u"시";
      const int minutes = groupValue(t_, gs[a + 1]);
      if (minutes) r += u" " + SinoNumber(asciiDigits(t_, gs[a + 1])) + u"분";
      if (b - a == 3 && groupValue(t_, gs[a + 2])) r += u" " + SinoNumber(asciiDigits(t_, gs[a + 2])) + u"초";
      return r;
    }
    size_t c = a;
    for (size_t k = a + 1; k <= b; ++k) {
      if (k < b && (gs[k].sep == u',' || (gs[k].sep == u'.' && gs[k].begin == gs[k - 1].end + 1))) continue;
      if (c > a) r.append(t_, gs[c - 1].end, gs[c].begin - gs[c - 1].end);
      r += readAmount(gs, c, k);
      c = k;
    }
    return r;
  }

  // An amount: digits with thousands separators (1,000,000) and a fraction
  // (3.5 삼점오), or a version of several parts (1.2.3 일점이점삼). Groups
  // joined by commas that are not thousands (1,2,3) are read one by one.
  std::u16string readAmount(const std::vector<Group>& gs, size_t a, size_t b) const {
    size_t dot = a + 1;
    while (dot < b && gs[dot].sep != u'.') ++dot;
    bool thousands = true;
    for (size_t k = a + 1; k < dot; ++k) thousands = thousands && len(gs[k]) == 3;
    thousands = thousands && (dot == a + 1 || len(gs[a]) <= 3);
    for (size_t k = dot + 1; k < b; ++k) thousands = thousands && gs[k].sep == u'.';
    std::u16string r;
    if (!thousands) {
      // Split at the commas, which stay as typed.
      size_t c = a;
      for (size_t k = a + 1; k <= b; ++k) {
        if (k < b && gs[k].sep != u',') continue;
        if (c > a) r.append(t_, gs[c - 1].end, gs[c].begin - gs[c - 1].end);
        r += readAmount(gs, c, k);
        c = k;
      }
      return r;
    }
    std::u16string whole;
    for (size_t k = a; k < dot; ++k) whole += asciiDigits(t_, gs[k]);
    if (dot == b) {
      if (whole.size() >= 2 && whole[0] == u'0' && dot == a + 1) {
        appendDigitByDigit(r, whole, u"공");
        return r;
      }
      return SinoNumber(whole);
    }
    r = SinoNumber(whole);
    if (b - dot == 1) {
      r += u"점";
      appendDigitByDigit(r, asciiDigits(t_, gs[dot]), u"영");
      return r;
    }
    for (size_t k = dot; k < b; ++k) {
      r += u"점";
      r += SinoNumber(asciiDigits(t_, gs[k]));
    }
    return r;
  }

  const std::u16string& t_;
  const ReplaceList& counters_;
};

}  // namespace

std::u16string SinoNumber(std::u16string_view digits) {
  const size_t zeros = digits.find_first_not_of(u'0');
  if (zeros == std::u16string_view::npos) return std::u16string(kSinoDigit[0]);
  digits.remove_prefix(zeros);
  std::u16string r;
  if (digits.size() > 20) {
    appendDigitByDigit(r, digits, u"공");
    return r;
  }
  const size_t n = digits.size();
  for (size_t g = (n + 3) / 4; g-- > 0;) {
    // The four digits of myriad g, counted from the right.
    const size_t end = n - 4 * g, start = end >= 4 ? end - 4 : 0;
    int value = 0;
    for (size_t k = start; k < end; ++k) value = value * 10 + (digits[k] - u'0');
    if (value == 0) continue;
    if (value == 1 && g == 1) {
      r += kMyriad[1];
      continue;
    }
    for (size_t k = start; k < end; ++k) {
      const int d = digits[k] - u'0';
      const size_t place = end - 1 - k;
      if (d == 0) continue;
      if (d != 1 || place == 0) r += kSinoDigit[d];
      r += kPlace[place];
    }
    r += kMyriad[g];
  }
  return r;
}

std::u16string NativeNumber(int n) {
  if (n < 1 || n > 99) return {};
  if (n == 20) return u"스무";
  std::u16string r(kNativeTens[n / 10]);
  r += kNativeOnes[n % 10];
  return r;
}

bool ReadNumbers(const std::u16string& text, std::u16string& out, const ReplaceList& counters) {
  return Reader(text, counters).read(out);
}

}  // namespace sorimal
