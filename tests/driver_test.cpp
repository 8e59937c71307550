// The conversion driver: slot order and titles, display texts, punctuation
// placeholders and the markers that travel between the stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "driver.h"
#include "notation.h"
#include "rule_tables.h"
#include "test_support.h"
#include "utf.h"

using namespace sorimal;
using sorimal::test::U8;

namespace {

struct Conversion {
  std::u16string mid, sorih, ipa, kana;
};

Conversion Convert(const std::u16string& text, bool genBun = true) {
  Conversion c;
  GetPronun(genBun, text, c.mid, c.sorih, c.ipa, c.kana);
  return c;
}

class DriverTest : public test::TableFolderTest {
 protected:
  void SetUp() override {
    TableFolderTest::SetUp();
    InitEngine();
  }
};

// The titles are shown verbatim in the report: wide gaps are U+3000, the plus
// sign U+FF0B, some "その" have an ASCII space before the digit, slots 31 and
// 40 use full-width digits.
TEST_F(DriverTest, WritesAll43TitlesExactly) {
  const char* kTitles[kStepCount] = {
      "原文", "特殊な読み対応", "間違えやすい語の一時保護", "分かち書き調整", "固有数詞＋助数詞の読み", "N挿入",
      "ㅎ初声の無音化　その 1　単語で決まる無音化", "流音化しないㄴパッチム＋ㄹ初声", "固有語合成語の濃音化",
      "接尾辞合成語の濃音化", "ㄹパッチム漢字語の濃音化", "未来連体形の濃音化　その 1　分かち書きがない場合",
      "未来連体形の濃音化　その2　分かち書きがある場合", "의の3変化　その 1　初声がㅇの場合のみ",
      "27種の連音化　その1　語中の母音", "ㅎ初声の無音化　その2　前のパッチムとの関連性で決まる無音化",
      "의の3変化　その2　初声がㅇ以外の場合", "口蓋音化　その 1　ㄷパッチム＋이", "口蓋音化　その2　ㅌパッチム＋이、여、였",
      "口蓋音化　その3　ㄷパッチム＋히、혀、혔", "口蓋音化　その4　ㄾパッチム＋이、여、였",
      "ㅎパッチムの無音化　その 1　ㅎパッチム単独", "ㅎパッチムの無音化　その2　ㅎを含む二重パッチム",
      "27種の連音化　その 2　母音で始まる助詞・語尾", "ㅎパッチムの激音化", "ㅎを含む二重パッチムの激音化",
      "[n][m]音の終声語幹の濃音化", "ㄼ、ㄾパッチム語幹の濃音化", "流音化　その 1　ㄹパッチム＋ㄴ初声",
      "流音化　その2　ㄹを含む二重パッチム＋ㄴ初声", "流音化　その3　ㄴパッチム＋ㄹ初声",
      "7つの終声への集約　その１　ㄺパッチムを含む語", "7種の連音化　その 1　母音で始まる単語", "7種の連音化　その2　締め",
      "ㅖの2変化", "メインの濃音化　[k][t][p]音終声＋ㄱ、ㄷ、ㅂ、ㅅ、ㅈ初声", "ㄹ初声の鼻音化　その 1　[m][ŋ]音終声＋ㄹ初声",
      "ㄹ初声の鼻音化　その2　[k][p]音終声＋ㄹ初声　2段階鼻音化", "メインの鼻音化　[k][t][p]音の終声＋ㄴ、ㅁ初声",
      "ㅎ初声の激音化", "7つの終声への集約　その２　締め", "有声音化", "読みハングル"};
  Convert(u"국물");
  for (int k = 0; k < kStepCount; ++k) {
    EXPECT_EQ(U8(StepName[k]), kTitles[k]) << "slot " << k;
    EXPECT_EQ(StepSlots()[k].slot, k);
  }
}

TEST_F(DriverTest, EmptyInputFillsEverySlot) {
  const Conversion c = Convert(u"");
  EXPECT_TRUE(c.mid.empty() && c.sorih.empty() && c.ipa.empty() && c.kana.empty());
  for (int k = 0; k < kStepCount; ++k) {
    EXPECT_FALSE(StepName[k].empty()) << "slot " << k;
    EXPECT_EQ(StepFlg[k], k == 0 || k == 41 || k == 42) << "slot " << k;
    EXPECT_TRUE(StepStr[k].empty()) << "slot " << k;
  }
}

TEST_F(DriverTest, OneConversionLeavesNothingOfTheLast) {
  Convert(u"국물이 맛있어요");
  Convert(u"가");
  for (int k = 0; k < kStepCount; ++k) EXPECT_EQ(U8(StepStr[k]), "가") << "slot " << k;
}

// The placeholders are noncharacters; none may reach the user.
bool HasPlaceholder(const std::u16string& s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFF; });
}

