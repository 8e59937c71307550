// The learner's word-by-word view of a conversion, on real sentences read
// with the word lists that ship in data/Tbl: which words the preparation
// joins, where a final moves into the next word, which steps changed each
// word, and its part of the reading, the kana and the IPA.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "driver.h"
#include "report.h"
#include "test_support.h"
#include "words.h"

namespace sorimal {
namespace {

using test::U8;

struct Want {
  std::u16string word, reading, kana, ipa;
  std::vector<int> slots;
  // '*' for each unit of the reading that a sound change wrote, '.' for the
  // others; empty: not checked.
  std::string marks = "";
};

struct WordsCase {
  std::u16string in;
  std::vector<Want> words;
};

class WordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine();
    test::UseTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  }
  void TearDown() override { InitEngine(); }

  static std::vector<WordEntry> Entries(const std::u16string& in, bool prepare = true) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(prepare, in, mid, sorih, ipa, kana);
    return LastWordEntries(ipa, kana);
  }

  // The entries with the marks of their readings, '*' for each unit that a
  // sound change wrote and '.' for the others.
  static std::vector<std::pair<WordEntry, std::string>> MarkedEntries(const std::u16string& in, bool prepare) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(prepare, in, mid, sorih, ipa, kana);
    std::vector<std::pair<WordEntry, std::string>> out;
    ForEachLastWordEntry(ipa, kana, [&](const WordEntry& e, const std::vector<bool>& written) {
      std::string marks;
      for (const bool b : written) marks += b ? '*' : '.';
      out.push_back({e, marks});
    });
    return out;
  }

  // A failure names the input and the word.
  static void Expect(const std::vector<WordsCase>& cases, bool prepare = true, int line = __builtin_LINE()) {
    for (const WordsCase& c : cases) {
      const auto got = MarkedEntries(c.in, prepare);
      const std::string where = "input: " + U8(c.in) + " (case table at line " + std::to_string(line) + ")";
      ASSERT_EQ(got.size(), c.words.size()) << where;
      for (size_t i = 0; i < got.size(); ++i) {
        const WordEntry& e = got[i].first;
        const Want& w = c.words[i];
        EXPECT_EQ(U8(e.word), U8(w.word)) << where;
        EXPECT_EQ(U8(e.reading), U8(w.reading)) << where << ", word " << U8(w.word);
        EXPECT_EQ(U8(e.kana), U8(w.kana)) << where << ", word " << U8(w.word);
        EXPECT_EQ(U8(e.ipa), U8(w.ipa)) << where << ", word " << U8(w.word);
        std::vector<int> slots;
        for (const WordChange& ch : e.changes) slots.push_back(ch.slot);
        EXPECT_EQ(slots, w.slots) << where << ", word " << U8(w.word);
        if (!w.marks.empty()) {
          EXPECT_EQ(got[i].second, w.marks) << where << ", word " << U8(w.word);
        }
      }
    }
  }
};

