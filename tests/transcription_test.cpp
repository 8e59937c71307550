// Transcription of the reading Hangul: IPA, katakana, the voicing string and
// the four kana options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "engine.h"
#include "kana.h"
#include "notation.h"
#include "replace_list.h"
#include "test_support.h"
#include "transcription.h"

namespace sorimal {
namespace {

using test::U8;

struct Result {
  std::u16string ipa, kana, usei;
};

Result Transcribe(const std::u16string& s) {
  Result r{u"stale", u"stale", u"stale"};
  GetIPAKana(GlobalOptions(), s, r.ipa, r.kana, r.usei);
  return r;
}

// A text and its three results, checked together.
struct Transcription {
  std::u16string in, ipa, kana, usei;
};

void ExpectTranscriptions(const std::vector<Transcription>& cases) {
  for (const Transcription& c : cases) {
    const Result r = Transcribe(c.in);
    EXPECT_EQ(r.ipa, c.ipa) << U8(c.in);
    EXPECT_EQ(r.kana, c.kana) << U8(c.in);
    EXPECT_EQ(r.usei, c.usei) << U8(c.in);
  }
}

class TranscriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { InitEngine(); }  // all four kana options on
  void TearDown() override { InitEngine(); }
};

// Whole words with the default options: each column checked at once, so that
// IPA, kana and voicing string are seen to come from the same decisions.
TEST_F(TranscriptionTest, Words) {
  const std::vector<Transcription> cases = {
      {u"", u"", u"", u""},
      {u"궁물", u"kuŋmul", u"クンムㇽ", u"11"},
      {u"가방", u"kabaŋ", u"カバン", u"12"},
      {u"한구거", u"hangugɔ", u"ハングゴ", u"122"},
      {u"감사합니다", u"kamsahaᵖnida", u"カㇺサハプニダ", u"11112"},
      {u"아저씨", u"aʤɔˀʃi", u"アジョッシ", u"121"},
      {u"최고", u"ʧʰwego", u"チʰェゴ", u"12"},
      {u"바 다", u"pa ta", u"パ タ", u"101"},
      {u"바\r\n다", u"pa\r\nta", u"パ\r\nタ", u"1001"},
      {u"A가b", u"Akab", u"Aカb", u"010"},
      {u"잎", u"i", u"イ", u"1"},         // a final the rules left alone drops out
      {u"ㄱ", u"ㄱ", u"ㄱ", u"0"},        // compatibility jamo are copied
      {u"설랄", u"sɔllal", u"ソㇽラㇽ", u"11"},  // final ㄹ + initial ㄹ is a long l
      {u"논리", u"nonri", u"ノンリ", u"11"},
  };
  ExpectTranscriptions(cases);
}

// ㄱ ㄷ ㅂ ㅈ are voiced only right after a vowel or a final ㄴ ㅁ ㄹ ㅇ; the
// other consonants never take "2".
TEST_F(TranscriptionTest, VoicingContexts) {
  struct Case {
    std::u16string in, ipa, usei;
  };
  const std::vector<Case> cases = {
      {u"바", u"pa", u"1"},           // text start
      {u"아가", u"aga", u"12"},       // after a vowel
      {u"아다", u"ada", u"12"},
      {u"아자", u"aʤa", u"12"},
      {u"간바", u"kanba", u"12"},     // after final ㄴ ㅁ ㄹ ㅇ
      {u"감바", u"kamba", u"12"},
      {u"갈바", u"kalba", u"12"},
      {u"강바", u"kaŋba", u"12"},
      {u"각바", u"kaᵏpa", u"11"},     // after a stop final
      {u"갑다", u"kaᵖta", u"11"},
      {u"갇자", u"kaᵗʧa", u"11"},
      {u"아 바", u"a pa", u"101"},    // after a space
      {u"아,바", u"a,pa", u"101"},    // after punctuation
      {u"아까아하아나", u"aˀkaahaana", u"111111"},  // not lax: never "2"
  };
  for (const Case& c : cases) {
    const Result r = Transcribe(c.in);
    EXPECT_EQ(r.ipa, c.ipa) << U8(c.in);
    EXPECT_EQ(r.usei, c.usei) << U8(c.in);
  }
}

TEST_F(TranscriptionTest, IpaCells) {
  struct Case {
    std::u16string in, ipa;
  };
  const std::vector<Case> cases = {
      {u"아애야얘어에여예오와왜외요우워웨위유으의이", u"aɛjajɛɔejɔjeowawɛwejouwɔwewijuɯɯii"},
      {u"가 까 나 다 따 라 마 바 빠 사 싸 아 자 짜 차 카 타 파 하",
       u"ka ˀka na ta ˀta ra ma pa ˀpa sa ˀsa a ʧa ˀʧa ʧʰa kʰa tʰa pʰa ha"},
      // After a vowel only the lax four change.
      {u"아까아따아빠아짜아차아카아타아파", u"aˀkaaˀtaaˀpaaˀʧaaʧʰaakʰaatʰaapʰa"},
      // ㅅ ㅆ are palatal before ㅣ ㅑ ㅕ ㅛ ㅠ only.
      {u"시 샤 셔 쇼 슈 섀 셰 쉬 씨 씌 싸", u"ʃi ʃja ʃjɔ ʃjo ʃju sjɛ sje swi ˀʃi ˀsɯi ˀsa"},
      {u"아시", u"aʃi"},  // voicing does not touch ㅅ
      {u"각 간 갇 갈 감 갑 강", u"kaᵏ kan kaᵗ kal kam kaᵖ kaŋ"},
      {u"닭 값 앉 있 낮 꽃 부엌 밭", u"ta ka a i na ˀko puɔ pa"},
  };
  for (const Case& c : cases) EXPECT_EQ(Transcribe(c.in).ipa, c.ipa) << U8(c.in);

  // Characters outside the tables give nothing.
  EXPECT_EQ(GetFstConsIPA(true, true, u'a'), u"");
  EXPECT_EQ(GetFstConsIPA(false, false, u'ㄱ'), u"");  // compatibility, not leading
  EXPECT_EQ(GetVowelIPA(0x1100), u"");
  EXPECT_EQ(GetPatIPA(0x1100), u"");
}

TEST_F(TranscriptionTest, KanaCells) {
  struct Case {
    std::u16string in, kana;
  };
  const std::vector<Case> cases = {
      {u"까", u"カ"},          {u"아까", u"アッカ"},     {u"빠빠", u"パッパ"},
      {u"차", u"チʰャ"},       {u"파", u"パʰ"},          {u"캬", u"キʰャ"},
      {u"투", u"トʰゥ"},       {u"티", u"テʰィ"},        {u"토끼", u"トʰッキ"},
      {u"자", u"チャ"},        {u"아자", u"アジャ"},     {u"돼지", u"テジ"},
      {u"봐", u"パ"},          {u"뭐", u"ムォ"},         {u"의", u"ウィ"},
      {u"듸", u"ティ"},        {u"아듸", u"アドゥィ"},   {u"듀", u"テュ"},
      {u"아듀", u"アディュ"},  {u"냬 녜", u"ニェ ネ"},   {u"얘 예", u"イェ イェ"},
      {u"쉬 슈", u"シュィ シュ"}, {u"솨", u"スヮ"},      {u"놔", u"ナ"},
      {u"귀", u"クィ"},        {u"화", u"ファ"},         {u"아뽜", u"アッパ"},
  };
  for (const Case& c : cases) EXPECT_EQ(Transcribe(c.in).kana, c.kana) << U8(c.in);

  // Every leading consonant with every vowel has a spelling, in both
  // diphthong modes, and the two-spelling cells never leak their slash.
  for (bool shortForm : {false, true}) {
    DV_S_Flg = shortForm;
    for (int a = 0; a < 19; ++a) {
      for (int b = 0; b < 21; ++b) {
        const std::u16string syllable = GetHangul(a, b, 0);
        for (const std::u16string& word : {syllable, u"아" + syllable}) {
          const std::u16string kana = Transcribe(word).kana;
          EXPECT_FALSE(kana.empty()) << U8(word);
          EXPECT_EQ(kana.find(u'/'), std::u16string::npos) << U8(word);
        }
      }
    }
  }

  EXPECT_EQ(GetFstConsKana(GlobalOptions(), false, false, u'a', 0x1161), u"");
  // A leading consonant without a vowel after it: no kana, only the h mark.
  EXPECT_EQ(GetFstConsKana(GlobalOptions(), false, false, getFst(u'ㄲ'), u' '), u"");
  EXPECT_EQ(GetFstConsKana(GlobalOptions(), false, false, getFst(u'ㅋ'), u' '), u"ʰ");
  Geki_h_Flg = false;
  EXPECT_EQ(GetFstConsKana(GlobalOptions(), false, false, getFst(u'ㅋ'), u' '), u"");
  EXPECT_EQ(GetPatKana(getPat(u'ㅂ')), u"ㇷ\u309A");
  EXPECT_EQ(GetPatKana(getPat(u'ㅅ')), u"");
}

TEST_F(TranscriptionTest, KanaOptionsBothWays) {
  struct Case {
    bool* flag;
    std::u16string in, whenTrue, whenFalse;
  };
  const std::vector<Case> cases = {
      {&Geki_h_Flg, u"차", u"チʰャ", u"チャ"},
      {&Geki_h_Flg, u"토끼", u"トʰッキ", u"トッキ"},
      {&Ji_Flg, u"아저씨", u"アジョッシ", u"アヂョッシ"},
      {&Ji_Flg, u"자", u"チャ", u"チャ"},  // text-initial ㅈ is voiceless either way
      {&DV_S_Flg, u"돼지", u"テジ", u"トゥェジ"},
      {&DV_S_Flg, u"봐", u"パ", u"ポァ"},
      {&DV_S_Flg, u"둬 궈", u"トォ クォ", u"トゥォ クォ"},
      {&DV_S_Flg, u"뭐", u"ムォ", u"ムォ"},
      {&RMHTsuFlg, u"까", u"カ", u"ッカ"},
      {&RMHTsuFlg, u" 까", u" カ", u" ッカ"},
      // a line starts a word: LF, CR LF and a lone CR alike
      {&RMHTsuFlg, u"까\n까", u"カ\nカ", u"ッカ\nッカ"},
      {&RMHTsuFlg, u"까\r\n\r\n까\r까", u"カ\r\n\r\nカ\rカ", u"ッカ\r\n\r\nッカ\rッカ"},
      {&RMHTsuFlg, u"까,까", u"カ,ッカ", u"ッカ,ッカ"},
      {&RMHTsuFlg, u"국 꿈", u"クㇰ クㇺ", u"クㇰ ックㇺ"},
  };
  for (const Case& c : cases) {
    *c.flag = true;
    EXPECT_EQ(Transcribe(c.in).kana, c.whenTrue) << U8(c.in) << " option on";
    *c.flag = false;
    EXPECT_EQ(Transcribe(c.in).kana, c.whenFalse) << U8(c.in) << " option off";
    *c.flag = true;
  }
}

TEST_F(TranscriptionTest, KanaSeiKeiMergesSokuon) {
  struct Case {
    std::u16string in, whenTrue, whenFalse;  // RMHTsuFlg on / off
  };
  const std::vector<Case> cases = {
      {u"", u"", u""},
      {u"クㇰッカ", u"クㇰカ", u"クㇰカ"},    // 국까
      {u"カッッタ", u"カッタ", u"カッタ"},    // 갇따
      {u"パㇷ\u309Aッパ", u"パプッパ", u"パプッパ"},  // 밥빠: ㅂ keeps the ッ
      {u"アンッタ", u"アンタ", u"アンタ"},    // 안따, 강까
      {u"サㇽッカ カㇺッカ", u"サㇽッカ カㇺッカ", u"サㇽッカ カㇺッカ"},
      {u"ッカ ッカ\nッカ\r\nッカ\rッカ", u"カ カ\nカ\r\nカ\rカ", u"ッカ ッカ\nッカ\r\nッカ\rッカ"},
      {u" ッ ", u"  ", u" ッ "},
  };
  for (const Case& c : cases) {
    RMHTsuFlg = true;
    EXPECT_EQ(KanaSeiKei(GlobalOptions(), c.in), c.whenTrue) << U8(c.in);
    RMHTsuFlg = false;
    EXPECT_EQ(KanaSeiKei(GlobalOptions(), c.in), c.whenFalse) << U8(c.in);
  }
}

// The clean-ups work on what the transcription generates; the user's own
// letters are copied exactly, and the voicing string keeps one digit per
// UTF-16 unit of the text.
TEST_F(TranscriptionTest, UserTextStaysAsTyped) {
  const std::vector<Transcription> cases = {
      {u"Ulrich", u"Ulrich", u"Ulrich", u"000000"},
      {u"발r", u"palr", u"パㇽr", u"10"},
      {u"l라", u"lra", u"lラ", u"01"},
      {u"ン까 ッ", u"ンˀka ッ", u"ンッカ ッ", u"0100"},  // a typed ッ is not merged or dropped
      {u"가😀나", u"ka😀na", u"カ😀ナ", u"1001"},
      {u"😀까", u"😀ˀka", u"😀ッカ", u"001"},
  };
  ExpectTranscriptions(cases);
}

// Conjoining jamo that are not part of a syllable (left over from an input
// that already held them) still get one digit each.
TEST_F(TranscriptionTest, VoicingStringFollowsTheText) {
  const std::vector<std::u16string> texts = {
      u"가\u1161",  u"\u11AB", u"\u1100", u"가\u11A8 나", u"\u1100\u1161\u11AB다", u"ㅋㅋ 가\r\n😀",
  };
  for (const std::u16string& s : texts) {
    const std::u16string usei = Transcribe(s).usei;
    ASSERT_EQ(usei.size(), s.size()) << U8(s);
    for (size_t i = 0; i < s.size(); ++i) {
      const char16_t u = s[i];
      const bool hangul = isSyllable(u) || isLead(u) || isVowel(u) || isTail(u);
      EXPECT_EQ(usei[i] == u'0', !hangul) << U8(s) << " at " << i;
    }
  }
  EXPECT_EQ(Transcribe(u"\u1100\u1161\u11AB다").usei, u"1112");
}

// Stray jamo read as the jamo string would: a leading consonant takes the
// stray vowel after it (palatal ㅅ included), a jamo that writes no IPA (a
// silent ㅇ, a final without a sound of its own) leaves "lr" neighbours, and
// the ッ of a final ㄷ merges with a tense initial's.
TEST_F(TranscriptionTest, StrayJamo) {
  const std::vector<Transcription> cases = {
      {u"\u1109\u1175", u"ʃi", u"シ", u"11"},
      {u"갈\u1105\u1105", u"kallr", u"カㇽ", u"111"},  // only the first r follows an l
      {u"갈\u110B라", u"kalla", u"カㇽラ", u"111"},
      {u"갈\u11AA라", u"kalla", u"カㇽラ", u"111"},
      {u"\u11AE까", u"ᵗˀka", u"カ", u"11"},  // ッッ is one ッ, then dropped at the word start
      {u"\u11A8\u11AE까", u"ᵏᵗˀka", u"ㇰッカ", u"111"},
      {u"\u1101\u1161 \u110F", u"ˀka kʰ", u"カ ʰ", u"1101"},
  };
  ExpectTranscriptions(cases);
}

// The sokuon clean-up is the four merges ㇰッ→ㇰ, ッッ→ッ, ㇷ゚→プ, ンッ→ン, each a
// replace-all on what the one before left, and then the word-initial ッ
// dropped: checked against exactly that on every string of up to six of the
// units involved.
TEST_F(TranscriptionTest, SokuonMergesInOnePass) {
  const ReplaceList merges({{u"ㇰッ", u"ㇰ"}, {u"ッッ", u"ッ"}, {u"ㇷ\u309A", u"プ"}, {u"ンッ", u"ン"}});
  const std::u16string units = u"ッㇰンㇷ\u309Aカ";
  std::vector<std::u16string> level = {u""};
  for (int length = 0; length <= 6; ++length) {
    std::vector<std::u16string> next;
    for (const std::u16string& run : level) {
      for (const bool dropInitial : {false, true}) {
        RMHTsuFlg = dropInitial;
        for (const bool atWordStart : {false, true}) {
          std::u16string expected = run;
          merges.apply(expected);
          if (dropInitial && atWordStart && expected.starts_with(u'ッ')) expected.erase(0, 1);
          ASSERT_EQ(KanaSeiKeiRun(GlobalOptions(), run, atWordStart), expected)
              << U8(run) << " " << atWordStart << dropInitial;
        }
      }
      if (length < 6)
        for (const char16_t u : units) next.push_back(run + u);
    }
    level = std::move(next);
  }
}

}  // namespace
}  // namespace sorimal
