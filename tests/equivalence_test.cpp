// Converting the bench corpus gives exactly the results kept in
// tests/data/equivalence_expected.txt, under every choice of word lists and
// options, with and without the step trace: the conversion may get faster,
// it must not read anything differently. After a deliberate change to a word
// list or a rule, scripts/expected.sh writes the file anew.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "driver.h"
#include "equivalence.h"
#include "rule_tables.h"
#include "test_support.h"

using namespace sorimal;

namespace {

struct Expected {
  std::vector<std::string> titles;
  std::map<std::string, std::vector<std::string>> runs;
};

Expected ReadExpected() {
  std::ifstream in(SORIMAL_EQUIVALENCE_EXPECTED, std::ios::binary);
  Expected e;
  std::vector<std::string>* run = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) continue;
    if (line.starts_with("@ ")) {
      run = &e.runs[line.substr(2)];
    } else if (run) {
      run->push_back(line);
    } else {
      e.titles.push_back(line);
    }
  }
  return e;
}

// The full record of a run that differs from its base run in kana options
// only: the base's record with the kana of this run.
std::vector<std::string> WithKana(const std::vector<std::string>& base, const std::vector<std::string>& kanaOnly) {
  std::vector<std::string> out;
  size_t n = 0;
  for (const std::string& line : base) {
    if (line.starts_with("K ") && n < kanaOnly.size()) {
      out.push_back("K " + equivalence::ApplyKanaChange(kanaOnly[n], line.substr(2)));
      ++n;
    } else {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> WithoutTrace(const std::vector<std::string>& record) {
  std::vector<std::string> out;
  for (const std::string& line : record)
    if (!line.starts_with("S")) out.push_back(line);
  return out;
}

// The first few lines that differ, with the corpus line they belong to.
void ExpectSame(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                const std::string& what) {
  int reported = 0;
  std::string input;
  for (size_t i = 0; i < std::max(expected.size(), actual.size()) && reported < 5; ++i) {
    const std::string e = i < expected.size() ? expected[i] : "(nothing)";
    const std::string a = i < actual.size() ? actual[i] : "(nothing)";
    if (e.starts_with("> ")) input = e;
    if (e == a) continue;
    ADD_FAILURE() << what << ", line " << input << "\n  expected: " << e << "\n  actual:   " << a;
    ++reported;
  }
}

TEST(EquivalenceTest, EveryResultAsRecorded) {
  const Expected expected = ReadExpected();
  ASSERT_FALSE(expected.runs.empty()) << "no record at " << SORIMAL_EQUIVALENCE_EXPECTED;
  const auto lines = equivalence::ReadLines(SORIMAL_BENCH_CORPUS);
  test::TempDir none;
  const std::filesystem::path shipped = std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl";

  InitEngine();
  // The trace as the window keeps it (every slot's text), as the command line
  // keeps it (only the texts that differ from the slot before), and none.
  struct Mode {
    bool trace, copy;
    const char* name;
  };
  for (const Mode& mode : {Mode{true, true, ", with trace"}, Mode{true, false, ", with the changed texts of the trace"},
                           Mode{false, true, ", without trace"}}) {
    const bool trace = mode.trace;
    StepTraceFlg = trace;
    StepCopyFlg = mode.copy;
    std::vector<std::string> base;
    for (const auto& c : equivalence::Configs()) {
      const std::string what = c.Name() + mode.name;
      const auto found = expected.runs.find(c.Name());
      ASSERT_NE(found, expected.runs.end()) << "no record for " << what;
      std::vector<std::string> want = c.kanaOnly ? WithKana(base, found->second) : found->second;
      if (!c.kanaOnly) base = found->second;
      if (!trace) want = WithoutTrace(want);

      equivalence::Apply(c, shipped, none.path());
      ExpectSame(want, equivalence::Record(lines, false, trace, nullptr, nullptr), what);
      if (!trace) {
        for (int s = 0; s < kStepCount; ++s) EXPECT_TRUE(StepStr[s].empty()) << what << ", slot " << s;
      }
    }
    EXPECT_EQ(equivalence::TitleLines(), expected.titles);
  }
  InitEngine();
  SetTableSnapshot(false);
}

}  // namespace