// Words read as written, words changed inside, and sentence marks, quotes,
// Latin and digits staying with their word. A word whose ㄱ ㄷ ㅂ ㅈ is voiced
// lists the voicing (41): the kana show it (일본 イㇽボン), the Hangul does not.
TEST_F(WordsTest, EachWordWithItsReadingKanaAndChanges) {
  Expect({
      {u"안녕", {{u"안녕", u"안녕", u"アンニョン", u"annjɔŋ", {}, ".."}}},
      {u"저는 일본 사람입니다.",
       {{u"저는", u"저는", u"チョヌン", u"ʧɔnɯn", {}},
        {u"일본", u"일본", u"イㇽボン", u"ilbon", {41}, ".."},
        {u"사람입니다.", u"사라밈니다.", u"サラミㇺニダ.", u"saramimnida.", {23, 38, 41}, ".**..."}}},
      {u"감사합니다.", {{u"감사합니다.", u"감사함니다.", u"カㇺサハㇺニダ.", u"kamsahamnida.", {38, 41}, "..*..."}}},
      {u"값이 너무 비싸요.",
       {{u"값이", u"갑씨", u"カプッシ", u"kaᵖˀʃi", {23}, "**"},
        {u"너무", u"너무", u"ノム", u"nɔmu", {}},
        {u"비싸요.", u"비싸요.", u"ピッサヨ.", u"piˀsajo.", {}}}},
      {u"\u201C안녕\u201D이라고 했다",
       {{u"\u201C안녕\u201D이라고", u"\u201C안녕\u201D이라고", u"\u201Cアンニョン\u201Dイラゴ", u"\u201Cannjɔŋ\u201Dirago",
         {41}, "......."},
        {u"했다", u"핻따", u"ヘッタ", u"hɛᵗˀta", {35}, "**"}}},
      // Numbers are read out; Latin passes as typed.
      {u"3개 주세요",
       {{u"3개", u"세개", u"セゲ", u"segɛ", {4, 41}, "*."}, {u"주세요", u"주세요", u"チュセヨ", u"ʧusejo", {}}}},
      {u"ABC 좋아요!",
       {{u"ABC", u"ABC", u"ABC", u"ABC", {}}, {u"좋아요!", u"조아요!", u"チョアヨ!", u"ʧoajo!", {21}, "*..."}}},
      // Spaces before, after and between words are no words.
      {u"  시간이   없어요.  ",
       {{u"시간이", u"시가니", u"シガニ", u"ʃigani", {23, 41}, ".**"},
        {u"없어요.", u"업써요.", u"オプッソヨ.", u"ɔᵖˀsɔjo.", {23}, "**.."}}},
  });
}

// A spacing row of the preparation joins words that are read as one: they
// are one entry, the word keeping its space as typed (할 수 is read 할쑤, 국
// 물 궁물). Liaison across a space keeps two words, and a change at their
// seam is a change of both: 꽃 위 is read 꼬뒤, the ㅊ of 꽃 moving into 위
// as ㄷ; ㄴ is inserted before 일 after 할 and then read ㄹ.
TEST_F(WordsTest, JoinedWordsAndChangesAtTheSeam) {
  Expect({
      {u"할 수 있다",
       {{u"할 수", u"할쑤", u"ハㇽッス", u"halˀsu", {3}, ".*"}, {u"있다", u"읻따", u"イッタ", u"iᵗˀta", {35}, "**"}}},
      {u"국 물", {{u"국 물", u"궁물", u"クンムㇽ", u"kuŋmul", {3, 38}, "*."}}},
      {u"몇 시에 만날까요?",
       {{u"몇 시에", u"멷씨에", u"ミョッシエ", u"mjɔᵗˀʃie", {3, 35}, "**."},
        {u"만날까요?", u"만날까요?", u"マンナㇽッカヨ?", u"mannalˀkajo?", {}}}},
      {u"꽃 위에 앉았어요",
       {{u"꽃", u"꼬", u"コ", u"ˀko", {32}, "*"},
        {u"위에", u"뒤에", u"ドゥィエ", u"dwie", {32, 41}, "*."},
        {u"앉았어요", u"안자써요", u"アンジャッソヨ", u"anʤaˀsɔjo", {23, 41}, "***."}}},
      {u"할 일", {{u"할", u"할", u"ハㇽ", u"hal", {5, 28}, "."}, {u"일", u"릴", u"リㇽ", u"lil", {5, 28}, "*"}}},
  });
}

// A line break ends a word, and nothing changes across it: 국⏎물 stays.
// Nothing in a text: no entry.
TEST_F(WordsTest, LinesAndEmptyTexts) {
  Expect({
      {u"국\n물", {{u"국", u"국", u"クㇰ", u"kuᵏ", {}}, {u"물", u"물", u"ムㇽ", u"mul", {}}}},
      {u"국 물\r\n\r\n바다",
       {{u"국 물", u"궁물", u"クンムㇽ", u"kuŋmul", {3, 38}}, {u"바다", u"바다", u"パダ", u"pada", {41}, ".."}}},
      {u"", {}},
      {u"   ", {}},
      {u" \n \t ", {}},
  });
}

