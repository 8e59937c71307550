#include <gtest/gtest.h>

#include "notation.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectJamoStep;
using test::ExpectStep;
using test::U8;

using Liaison = test::TableFolderTest;

TEST_F(Liaison, WrittenFinalMovesBeforeListedParticles) {
  Table("JyosiGobi.txt", {
                             u"; particles and endings that begin with a vowel",
                             u"1,이",
                             u"1,아",
                             u"1,에",
                             u"1,을",
                             u"1,어",
                             u"1,\u110B\u1169",  // 오 spelt in jamo: still starts with the silent ㅇ
                             u"1,",    // empty: would match every final
                             u"1,는",  // no silent ㅇ: would glue 는 to the final
                             u"0,으로",
                         });
  ExpectJamoStep(func_Renon27,
                 {
                     {u"닭이", u"달기"},  // double finals: the second consonant moves
                     {u"값이", u"갑씨"},  // ㅄ and ㄳ carry their ㅅ over tense
                     {u"넋이", u"넉씨"},
                     {u"앉아", u"안자"},
                     {u"않아", u"아나"},  // ㅎ of ㄶ and ㅀ drops
                     {u"잃어", u"이러"},
                     {u"밟아", u"발바"},
                     {u"읊어", u"을퍼"},
                     {u"핥아", u"할타"},
                     {u"곬이", u"골시"},
                     {u"삶이", u"살미"},
                     {u"밖에", u"바께"},  // the written ㄲ moves as it is
                     {u"옷오", u"오소"},
                     {u"옷을 입어", u"오슬 이버"},
                     {u"강아", u"강아"},  // a final ㅇ never moves
                     {u"옷 이", u"옷 이"},
                     {u"먹는 밥으로", u"먹는 밥으로"},
                     {u"닭 ", u"닭 "},
                 });
}

TEST_F(Liaison, PastFormsMoveWithoutTheList) {
  ExpectJamoStep(func_Renon27,
                 {
                     {u"있었다", u"이썼다"},
                     {u"없었다", u"업섰다"},
                     {u"좋았을", u"좋아쓸"},
                     {u"먹었을", u"먹어쓸"},
                     {u"하였을", u"하여쓸"},
                     {u"닭이", u"닭이"},
                 });
}

// Φ, put in by earlier word lists, stops the final from moving and is removed
// everywhere; the space at the end of the text is the text's own.
TEST_F(Liaison, PhiMarkerAndPaddingSpace) {
  Table("JyosiGobi.txt", {u"1,이", u"1,\"야 \""});
  ExpectJamoStep(func_Renon27,
                 {
                     {u"옷Φ이", u"옷이"},
                     {u"가Φ나Φ", u"가나"},
                     {u"가 Φ나", u"가 나"},
                     {u"옷이 ", u"오시 "},
                     {u"옷이  ", u"오시  "},
                     {u" ", u" "},
                     {u"", u""},
                     // An entry written with a trailing space is word-final, also at
                     // the end of the text.
                     {u"밥야", u"바뱌"},
                     {u"밥야 밥야다", u"바뱌 밥야다"},
                 });
}

TEST_F(Liaison, WordInternalRowsEndOfWordFirst) {
  Table("InsideVowel.txt", {
                               u"; written form, reading",
                               u"1,웃,욷",
                               u"1,웃음,우슴",
                               u"1,,빈",  // empty: would rewrite every space
                               u"1,삶",   // too few fields
                           });
  // 웃음 followed by a space is taken by the second row in the first pass,
  // before the first row's plain form can see it.
  ExpectStep(func_Renon27InVo,
             {
                 {u"웃음 ", u"우슴 "},
                 {u"웃음이 웃음 웃다", u"욷음이 우슴 욷다"},
                 {u"삶이 가", u"삶이 가"},
             });
}

TEST_F(Liaison, ReducedFinalMovesBeforeListedWords) {
  Table("VowelWord.txt", {
                             u"; words that begin with a vowel",
                             u"1,안",
                             u"1,없다",
                             u"1,웃음",
                             u"1,\u110B\u116E\u11AF",  // 울 spelt in jamo
                             u"1,나",  // no silent ㅇ: would glue 나 to every final
                             u"1,",
                         });
  ExpectJamoStep(func_Renon7Word,
                 {
                     {u"옷안", u"오단"},
                     {u"맛없다", u"마덦다"},
                     {u"닭안", u"다간"},  // ㄺ moves as ㄱ
                     {u"밟안", u"바반"},  // ㄼ moves as ㅂ, nothing stays
                     {u"헛웃음", u"허둣음"},  // only the seam is rewritten
                     {u"값없다", u"가벖다"},
                     {u"옷울", u"오둘"},
                     {u"옷 안", u"옷 안"},
                     {u"옷이", u"옷이"},
                     {u"강안", u"강안"},
                     {u"산나", u"산나"},
                 });
}

TEST(Renon7, ClosingReducedLiaison) {
  ExpectJamoStep(func_Renon7,
                 {
                     {u"밖에", u"바게"},
                     {u"옷안", u"오단"},
                     {u"꽃아래", u"꼬다래"},
                     {u"닭앞", u"다갚"},
                     {u"넓어", u"너버"},
                     {u"앉아", u"아나"},
                     {u"잃어", u"이러"},
                     {u"삶아", u"사마"},
                     {u"강아", u"강아"},
                     {u"옷 안", u"옷 안"},
                     {u"옷|안", u"옷|안"},
                     {u"옷.안", u"옷.안"},
                 });
}

// Once the written final has moved before a listed particle, nothing is left
// for the closing step: 밖에 is read 바께, not 바게.
TEST_F(Liaison, WrittenLiaisonComesFirst) {
  Table("JyosiGobi.txt", {u"1,에"});
  bool changed = true;
  const std::u16string after27 = test::Run(func_Renon27, FuncNew(u"밖에"));
  EXPECT_EQ(U8(FuncOne(test::Run(func_Renon7, after27, &changed))), U8(u"바께"));
  EXPECT_FALSE(changed);
}

TEST_F(Liaison, MissingListsLeaveTheTextAlone) {
  ExpectStep(func_Renon27InVo, {{u"웃음 웃음이", u"웃음 웃음이"}});
  ExpectJamoStep(func_Renon7Word, {{u"옷안", u"옷안"}});
}

}  // namespace
}  // namespace sorimal
