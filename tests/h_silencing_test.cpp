/*
 * Checks the steps that silence ㅎ, as pairs of input and expected text. func_MuonHFstSepa puts $
 * before an initial ㅎ that the word lists protect; func_MuonHFst then silences unprotected ones
 * and removes the markers, so marking has to run first. func_MuonHPat and func_MuonHDoublePat deal
 * with ㅎ in final position. The outcome also depends on the global flags HFstMuonFlg and
 * HyojunFlg, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include "driver.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::ExpectStep;
using test::RunJamo;
using test::U8;

class HSilencing : public test::TableFolderTest {
 protected:
  void SetUp() override {
    TableFolderTest::SetUp();
    saved = HFstMuonFlg;
  }
  void TearDown() override {
    HFstMuonFlg = saved;
    // Left on, the standard mode would make later tests in the same process keep their initial ㅎ.
    HyojunFlg = false;
  }

  bool saved = false;
};

// With the strong setting off, ㅎ goes after ㄴ, which moves into its place: 전화 becomes 저놔. 히 is
// treated more freely than other syllables: it also loses ㅎ after ㅁ and ㅇ, while 김해 and 영화 stay
// whole.
TEST_F(HSilencing, InitialHNormalSetting) {
  HFstMuonFlg = false;
  ExpectJamoStep(func_MuonHFst, {
                                    {u"전화", u"저놔"},
                                    {u"열심히", u"열시미"},
                                    {u"간절히", u"간저리"},
                                    {u"조용히", u"조용이"},
                                    {u"남힌", u"나민"},  // 히 with a final
                                    {u"김해", u"김해"},
                                    {u"결혼", u"결혼"},
                                    {u"영화", u"영화"},
                                    {u"오후", u"오후"},
                                    {u"나 하고", u"나 하고"},  // ㅎ at the start of a word
                                    {u"", u""},
                                });
}

// The strong setting extends silencing to ㅎ after ㅁ, ㄹ, ㅇ and a vowel. ㅁ and ㄹ move over (김해 to
// 기매, 결혼 to 겨론), whereas ㅇ stays a final, so 영화 gives 영와. A space before ㅎ still protects it.
TEST_F(HSilencing, InitialHStrongSetting) {
  HFstMuonFlg = true;
  ExpectJamoStep(func_MuonHFst, {
                                    {u"전화", u"저놔"},
                                    {u"열심히", u"열시미"},
                                    {u"김해", u"기매"},
                                    {u"결혼", u"겨론"},
                                    {u"영화", u"영와"},
                                    {u"오후", u"오우"},
                                    {u"아하", u"아아"},  // the vowels at both ends of the list
                                    {u"의회", u"의외"},
                                    {u"이후", u"이우"},
                                    {u"나 하고", u"나 하고"},
                                });
}

// The keep-h marker blocks silencing at its place in both settings and is
// always removed; removing it alone counts as a change.
TEST_F(HSilencing, MarkerBlocksAndIsRemoved) {
  for (bool strong : {false, true}) {
    HFstMuonFlg = strong;
    SCOPED_TRACE(strong ? "strong" : "normal");
    // In 전$화 전화 the marker saves the first ㅎ and the second still goes, so protection doesn't
    // spread to the rest of the line.
    ExpectJamoStep(func_MuonHFst, {
                                      {u"간단$하다", u"간단하다"},
                                      {u"전$화 전화", u"전화 저놔"},
                                      {u"$", u""},
                                  });
  }
  // These two words are tried under the strong setting alone, because the normal one keeps their ㅎ
  // even without a marker and would prove nothing.
  HFstMuonFlg = true;
  ExpectJamoStep(func_MuonHFst, {{u"오$후", u"오후"}, {u"결$혼", u"결혼"}});
}

// The standard mode keeps every initial ㅎ, whatever the strong setting says,
// and still removes the markers.
TEST_F(HSilencing, StandardModeKeepsInitialH) {
  HyojunFlg = true;
  for (bool strong : {false, true}) {
    HFstMuonFlg = strong;
    SCOPED_TRACE(strong ? "strong" : "normal");
    // 전화 would change under both settings and 결혼 and 오후 under the strong one, so the unchanged
    // results come from the standard mode.
    ExpectJamoStep(func_MuonHFst, {
                                      {u"전화", u"전화"},
                                      {u"결혼", u"결혼"},
                                      {u"은행", u"은행"},
                                      {u"열심히", u"열심히"},
                                      {u"조용히", u"조용히"},
                                      {u"오후", u"오후"},
                                      {u"간단$하다 전화", u"간단하다 전화"},
                                  });
  }
}

TEST_F(HSilencing, WordListsMarkTheHThatStays) {
  // A row starts with 1 when it is in use and 0 when it is switched off, which is why 오후 gets no
  // marker below.
  Table("HFstNeed.txt", {u"# word, reading with $ before the kept ㅎ", u"1,영화,영$화", u"0,오후,오$후"});
  // A 하다 entry covers the verb's other forms too: from 간단하다 the step also marks 간단합니다 as 간단$합니다.
  // An entry without 하다 has no stem to take.
  Table("HFstNeedHada.txt", {u"1,간단하다", u"1,조용히"});
  ExpectStep(func_MuonHFstSepa, {
                                    {u"영화", u"영$화"},
                                    {u"오후", u"오후"},  // row switched off
                                    {u"간단하다", u"간단$하다"},
                                    {u"간단한 일", u"간단$한 일"},
                                    {u"간단할", u"간단$할"},
                                    {u"간단합니다", u"간단$합니다"},
                                    {u"간단해요", u"간단$해요"},
                                    {u"간단했다", u"간단$했다"},
                                    {u"간단히", u"간단히"},  // not a form of 하다
                                    {u"조용히", u"조용히"},  // entry without 하다 changes nothing
                                });
}

// The two initial-ㅎ steps together, as the cascades run them.
TEST_F(HSilencing, ListedVerbKeepsItsH) {
  // Unlisted, 간단했다 loses its ㅎ and ㄴ moves over, giving 간다냈다. Listed, it passes through 간단$했다 and
  // comes out whole, while 전화 in the same line is still silenced.
  const struct {
    bool listed, strong;
    std::u16string in, out;
  } cases[] = {
      {false, false, u"간단했다", u"간다냈다"},
      {true, false, u"간단하다", u"간단하다"},
      {true, false, u"간단했다 전화", u"간단했다 저놔"},
      {true, true, u"간단했다 오후", u"간단했다 오우"},
  };
  for (const auto& c : cases) {
    // The list file outlives a single case, so an unlisted case deletes it to be independent of
    // the order of the cases. Removing a file that isn't there is not an error.
    if (c.listed)
      Table("HFstNeedHada.txt", {u"1,간단하다"});
    else
      std::filesystem::remove(dir_ / "HFstNeedHada.txt");
    HFstMuonFlg = c.strong;
    const std::u16string got = RunJamo(func_MuonHFst, test::Run(func_MuonHFstSepa, c.in));
    EXPECT_TRUE(got == c.out) << U8(c.in) << (c.listed ? " (listed)" : "") << (c.strong ? " (strong)" : "")
                              << " gave " << U8(got) << ", expected " << U8(c.out);
  }
}

// The work is split by the kind of final: the first step takes a plain ㅎ and leaves 않아 alone, the
// second takes ㄶ and ㅀ and leaves 좋아 alone.
TEST_F(HSilencing, FinalH) {
  ExpectJamoStep(func_MuonHPat, {
                                    {u"좋아", u"조아"},
                                    {u"놓인", u"노인"},
                                    {u"좋다", u"좋다"},  // left to aspiration
                                    {u"좋 아", u"좋 아"},
                                    {u"않아", u"않아"},
                                });
  // Once ㅎ drops, the consonant left of the pair moves to the vowel: 않아 gives 아나 and 싫어 gives 시러.
  // In 않고 no vowel follows, so nothing changes.
  ExpectJamoStep(func_MuonHDoublePat, {
                                          {u"않아", u"아나"},
                                          {u"싫어", u"시러"},
                                          {u"많은 잃어", u"마는 이러"},
                                          {u"않고", u"않고"},
                                          {u"좋아", u"좋아"},
                                      });
}

}  // namespace
}  // namespace sorimal
