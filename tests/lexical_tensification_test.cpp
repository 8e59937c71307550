/*
 * Checks four list-driven steps that turn a plain consonant into its tense partner, such as ㅈ into
 * ㅉ. One swaps listed words for their readings, one tenses the second syllable of listed words,
 * and two act after a future form such as 할: on a listed word joined to it, or on the next word
 * after a space. Tests write their own tables into the fixture's folder, and the two future-form
 * steps share the table made by FutureForms.
 */
#include <gtest/gtest.h>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectStep;

class LexicalTensificationTest : public test::TableFolderTest {
 protected:
  // Future attributive forms: 할 anywhere, 갈 only at the start of a word.
  void FutureForms() { Table("NouonRFuture.txt", {u"1,hal,할", u"1,gal,\" 갈\"", u"1,empty,"}); }
};

// No table is written here, so all four steps have to cope with missing lists and return even
// blank or space-padded text as it was.
TEST_F(LexicalTensificationTest, WithoutTablesTextIsUnchanged) {
  for (StepFn step : {func_NouonSetsubiji, func_NouonKanjigo, func_NouonRFrequent, func_NouonRFuture})
    ExpectStep(step, {{u"", u""}, {u" ", u" "}, {u" 할 수 ", u" 할 수 "}, {u"발전", u"발전"}});
}

TEST_F(LexicalTensificationTest, SetsubijiReplacesListedWordsAndKnowsTheTextStart) {
  // Quotes keep a field's spaces, which tie a row to a word edge: " 외과" matches after a space or
  // at the start of the text, but not inside 내외과. The row with an empty word must have no effect.
  Table("NouonSetsubiji.txt", {u"1,문법,문뻡", u"1,\" 외과\",\" 외꽈\"", u"0,내과,내꽈", u"1,,빈", u"1,\" 안과\",안꽈",
                               u"1,\"성격 \",\"성껵 \""});
  ExpectStep(func_NouonSetsubiji, {
                                      {u"문법책", u"문뻡책"},
                                      {u"외과", u"외꽈"},
                                      {u"내 외과", u"내 외꽈"},
                                      {u"내외과", u"내외과"},  // not at a word start
                                      {u" 외과", u" 외꽈"},    // exactly one leading space kept
                                      {u"내과", u"내과"},
                                      {u"안과", u"안꽈"},  // the row took the front space: nothing more is cut
                                      {u"성격 좋다", u"성껵 좋다"},
                                      {u"성격", u"성격"},  // no space is put behind the text
                                  });
}

// The tensed sounds are ㄷ, ㅅ and ㅈ at the head of the second syllable: 갈등 gives 갈뜽, while 발견 is
// listed and still keeps its ㄱ. A listed word is also found inside a longer one, as in 발전소, and
// extra fields in a row do no harm.
TEST_F(LexicalTensificationTest, KanjigoTensesCoronalAfterFirstSyllable) {
  Table("NouonKanjigo.txt", {u"1,발전", u"1,일시,three fields", u"1,갈등", u"1,발견", u"1,몰상식", u"0,결정"});
  ExpectStep(func_NouonKanjigo, {
                                    {u"발전", u"발쩐"},
                                    {u"발전소 발전", u"발쩐소 발쩐"},
                                    {u"일시", u"일씨"},
                                    {u"갈등", u"갈뜽"},
                                    {u"발견", u"발견"},      // ㄱ is not tensed here
                                    {u"몰상식", u"몰상식"},  // three-syllable rows are ignored
                                    {u"결정", u"결정"},
                                });
}

TEST_F(LexicalTensificationTest, RFrequentReplacesWordWrittenTogetherWithForm) {
  FutureForms();
  // Form and word are matched as one string: 할 and 수 make 할수, read 할쑤. An empty word would reduce
  // that string to the bare form, so its row must be skipped.
  Table("NouonRFrequent.txt", {u"1,수,쑤", u"1,데,떼", u"1,,빈"});
  // 갈 is listed with a space in front, yet it also counts after 안 and 못. In 나갈데 it is part of
  // another verb and stays plain.
  ExpectStep(func_NouonRFrequent, {
                                      {u"할수", u"할쑤"},
                                      {u"할수록 할데", u"할쑤록 할떼"},
                                      {u"할 수", u"할 수"},  // spaced: left to the next rule
                                      {u"갈데", u"갈떼"},
                                      {u"안갈데", u"안갈떼"},
                                      {u"못갈데 없다", u"못갈떼 없다"},
                                      {u"나갈데", u"나갈데"},  // 갈 is not at a word start
                                      {u" 갈데", u" 갈떼"},
                                  });
}

// The forms alone give nothing to pair with 할, so 할수 stays as written until the word list exists
// too.
TEST_F(LexicalTensificationTest, RFrequentNeedsBothTables) {
  FutureForms();
  ExpectStep(func_NouonRFrequent, {{u"할수", u"할수"}});
}

// After a form and exactly one space, an initial ㄱ, ㄷ, ㅂ, ㅅ or ㅈ is tensed, with no list of
// following words: 할 거야 gives 할 꺼야. ㅎ, ㄴ, ㅁ and the silent ㅇ stay. The table's empty form must not
// match, or the space in 나갈 데 would be enough to tense 데.
TEST_F(LexicalTensificationTest, RFutureTensesFirstConsonantOfNextWord) {
  FutureForms();
  ExpectStep(func_NouonRFuture, {
                                    {u"할 거야", u"할 꺼야"},
                                    {u"할 데", u"할 떼"},
                                    {u"할 바", u"할 빠"},
                                    {u"할 수 할 수", u"할 쑤 할 쑤"},
                                    {u"할 자리", u"할 짜리"},
                                    {u"갈 데", u"갈 떼"},
                                    {u"안갈 데", u"안갈 떼"},
                                    {u"못갈 곳", u"못갈 꼿"},
                                    {u"나갈 데", u"나갈 데"},
                                    {u" 갈 데", u" 갈 떼"},
                                    {u"할 하늘", u"할 하늘"},
                                    {u"할 나라", u"할 나라"},
                                    {u"할 마음", u"할 마음"},
                                    {u"할 일", u"할 일"},
                                    {u"할수", u"할수"},    // no space: the previous rule's case
                                    {u"할  수", u"할  수"},  // exactly one space
                                });
}

}  // namespace
}  // namespace sorimal
