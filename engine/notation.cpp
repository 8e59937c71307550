#include "notation.h"

#include <algorithm>
#include <array>
#include <functional>

namespace sorimal {
namespace {

constexpr char16_t N = 0;  // matches no text

void appendDecomposed(std::u16string& out, std::u16string_view s1, bool compatAsTail) {
  // s1 read from out itself would move when out grows: it is copied first.
  const std::less<const char16_t*> before;
  if (!s1.empty() && !before(s1.data(), out.data()) && before(s1.data(), out.data() + out.size()))
    return appendDecomposed(out, std::u16string(s1), compatAsTail);
  // Written through a pointer into the size it takes: three jamo for a
  // syllable with a final, two without, one unit for anything else.
  size_t size = s1.size();
  for (const char16_t ch : s1)
    if (isSyllable(ch)) size += (ch - kSyllableFirst) % 28 ? 2 : 1;
  const size_t start = out.size();
  out.resize(start + size);
  char16_t* o = out.data() + start;
  for (char16_t ch : s1) {
    if (isSyllable(ch)) {
      const int y = ch - kSyllableFirst;
      *o++ = static_cast<char16_t>(kLeadFirst + y / 588);
      *o++ = static_cast<char16_t>(kVowelFirst + (y % 588) / 28);
      if (y % 28) *o++ = static_cast<char16_t>(0x11A7 + y % 28);
    } else if (compatAsTail && isCompatCons(ch)) {
      *o++ = getPat(ch);
    } else {
      *o++ = ch;
    }
  }
}

std::u16string decompose(std::u16string_view s1, bool compatAsTail) {
  std::u16string out;
  appendDecomposed(out, s1, compatAsTail);
  return out;
}

}  // namespace

void AppendFuncNew(std::u16string& out, std::u16string_view s1) { appendDecomposed(out, s1, false); }

void AppendKumiHan(std::u16string& out, char16_t c1) {
  const int y = c1 - kSyllableFirst;
  const int a = y / 588, b = (y % 588) / 28, c = (y % 588) % 28;
  out.push_back(static_cast<char16_t>(kLeadFirst + a));
  out.push_back(static_cast<char16_t>(kVowelFirst + b));
  if (c != 0) out.push_back(static_cast<char16_t>(0x11A7 + c));
}

std::u16string GetKumiHan(char16_t c1) {
  std::u16string out;
  AppendKumiHan(out, c1);
  return out;
}

std::u16string FuncNew(std::u16string_view s1) { return decompose(s1, false); }
std::u16string FuncNewPat(std::u16string_view s1) { return decompose(s1, true); }

std::u16string GetHangul(int a, int b, int c) {
  return std::u16string(1, static_cast<char16_t>(kSyllableFirst + a * 588 + b * 28 + c));
}

std::u16string DecHangul(std::u16string_view g) {
  if (g.size() == 3 && isLead(g[0]) && isVowel(g[1]) && isTail(g[2]))
    return GetHangul(g[0] - kLeadFirst, g[1] - kVowelFirst, g[2] - 0x11A7);
  if (g.size() == 2 && isLead(g[0]) && isVowel(g[1]))
    return GetHangul(g[0] - kLeadFirst, g[1] - kVowelFirst, 0);
  return std::u16string(g);
}

// Groups each leading consonant with the vowels and trailing consonants after
// it (a run of vowels and trailing consonants alone is a group too); any other
// character closes the group. Only leading + vowel (+ trailing) makes a
// syllable, every other group is copied as it is.
std::u16string FuncOne(std::u16string_view s1) {
  std::u16string out;
  FuncOneInto(s1, out);
  return out;
}

void FuncOneInto(std::u16string_view s1, std::u16string& out) {
  // The result is never longer than s1: written through a pointer, cut to
  // size at the end.
  out.resize(s1.size());
  char16_t* o = out.data();
  const char16_t* p = s1.data();
  const char16_t* const end = p + s1.size();
  while (p < end) {
    const char16_t ch = *p;
    if (!isLead(ch) && !isVowel(ch) && !isTail(ch)) {
      *o++ = ch;
      ++p;
      continue;
    }
    const char16_t* g = p++;
    while (p < end && (isVowel(*p) || isTail(*p))) ++p;
    const size_t len = static_cast<size_t>(p - g);
    if (len == 2 && isLead(g[0]) && isVowel(g[1]))
      *o++ = static_cast<char16_t>(kSyllableFirst + (g[0] - kLeadFirst) * 588 + (g[1] - kVowelFirst) * 28);
    else if (len == 3 && isLead(g[0]) && isVowel(g[1]) && isTail(g[2]))
      *o++ = static_cast<char16_t>(kSyllableFirst + (g[0] - kLeadFirst) * 588 + (g[1] - kVowelFirst) * 28 +
                                   (g[2] - 0x11A7));
    else
      o = std::copy(g, p, o);
  }
  out.resize(static_cast<size_t>(o - out.data()));
}


std::u16string getFst(std::u16string_view s1) {
  return std::u16string(1, s1.size() == 1 ? getFst(s1[0]) : N);
}
std::u16string getSnd(std::u16string_view s1) {
  return std::u16string(1, s1.size() == 1 ? getSnd(s1[0]) : N);
}
std::u16string getPat(std::u16string_view s1) {
  if (s1.size() != 1) return {};
  return std::u16string(1, getPat(s1[0]));
}

std::u16string getFstFromIndex(int n) {
  if (n < 1 || n > 19) return {};
  return std::u16string(1, static_cast<char16_t>(kLeadFirst + n - 1));
}
std::u16string getSndFromIndex(int n) {
  if (n < 1 || n > 21) return {};
  return std::u16string(1, static_cast<char16_t>(kVowelFirst + n - 1));
}
std::u16string getPatFromIndex(int n) {
  if (n < 1 || n > 27) return std::u16string(1, N);
  return std::u16string(1, static_cast<char16_t>(kTailFirst + n - 1));
}

std::u16string jamo(std::u16string_view shorthand) {
  std::u16string out;
  out.reserve(shorthand.size());
  for (size_t i = 0; i < shorthand.size(); ++i) {
    const char16_t ch = shorthand[i];
    if (ch == u'-' && i + 1 < shorthand.size() && isCompatCons(shorthand[i + 1]))
      out.push_back(getPat(shorthand[++i]));
    else if (isCompatCons(ch))
      out.push_back(getFst(ch));
    else if (isCompatVowel(ch))
      out.push_back(getSnd(ch));
    else
      out.push_back(ch);
  }
  return out;
}

namespace {
// Each conversion sets the limit for its own text, on the thread it runs on.
thread_local size_t gTextLimit = static_cast<size_t>(-1);
}

size_t TextLimit() { return gTextLimit; }
void SetTextLimit(size_t units) { gTextLimit = units; }

namespace {

// True when one of the 16 units at p is c; written so that the compiler
// turns it into a few vector compares.
bool any16(const char16_t* p, char16_t c) {
  unsigned hit = 0;
  for (int i = 0; i < 16; ++i) hit |= (p[i] == c);
  return hit != 0;
}

// Leftmost occurrence of sub in s at or after from. Most searches find
// nothing, so the first unit is looked for sixteen at a time, the last block
// overlapping the one before it, and a block is walked one by one only when
// it holds that unit.
size_t findFrom(std::u16string_view s, std::u16string_view sub, size_t from) {
  if (sub.size() > s.size()) return std::u16string_view::npos;
  const char16_t first = sub[0];
  const char16_t* p = s.data() + from;
  const char16_t* const last = s.data() + (s.size() - sub.size()) + 1;  // end of possible starts
  while (p < last) {
    while (last - p >= 16 && !any16(p, first)) p += 16;
    if (last - p < 16 && last - s.data() >= 16 && !any16(last - 16, first)) break;
    const char16_t* const stop = std::min(last, p + 16);
    for (; p < stop; ++p) {
      if (*p != first) continue;
      size_t k = 1;
      while (k < sub.size() && p[k] == sub[k]) ++k;
      if (k == sub.size()) return static_cast<size_t>(p - s.data());
    }
  }
  return std::u16string_view::npos;
}

}  // namespace

bool ReplaceAllAt(std::u16string& s1, std::u16string_view sub, std::u16string_view rep,
                  std::vector<size_t>* starts, size_t reserved) {
  if (sub.empty() || sub.size() > s1.size()) return false;
  const std::u16string_view text(s1);
  size_t pos = findFrom(text, sub, 0);
  if (pos == std::u16string::npos) return false;
  const size_t limit = reserved < gTextLimit ? gTextLimit - reserved : 0;
  // The new text is built in a buffer kept from call to call, which then
  // changes places with s1's.
  thread_local std::u16string out;
  out.clear();
  out.reserve(s1.size() + (rep.size() > sub.size() ? s1.size() / 4 : 0));
  size_t from = 0;
  while (pos != std::u16string::npos) {
    out.append(s1, from, pos - from);
    if (starts) starts->push_back(out.size());
    out.append(rep);
    if (out.size() > limit)
      throw TextTooLongError("the text grew beyond " + std::to_string(gTextLimit) +
                             " characters while the rules rewrote it; a word list probably has a row "
                             "that makes the text grow at every step");
    from = pos + sub.size();
    pos = findFrom(text, sub, from);
  }
  out.append(s1, from, std::u16string::npos);
  s1.swap(out);
  return true;
}

bool ReplaceAll(std::u16string& s1, std::u16string_view sub, std::u16string_view rep) {
  return ReplaceAllAt(s1, sub, rep, nullptr);
}

void ReplaceStr(std::u16string& s1, std::u16string_view sub, std::u16string_view rep) {
  ReplaceAll(s1, sub, rep);
}

}  // namespace sorimal
