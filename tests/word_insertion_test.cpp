#include <gtest/gtest.h>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectStep;

using WordInsertionTest = test::TableFolderTest;

TEST_F(WordInsertionTest, WithoutTablesTextIsUnchanged) {
  for (StepFn step : {func_NInsert, func_NotRyuonNN, func_KoyuGosei})
    ExpectStep(step, {{u"", u""}, {u" ", u" "}, {u" 1시 ", u" 1시 "}, {u"솜 이불", u"솜 이불"}});
  // Numbers are read without the list too, all in Sino-Korean.
  ExpectStep(func_KoyuSusi, {{u"", u""}, {u" ", u" "}, {u" 1시 ", u" 일시 "}, {u"솜 이불", u"솜 이불"}});
}

TEST_F(WordInsertionTest, KoyuSusiReadsHoursThenGeneralForms) {
  Table("KoyuSusi.txt", {
                            u"2,1,한",
                            u"1,2개,두개",
                            u"2,,열",  // empty form: would turn every 시 into 열시
                            u"0,3,세",
                            u"2,5",
                            u"1,\"3 \",세",  // a word-final 3: needs the space put behind the text, and takes it
                        });
  ExpectStep(func_KoyuSusi, {
                                {u"1시", u"한시"},
                                {u"1 시에", u"한시에"},  // the space before 시 goes
                                {u"1시 1분", u"한시 한분"},
                                // the hour reading needs the form right before 시; the general
                                // row then takes the 1, and the 0 it leaves is read as a number
                                {u"10시", u"한영시"},
                                {u"2개", u"두개"},
                                {u"2 개", u"이 개"},  // flag 1 rows have no spaced variant
                                {u"2개 시", u"두개 시"},  // nor are they hour readings
                                {u"시계", u"시계"},
                                {u"3시 5시", u"삼시 오시"},  // no usable row: Sino-Korean
                                {u" 1시 ", u" 한시 "},
                                {u"3", u"세"},
                            });
}

// What the list leaves is read in Sino-Korean; a number inside a word or at
// the end of a range is read by the list as if it began the word.
TEST_F(WordInsertionTest, KoyuSusiReadsTheNumbersTheListLeaves) {
  Table("KoyuSusi.txt", {u"1,\" 3시\",\" 세시\"", u"1,\" 4시\",\" 네시\"", u"1,\" 5개월\",\" 오개월\"",
                         u"1,\" 5개\",\" 다섯개\""});
  ExpectStep(func_KoyuSusi, {
                                {u"3시 13시 30분", u"세시 십삼시 삼십분"},
                                {u"오후3시, 3~4시", u"오후세시, 세~네시"},
                                {u"5개월 5개 25개", u"오개월 다섯개 이십오개"},
                                {u"2026년 6월 1,500원", u"이천이십육년 유월 천오백원"},
                                {u"v1.2 mp3", u"v1.2 mp3"},
                            });
}

TEST_F(WordInsertionTest, KoyuSusiEarlierRowHidesLongerForm) {
  Table("KoyuSusi.txt", {u"1,1,하나", u"1,11,열하나"});
  ExpectStep(func_KoyuSusi, {{u"11", u"하나하나"}});
}

TEST_F(WordInsertionTest, NInsertMatchesCompoundSpacedAndJoined) {
  Table("NInsert.txt", {u"1,\"솜 이불\",솜니불", u"1,맨입,맨닙", u"1,,빈", u"0,물약,물략", u"1,\"가 나\",다",
                        u"1,가나,라"});
  ExpectStep(func_NInsert, {
                               {u"솜 이불", u"솜니불"},
                               {u"솜이불을 덮다", u"솜니불을 덮다"},
                               {u"맨입", u"맨닙"},
                               {u"솜  이불", u"솜  이불"},
                               {u"이불", u"이불"},
                               {u"물약", u"물약"},
                               {u" 맨입 ", u" 맨닙 "},
                               // Every row as written comes before any row with its spaces taken out.
                               {u"가나", u"라"},
                               {u"가 나", u"다"},
                           });
}

// Both rules are a plain list applied to the text as it is, without padding.
TEST_F(WordInsertionTest, NotRyuonNNAndKoyuGoseiApplyRowsInOrder) {
  const std::vector<std::u16string> rows = {u"1,의견란,의견난", u"1,\" 길가\",\" 길까\"", u"1,가,나", u"1,나,다",
                                            u"0,손등,손뜽", u"1,,빈"};
  Table("NotRyuonNN.txt", rows);
  Table("KoyuGosei.txt", rows);
  for (StepFn step : {func_NotRyuonNN, func_KoyuGosei})
    ExpectStep(step, {
                         {u"의견란", u"의견난"},
                         {u"가", u"다"},  // the second row sees the first one's result
                         {u"손등", u"손등"},
                         {u"큰 길가", u"큰 길까"},
                         {u"길가", u"길다"},  // no space added: the word-start row does not match
                     });
}

}  // namespace
}  // namespace sorimal
