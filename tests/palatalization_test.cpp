#include <gtest/gtest.h>

#include <string>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

const StepFn kSteps[] = {func_KougaionTI, func_KougaionGTI, func_KougaionTH, func_KougaionRT};

// Each word is palatalized by the one step named with it and left alone by
// the other three, which also shows that no pattern sits in the wrong step.
TEST(Palatalization, EachCaseChangesInItsOwnStepOnly) {
  const struct {
    StepFn owner;
    std::u16string in, out;
  } cases[] = {
      {func_KougaionTI, u"굳이", u"구지"},
      {func_KougaionTI, u"맏이", u"마지"},
      {func_KougaionTI, u"걷여", u"거저"},
      {func_KougaionGTI, u"밭이", u"바치"},
      {func_KougaionGTI, u"붙여", u"부처"},
      {func_KougaionGTI, u"붙였다", u"부첬다"},  // the ㅆ stays on the changed syllable
      {func_KougaionTH, u"닫히다", u"다치다"},
      {func_KougaionTH, u"굳혀", u"구처"},
      {func_KougaionRT, u"핥이", u"할치"},
      {func_KougaionRT, u"핥여", u"할처"},
  };
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    std::vector<test::StepCase> expected;
    for (const auto& c : cases) expected.push_back({c.in, kSteps[i] == c.owner ? c.out : c.in});
    test::ExpectJamoStep(kSteps[i], expected);
  }
}

TEST(Palatalization, NeedsAFinalDirectlyBeforeTheVowel) {
  const std::u16string unchanged[] = {
      u"디디다", u"티셔츠",           // no final before the syllable
      u"곧 이", u"밭 이", u"곧 히",  // a space is a word boundary
      u"굳어", u"굳야", u"밭요", u"닫유", u"닫햐",
  };
  std::vector<test::StepCase> cases;
  for (const auto& in : unchanged) cases.push_back({in, in});
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    test::ExpectJamoStep(kSteps[i], cases);
  }
}

}  // namespace
}  // namespace sorimal