// The standard pronunciation keeps the ㅎ of 전화, which everyday speech
// silences after ㄴ (slot 15).
TEST_F(WordsTest, StandardModeFiresOtherSteps) {
  const WordsCase everyday = {u"전화 주세요",
                              {{u"전화", u"저놔", u"チョナ", u"ʧɔnwa", {15}, "**"},
                               {u"주세요", u"주세요", u"チュセヨ", u"ʧusejo", {}}}};
  Expect({everyday});
  HyojunFlg = true;
  Expect({{u"전화 주세요",
           {{u"전화", u"전화", u"チョンファ", u"ʧɔnhwa", {}, ".."}, {u"주세요", u"주세요", u"チュセヨ", u"ʧusejo", {}}}}});
  HyojunFlg = false;
}

// A second convert of a text the user prepared converts it as it is: slots 1
// to 3 still show the join the preparation would make, but no word is joined
// and no preparation step is a change. 할쑤 typed joined is one word.
TEST_F(WordsTest, SecondConvertTakesTheWordsAsTyped) {
  Expect({{u"할 수 있다",
           {{u"할", u"할", u"ハㇽ", u"hal", {}},
            {u"수", u"쑤", u"ス", u"ˀsu", {12}, "*"},
            {u"있다", u"읻따", u"イッタ", u"iᵗˀta", {35}}}},
          {u"할쑤 있다", {{u"할쑤", u"할쑤", u"ハㇽッス", u"halˀsu", {}}, {u"있다", u"읻따", u"イッタ", u"iᵗˀta", {35}}}}},
         false);
}

// Each change names its step and help page, as the report links them.
TEST_F(WordsTest, ChangesCarryTitleAndHelpPage) {
  const std::vector<WordEntry> e = Entries(u"국 물");
  ASSERT_EQ(e.size(), 1u);
  ASSERT_EQ(e[0].changes.size(), 2u);
  EXPECT_EQ(U8(e[0].changes[0].title), U8(u"分かち書き調整"));
  EXPECT_EQ(U8(e[0].changes[0].help), "removeWakachi.html#rule3");
  EXPECT_EQ(U8(e[0].changes[1].title), U8(u"メインの鼻音化\u3000[k][t][p]音の終声\uFF0Bㄴ、ㅁ初声"));
  EXPECT_EQ(U8(e[0].changes[1].help), "bionka.html#rule38");
}

// The entries of a trace given as records are those of the globals.
TEST_F(WordsTest, RecordsGiveTheSameEntries) {
  std::u16string mid, sorih, ipa, kana;
  GetPronun(true, u"꽃 위에 할 수 있다", mid, sorih, ipa, kana);
  std::vector<StepRecord> steps(kStepCount);
  for (int k = 0; k < kStepCount; ++k) {
    // The slots that changed nothing stand for the text of the slot before.
    const bool same = k > 0 && StepText(k) == StepText(k - 1);
    steps[k] = {StepName[k], StepFlg[k], same ? u"" : StepText(k), same};
  }
  const std::vector<WordEntry> a = LastWordEntries(ipa, kana), b = MakeWordEntries(steps, ipa, kana);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(U8(a[i].word), U8(b[i].word));
    EXPECT_EQ(U8(a[i].reading), U8(b[i].reading));
    EXPECT_EQ(U8(a[i].kana), U8(b[i].kana));
    EXPECT_EQ(a[i].changes.size(), b[i].changes.size());
  }
  std::vector<std::vector<bool>> marksA, marksB;
  ForEachLastWordEntry(ipa, kana, [&](const WordEntry&, const std::vector<bool>& m) { marksA.push_back(m); });
  ForEachWordEntry(steps, ipa, kana, [&](const WordEntry&, const std::vector<bool>& m) { marksB.push_back(m); });
  EXPECT_EQ(marksA, marksB);
  EXPECT_EQ(marksA.size(), a.size());
  EXPECT_TRUE(MakeWordEntries(std::span<const StepRecord>(steps).first(10), ipa, kana).empty());
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000' || c == u'\u00A0';
}

