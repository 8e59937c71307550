#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "driver.h"
#include "notation.h"
#include "replace_list.h"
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

// Random word rows and verbs over a few syllables: runs of verbs that end in
// their only 하다 (a few, and some 700, about as many as are kept as their
// stems rather than spelt out), between
// verbs that hold 하다 elsewhere, more than once, alone or not at all, on
// texts of those syllables, the six forms of 하다 and markers. The step
// gives what its rows spelt out and applied in turn give: the word rows,
// then each verb with every 하다 in it written as each form in turn, and
// as "$" and the form.
TEST_F(HSilencing, EachVerbInEachFormInTurn) {
  test::Draw draw(13);
  const std::vector<std::u16string> syllables = {u"간", u"단", u"하", u"다", u"해", u"가", u"$", u" "};
  const std::vector<std::u16string> textPieces = {u"간", u"단", u"하", u"한", u"할", u"합", u"해", u"했",
                                                  u"다", u"가", u"$", u" ", u"요", u"하다"};
  constexpr std::array<std::u16string_view, 6> kForms = {u"하", u"한", u"할", u"합", u"해", u"했"};
  for (int round = 0; round < 120; ++round) {
    std::vector<std::u16string> wordRows, verbRows;
    ReplaceList spelt;
    for (size_t n = draw.below(4); n-- > 0;) {
      const std::u16string find = draw.pick(syllables, 0, 2), rep = draw.pick(syllables, 0, 3);
      wordRows.push_back((draw.below(6) ? u"1," : u"0,") + test::Quoted(find) + u"," + test::Quoted(rep));
      if (wordRows.back()[0] == u'1' && !find.empty()) spelt.add(find, rep);
    }
    for (size_t run = draw.below(5); run-- > 0;) {
      const bool odd = draw.below(3) == 0;
      for (size_t n = odd ? 1 + draw.below(3) : draw.below(2) ? 1 + draw.below(6) : 740 + draw.below(100); n-- > 0;) {
        std::u16string verb = draw.pick(syllables, odd ? 0 : 1, 2) + u"하다";
        if (odd) verb += draw.pick({u"하다", u"가", u"요", u""}, 1, 1);
        if (odd && draw.below(4) == 0) verb = draw.pick(syllables, 0, 3);
        verbRows.push_back((draw.below(10) ? u"1," : u"0,") + test::Quoted(verb));
        if (verbRows.back()[0] != u'1' || verb.empty()) continue;
        for (auto form : kForms) {
          std::u16string plain = verb, marked = verb;
          ReplaceStr(plain, u"하다", form);
          ReplaceStr(marked, u"하다", u"$" + std::u16string(form));
          if (plain != marked) spelt.add(plain, marked);
        }
      }
    }
    Table("HFstNeed.txt", wordRows);
    Table("HFstNeedHada.txt", verbRows);
    for (int k = 0; k < 30; ++k) {
      std::u16string text = draw.pick(textPieces, 0, k % 10 == 9 ? 400 : 8);
      std::u16string expected = text;
      spelt.applyNaive(expected);
      bool changed = false;
      const std::u16string got = test::Run(func_MuonHFstSepa, text, &changed);
      ASSERT_EQ(U8(got), U8(expected)) << "round " << round << ", text [" << U8(text) << "]";
      EXPECT_EQ(changed, got != text);
    }
  }
}

// Twenty thousand verbs make 120,000 rows: kept as their stems, they take
// under 4 MB with the parsed list; spelt out, the rows took some 18 MB.
TEST_F(HSilencing, MemoryFollowsTheVerbs) {
  std::vector<std::u16string> verbs;
  for (int k = 0; k < 20000; ++k)
    verbs.push_back(u"1," +
                    std::u16string{static_cast<char16_t>(0xAC00 + k % 11172),
                                   static_cast<char16_t>(0xAC04 + k / 11172 * 588)} +  // 가간, 각간, ... 가깐, ...
                    u"하다");
  Table("HFstNeedHada.txt", verbs);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectStep(func_MuonHFstSepa, {{u"가간했다 각깐합니다", u"가간$했다 각깐$합니다"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{8} << 20);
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
