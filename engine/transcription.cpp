#include "transcription.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "kana.h"
#include "notation.h"
#include "placeholders.h"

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
constexpr char16_t kLeadG = 0x1100, kLeadD = 0x1103, kLeadB = 0x1107, kLeadJ = 0x110C, kLeadIeung = 0x110B;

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

// What one piece of the transcription writes: at most eight units, copied
// whole and then counted, so that writing it costs no loop and no branch.
struct Piece {
  std::array<char16_t, 8> text{};
  uint8_t size = 0;

  void assign(std::u16string_view s) {
    if (s.size() > text.size()) throw std::logic_error("transcription piece too long");
    std::copy(s.begin(), s.end(), text.begin());
    size = static_cast<uint8_t>(s.size());
  }
  // Copies the piece to o, which has room for all eight units.
  void put(char16_t*& o) const {
    std::memcpy(o, text.data(), sizeof text);
    o += size;
  }
};

// Room in the outputs for each unit of the text: the most a syllable writes
// (leading consonant, vowel and final, as in ˀʧwɔᵏ and ッチュォㇰ; a stray jamo
// writes less), and the room the last piece copied whole may run over.
constexpr size_t kIpaPerUnit = 5, kKanaPerUnit = 6, kSlack = 8;

// A leading consonant with what follows it: one of the 21 vowels, or kNoVowel.
constexpr int kNoVowel = 21;
struct Onset {
  Piece ipa;            // consonant and vowel; the consonant alone is the first ipaLead units
  uint8_t ipaLead = 0;
  Piece kana;           // the consonant's kana cell, sokuon and h mark included
  bool sokuon = false;  // the kana holds a ッ for the clean-up to merge
  char16_t usei = u'1';
};

struct Coda {
  Piece ipa, kana;
  bool sokuon = false;  // ッ of ㄷ, ㇷ゚ of ㅂ
  bool voicing = false;  // a lax consonant after it is voiced
  bool lateral = false;  // ㄹ: writes the l of "lr"
};

// Every spelling GetIPAKana can write, worked out from the single-jamo
// functions for one setting of the kana options, so that a syllable costs
// three lookups instead of a search through the cell and table code.
struct Tables {
  int options = -1;
  std::array<Onset, 19 * 2 * (kNoVowel + 1)> onsets;  // by leading consonant, voiced, vowel
  std::array<Coda, kTailLast - kTailFirst + 1> codas;
  // The most IPA and kana units a precomposed syllable can write, voiced or
  // not: the room a long text is given, instead of the most of any syllable.
  std::array<uint8_t, kSyllableLast - kSyllableFirst + 1> ipaRoom, kanaRoom;

  static int optionsOf(const Options& o) {
    return (o.kana_h ? 1 : 0) | (o.kana_ji ? 2 : 0) | (o.kana_short_diphthongs ? 4 : 0);
  }
  static size_t onsetIndex(int lead, bool voiced, int vowel) {
    return (static_cast<size_t>(lead) * 2 + (voiced ? 1 : 0)) * (kNoVowel + 1) + vowel;
  }