std::vector<std::u16string> SplitWords(const std::u16string& s) {
  std::vector<std::u16string> out;
  std::u16string w;
  for (const char16_t c : s) {
    if (IsSpace(c)) {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

// The code units of a text, for a failure message: a random text may hold
// lone surrogates and noncharacters that print as nothing.
std::string Units(const std::u16string& s) {
  std::string out;
  char buf[8];
  for (const char16_t c : s) {
    std::snprintf(buf, sizeof buf, "%04X ", unsigned(c));
    out += buf;
  }
  return out;
}

std::u16string WithoutSpaces(const std::u16string& s) {
  std::u16string out;
  for (const char16_t c : s)
    if (!IsSpace(c)) out += c;
  return out;
}

// Texts of everything a user may paste or a list may hold: syllables that
// meet across spaces, stray and conjoining jamo, the markers the rules use
// (| $ ^ μ Φ), quotes and sentence marks, digits, emoji, lone surrogates and
// noncharacters. Every text gives entries whose words are the words of the
// text, whose readings, kana and IPA are the whole ones cut in order, and
// whose changes are steps in order, each once.
TEST_F(WordsTest, AnyTextGivesItsWordsInOrder) {
  const std::vector<std::u16string> pool = {
      u"가", u"국", u"물", u"꽃", u"위", u"할", u"수", u"있", u"다", u"밥", u"먹", u"어", u"일", u"값", u"이",
      u"좋", u"습", u"니", u"옷", u"안", u"몇", u"시", u"에", u" ", u" ", u" ", u"  ", u"\n", u"\r\n", u"\t",
      u"\u3000", u"ㄱ", u"ㅏ", u"\u1100", u"\u1161", u"\u11A8", u"|", u"$", u"^", u"\u03BC", u"\u03A6", u"\"",
      u"'", u"(", u")", u"[", u".", u",", u"!", u"?", u"\u2026", u"3", u"12", u"1.5", u"A", u"b", u"<", u"&",
      u"\U0001F600", u"\xD800", u"\xDC00", u"\uFDD0", u"\uFFFF", u"\U0001FFFE"};
  std::mt19937 rng(20);
  for (int round = 0; round < 600; ++round) {
    std::u16string in;
    const int n = int(rng() % 24);
    for (int i = 0; i < n; ++i) in += pool[rng() % pool.size()];
    HyojunFlg = round % 3 == 1;
    const bool prepare = round % 4 != 3;
    std::u16string mid, sorih, ipa, kana;
    GetPronun(prepare, in, mid, sorih, ipa, kana);
    const auto entries = MarkedEntries(in, prepare);
    const std::string where = "input: " + Units(in) + (prepare ? "" : " (second convert)");

    std::vector<std::u16string> words;
    std::u16string readings, kanas, ipas;
    for (const auto& [e, marks] : entries) {
      for (const std::u16string& w : SplitWords(e.word)) words.push_back(w);
      EXPECT_FALSE(e.word.empty()) << where;
      EXPECT_FALSE(IsSpace(e.word.front()) || IsSpace(e.word.back())) << where;
      EXPECT_EQ(marks.size(), e.reading.size()) << where;
      readings += e.reading;
      kanas += e.kana;
      ipas += e.ipa;
      int last = 0;
      for (const WordChange& c : e.changes) {
        EXPECT_GT(c.slot, last) << where;
        EXPECT_LE(c.slot, kVoicingSlot) << where;
        EXPECT_EQ(U8(c.title), U8(StepName[c.slot])) << where;
        EXPECT_EQ(U8(c.help), U8(HelpLink(c.slot))) << where;
        last = c.slot;
      }
    }
    EXPECT_EQ(words, SplitWords(in)) << where;
    EXPECT_EQ(U8(WithoutSpaces(readings)), U8(WithoutSpaces(sorih))) << where;
    EXPECT_EQ(U8(WithoutSpaces(kanas)), U8(WithoutSpaces(kana))) << where;
    EXPECT_EQ(U8(WithoutSpaces(ipas)), U8(WithoutSpaces(ipa))) << where;
  }
  HyojunFlg = false;
}

}  // namespace
}  // namespace sorimal
