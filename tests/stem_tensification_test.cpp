#include <gtest/gtest.h>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;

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