  void build(const Options& opts) {
    options = optionsOf(opts);
    std::u16string text;
    for (int lead = 0; lead < 19; ++lead) {
      const char16_t c1 = static_cast<char16_t>(kLeadFirst + lead);
      for (const bool voiced : {false, true}) {
        for (int vowel = 0; vowel <= kNoVowel; ++vowel) {
          const char16_t cc = vowel == kNoVowel ? u' ' : static_cast<char16_t>(kVowelFirst + vowel);
          Onset& o = onsets[onsetIndex(lead, voiced, vowel)];
          const std::u16string_view consonant = FstConsIPA(voiced, IsPalatalS(c1, cc), c1);
          text.assign(consonant);
          text += VowelIPA(cc);
          o.ipa.assign(text);
          o.ipaLead = static_cast<uint8_t>(consonant.size());
          text.clear();
          AppendFstConsKana(opts, text, voiced, c1, cc);
          o.kana.assign(text);
          o.sokuon = text.find(u'ッ') != std::u16string::npos;
          const bool lax = c1 == kLeadG || c1 == kLeadD || c1 == kLeadB || c1 == kLeadJ;
          o.usei = lax && voiced ? u'2' : u'1';
          if (o.ipa.size + 1u > kIpaPerUnit || o.kana.size + 2u > kKanaPerUnit)
            throw std::logic_error("transcription syllable longer than its room");
        }
      }
    }
    for (char16_t c1 = kTailFirst; c1 <= kTailLast; ++c1) {
      Coda& c = codas[c1 - kTailFirst];
      c.ipa.assign(PatIPA(c1));
      c.kana.assign(PatKana(c1));
      c.sokuon = c.kana.size > 0 && (c.kana.text[0] == u'ッ' || c.kana.text[0] == u'ㇷ');
      c.voicing = IsVoicedPosition(c1);
      c.lateral = c1 == getPat(u'ㄹ');
      if (c.ipa.size > 1 || c.kana.size > 2) throw std::logic_error("transcription final longer than its room");
    }
    for (int y = 0; y <= kSyllableLast - kSyllableFirst; ++y) {
      const Onset& plain = onsets[onsetIndex(y / 588, false, y % 588 / 28)];
      const Onset& voiced = onsets[onsetIndex(y / 588, true, y % 588 / 28)];
      const Coda* coda = y % 28 ? &codas[y % 28 - 1] : nullptr;
      ipaRoom[y] = static_cast<uint8_t>(std::max(plain.ipa.size, voiced.ipa.size) + (coda ? coda->ipa.size : 0));
      kanaRoom[y] = static_cast<uint8_t>(std::max(plain.kana.size, voiced.kana.size) + (coda ? coda->kana.size : 0));
    }
  }
};

