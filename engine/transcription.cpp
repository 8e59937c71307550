#include "transcription.h"

#include <array>
#include <string_view>
#include <vector>

#include "kana.h"
#include "notation.h"

namespace sorimal {

namespace {

// ˀ marks the tense (glottalised) consonants, ʰ the aspirated ones. Only the
// lax ㄱ ㄷ ㅂ ㅈ have a voiced form: 가방 kabaŋ. ㅅ ㅆ are palatal before
// i and j: 시 ʃi, 씨 ˀʃi. Initial ㄹ is always r; ㅇ is silent as an initial.
struct Initial {
  char16_t jamo;  // compatibility jamo
  std::u16string_view plain;
  std::u16string_view voiced;   // empty: same as plain
  std::u16string_view palatal;  // empty: same as plain
};
constexpr Initial kInitials[] = {
    {u'ㄱ', u"k", u"g", u""},
    {u'ㄲ', u"ˀk", u"", u""},
    {u'ㄴ', u"n", u"", u""},
    {u'ㄷ', u"t", u"d", u""},
    {u'ㄸ', u"ˀt", u"", u""},
    {u'ㄹ', u"r", u"", u""},
    {u'ㅁ', u"m", u"", u""},
    {u'ㅂ', u"p", u"b", u""},
    {u'ㅃ', u"ˀp", u"", u""},
    {u'ㅅ', u"s", u"", u"ʃ"},
    {u'ㅆ', u"ˀs", u"", u"ˀʃ"},
    {u'ㅇ', u"", u"", u""},
    {u'ㅈ', u"ʧ", u"ʤ", u""},
    {u'ㅉ', u"ˀʧ", u"", u""},
    {u'ㅊ', u"ʧʰ", u"", u""},
    {u'ㅋ', u"kʰ", u"", u""},
    {u'ㅌ', u"tʰ", u"", u""},
    {u'ㅍ', u"pʰ", u"", u""},
    {u'ㅎ', u"h", u"", u""},
};

// In jamo order ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ; ㅚ is
// pronounced like ㅞ, we.
constexpr std::u16string_view kVowels[] = {
    u"a", u"ɛ", u"ja", u"jɛ", u"ɔ", u"e", u"jɔ", u"je", u"o", u"wa", u"wɛ",
    u"we", u"jo", u"u", u"wɔ", u"we", u"wi", u"ju", u"ɯ", u"ɯi", u"i",
};

// After final-consonant neutralisation only these seven finals remain; the
// stops are unreleased: 국 kuᵏ, 밥 paᵖ.
struct Final {
  char16_t jamo;
  std::u16string_view ipa;
};
constexpr Final kFinals[] = {
    {u'ㄱ', u"ᵏ"}, {u'ㄴ', u"n"}, {u'ㄷ', u"ᵗ"}, {u'ㄹ', u"l"}, {u'ㅁ', u"m"}, {u'ㅂ', u"ᵖ"}, {u'ㅇ', u"ŋ"},
};

constexpr char16_t kLeadS = 0x1109, kLeadSS = 0x110A;
constexpr char16_t kLeadG = 0x1100, kLeadD = 0x1103, kLeadB = 0x1107, kLeadJ = 0x110C;

// ㅅ ㅆ before ㅣ ㅑ ㅕ ㅛ ㅠ are palatal; ㅒ ㅖ ㅟ ㅢ are not (섀 sjɛ, 쉬 swi).
bool IsPalatalS(char16_t c1, char16_t cc) {
  if (c1 != kLeadS && c1 != kLeadSS) return false;
  return cc == getSnd(u'ㅣ') || cc == getSnd(u'ㅑ') || cc == getSnd(u'ㅕ') || cc == getSnd(u'ㅛ') ||
         cc == getSnd(u'ㅠ');
}

// A lax consonant is voiced between voiced sounds: after a vowel or after a
// final ㄴ ㅁ ㄹ ㅇ (한구거 hangugɔ). After a stop final, a space, a line break
// or any other character it is voiceless: 바 다 pa ta.
bool IsVoicedPosition(char16_t ca) {
  return isVowel(ca) || ca == getPat(u'ㄴ') || ca == getPat(u'ㅁ') || ca == getPat(u'ㄹ') || ca == getPat(u'ㅇ');
}

std::u16string_view FstConsIPA(bool Usei_flg, bool Shi_flg, char16_t c1) {
  static const auto table = [] {
    std::array<const Initial*, kLeadLast - kLeadFirst + 1> t{};
    for (const Initial& i : kInitials) t[getFst(i.jamo) - kLeadFirst] = &i;
    return t;
  }();
  if (!isLead(c1)) return {};
  const Initial& i = *table[c1 - kLeadFirst];
  if (Usei_flg && !i.voiced.empty()) return i.voiced;
  if (Shi_flg && !i.palatal.empty()) return i.palatal;
  return i.plain;
}

std::u16string_view VowelIPA(char16_t c1) { return isVowel(c1) ? kVowels[c1 - kVowelFirst] : std::u16string_view(); }

std::u16string_view PatIPA(char16_t c1) {
  static const auto table = [] {
    std::array<std::u16string_view, kTailLast - kTailFirst + 1> t{};
    for (const Final& f : kFinals) t[getPat(f.jamo) - kTailFirst] = f.ipa;
    return t;
  }();
  return isTail(c1) ? table[c1 - kTailFirst] : std::u16string_view();
}

// "lr" becomes "ll", left to right, as ReplaceStr would do it.
void IPASeikeiInPlace(std::u16string& s1) {
  for (size_t i = 0; i + 1 < s1.size(); ++i)
    if (s1[i] == u'l' && s1[i + 1] == u'r') s1[++i] = u'l';
}

}  // namespace

std::u16string GetFstConsIPA(bool Usei_flg, bool Shi_flg, char16_t c1) {
  return std::u16string(FstConsIPA(Usei_flg, Shi_flg, c1));
}

std::u16string GetVowelIPA(char16_t c1) { return std::u16string(VowelIPA(c1)); }

std::u16string GetPatIPA(char16_t c1) { return std::u16string(PatIPA(c1)); }

std::u16string IPASeikei(std::u16string s1) {
  IPASeikeiInPlace(s1);
  return s1;
}

void GetIPAKana(const std::u16string& s1, std::u16string& ipa, std::u16string& kana, std::u16string& usei) {
  ipa.clear();
  kana.clear();
  usei.clear();
  usei.reserve(s1.size());

  // The jamo string of s1 between two spaces in front and one behind, so that
  // every jamo has a previous and a next character. fromSyllable tells which
  // jamo came out of a precomposed syllable: a stray vowel or final jamo in s1
  // still needs its own digit to keep usei aligned with s1. The buffers are
  // kept from one conversion to the next.
  thread_local std::u16string t, ipaRun, kanaRun;
  thread_local std::vector<uint8_t> fromSyllable;
  t.assign(u"  ");
  AppendFuncNew(t, s1);
  t += u' ';
  fromSyllable.assign(t.size(), 0);
  for (size_t i = 0, k = 2; i < s1.size(); ++i) {
    if (!isSyllable(s1[i])) {
      ++k;
      continue;
    }
    const size_t parts = (s1[i] - kSyllableFirst) % 28 ? 3 : 2;
    for (size_t e = k + parts; k < e; ++k) fromSyllable[k] = 1;
  }

  // Generated pieces collect in a run until a character of the user's own
  // text is copied; the clean-ups run on each run only, so they never rewrite
  // what the user typed (Ulrich stays Ulrich, a typed ッ stays).
  ipaRun.clear();
  kanaRun.clear();
  bool runAtWordStart = true;
  const auto flush = [&] {
    if (ipaRun.empty() && kanaRun.empty()) return;
    IPASeikeiInPlace(ipaRun);
    ipa += ipaRun;
    KanaSeiKeiRunInPlace(kanaRun, runAtWordStart);
    kana += kanaRun;
    ipaRun.clear();
    kanaRun.clear();
  };

  for (size_t i = 2; i + 1 < t.size(); ++i) {
    const char16_t c1 = t[i], ca = t[i - 1], cc = t[i + 1];
    if (isLead(c1)) {
      const bool Shi_flg = IsPalatalS(c1, cc);
      const bool Usei_flg = IsVoicedPosition(ca);
      ipaRun += FstConsIPA(Usei_flg, Shi_flg, c1);
      AppendFstConsKana(kanaRun, Usei_flg, c1, cc);
      const bool lax = c1 == kLeadG || c1 == kLeadD || c1 == kLeadB || c1 == kLeadJ;
      usei += (lax && Usei_flg) ? u'2' : u'1';
    } else if (isVowel(c1)) {
      ipaRun += VowelIPA(c1);  // its kana came with the leading consonant
      if (!fromSyllable[i]) usei += u'1';
    } else if (isTail(c1)) {
      ipaRun += PatIPA(c1);
      kanaRun += PatKana(c1);
      if (!fromSyllable[i]) usei += u'1';
    } else {
      // Copied unit by unit, so a surrogate pair arrives whole and gets "00".
      flush();
      ipa += c1;
      kana += c1;
      usei += u'0';
      runAtWordStart = c1 == u' ';
    }
  }
  flush();
}

}  // namespace sorimal