TEST_F(DriverTest, PlaceholdersRoundTrip) {
  const std::u16string marks = u"'\"\u201C\u201D\u2018\u2019()[].,!?:;…。、，．！？：；~～·|$^μΦ";
  for (const std::u16string& text : {marks, u"가" + marks + u"나", u"가 " + marks + u" 나"})
    EXPECT_EQ(U8(VsRestore(VsFilter(text))), U8(text));
  // A rule that takes away the spaces around a placeholder leaves no trace of it.
  std::u16string joined = VsFilter(u"가. (나), \"다\"!");
  std::erase(joined, u' ');
  EXPECT_EQ(U8(VsRestore(joined)), "가.(나),\"다\"!");
  // Sentence marks are only protected next to Hangul.
  EXPECT_EQ(U8(VsFilter(u"3.14, e.g. v1.2")), "3.14, e.g. v1.2");
  EXPECT_NE(U8(VsFilter(u"가.")), "가.");
}

TEST_F(DriverTest, BracketedWordsComeBackWithoutExtraSpaces) {
  const std::u16string in = u"책(冊)을 \"읽다\" [가] ‘나’";
  const Conversion c = Convert(in);
  EXPECT_EQ(U8(VsRestore(c.mid)), U8(in));
  EXPECT_EQ(U8(StepStr[0]), U8(in));
  for (int k = 1; k <= 40; ++k) EXPECT_FALSE(HasPlaceholder(StepStr[k])) << "slot " << k << " shows a placeholder";
  EXPECT_EQ(U8(StepStr[42]), U8(c.sorih));
  EXPECT_NE(c.sorih.find(u"(冊)"), std::u16string::npos) << U8(c.sorih);
}

TEST_F(DriverTest, TypedMarkersPassThroughAndSteerNothing) {
  // Rows that use each marker: they must not fire on the user's own.
  Table("HFstNeed.txt", {u"1,오후,오$후"});
  Table("TempProtect.txt", {u"1,맛없,맛Φ없"});
  Table("RemoveWakachi1.txt", {u"1,\"ㄹ|게.\",ㄹ께."});
  Table("RieulGokan.txt", {u"1,알,"});
  // A typed marker reads like any other non-Hangul character, here '-'.
  const std::u16string texts[] = {u"국-민", u"맛-없다", u"price -5", u"할-게.", u"오-후", u"알-지만", u"-가-"};
  for (const bool genBun : {true, false})
    for (const char16_t m : std::u16string(u"|$^μΦ"))
      for (std::u16string text : texts) {
        const Conversion dash = Convert(text, genBun);
        std::replace(text.begin(), text.end(), u'-', m);
        // The second convert takes a bar between two syllables, and every Φ, as the program's own.
        const size_t at = text.find(m);
        if (!genBun && m == u'\u03A6') continue;
        if (!genBun && m == u'|' && at > 0 && isSyllable(text[at - 1]) && isSyllable(text[at + 1])) continue;
        std::u16string want = dash.sorih;
        std::replace(want.begin(), want.end(), u'-', m);
        const Conversion c = Convert(text, genBun);
        EXPECT_EQ(U8(c.sorih), U8(want)) << U8(text) << (genBun ? "" : " unprepared");
        EXPECT_EQ(U8(StepStr[42]), U8(want));
        EXPECT_EQ(U8(VsRestore(c.mid)), U8(text));
      }
  EXPECT_EQ(U8(Convert(u"price $5").sorih), "price $5");
}

