#include "placeholders.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "notation.h"

namespace sorimal {

namespace {

// Placeholders. Quotes, brackets and sentence punctuation stand in the
// working text as a Unicode noncharacter with spaces, so that the rules, which
// take a space for a word boundary, see a word end before the mark and a word
// start after it, and no sound change crosses it (않습니다. keeps the tense
// ㅆ of 않습니다). The markers that steer the rules (| $ ^ μ Φ) become bare
// noncharacters when the user types them: they then pass through like any
// other non-Hangul character and steer nothing. Noncharacters never occur in
// real text (unlike stress marks or primes, which a user may type); the
// user's own are replaced by U+FFFD before conversion.
enum Spacing : unsigned char { kSpaceNone = 0, kSpaceBefore = 1, kSpaceAfter = 2, kSpaceBoth = 3 };
enum MarkKind : unsigned char { kBracket, kSentence, kMarker };
struct Placeholder {
  char16_t mark;
  Spacing spacing;
  MarkKind kind;
};
// Entry i is written as noncharacter U+FDD0 + i (the last one as U+FFFF).
constexpr Placeholder kPlaceholders[] = {
    {u'\'', kSpaceBoth, kBracket},    {u'"', kSpaceBoth, kBracket},     {u'\u201C', kSpaceAfter, kBracket},
    {u'\u201D', kSpaceBefore, kBracket}, {u'\u2018', kSpaceAfter, kBracket}, {u'\u2019', kSpaceBefore, kBracket},
    {u'(', kSpaceAfter, kBracket},     {u')', kSpaceBefore, kBracket},   {u'[', kSpaceAfter, kBracket},
    {u']', kSpaceBefore, kBracket},
    {u'.', kSpaceBoth, kSentence},      {u',', kSpaceBoth, kSentence},      {u'!', kSpaceBoth, kSentence},
    {u'?', kSpaceBoth, kSentence},      {u':', kSpaceBoth, kSentence},      {u';', kSpaceBoth, kSentence},
    {u'\u2026', kSpaceBoth, kSentence}, {u'\u3002', kSpaceBoth, kSentence}, {u'\u3001', kSpaceBoth, kSentence},
    {u'\uFF0C', kSpaceBoth, kSentence}, {u'\uFF0E', kSpaceBoth, kSentence}, {u'\uFF01', kSpaceBoth, kSentence},
    {u'\uFF1F', kSpaceBoth, kSentence}, {u'\uFF1A', kSpaceBoth, kSentence}, {u'\uFF1B', kSpaceBoth, kSentence},
    {u'~', kSpaceBoth, kSentence},      {u'\uFF5E', kSpaceBoth, kSentence}, {u'\u00B7', kSpaceBoth, kSentence},
    {u'|', kSpaceNone, kMarker},        {u'$', kSpaceNone, kMarker},        {u'\u03BC', kSpaceNone, kMarker},
    {u'\u03A6', kSpaceNone, kMarker},   {u'^', kSpaceNone, kMarker},
};
constexpr int kPlaceholderCount = int(std::size(kPlaceholders));
constexpr char16_t kNonCharFirst = 0xFDD0, kNonCharLast = 0xFDEF;
static_assert(kPlaceholderCount == kNonCharLast - kNonCharFirst + 2);

constexpr char16_t placeholderChar(int i) {
  return i < kPlaceholderCount - 1 ? char16_t(kNonCharFirst + i) : char16_t(0xFFFF);
}

int placeholderIndex(char16_t c) {
  if (c >= kNonCharFirst && c <= kNonCharLast) return c - kNonCharFirst;
  return c == 0xFFFF ? kPlaceholderCount - 1 : -1;
}

// The mark's entry in kPlaceholders, or -1. Built once: one lookup per
// character of the text.
int markIndex(char16_t c) {
  static const auto table = [] {
    std::array<signed char, 0x10000> t;
    t.fill(-1);
    for (int i = 0; i < kPlaceholderCount; ++i) t[kPlaceholders[i].mark] = static_cast<signed char>(i);
    return t;
  }();
  return table[c];
}

bool isHangul(char16_t c) {
  return isSyllable(c) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318E) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Which of the marker characters in the text are the user's own.
enum class Markers { kNone, kUser, kPrepared };

std::u16string filter(std::u16string_view s, Markers markers) {
  std::u16string out;
  out.reserve(s.size() + s.size() / 8 + 4);
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    // Noncharacters are the placeholders' own; U+nFFFE and U+nFFFF of the
    // other planes go too, so that no noncharacter of the input survives.
    if ((c >= kNonCharFirst && c <= kNonCharLast) || c == 0xFFFE || c == 0xFFFF) {
      out += u'\uFFFD';
      continue;
    }
    if ((c & 0xFC3F) == 0xD83F && i + 1 < n && s[i + 1] >= 0xDFFE && s[i + 1] <= 0xDFFF) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    const int m = markIndex(c);
    if (m < 0) {
      out += c;
      continue;
    }
    const Placeholder& p = kPlaceholders[m];
    if (p.kind == kMarker) {
      // In the program's own prepared text (the second convert) a bar between
      // two syllables is the one the preparation put there, and so is every Φ
      // (맛Φ없다: the preparation keeps 맛 from 없다 until liaison).
      const bool own = markers == Markers::kNone ||
                       (markers == Markers::kPrepared &&
                        (c == u'\u03A6' ||
                         (c == u'|' && i > 0 && i + 1 < n && isSyllable(s[i - 1]) && isSyllable(s[i + 1]))));
      out += own ? c : placeholderChar(m);
      continue;
    }
    size_t end = i + 1;
    if (p.kind == kSentence) {
      // A run of sentence marks is one boundary. It only matters next to
      // Hangul: 3.14, e.g. and v1.2 stay as they are.
      while (end < n && markIndex(s[end]) >= 0 && kPlaceholders[markIndex(s[end])].kind == kSentence) ++end;
      if (!(i > 0 && isHangul(s[i - 1])) && !(end < n && isHangul(s[end]))) {
        out.append(s.substr(i, end - i));
        i = end - 1;
        continue;
      }
    }
    for (size_t k = i; k < end; ++k) {
      const int mk = markIndex(s[k]);
      const Spacing sp = kPlaceholders[mk].spacing;
      if (sp & kSpaceBefore) out += u' ';
      out += placeholderChar(mk);
      if (sp & kSpaceAfter) out += u' ';
    }
    i = end - 1;
  }
  return out;
}

}  // namespace

