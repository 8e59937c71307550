// Hangul notation: the decomposed "jamo string" the sound-change rules work on,
// the pattern-building helpers and the replace-all primitive.
//
// A precomposed syllable (U+AC00..U+D7A3) hides its parts; spelt out as leading
// consonant (U+1100..U+1112), vowel (U+1161..U+1175) and trailing consonant
// (U+11A8..U+11C2), "final ㄱ before initial ㄴ" becomes a plain two-character
// substring that a rule can find and rewrite.
#pragma once

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorimal {

inline constexpr char16_t kSyllableFirst = 0xAC00;
inline constexpr char16_t kSyllableLast = 0xD7A3;
inline constexpr char16_t kLeadFirst = 0x1100, kLeadLast = 0x1112;
inline constexpr char16_t kVowelFirst = 0x1161, kVowelLast = 0x1175;
inline constexpr char16_t kTailFirst = 0x11A8, kTailLast = 0x11C2;
inline constexpr char16_t kCompatConsFirst = 0x3131, kCompatConsLast = 0x314E;
inline constexpr char16_t kCompatVowelFirst = 0x314F, kCompatVowelLast = 0x3163;

constexpr bool isSyllable(char16_t c) { return c >= kSyllableFirst && c <= kSyllableLast; }
constexpr bool isLead(char16_t c) { return c >= kLeadFirst && c <= kLeadLast; }
constexpr bool isVowel(char16_t c) { return c >= kVowelFirst && c <= kVowelLast; }
constexpr bool isTail(char16_t c) { return c >= kTailFirst && c <= kTailLast; }

// Whether a and b hold the same code units (a byte compare: much quicker than
// comparing char16_t strings unit by unit).
inline bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Whether s holds a leading consonant, vowel or trailing consonant of its own.
// Without one, composing the jamo string of s gives s back.
inline bool HasJamo(std::u16string_view s) {
  for (const char16_t c : s)
    if (c >= kLeadFirst && c <= kTailLast && (isLead(c) || isVowel(c) || isTail(c))) return true;
  return false;
}

// Decomposition and composition.
std::u16string FuncNew(std::u16string_view s1);
std::u16string FuncNewPat(std::u16string_view s1);
std::u16string GetKumiHan(char16_t c1);
// Appends the jamo of the syllable c1 to out.
void AppendKumiHan(std::u16string& out, char16_t c1);
std::u16string FuncOne(std::u16string_view s1);
// The same into buffers the caller keeps: the jamo string of s1 appended to
// out, and the composed text of s1 in place of out's contents (s1 must not
// lie in out).
void AppendFuncNew(std::u16string& out, std::u16string_view s1);
void FuncOneInto(std::u16string_view s1, std::u16string& out);
std::u16string DecHangul(std::u16string_view group);
std::u16string GetHangul(int a, int b, int c);

// Pattern building from compatibility jamo (ㄱ U+3131 .. ㅣ U+3163). A jamo with
// no form in the wanted position gives U+0000, which matches no text.
std::u16string getFst(std::u16string_view s1);
std::u16string getSnd(std::u16string_view s1);
std::u16string getPat(std::u16string_view s1);
constexpr bool isCompatCons(char16_t c) { return c >= kCompatConsFirst && c <= kCompatConsLast; }
constexpr bool isCompatVowel(char16_t c) { return c >= kCompatVowelFirst && c <= kCompatVowelLast; }
namespace detail {
// Leading and trailing forms of the 30 compatibility consonants ㄱ..ㅎ (0:
// none in that position).
inline constexpr char16_t kLeadOfCompat[30] = {
    0x1100, 0x1101, 0,      0x1102, 0,      0,      0x1103, 0x1104, 0x1105, 0,
    0,      0,      0,      0,      0,      0,      0x1106, 0x1107, 0x1108, 0,
    0x1109, 0x110A, 0x110B, 0x110C, 0x110D, 0x110E, 0x110F, 0x1110, 0x1111, 0x1112};
inline constexpr char16_t kTailOfCompat[30] = {
    0x11A8, 0x11A9, 0x11AA, 0x11AB, 0x11AC, 0x11AD, 0x11AE, 0,      0x11AF, 0x11B0,
    0x11B1, 0x11B2, 0x11B3, 0x11B4, 0x11B5, 0x11B6, 0x11B7, 0x11B8, 0,      0x11B9,
    0x11BA, 0x11BB, 0x11BC, 0x11BD, 0,      0x11BE, 0x11BF, 0x11C0, 0x11C1, 0x11C2};
}  // namespace detail
constexpr char16_t getFst(char16_t c) { return isCompatCons(c) ? detail::kLeadOfCompat[c - kCompatConsFirst] : 0; }
constexpr char16_t getPat(char16_t c) { return isCompatCons(c) ? detail::kTailOfCompat[c - kCompatConsFirst] : 0; }
constexpr char16_t getSnd(char16_t c) {
  return isCompatVowel(c) ? static_cast<char16_t>(c - kCompatVowelFirst + kVowelFirst) : 0;
}
std::u16string getFstFromIndex(int n);
std::u16string getSndFromIndex(int n);
std::u16string getPatFromIndex(int n);

// Shorthand for writing jamo patterns in rule tables: compatibility jamo are
// leading consonants or vowels; a consonant right after '-' is a trailing one.
// Every other character, including a '-' that is not followed by a consonant,
// is copied. jamo(u"-ㄷㅇㅣ") is trailing ㄷ, leading ㅇ, vowel ㅣ.
std::u16string jamo(std::u16string_view shorthand);

// Replaces every occurrence of sub in s1 by rep, left to right; text inserted
// by a replacement is never searched again, and an empty sub changes nothing.
// One linear pass. The new text is made in a buffer of the thread and
// exchanged with s1's, so neither sub nor rep may point into s1, and no view
// into s1 is valid after the call (this holds for ReplaceAll and ReplaceAllAt
// too).
void ReplaceStr(std::u16string& s1, std::u16string_view sub, std::u16string_view rep);

// The largest text a replacement may produce (code units); beyond it the
// replacement throws TextTooLongError. The driver sets it per conversion, for
// the thread the conversion runs on.
class TextTooLongError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
size_t TextLimit();
void SetTextLimit(size_t units);

// Same, returning whether anything was replaced.
bool ReplaceAll(std::u16string& s1, std::u16string_view sub, std::u16string_view rep);

// ReplaceAll that also tells where each inserted rep starts in the new text
// (appended to *starts), so that a caller can look again only around the
// changes. `reserved` code units held elsewhere count against the text limit.
bool ReplaceAllAt(std::u16string& s1, std::u16string_view sub, std::u16string_view rep,
                  std::vector<size_t>* starts, size_t reserved = 0);

}  // namespace sorimal