TEST_F(DriverTest, TheSecondConvertOfThePreparedTextReadsTheSame) {
  // The preparation's markers stay in the prepared text the user may edit.
  Table("TempProtect.txt", {u"1,맛없,맛Φ없"});
  Table("RemoveWakachi1.txt", {u"1,\"ㄹ 게\",ㄹ|께"});
  Table("RieulGokan.txt", {u"1,알,"});
  for (const std::u16string in : {u"맛없다. 알지만", u"맛없는 값 할 게요!", u"(맛없어) 알게"}) {
    const Conversion first = Convert(in);
    const Conversion second = Convert(VsRestore(first.mid), false);
    EXPECT_EQ(U8(second.sorih), U8(first.sorih)) << U8(in) << " prepared as " << U8(VsRestore(first.mid));
  }
}

TEST_F(DriverTest, NoncharactersInTheInputBecomeReplacementCharacters) {
  // U+FDDA, U+FFFF and U+1FFFE could pass for placeholders.
  const std::u16string in = u"가\uFDDA나\uFFFF다\U0001FFFE. 라\uFDD0";
  const Conversion c = Convert(in);
  EXPECT_EQ(U8(c.sorih), U8(u"가\uFFFD나\uFFFD다\uFFFD. 라\uFFFD"));
  EXPECT_EQ(U8(StepStr[0]), U8(in));
  for (int k = 1; k < kStepCount; ++k) EXPECT_FALSE(HasPlaceholder(StepStr[k])) << "slot " << k;
}

TEST_F(DriverTest, SentenceMarksComeBackAsTypedInEveryStep) {
  // Nothing to change: every step shows the text as the user typed it (the
  // digits of v3.14 are a name, not a number to read out).
  const std::u16string in = u"가. 나,다!  (라)… 마。바、사 ~아·자 \"차\"? v3.14, e.g. 카：타；파！？하．";
  const Conversion c = Convert(in);
  for (int k = 0; k < kStepCount; ++k) {
    if (k == 41) continue;  // the voicing markup
    EXPECT_EQ(U8(StepStr[k]), U8(in)) << "slot " << k;
  }
  EXPECT_EQ(U8(VsRestore(c.mid)), U8(in));
  EXPECT_EQ(U8(c.sorih), U8(in));
  // The transcriptions keep every mark, in order.
  const auto marksOf = [](const std::u16string& s) {
    std::u16string m;
    for (char16_t ch : s)
      if (std::u16string_view(u".,!?:;…。、，．！？：；~～·()\"").find(ch) != std::u16string_view::npos) m += ch;
    return m;
  };
  EXPECT_EQ(U8(marksOf(c.ipa)), U8(marksOf(in)));
  EXPECT_EQ(U8(marksOf(c.kana)), U8(marksOf(in)));
}

TEST_F(DriverTest, LatinAndNumbersWithMarksPassUnchanged) {
  const std::u16string cases[] = {
      u"pi 3.14", u"e.g., v1.2", u"%s: %d; 1,000.5", u"http://x.y/a?b=1;c~d", u"a·b 1~2 ...",
      u"\u02C8 a \u02CC \u01C1 \u01C0 \u2036 \u2033 \u2035 \u2032 \u2045 \u2046",  // look like placeholders
  };
  for (const auto& in : cases) {
    const Conversion c = Convert(in);
    EXPECT_EQ(U8(c.sorih), U8(in));
    EXPECT_EQ(U8(c.ipa), U8(in));
    EXPECT_EQ(U8(c.kana), U8(in));
  }
}

TEST_F(DriverTest, JoinsNextToAMarkLeaveNoPlaceholder) {
  Table("RemoveWakachi1.txt", {u"1,\"ㄹ 거\",ㄹ거", u"1,\"요 \",요", u"1,\"ㄹ게.\",ㄹ께.", u"1,\"ㄹ 일?\",ㄹ닐?"});
  const struct {
    const char16_t* in;
    const char* prepared;
  } kCases[] = {
      {u"할 거.", "할거."},          // a join right before a mark
      {u"갈. 거야", "갈. 거야"},     // never across one
      {u"해요. 네", "해요. 네"},     // the row takes the space the mark stands in
      {u"해요 네", "해요네"},
      {u"할게. 할게", "할께. 할게"},  // rows written with a mark find it
      {u"할 일?!", "할닐?!"},
  };
  for (const auto& tc : kCases) {
    const Conversion c = Convert(tc.in);
    EXPECT_EQ(U8(VsRestore(c.mid)), tc.prepared) << U8(tc.in);
    EXPECT_EQ(U8(StepStr[3]), tc.prepared) << U8(tc.in);
    EXPECT_FALSE(HasPlaceholder(c.sorih) || HasPlaceholder(c.ipa) || HasPlaceholder(c.kana)) << U8(tc.in);
    for (int k = 1; k < kStepCount; ++k) EXPECT_FALSE(HasPlaceholder(StepStr[k])) << U8(tc.in) << " slot " << k;
  }
}

