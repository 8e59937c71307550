/*
 * Supports tests that run one rule step at a time against word lists they write themselves. A test
 * points the engine at a scratch folder and writes list files there; each run then starts a new
 * table check, takes the current global options and tables, and passes them to the step. Options
 * and table folder are process-wide state, so a flag set by one test stays set until something
 * resets it.
 */
#include "test_support.h"

#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <random>

#include "engine.h"
#include "notation.h"
#include "rule_tables.h"
#include "rules.h"
#include "utf.h"

namespace sorimal::test {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

TempDir::TempDir() {
  // The random number separates test processes sharing the temp folder; the atomic counter
  // separates objects within one process.
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("sorimal-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Removing entries needs write and search rights on the folder, which a test may have taken
  // away. The error_code overloads keep filesystem errors from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteTable(const std::filesystem::path& file, const std::vector<std::u16string>& lines, bool bom,
                std::u16string_view eol) {
  std::u16string text;
  for (const auto& l : lines) {
    text += l;
    text += eol;
  }
  std::string bytes;
  if (bom) bytes += "\xFF\xFE";
  for (char16_t c : text) {
    // Low byte first whatever the host's byte order: U+AC00 becomes 00 AC.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void UseTableFolder(const std::filesystem::path& dir) {
  SetTableSnapshot(false);
  ClearTableCache();
  SetTableFolder(dir);
  BeginTableCheck();
}

bool Call(StepFn step, const std::u16string& in, std::u16string& out) {
  BeginTableCheck();
  // Held in a local so that the tables outlive the step's use of them.
  const auto tables = GlobalTables();
  const Options options = GlobalOptions();
  return step({options, *tables}, in, out);
}

std::u16string Run(StepFn step, const std::u16string& in, bool* changed) {
  std::u16string out;
  const bool flag = Call(step, in, out);
  if (changed) *changed = flag;
  return out;
}

std::u16string RunJamo(StepFn step, const std::u16string& in, bool* changed) {
  // The flag comes from the step itself, on the decomposed text, before recomposition.
  return FuncOne(Run(step, FuncNew(in), changed));
}

namespace {

void ExpectCases(StepFn step, const std::vector<StepCase>& cases, bool jamo, const char* file, int line) {
  for (const StepCase& c : cases) {
    // Makes a failure report the calling test's line as well as the shared check below.
    const ::testing::ScopedTrace trace(file, line, "input [" + U8(c.in) + "]");
    bool changed = c.in == c.out;  // the opposite of what is expected
    const std::u16string got = jamo ? RunJamo(step, c.in, &changed) : Run(step, c.in, &changed);
    EXPECT_EQ(U8(got), U8(c.out));
    EXPECT_EQ(changed, c.in != c.out);
  }
}

}  // namespace

// A sanitizer's allocator keeps its own books, which the C library does not
// see.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SORIMAL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SORIMAL_OWN_ALLOCATOR 1
#endif

std::optional<size_t> HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && !defined(SORIMAL_OWN_ALLOCATOR)
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks in use and blocks mapped on their own
#else
  return std::nullopt;
#endif
}

void ExpectStep(StepFn step, const std::vector<StepCase>& cases, const char* file, int line) {
  ExpectCases(step, cases, false, file, line);
}

void ExpectJamoStep(StepFn step, const std::vector<StepCase>& cases, const char* file, int line) {
  ExpectCases(step, cases, true, file, line);
}

}  // namespace sorimal::test
