#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "notation.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;

// The step run as the driver runs it: with the units of the text known, so
// that its quick keys can tell it there is nothing to do.
std::u16string RunWithUnits(StepFn step, const std::u16string& in) {
  UnitSet units;
  units.assign(&in);
  const StepUnitsScope scope(in, units);
  std::u16string out;
  test::Call(step, in, out);
  return out;
}

std::u16string DoubleSpaces(const std::u16string& s) {
  std::u16string d;
  for (const char16_t c : s) d += c == u' ' ? u"  " : std::u16string(1, c);
  return d;
}

// The ending with its first consonant tensed; empty unless it is ㄱ ㄷ ㅅ ㅈ.
std::u16string Tensed(std::u16string e) {
  const std::u16string plain = jamo(u"ㄱㄷㅅㅈ"), tense = jamo(u"ㄲㄸㅆㅉ");
  const size_t k = e.empty() ? std::u16string::npos : plain.find(e[0]);
  if (k == std::u16string::npos) return {};
  e[0] = tense[k];
  return e;
}

class StemTensification : public test::TableFolderTest {
 protected:
  void SetUp() override {
    TableFolderTest::SetUp();
    Table("KTSCGobi.txt", {u"# ending (field 3)", u"1,고,고", u"1,다,다", u"1,지,지", u"1,기,기",
                            u"1,겨,겨", u"1,보,보", u"1,어,어", u"0,는,는", u"1,,"});
  }
};

TEST_F(StemTensification, NMStemWithWholeWordEnding) {
  Table("NouonNMGokan.txt", {u"1,신,신", u"1,앉,앉", u"0,감,감", u"1,안"});
  ExpectJamoStep(func_NouonNMGokan, {
                                        {u"신고", u"신꼬"},
                                        {u"아이가 신다", u"아이가 신따"},
                                        {u"안신지", u"안신찌"},
                                        {u"못신고", u"못신꼬"},
                                        {u"안 신고", u"안 신꼬"},
                                        {u"앉기", u"앉끼"},
                                        {u"신고 신고 신다", u"신꼬 신꼬 신따"},  // neighbours share a space
                                        {u"신고  신다", u"신꼬  신따"},
                                        {u" 신고 ", u" 신꼬 "},
                                        {u"신고요", u"신고요"},
                                        {u"신고.", u"신고."},
                                        {u"나신고", u"나신고"},
                                        {u"신보", u"신보"},  // ㅂ is not tensed here
                                        {u"신어", u"신어"},
                                        {u"신는", u"신는"},  // ending row switched off
                                        {u"감고", u"감고"},  // stem row switched off
                                        {u"", u""},
                                    });
}

// The rows apply in turn, each to what the earlier ones wrote: 신 with 고다
// gives 신꼬다, which a later row reads as the stem 신꼬 with 다.
TEST_F(StemTensification, NMLaterRowSeesTensedWord) {
  Table("KTSCGobi.txt", {u"1,고다,고다", u"1,다,다"});
  Table("NouonNMGokan.txt", {u"1,신,신", u"1,신꼬,신꼬"});
  ExpectJamoStep(func_NouonNMGokan, {{u"신고다", u"신꼬따"}, {u"신꼬다 신다", u"신꼬따 신따"}});
  // Rows in the other order: 신꼬다 is made after its own row had its turn.
  Table("NouonNMGokan.txt", {u"1,신꼬,신꼬", u"1,신,신"});
  ExpectJamoStep(func_NouonNMGokan, {{u"신고다", u"신꼬다"}, {u"신꼬다", u"신꼬따"}});
}

// A stem written with a space inside spans two words of the text.
TEST_F(StemTensification, NMStemWithSpace) {
  Table("NouonNMGokan.txt", {u"1,\"큰 신\",\"큰 신\"", u"1,앉,앉"});
  ExpectJamoStep(func_NouonNMGokan, {{u"큰 신고", u"큰 신꼬"}, {u"신고 앉고", u"신고 앉꼬"}, {u"큰  신고", u"큰  신고"}});
}

// The rows go prefix by prefix, then stem by stem. The stem 안 with 가 is
// found in 안갋가 too, but only after 안 + 갋 + 가 has read it 안갈까: the
// 가 it tenses is then the stem's.
TEST_F(StemTensification, RpRTRowsTakeTurnsPrefixByPrefix) {
  Table("NouonRpRTGokan.txt", {u"1,x,안", u"1,x,갋"});
  Table("KTSCGobi.txt", {u"1,x,가"});
  ExpectJamoStep(func_NouonRpRTGokan, {{u"안갋가", u"안깔까"}, {u"안가", u"안까"}});
}

