// The whole cascade on real words and sentences, with small word lists: the
// readings a learner should see, and which steps report the change.
#include <gtest/gtest.h>

#include "driver.h"
#include "test_support.h"

using namespace sorimal;
using sorimal::test::U8;

namespace {

class CascadeTest : public test::TableFolderTest {
 protected:
  void SetUp() override {
    TableFolderTest::SetUp();
    InitEngine();
    Table("JyosiGobi.txt", {u"# particles and endings", u"1,이", u"1,을", u"1,에", u"1,어"});
    Table("NInsert.txt", {u"1,\"솜 이불\",솜니불"});
    Table("NouonKanjigo.txt", {u"1,갈등"});
    Table("RKGokan.txt", {u"1,읽다,읽"});
    Table("NotRyuonNN.txt", {u"1,의견란,의견난"});
  }
  std::u16string Reading(const std::u16string& in) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(true, in, mid, sorih, ipa, kana);
    return sorih;
  }
};

TEST_F(CascadeTest, Readings) {
  const struct {
    const char16_t* in;
    const char* reading;
  } kCases[] = {
      {u"국물", "궁물"},             // nasalization
      {u"같이", "가치"},             // palatalization
      {u"굳이", "구지"},
      {u"신라", "실라"},             // liquidization
      {u"설날", "설랄"},
      {u"좋다", "조타"},             // aspiration by final ㅎ
      {u"놓아", "노아"},             // final ㅎ silent before a vowel
      {u"닭이", "달기"},             // liaison of a double final before a particle
      {u"값이", "갑씨"},
      {u"옷안", "오단"},             // closing liaison through the representative
      {u"먹어", "머거"},
      {u"밥 먹다", "밥 먹따"},       // tensification inside a word, not across the space
      {u"학교", "학꾜"},
      {u"꽃밭", "꼳빧"},
      {u"솜 이불", "솜니불"},        // listed ㄴ insertion, spaced form
      {u"갈등", "갈뜽"},             // listed Sino-Korean tensification
      {u"읽고", "일꼬"},             // ㄺ stem before ㄱ
      {u"의견란", "의견난"},         // listed ㄴ+ㄹ that does not liquidize
      {u"백로", "뱅노"},             // two-step nasalization of ㄹ
      {u"(국물)", "(궁물)"},
  };
  for (const auto& c : kCases) EXPECT_EQ(U8(Reading(c.in)), c.reading) << U8(c.in);
}

// A sentence mark ends the word before it and starts the one after it, as a
// space would: the stem tensification of 않습니다 needs the ending to end a
// word, the liaison of 값이 needs the particle to.
TEST_F(CascadeTest, SentenceMarksEndAWord) {
  Table("NouonNMGokan.txt", {u"1,않다,않", u"1,신다,신"});
  Table("KTSCGobi.txt", {u"1,-습니다,습니다", u"1,-고,고"});
  const struct {
    const char16_t* in;
    const char* reading;
  } kCases[] = {
      {u"않습니다", "안씀니다"},
      {u"신고, 않습니다!", "신꼬, 안씀니다!"},
      {u"신고:않습니다", "신꼬:안씀니다"},       // no space after the mark
      {u"값이.값이", "갑씨.갑씨"},
      {u"않습니다...", "안씀니다..."},           // several marks in a row
      {u"않습니다?! 값이…", "안씀니다?! 갑씨…"},
      {u"신고、않습니다。", "신꼬、안씀니다。"},  // full-width marks
      {u"값이～신고·값이；", "갑씨～신꼬·갑씨；"},
      {u"국.물 밥,먹다", "국.물 밥,먹따"},       // no sound change crosses a mark
      {u"3.5 값이", "삼저모 갑씨"},              // a decimal point is read, 삼점오
  };
  for (const auto& c : kCases) EXPECT_EQ(U8(Reading(c.in)), c.reading) << U8(c.in);
  // A line ending in a mark reads as the line without it, followed by the mark.
  for (const std::u16string mark : {u".", u",", u"!", u"?", u":", u";", u"…", u"。", u"、", u"，", u"．", u"！",
                                    u"？", u"：", u"；", u"~", u"～", u"·", u"?!", u"..."})
    for (const std::u16string line : {u"신고 않습니다", u"값이", u"국물", u"솜 이불"})
      EXPECT_EQ(U8(Reading(line + mark)), U8(Reading(line) + mark)) << U8(line + mark);
}

// The possessive particle 의 always has a noun after it: at a word end it is
// read [에], but before a mark the 의 ends a noun and is read [이].
TEST_F(CascadeTest, WiBeforeAMarkIsNotTheParticle) {
  const struct {
    const char16_t* in;
    const char* reading;
  } kCases[] = {
      {u"민주주의.", "민주주이."}, {u"주의:", "주이:"},          {u"민주주의, 자유", "민주주이, 자유"},
      {u"회의?!", "회이?!"},       {u"의의。", "의이。"},
      {u"우리나라의 말", "우리나라에 말"},  // the particle before a space
      {u"우리나라의", "우리나라에"},        // and at the very end of the text
  };
  for (const auto& c : kCases) EXPECT_EQ(U8(Reading(c.in)), c.reading) << U8(c.in);
}

TEST_F(CascadeTest, EachChangeIsReportedByItsStep) {
  Reading(u"국물");
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(StepFlg[k], k == 38) << "slot " << k;
  EXPECT_EQ(U8(StepStr[38]), "궁물");

  Reading(u"신라 설날");
  EXPECT_TRUE(StepFlg[28]);  // ㄹ + ㄴ
  EXPECT_FALSE(StepFlg[29]);
  EXPECT_TRUE(StepFlg[30]);  // ㄴ + ㄹ
  EXPECT_EQ(U8(StepStr[28]), "신라 설랄");
  EXPECT_EQ(U8(StepStr[30]), "실라 설랄");
}

}  // namespace