TEST_F(DriverTest, UnpreparedConversionStartsFromTheFilteredInput) {
  Table("KRspecial.txt", {u"1,가,나"});
  const Conversion prepared = Convert(u"(가)", true);
  EXPECT_EQ(U8(VsRestore(prepared.mid)), "(나)");
  EXPECT_EQ(U8(prepared.sorih), "(나)");
  const Conversion raw = Convert(u"(가)", false);
  EXPECT_EQ(U8(StepStr[1]), "(나)");  // slots 1-3 still show the preparation
  EXPECT_EQ(U8(VsRestore(raw.mid)), "(가)");
  EXPECT_EQ(U8(StepStr[4]), "(가)");
  EXPECT_EQ(U8(raw.sorih), "(가)");
}

TEST_F(DriverTest, StemBarIsKeptInMidAndRemovedFromTheReading) {
  Table("RieulGokan.txt", {u"1,알,"});
  Table("TempProtect.txt", {u"1,감기,감|기"});
  const Conversion c = Convert(u"알지만, 감기. a|b");
  EXPECT_EQ(U8(VsRestore(c.mid)), "알|지만, 감|기. a|b");
  EXPECT_EQ(U8(c.sorih), "알지만, 감기. a|b");
  // Converting the prepared text again without preparation gives the same.
  const Conversion again = Convert(VsRestore(c.mid), false);
  EXPECT_EQ(U8(StepStr[4]), "알|지만, 감|기. a|b");
  EXPECT_EQ(U8(again.sorih), U8(c.sorih));
  // There a bar between two syllables is the program's: it still keeps them
  // apart (no 궁민) but is left out of the reading.
  EXPECT_EQ(U8(Convert(u"국|민").sorih), "국|민");
  EXPECT_EQ(U8(Convert(u"국|민", false).sorih), "국민");
}

TEST_F(DriverTest, UnchangedSlotsRepeatTheTextBefore) {
  Convert(u"가나 다라");
  for (int k = 1; k <= 40; ++k) {
    EXPECT_FALSE(StepFlg[k]) << "slot " << k;
    EXPECT_EQ(U8(StepStr[k]), "가나 다라") << "slot " << k;
  }
}

// The driver keeps what a step wrote only when the step says it changed the
// text, so every step's flag must say exactly that: false only with its
// input written back. Run on the shipped lists, on sentences that set many
// steps to work, both as written and as the jamo string.
TEST_F(DriverTest, EveryStepSaysExactlyWhetherItChangedTheText) {
  test::UseTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  const std::u16string sentences[] = {
      u"할 수 있어요. 갈 거야! 먹을 데가 없었다.",
      u"국물이 맛없다. 꽃잎 값어치, 닭이 앉아 있어.",
      u"신라의 문법을 공부하고 민주주의를 논의했다.",
      u"좋아하고 많이 먹었다: 밭이 굳이 닫혀 있다.",
      u"한여름 솜이불 1시 10개 세 시 전화 결혼 은행",
      u"읽고 밟지 넓게 핥다 없이 끝없다 의사 희망 시계",
      u"Latin 😀 $ | μ Φ ^ ㄱ \u1100",
  };
  for (const auto& sentence : sentences) {
    for (const std::u16string& text : {VsFilter(sentence), FuncNew(VsFilter(sentence))}) {
      for (int k = 1; k <= 40; ++k) {
        std::u16string out = u"stale";
        const bool flag = test::Call(StepSlots()[k].fn, text, out);
        EXPECT_EQ(flag, !SameText(out, text)) << "slot " << k << " on " << U8(text);
      }
    }
  }
}