std::u16string VsFilter(const std::u16string& s1) { return filter(s1, Markers::kUser); }

std::u16string VsFilterPrepared(const std::u16string& s1) { return filter(s1, Markers::kPrepared); }

std::u16string VsFilterPattern(std::u16string_view s1) { return filter(s1, Markers::kNone); }

bool IsSentenceMarkPlaceholder(char16_t c) {
  const int i = placeholderIndex(c);
  return i >= 0 && kPlaceholders[i].kind == kSentence;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

std::u16string VsRestore(const std::u16string& s1) {
  const auto isPlaceholder = [](char16_t c) { return placeholderIndex(c) >= 0; };
  if (std::none_of(s1.begin(), s1.end(), isPlaceholder)) return s1;
  // A placeholder takes its spaces back with it where they are still there:
  // a rule that joined words next to it may have taken one away.
  std::u16string out;
  out.reserve(s1.size());
  const size_t n = s1.size();
  for (size_t i = 0; i < n; ++i) {
    const int m = placeholderIndex(s1[i]);
    if (m < 0) {
      out += s1[i];
      continue;
    }
    const Spacing sp = kPlaceholders[m].spacing;
    if ((sp & kSpaceBefore) && !out.empty() && out.back() == u' ') out.pop_back();
    out += kPlaceholders[m].mark;
    if ((sp & kSpaceAfter) && i + 1 < n && s1[i + 1] == u' ') ++i;
  }
  return out;
}

std::u16string DispPhiFilter(const std::u16string& s1) {
  std::u16string s = s1;
  ReplaceStr(s, u"\u03A6", u" ");
  return s;
}

}  // namespace sorimal
