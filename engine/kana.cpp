#include "kana.h"

#include <array>
#include <string_view>

#include "notation.h"
#include "placeholders.h"

namespace sorimal {

namespace {

// The fifteen kana rows, named by their ㅏ cell.
enum Row { Ka, Ga, Na, Ta, Da, Ra, Ma, Pa, Ba, Sa, A, Cha, Dja, Ja, Ha, kRowCount };

// One line per vowel in jamo order (ㅏ ㅐ ㅑ ... ㅣ), one cell per row. Korean
// has more vowels than Japanese, so several columns share a spelling (ㅐ ㅔ
// both ケ). "long/short": the diphthongs ㅘ ㅙ ㅚ ㅝ ㅞ after some consonants
// have a careful spelling (돼 トゥェ) and a short one closer to everyday speech
// (돼 テ); the option kana_short_diphthongs picks the short one.
constexpr int kVowelCount = 21;
constexpr std::u16string_view kCells[kVowelCount][kRowCount] = {
    // カ   ガ     ナ     タ     ダ     ラ     マ     パ     バ     サ     ア     チャ    ヂャ    ジャ    ハ
    {u"カ", u"ガ", u"ナ", u"タ", u"ダ", u"ラ", u"マ", u"パ", u"バ", u"サ", u"ア", u"チャ", u"ヂャ", u"ジャ", u"ハ"},  // ㅏ
    {u"ケ", u"ゲ", u"ネ", u"テ", u"デ", u"レ", u"メ", u"ペ", u"ベ", u"セ", u"エ", u"チェ", u"ヂェ", u"ジェ", u"ヘ"},  // ㅐ
    {u"キャ", u"ギャ", u"ニャ", u"テャ", u"デャ", u"リャ", u"ミャ", u"ピャ", u"ビャ", u"シャ", u"ヤ", u"チャ", u"ヂャ", u"ジャ",
     u"ヒャ"},                                                                                                      // ㅑ
    {u"ケ", u"ゲ", u"ニェ", u"テ", u"デ", u"レ", u"メ", u"ペ", u"ベ", u"セ", u"イェ", u"チェ", u"ヂェ", u"ジェ", u"ヘ"},  // ㅒ
    {u"コ", u"ゴ", u"ノ", u"ト", u"ド", u"ロ", u"モ", u"ポ", u"ボ", u"ソ", u"オ", u"チョ", u"ヂョ", u"ジョ", u"ホ"},  // ㅓ
    {u"ケ", u"ゲ", u"ネ", u"テ", u"デ", u"レ", u"メ", u"ペ", u"ベ", u"セ", u"エ", u"チェ", u"ヂェ", u"ジェ", u"ヘ"},  // ㅔ
    {u"キョ", u"ギョ", u"ニョ", u"テョ", u"デョ", u"リョ", u"ミョ", u"ピョ", u"ビョ", u"ショ", u"ヨ", u"チョ", u"ヂョ", u"ジョ",
     u"ヒョ"},                                                                                                        // ㅕ
    {u"ケ", u"ゲ", u"ネ", u"テ", u"デ", u"レ", u"メ", u"ペ", u"ベ", u"セ", u"イェ", u"チェ", u"ヂェ", u"ジェ", u"ヘ"},  // ㅖ
    {u"コ", u"ゴ", u"ノ", u"ト", u"ド", u"ロ", u"モ", u"ポ", u"ボ", u"ソ", u"オ", u"チョ", u"ヂョ", u"ジョ", u"ホ"},  // ㅗ
    {u"クヮ", u"グヮ", u"ヌヮ/ナ", u"トヮ", u"ドヮ", u"ルヮ", u"ムヮ", u"ポァ/パ", u"ボァ/バ", u"スヮ", u"ワ", u"チュヮ", u"ヂュヮ",
     u"ジュヮ", u"ファ"},  // ㅘ
    {u"クェ/ケ", u"グェ/ゲ", u"ヌェ", u"トゥェ/テ", u"ドゥェ/デ", u"ルェ", u"ムェ", u"プェ/ペ", u"ブェ/ベ", u"スェ", u"ウェ",
     u"チュェ/チェ", u"ヂュェ/ヂェ", u"ジュェ/ジェ", u"フェ"},  // ㅙ
    {u"クェ/ケ", u"グェ/ゲ", u"ヌェ", u"トゥェ/テ", u"ドゥェ/デ", u"ルェ", u"ムェ", u"プェ/ペ", u"ブェ/ベ", u"スェ", u"ウェ",
     u"チュェ/チェ", u"ヂュェ/ヂェ", u"ジュェ/ジェ", u"フェ"},  // ㅚ
    {u"キョ", u"ギョ", u"ニョ", u"テョ", u"デョ", u"リョ", u"ミョ", u"ピョ", u"ビョ", u"ショ", u"ヨ", u"チョ", u"ヂョ", u"ジョ",
     u"ヒョ"},                                                                                                   // ㅛ
    {u"ク", u"グ", u"ヌ", u"トゥ", u"ドゥ", u"ル", u"ム", u"プ", u"ブ", u"ス", u"ウ", u"チュ", u"ヂュ", u"ジュ", u"フ"},  // ㅜ
    {u"クォ", u"グォ", u"ヌォ", u"トゥォ/トォ", u"ドゥォ/ドォ", u"ルォ", u"ムォ", u"プォ", u"ブォ", u"スォ", u"ウォ", u"チュォ/チョ",
     u"ヂュォ/ヂョ", u"ジュォ/ジョ", u"フォ"},  // ㅝ
    {u"クェ/ケ", u"グェ/ゲ", u"ヌェ", u"トゥェ/テ", u"ドゥェ/デ", u"ルェ", u"ムェ", u"プェ/ペ", u"ブェ/ベ", u"スェ", u"ウェ",
     u"チュェ/チェ", u"ヂュェ/ヂェ", u"ジュェ/ジェ", u"フェ"},  // ㅞ
    {u"クィ", u"グィ", u"ヌィ", u"トゥィ", u"ドゥィ", u"ルィ", u"ムィ", u"プィ", u"ブィ", u"シュィ", u"ウィ", u"チュィ", u"ヂュィ",
     u"ジュィ", u"フィ"},  // ㅟ
    {u"キュ", u"ギュ", u"ニュ", u"テュ", u"ディュ", u"リュ", u"ミュ", u"ピュ", u"ビュ", u"シュ", u"ユ", u"チュ", u"ヂュ", u"ジュ",
     u"ヒュ"},                                                                                                     // ㅠ
    {u"ク", u"グ", u"ヌ", u"トゥ", u"ドゥ", u"ル", u"ム", u"プ", u"ブ", u"ス", u"ウ", u"チュ", u"ヂュ", u"ジュ", u"フ"},  // ㅡ
    {u"キ", u"ギ", u"ニ", u"ティ", u"ドゥィ", u"リ", u"ミ", u"ピ", u"ビ", u"シ", u"ウィ", u"チ", u"ヂ", u"ジ", u"ヒ"},  // ㅢ
    {u"キ", u"ギ", u"ニ", u"ティ", u"ディ", u"リ", u"ミ", u"ピ", u"ビ", u"シ", u"イ", u"チ", u"ヂ", u"ジ", u"ヒ"},    // ㅣ
};

enum Mark { Plain, Tense, Aspirated };

// Which row a leading consonant takes. Only the lax ㄱ ㄷ ㅂ ㅈ are voiced
// between voiced sounds (가방 カバン); tense and aspirated ones never are.
struct Initial {
  char16_t jamo;  // compatibility jamo
  Row voiceless;
  Row voiced;
  Mark mark;
};
constexpr Initial kInitials[] = {
    {u'ㄱ', Ka, Ga, Plain},  {u'ㄲ', Ka, Ka, Tense},      {u'ㄴ', Na, Na, Plain},      {u'ㄷ', Ta, Da, Plain},
    {u'ㄸ', Ta, Ta, Tense},  {u'ㄹ', Ra, Ra, Plain},      {u'ㅁ', Ma, Ma, Plain},      {u'ㅂ', Pa, Ba, Plain},
    {u'ㅃ', Pa, Pa, Tense},  {u'ㅅ', Sa, Sa, Plain},      {u'ㅆ', Sa, Sa, Tense},      {u'ㅇ', A, A, Plain},
    {u'ㅈ', Cha, Dja, Plain}, {u'ㅉ', Cha, Cha, Tense},   {u'ㅊ', Cha, Cha, Aspirated}, {u'ㅋ', Ka, Ka, Aspirated},
    {u'ㅌ', Ta, Ta, Aspirated}, {u'ㅍ', Pa, Pa, Aspirated}, {u'ㅎ', Ha, Ha, Plain},
};

struct Final {
  char16_t jamo;
  std::u16string_view kana;
};
// ㅂ is written ㇷ plus the semi-voiced mark; KanaSeiKei turns it into プ.
constexpr Final kFinals[] = {
    {u'ㄱ', u"ㇰ"}, {u'ㄴ', u"ン"}, {u'ㄷ', u"ッ"}, {u'ㄹ', u"ㇽ"}, {u'ㅁ', u"ㇺ"}, {u'ㅂ', u"ㇷ\u309A"}, {u'ㅇ', u"ン"},
};

constexpr char16_t kSokuon = u'ッ';
constexpr char16_t kAspirationMark = u'\u02B0';  // ʰ

// The cell's spelling, short or full.
std::u16string_view Spelling(std::u16string_view cell, bool shortForm) {
  const size_t slash = cell.find(u'/');
  if (slash == std::u16string_view::npos) return cell;
  return shortForm ? cell.substr(slash + 1) : cell.substr(0, slash);
}

// The row entry of each leading consonant, by its place in U+1100..U+1112.
const Initial* InitialOf(char16_t c1) {
  static const auto table = [] {
    std::array<const Initial*, kLeadLast - kLeadFirst + 1> t{};
    for (const Initial& i : kInitials) t[getFst(i.jamo) - kLeadFirst] = &i;
    return t;
  }();
  return isLead(c1) ? table[c1 - kLeadFirst] : nullptr;
}

}  // namespace

void AppendFstConsKana(const Options& o, std::u16string& out, bool Usei_flg, char16_t c1, char16_t cc) {
  const Initial* initial = InitialOf(c1);
  if (initial == nullptr) return;

  Row row = Usei_flg ? initial->voiced : initial->voiceless;
  if (row == Dja && o.kana_ji) row = Ja;  // voiced ㅈ: 아저씨 アジョッシ rather than アヂョッシ

  std::u16string_view cell;
  if (isVowel(cc)) cell = Spelling(kCells[cc - kVowelFirst][row], o.kana_short_diphthongs);

  if (initial->mark == Tense && !cell.empty()) out += kSokuon;  // 까 ッカ
  if (initial->mark == Aspirated && o.kana_h) {
    // The h goes right after the consonant's kana, inside a 拗音: 차 チʰャ.
    if (!cell.empty()) {
      out += cell[0];
      cell.remove_prefix(1);
    }
    out += kAspirationMark;
  }
  out += cell;
}

std::u16string GetFstConsKana(const Options& o, bool Usei_flg, bool /*Shi_flg*/, char16_t c1, char16_t cc) {
  std::u16string cell;
  AppendFstConsKana(o, cell, Usei_flg, c1, cc);
  return cell;
}

std::u16string_view PatKana(char16_t c1) {
  static const auto table = [] {
    std::array<std::u16string_view, kTailLast - kTailFirst + 1> t{};
    for (const Final& f : kFinals) t[getPat(f.jamo) - kTailFirst] = f.kana;
    return t;
  }();
  return isTail(c1) ? table[c1 - kTailFirst] : std::u16string_view();
}

std::u16string GetPatKana(char16_t c1) { return std::u16string(PatKana(c1)); }

// The sokuon merges, in this order: a final ㄱ already closes the syllable the
// way the tense initial does (국까 クㇰカ, not クㇰッカ); two ッ in a row are one
// (갇따 カッタ); the final ㅂ becomes プ only afterwards, so 밥빠 keeps its ッ
// (パプッパ); a ン before ッ absorbs it (안따 アンタ). Other finals keep the ッ
// (살까 サㇽッカ). Each merge is a left-to-right replace-all on the result of
// the one before, and so they come out as one pass: a stretch of k ッ loses
// one to a ㇰ before it, is then halved rounding up, and loses one more to a ン
// before it. The characters before a stretch are never ッ, and ㇰ and ン are
// never rewritten, so the character last written is the one the merges see.
size_t KanaSeiKeiSpan(const Options& o, char16_t* run, size_t size, bool atWordStart) {
  size_t w = 0;
  for (size_t r = 0; r < size;) {
    const char16_t c = run[r];
    if (c == kSokuon) {
      size_t k = 0;
      for (; r < size && run[r] == kSokuon; ++r) ++k;
      const char16_t before = w > 0 ? run[w - 1] : u'\0';
      if (before == u'ㇰ') --k;
      k = (k + 1) / 2;
      if (k > 0 && before == u'ン') --k;
      // A tense initial at the start of a word has no preceding syllable to
      // close, so its ッ is not heard: 까 カ, but 빠빠 パッパ.
      if (k > 0 && w == 0 && atWordStart && o.kana_drop_initial_tsu) --k;
      for (; k > 0; --k) run[w++] = kSokuon;
    } else if (c == u'ㇷ' && r + 1 < size && run[r + 1] == u'\u309A') {
      run[w++] = u'プ';
      r += 2;
    } else {
      run[w++] = c;
      ++r;
    }
  }
  return w;
}

std::u16string KanaSeiKei(const Options& o, std::u16string s1) {
  s1.resize(KanaSeiKeiSpan(o, s1.data(), s1.size(), false));
  if (o.kana_drop_initial_tsu) {
    // Every word of the text loses the ッ it starts with, and a word starts
    // the text, each line and after a space: 까⏎까 カ⏎カ.
    char16_t before = u' ';
    size_t w = 0;
    for (const char16_t c : s1) {
      if (!(c == kSokuon && (before == u' ' || IsLineBreak(before)))) s1[w++] = c;
      before = c;
    }
    s1.resize(w);
  }
  return s1;
}

std::u16string KanaSeiKeiRun(const Options& o, std::u16string run, bool atWordStart) {
  run.resize(KanaSeiKeiSpan(o, run.data(), run.size(), atWordStart));
  return run;
}

}  // namespace sorimal