// A line break ends a word like a space, and no sound change crosses it: a
// text of several lines gives, in every result and in every step, what its
// lines give when each is converted alone, with the line breaks between them
// as typed. Texts in which a rule would fire across the break if the lines
// were one (국⏎물, 꽃⏎잎, 할⏎수, 좋⏎아요, 신⏎라, 첫⏎회의) or where a rule needs
// the word start at the start of a line (1월, 의, 까치), with the shipped lists.
TEST_F(DriverTest, EachLineReadsAsItWouldAlone) {
  test::UseTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  const std::u16string texts[] = {
      u"1월\n1월",
      u"1월 1일은 설날입니다.\r\n3월 1일은 삼일절입니다.\r\n",
      u"같이\r\n까치\r\n꿈을 꿔요",
      u"국\n물\n밥\n을 먹어요",
      u"꽃\n잎\n솜\n이불",
      u"할\n수 있어요\n할 거야\r\n할\r거야",
      u"좋\n아요\n많\n이\n전\n화",
      u"의사\n희망\n첫\n회의\n민주주의의 의의",
      u"신\n라\n입\n력란\n읽기 전용",
      u"\n\n\r\n첫 회의\n\n\n각 논의\r\r",
      u"(가)\n\"나\".\n다.\n~라\n",
      u"않습니다\n않습니다.\n알|지만\n국|민",
      // more lines than are converted together: a step that first changes a
      // line of a later block (palatalization in 같이)
      u"국물\n" + [] {
        std::u16string many;
        for (int i = 0; i < 1500; ++i) many += u"가\n";
        return many;
      }() + u"같이",
  };
  const auto linesOf = [](const std::u16string& text) {
    std::vector<std::pair<std::u16string, std::u16string>> lines;  // each line and the breaks after it
    for (size_t i = 0; i < text.size();) {
      size_t end = text.find_first_of(u"\r\n", i), next = end;
      if (end == std::u16string::npos) end = next = text.size();
      while (next < text.size() && (text[next] == u'\r' || text[next] == u'\n')) ++next;
      lines.emplace_back(text.substr(i, end - i), text.substr(end, next - end));
      i = next;
    }
    return lines;
  };
  for (const bool genBun : {true, false})
    for (const bool copy : {true, false})
      for (const std::u16string& text : texts) {
        StepCopyFlg = copy;
        Conversion alone;
        std::array<std::u16string, kStepCount> steps;
        std::array<bool, kStepCount> flags{};
        std::u16string voicing;
        for (const auto& [line, breaks] : linesOf(text)) {
          const Conversion c = Convert(line, genBun);
          alone.mid += VsRestore(c.mid) + breaks;
          alone.sorih += c.sorih + breaks;
          alone.ipa += c.ipa + breaks;
          alone.kana += c.kana + breaks;
          for (int k = 0; k < kStepCount; ++k) {
            steps[k] += StepText(k) + breaks;
            flags[k] = flags[k] || StepFlg[k];
          }
          voicing += StepVoicing + std::u16string(breaks.size(), u'0');
        }
        const Conversion whole = Convert(text, genBun);
        const std::string what = U8(text) + (genBun ? "" : " unprepared") + (copy ? "" : " changed texts only");
        EXPECT_EQ(U8(whole.sorih), U8(alone.sorih)) << what;
        EXPECT_EQ(U8(whole.ipa), U8(alone.ipa)) << what;
        EXPECT_EQ(U8(whole.kana), U8(alone.kana)) << what;
        EXPECT_EQ(U8(VsRestore(whole.mid)), U8(alone.mid)) << what;
        // The voicing markup of slot 41 closes its red span before a line
        // break, where that of a line alone is left open at its end.
        const auto plain = [](std::u16string s) {
          for (const std::u16string_view tag : {u"<span class=\"red\">", u"</span>"}) ReplaceStr(s, tag, u"");
          return U8(s);
        };
        for (int k = 0; k < kStepCount; ++k) {
          EXPECT_EQ(plain(StepText(k)), plain(steps[k])) << what << ", slot " << k;
          EXPECT_EQ(StepFlg[k], flags[k] || k == 0 || k >= 41) << what << ", slot " << k;
        }
        EXPECT_EQ(U8(StepVoicing), U8(voicing)) << what;
      }
  StepCopyFlg = true;
}