// Built at the first conversion with each of the eight settings of the kana
// options that shape a syllable, and then shared read-only by every thread.
const Tables& TablesFor(const Options& o) {
  static std::array<Tables, 8> all;
  static std::array<std::atomic<bool>, 8> ready{};
  static std::mutex mutex;
  const size_t k = static_cast<size_t>(Tables::optionsOf(o));
  if (!ready[k].load(std::memory_order_acquire)) {
    std::lock_guard lock(mutex);
    if (!ready[k].load(std::memory_order_relaxed)) {
      all[k].build(o);
      ready[k].store(true, std::memory_order_release);
    }
  }
  return all[k];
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

// One pass over s1 that writes straight into the three outputs, sized for the
// most they can need and cut to size at the end. What the jamo string would
// hold is tracked instead of built: `voicing`, whether the jamo before is a
// vowel or a final ㄴ ㅁ ㄹ ㅇ, and `lateral`, whether the IPA written last is
// the l of a final ㄹ (an empty piece leaves both as they are, as it leaves
// the jamo string's neighbours).
//
// Generated pieces form a run until a character of the user's own text is
// copied; the clean-ups apply to each run only, so they never rewrite what the
// user typed (Ulrich stays Ulrich, a typed ッ stays). The "lr" of the IPA is
// fixed as it is written; the kana run is tidied when it ends, and only when
// it holds a ッ or ㇷ to merge.
void GetIPAKana(const Options& o, const std::u16string& s1, std::u16string& ipa, std::u16string& kana,
                std::u16string& usei) {
  const Tables& tables = TablesFor(o);
  const size_t n = s1.size();
  // Room for the most each unit can write (a unit that is not Hangul is
  // copied as it is), so that a long text is not given five and six times
  // its size.
  size_t ipaRoom = kSlack, kanaRoom = kSlack;
  for (const char16_t c : s1) {
    if (isSyllable(c)) {
      ipaRoom += tables.ipaRoom[c - kSyllableFirst];
      kanaRoom += tables.kanaRoom[c - kSyllableFirst];
    } else if (c >= kLeadFirst && c <= kTailLast) {
      ipaRoom += kIpaPerUnit;
      kanaRoom += kKanaPerUnit;
    } else {
      ++ipaRoom, ++kanaRoom;
    }
  }
  ipa.resize(ipaRoom);
  kana.resize(kanaRoom);
  usei.resize(n);
  char16_t* ip = ipa.data();
  char16_t* kp = kana.data();
  char16_t* up = usei.data();

  bool voicing = false, lateral = false;
  char16_t* runStart = kp;
  bool runAtWordStart = true, runSokuon = false;

  // IPA that may begin with the r of an initial ㄹ: right after the l of a
  // final ㄹ it is a long l (설랄 sɔllal), "lr" becoming "ll" left to right.
  const auto putIpa = [&](const Piece& piece, size_t size) {
    if (size == 0) return;
    std::memcpy(ip, piece.text.data(), sizeof piece.text);
    if (lateral && ip[0] == u'r') ip[0] = u'l';
    ip += size;
    lateral = false;
  };
  const auto putOnset = [&](const Onset& o, size_t ipaSize) {
    putIpa(o.ipa, ipaSize);
    o.kana.put(kp);
    runSokuon |= o.sokuon;
    *up++ = o.usei;
  };
  const auto putCoda = [&](const Coda& c) {
    if (c.ipa.size > 0) {
      c.ipa.put(ip);
      lateral = c.lateral;
    }
    c.kana.put(kp);
    runSokuon |= c.sokuon;
    voicing = c.voicing;
  };

  for (size_t i = 0; i < n; ++i) {
    const char16_t c1 = s1[i];
    if (isSyllable(c1)) {
      const int y = c1 - kSyllableFirst, tail = y % 28;
      const Onset& o = tables.onsets[Tables::onsetIndex(y / 588, voicing, y % 588 / 28)];
      putOnset(o, o.ipa.size);
      voicing = true;
      if (tail != 0) putCoda(tables.codas[tail - 1]);
    } else if (isLead(c1)) {
      // A jamo of its own: spelt with the vowel jamo after it, if any.
      const char16_t cc = i + 1 < n ? s1[i + 1] : u' ';
      const int vowel = isVowel(cc) ? cc - kVowelFirst : kNoVowel;
      const Onset& o = tables.onsets[Tables::onsetIndex(c1 - kLeadFirst, voicing, vowel)];
      putOnset(o, o.ipaLead);
      voicing = false;
    } else if (isVowel(c1)) {
      // ㅇ is silent: its onset's IPA is the vowel's. The vowel's kana came
      // with the leading consonant.
      const Onset& o = tables.onsets[Tables::onsetIndex(kLeadIeung - kLeadFirst, false, c1 - kVowelFirst)];
      putIpa(o.ipa, o.ipa.size);
      *up++ = u'1';
      voicing = true;
    } else if (isTail(c1)) {
      putCoda(tables.codas[c1 - kTailFirst]);
      *up++ = u'1';
    } else {
      // Copied unit by unit, so a surrogate pair arrives whole and gets "00".
      if (runSokuon) kp = runStart + KanaSeiKeiSpan(o, runStart, static_cast<size_t>(kp - runStart), runAtWordStart);
      *ip++ = c1;
      *kp++ = c1;
      *up++ = u'0';
      runStart = kp;
      runAtWordStart = c1 == u' ' || IsLineBreak(c1);
      runSokuon = false;
      voicing = false;
      lateral = false;
    }
  }
  if (runSokuon) kp = runStart + KanaSeiKeiSpan(o, runStart, static_cast<size_t>(kp - runStart), runAtWordStart);
  ipa.resize(static_cast<size_t>(ip - ipa.data()));
  kana.resize(static_cast<size_t>(kp - kana.data()));
}

}  // namespace sorimal
