#include <gtest/gtest.h>

#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::RunJamo;
using test::U8;

// Each seam is liquidized by exactly one of the three steps, so the report
// lists it under the title that names it; the other two leave it alone.
TEST(Liquidization, EachSeamBelongsToOneStep) {
  struct Case {
    std::u16string in, afterRN, afterRDouble, afterNR;
  };
  const Case cases[] = {
      {u"설날", u"설랄", u"설날", u"설날"},
      {u"잃는", u"잃는", u"일른", u"잃는"},
      {u"핥는", u"핥는", u"할른", u"핥는"},
      {u"밟는", u"밟는", u"발른", u"밟는"},
      {u"신라", u"신라", u"신라", u"실라"},
      {u"신라 설날", u"신라 설랄", u"신라 설날", u"실라 설날"},
      // ㄺ and ㄻ are nasalized, not liquidized.
      {u"닭는", u"닭는", u"닭는", u"닭는"},
      {u"삶는", u"삶는", u"삶는", u"삶는"},
      // A space is a word boundary.
      {u"설 날", u"설 날", u"설 날", u"설 날"},
      {u"신 라", u"신 라", u"신 라", u"신 라"},
  };
  const struct {
    const char* name;
    StepFn step;
    std::u16string Case::*expected;
  } steps[] = {
      {"func_RyuonRN", func_RyuonRN, &Case::afterRN},
      {"func_RyuonRDouble", func_RyuonRDouble, &Case::afterRDouble},
      {"func_RyuonNR", func_RyuonNR, &Case::afterNR},
  };
  for (const Case& c : cases)
    for (const auto& s : steps) {
      bool changed = false;
      const std::u16string out = RunJamo(s.step, c.in, &changed);
      const std::u16string& want = c.*s.expected;
      EXPECT_EQ(U8(out), U8(want)) << s.name << " on " << U8(c.in);
      EXPECT_EQ(changed, want != c.in) << s.name << " on " << U8(c.in);
    }
}

}  // namespace
}  // namespace sorimal