// A list row that joins words across a space never joins two lines, with or
// without a space beside the break.
TEST_F(DriverTest, JoinsStopAtALineBreak) {
  Table("RemoveWakachi1.txt", {u"1,\"ㄹ 거\",ㄹ거"});
  const struct {
    const char16_t* in;
    const char* prepared;
  } kCases[] = {
      {u"할 거\n할\n거", "할거\n할\n거"},
      {u"할 \n거\r\n할\r\n 거", "할 \n거\r\n할\r\n 거"},
      {u"갈 거\r갈\r거", "갈거\r갈\r거"},
  };
  for (const auto& tc : kCases) {
    const Conversion c = Convert(tc.in);
    EXPECT_EQ(U8(VsRestore(c.mid)), tc.prepared) << U8(tc.in);
    EXPECT_EQ(U8(StepStr[3]), tc.prepared) << U8(tc.in);
  }
}

TEST_F(DriverTest, AnyTextConvertsWithoutLoss) {
  const std::u16string cases[] = {
      u"😀 emoji 𝄞 and 漢字",          // surrogate pairs must survive whole
      u"ㅋㅋ ㄱㄴㄷ ㅏ",                 // compatibility jamo
      u"\u1100\u1161!\u11A8 \u1112",  // stray conjoining jamo
      u"QJ@XVZ Φ $ | μ ^",            // markers and the old placeholder typed by the user
      u"Ulrich 123 abc",
      u"\u200B\t\r\n",
  };
  for (const auto& in : cases) {
    const Conversion c = Convert(in, false);
    const std::string s = U8(c.sorih);
    EXPECT_EQ(s.find("\xEF\xBF\xBD"), std::string::npos) << "split surrogate in " << U8(in);
  }
  EXPECT_EQ(U8(Convert(u"😀 emoji 𝄞").sorih), "😀 emoji 𝄞");
  EXPECT_EQ(U8(Convert(u"Ulrich QJ@XVZ").sorih), "Ulrich QJ@XVZ");
}

TEST_F(DriverTest, LargeTextConverts) {
  std::u16string big;
  while (big.size() < (1u << 20)) big += u"국물이 맛있어요. 한국어 발음 (연습) \"따라\" 해요!\n";
  Conversion c = Convert(big);
  EXPECT_GT(c.sorih.size(), big.size() / 2);
}

TEST_F(DriverTest, RunawayWordListStopsWithAClearError) {
  // Each row doubles the text: 40 rows would need 2^40 characters.
  std::vector<std::u16string> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(u"1,가,가가");
  Table("KRspecial.txt", rows);
  std::u16string mid, sorih, ipa, kana;
  // A short text, and a long one that the replacement lists work on piece by piece.
  std::u16string longText;
  while (longText.size() < 5000) longText += u"가 나, ";
  for (const std::u16string& text : {std::u16string(u"가"), longText}) {
    try {
      GetPronun(true, text, mid, sorih, ipa, kana);
      ADD_FAILURE() << "expected TextTooLongError for a text of " << text.size();
    } catch (const TextTooLongError& e) {
      EXPECT_NE(std::string(e.what()).find("word list"), std::string::npos);
    }
  }
  // Ten rows make each 가 1,024 syllables: a line alone stays within its
  // limit, but the lines together grow as the same words on one line would.
  Table("KRspecial.txt", std::vector<std::u16string>(10, u"1,가,가가"));
  std::u16string lines, words;
  for (int i = 0; i < 20000; ++i) lines += u"가\n", words += u"가 ";
  for (const std::u16string& text : {lines, words})
    EXPECT_THROW(GetPronun(true, text, mid, sorih, ipa, kana), TextTooLongError) << text.size() << " units";
  GetPronun(true, u"가\n가", mid, sorih, ipa, kana);
  EXPECT_EQ(sorih.size(), 2049u);
  // The guard is lifted again for the next conversion.
  Table("KRspecial.txt", {});
  BeginTableCheck();
  EXPECT_EQ(U8(Convert(u"가").sorih), "가");
}

TEST_F(DriverTest, InitEngineSetsTheOptionStartValues) {
  HFstMuonFlg = true;
  Geki_h_Flg = Ji_Flg = DV_S_Flg = RMHTsuFlg = false;
  InitEngine();
  EXPECT_FALSE(HFstMuonFlg);
  EXPECT_TRUE(Geki_h_Flg && Ji_Flg && DV_S_Flg && RMHTsuFlg);
}

}  // namespace