// Random stems and endings made of a few syllables, so that a stem is
// another stem with a tensed syllable after it (나 and 나까), begins like a
// prefix, or has a space inside; stems in ㄼ or not, endings in 기 and ones
// that are never tensed. Texts are made of their pieces. Each step gives what
// its rows, every prefix, stem and ending spelt out and applied in turn,
// give.
TEST_F(StemTensification, RowsAreEveryPrefixStemAndEndingInTurn) {
  test::Draw draw(11);
  const auto pieces = [&](const std::vector<std::u16string_view>& from, size_t most) {
    std::u16string w;
    for (size_t k = 1 + draw.below(most); k-- > 0;) w += jamo(from[draw.below(from.size())]);
    return w;
  };
  const std::vector<std::u16string> prefixes = {FuncNew(u"안"), FuncNew(u"못"), u""};
  const std::u16string balp = FuncNew(u"밟");
  const auto quoted = [](const std::u16string& f) { return u"1,x,\"" + f + u"\""; };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::u16string> stems, endings, stemRows, endingRows;
    const bool spaces = round % 2;
    for (size_t n = 1 + draw.below(4); n-- > 0;) {
      stems.push_back(spaces ? pieces({u"ㄴㅏ", u"ㄲㅏ", u"ㅇㅏ-ㄴ", u"ㄱㅏ-ㄼ", u"ㄴㅏ-ㄾ", u" "}, 2)
                             : pieces({u"ㄴㅏ", u"ㄲㅏ", u"ㅇㅏ-ㄴ", u"ㄱㅏ-ㄼ", u"ㄴㅏ-ㄾ"}, 2));
      stemRows.push_back(quoted(stems.back()));
    }
    for (size_t n = 1 + draw.below(4); n-- > 0;) {
      const std::u16string first = pieces({u"ㄱㅏ", u"ㄱㅏ", u"ㄷㅏ", u"ㄱㅣ", u"ㄴㅏ"}, 1);
      const std::u16string rest =
          spaces ? pieces({u"ㄱㅏ", u"ㄷㅏ", u"ㄲㅏ", u" "}, 2) : pieces({u"ㄱㅏ", u"ㄷㅏ", u"ㄲㅏ"}, 2);
      endings.push_back(draw.below(2) ? first : first + rest);
      endingRows.push_back(quoted(endings.back()));
    }
    Table("NouonRpRTGokan.txt", stemRows);
    Table("NouonNMGokan.txt", stemRows);
    Table("KTSCGobi.txt", endingRows);
    ReplaceList rp, nm;
    for (const std::u16string& p : prefixes)
      for (const std::u16string& s : stems) {
        std::u16string spoken = s;
        if (spoken.back() == jamo(u"-ㄼ")[0] || spoken.back() == jamo(u"-ㄾ")[0]) spoken.back() = jamo(u"-ㄹ")[0];
        for (const std::u16string& e : endings) {
          const std::u16string tensed = Tensed(e);
          if (tensed.empty()) continue;
          nm.add(u" " + DoubleSpaces(p + s + e) + u" ", u" " + DoubleSpaces(p + s + tensed) + u" ");
          if (e.size() < 2 || e[0] != jamo(u"ㄱ")[0] || (e[1] != jamo(u"ㅣ")[0] && e[1] != jamo(u"ㅕ")[0]))
            rp.add(u" " + p + s + e, u" " + p + spoken + tensed);
        }
      }
    for (int k = 0; k < 40; ++k) {
      std::u16string text;
      // Some texts long enough to be worked on in pieces.
      for (size_t n = k % 10 == 9 ? 300 : draw.below(7); n-- > 0;) {
        switch (draw.below(6)) {
          case 0: text += prefixes[draw.below(3)]; break;
          case 1: text += stems[draw.below(stems.size())]; break;
          case 2: text += endings[draw.below(endings.size())]; break;
          case 3: text += Tensed(endings[draw.below(endings.size())]); break;
          case 4: text += pieces({u"ㅂㅏ-ㄼ", u"ㅇㅏ", u"ㅎㅏ", u".", u"-ㄹ"}, 1); break;
          default: text += u" "; break;
        }
      }
      std::u16string expectRp = u" " + text + u" ";
      for (size_t at = expectRp.find(balp); at != std::u16string::npos; at = expectRp.find(balp, at + 3)) {
        if (at + 3 < expectRp.size() && (expectRp[at + 3] == jamo(u"ㅇ")[0] || expectRp[at + 3] == jamo(u"ㅎ")[0]))
          continue;
        expectRp[at + 2] = jamo(u"-ㅂ")[0];
      }
      rp.applyNaive(expectRp);
      TrimPadding(expectRp);
      std::u16string expectNm = u"  " + DoubleSpaces(text) + u"  ";
      nm.applyNaive(expectNm);
      ReplaceStr(expectNm, u"  ", u" ");
      TrimPadding(expectNm);
      const std::string where = "round " + std::to_string(round) + ", text [" + test::U8(FuncOne(text)) + "]";
      EXPECT_EQ(test::U8(test::Run(func_NouonRpRTGokan, text)), test::U8(expectRp)) << where;
      EXPECT_EQ(test::U8(RunWithUnits(func_NouonRpRTGokan, text)), test::U8(expectRp)) << where;
      EXPECT_EQ(test::U8(test::Run(func_NouonNMGokan, text)), test::U8(expectNm)) << where;
      ASSERT_EQ(test::U8(RunWithUnits(func_NouonNMGokan, text)), test::U8(expectNm)) << where;
    }
  }
}

// 3,000 stems and 60 endings make half a million rows for each step (the
// [n]/[m] list has a stem with a space, so its rows are applied as a list):
// kept as the lists they come from, they take under two megabytes with the
// parsed lists; spelt out, the rows took some 250 MB.
TEST_F(StemTensification, MemoryFollowsTheListsNotTheirProduct) {
  const auto syllable = [](int lead, int vowel, int tail) {
    return std::u16string(1, static_cast<char16_t>(0xAC00 + lead * 588 + vowel * 28 + tail));
  };
  std::vector<std::u16string> stems = {u"1,x,\"큰 신\""}, endings;
  for (int k = 0; k < 3000; ++k)  // one syllable in ㄼ or ㄾ (갋, 낣, ...), two from the 799th on
    stems.push_back(u"1,x," + (k < 798 ? u"" : syllable(k / 798, 0, 0)) +
                    syllable(k % 19, k / 19 % 21, k / 399 % 2 ? 13 : 11));
  for (int k = 0; k < 60; ++k) endings.push_back(u"1,x," + syllable(std::array{0, 3, 9, 12}[k % 4], k / 4, 0));
  Table("NouonRpRTGokan.txt", stems);
  Table("NouonNMGokan.txt", stems);
  Table("KTSCGobi.txt", endings);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectJamoStep(func_NouonRpRTGokan, {{u"갋다", u"갈따"}, {u"안갋다 큰 신다", u"안갈따 큰 신따"}});
  ExpectJamoStep(func_NouonNMGokan, {{u"갋다", u"갋따"}, {u"안갋다 큰 신다", u"안갋따 큰 신따"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{16} << 20);
}

TEST_F(StemTensification, MissingListsChangeNothing) {
  std::filesystem::remove(dir_ / "KTSCGobi.txt");
  ExpectJamoStep(func_NouonNMGokan, {{u"신고", u"신고"}, {u" 신고 ", u" 신고 "}});
  ExpectJamoStep(func_NouonRpRTGokan, {{u"넓고", u"넓고"}, {u"밟고", u"밥고"}});
}

// An edited stem list takes effect at the next call.
TEST_F(StemTensification, EditedListIsReadAgain) {
  Table("NouonNMGokan.txt", {u"1,신,신"});
  ExpectJamoStep(func_NouonNMGokan, {{u"신고", u"신꼬"}, {u"감고", u"감고"}});
  Table("NouonNMGokan.txt", {u"1,감,감", u"1,담,담"});
  ExpectJamoStep(func_NouonNMGokan, {{u"신고", u"신고"}, {u"감고", u"감꼬"}});
}

TEST_F(StemTensification, RpRTStemAtWordStart) {
  Table("NouonRpRTGokan.txt", {u"1,넓,넓", u"1,핥,핥", u"1,밟,밟"});
  ExpectJamoStep(func_NouonRpRTGokan, {
                                          {u"넓고", u"널꼬"},
                                          {u"핥다", u"할따"},
                                          {u"넓고요", u"널꼬요"},
                                          {u"못넓지", u"못널찌"},
                                          {u"길이 넓다", u"길이 널따"},
                                          {u"넓기", u"넓기"},
                                          {u"핥겨", u"핥겨"},
                                          {u"넓어", u"넓어"},
                                          {u"더넓고", u"더넓고"},
                                          {u"밟고", u"밥고"},  // 밟 is already 밥: the stem row never matches
                                          {u"", u""},
                                      });
}

// 밟 is read with its ㅂ before a consonant or at the end of a word, but keeps
// ㄼ before a vowel so that liaison gives 밟아 [발바], and before ㅎ so that
// aspiration gives 밟히다 [발피다].
TEST_F(StemTensification, BalpBeforeConsonantOnly) {
  ExpectJamoStep(func_NouonRpRTGokan, {
                                          {u"밟다", u"밥다"},
                                          {u"밟고", u"밥고"},
                                          {u"밟는", u"밥는"},
                                          {u"짓밟고", u"짓밥고"},
                                          {u"밟", u"밥"},
                                          {u"밟 아", u"밥 아"},
                                          {u"밟아", u"밟아"},
                                          {u"밟아도 밟고", u"밟아도 밥고"},
                                          {u"짓밟으면", u"짓밟으면"},
                                          {u"밟히다", u"밟히다"},
                                      });
}

}  // namespace
}  // namespace sorimal
