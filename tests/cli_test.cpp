// sorimal-cli through the built binary: the output contract scripts rely on.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "rule_tables.h"
#include "test_support.h"
#include "utf.h"

namespace {

using sorimal::test::TempDir;
using sorimal::test::WriteTable;

struct CliResult {
  int status;
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CliTest : public ::testing::Test {
 protected:
  // Runs the binary with the given arguments and standard input; the word
  // lists come from tables_ unless the arguments name others. The user's
  // data folder is appData_, empty unless a test fills it.
  // A list whose one row matches nothing the tests convert: the folder is
  // a folder of lists, and the command line has nothing to warn about.
  void SetUp() override { WriteTable(tables_ / "KRspecial.txt", {u"1,zzqqzz,zzqqzz"}); }

  // prefix goes before the command (a ulimit).
  // out names where the rows go, the test's own file unless given.
  CliResult Cli(const std::vector<std::string>& args, const std::string& input = "", bool ownTables = true,
                const std::string& prefix = "", std::string out = "") {
    if (out.empty()) out = (tmp_ / "out").string();
    std::ofstream(tmp_ / "in", std::ios::binary) << input;
    std::string cmd = prefix + "APPDATA=" + Quote(appData_.path().string()) + " " + Quote(SORIMAL_CLI_PATH);
    if (ownTables) cmd += " --tables " + Quote(tables_.path().string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " <" + Quote((tmp_ / "in").string()) + " >" + Quote(out) + " 2>" + Quote((tmp_ / "err").string());
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(tmp_ / "out"), Slurp(tmp_ / "err")};
  }
  // Writes a line, waits for its row, and only then writes the next.
  void AnswersLineByLine(const char* jobs);
  TempDir tmp_, tables_, appData_;
};

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

TEST_F(CliTest, OneRowPerConversion) {
  const CliResult r = Cli({"국물"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "국물\t궁물\tkuŋmul\tクンムㇽ\n");

  const CliResult lines = Cli({}, "국물\r\n\n가\n");
  ASSERT_EQ(lines.status, 0) << lines.err;
  const auto rows = Lines(lines.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, rows[0].find('\t')), "국물");  // the CR is dropped
  EXPECT_EQ(rows[1], "\t\t\t");
  EXPECT_EQ(rows[2].substr(0, 4), "가\t");
}

// The input is read in blocks: lines that cross a block's end, a line longer
// than a block, an empty line, and a last line without a line end each give
// their row.
TEST_F(CliTest, EveryLineGivesItsRowWhateverItsLength) {
  std::string input, longLine;
  for (int i = 0; i < 3000; ++i) input += i % 2 ? "국물\n" : "국물\r\n";
  for (int i = 0; i < 10000; ++i) longLine += "가";
  input += longLine + "\n\r\n가";
  const CliResult r = Cli({}, input);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 3003u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(rows[i], "국물\t궁물\tkuŋmul\tクンムㇽ") << "row " << i;
  EXPECT_EQ(rows[3000].substr(0, longLine.size() + 1), longLine + "\t");
  EXPECT_EQ(rows[3001], "\t\t\t");
  EXPECT_EQ(rows[3002], "가\t가\tka\tカ");
}

// A program that writes a line and waits for its row gets it before it sends
// the next one, though the rows are otherwise written many at a time.
TEST_F(CliTest, EachRowComesBeforeTheNextLineIsRead) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    AnswersLineByLine(jobs);
  }
}

void CliTest::AnswersLineByLine(const char* jobs) {
  int toCli[2], fromCli[2];
  ASSERT_EQ(pipe(toCli), 0);
  ASSERT_EQ(pipe(fromCli), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toCli[0], 0);
    dup2(fromCli[1], 1);
    for (int fd : {toCli[0], toCli[1], fromCli[0], fromCli[1]}) close(fd);
    execl(SORIMAL_CLI_PATH, SORIMAL_CLI_PATH, "--jobs", jobs, "--tables", tables_.path().c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toCli[0]);
  close(fromCli[1]);
  // Reads up to the row's line end; fails instead of hanging when the row
  // does not come.
  const auto row = [&] {
    std::string got;
    for (char c = 0; c != '\n';) {
      pollfd p{fromCli[0], POLLIN, 0};
      if (poll(&p, 1, 60000) != 1 || read(fromCli[0], &c, 1) != 1) return got + "<no row>";
      got += c;
    }
    return got;
  };
  for (const std::string line : {"국물", "가"}) {
    ASSERT_EQ(write(toCli[1], (line + "\n").data(), line.size() + 1), static_cast<ssize_t>(line.size() + 1));
    ASSERT_EQ(row().substr(0, line.size() + 1), line + "\t");
  }
  close(toCli[1]);
  close(fromCli[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(CliTest, WholeInputIsOneConversion) {
  const CliResult r = Cli({"--whole", "--field", "reading"}, "국물\n국물");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "궁물\n궁물\n");
}

TEST_F(CliTest, FieldsAndJson) {
  EXPECT_EQ(Cli({"--field", "ipa", "국물"}).out, "kuŋmul\n");
  EXPECT_EQ(Cli({"--field", "kana", "국물"}).out, "クンムㇽ\n");
  EXPECT_EQ(Cli({"--field", "input", "국물"}).out, "국물\n");
  const std::string json = Cli({"--json", "say \"국물\"\t"}).out;
  EXPECT_EQ(json.rfind("{\"input\":\"say \\\"국물\\\"\\t\",\"mid\":", 0), 0u) << json;
  EXPECT_NE(json.find("\"reading\":\"say \\\"궁물\\\"\\t\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"slot\":38,\"title\":\"メインの鼻音化　[k][t][p]音の終声＋ㄴ、ㅁ初声\",\"changed\":true,"),
            std::string::npos);
  EXPECT_EQ(json.back(), '\n');
  // Other control characters as \u00XX; DEL and the rest as they are.
  const std::string controls = Cli({"--json", "\x01\x1f\\\x7f/"}).out;
  EXPECT_EQ(controls.rfind("{\"input\":\"\\u0001\\u001f\\\\\x7f/\",", 0), 0u) << controls;
}

TEST_F(CliTest, TraceListsThe43Slots) {
  const auto rows = Lines(Cli({"--trace", "국물"}).out);
  ASSERT_EQ(rows.size(), 44u);
  EXPECT_EQ(rows[1], "#0\t1\t原文\t국물");
  EXPECT_EQ(rows[38], "#37\t0\tㄹ初声の鼻音化　その2　[k][p]音終声＋ㄹ初声　2段階鼻音化\t국물");
  EXPECT_EQ(rows[39], "#38\t1\tメインの鼻音化　[k][t][p]音の終声＋ㄴ、ㅁ初声\t궁물");
  EXPECT_EQ(rows[43], "#42\t1\t読みハングル\t궁물");
}

// The voicing step is plain text like the others; the report's red marks are
// the "voiced" positions of --json, counted in characters (the emoji is one).
TEST_F(CliTest, VoicingStepIsPlainText) {
  const auto rows = Lines(Cli({"--trace", "<바다> & 😀바다"}).out);
  ASSERT_EQ(rows.size(), 44u);
  EXPECT_EQ(rows[42], "#41\t1\t有声音化\t<바다> & 😀바다");
  const std::string json = Cli({"--json", "<바다> & 😀바다"}).out;
  EXPECT_NE(json.find("{\"slot\":41,\"title\":\"有声音化\",\"changed\":true,\"text\":\"<바다> & 😀바다\","
                      "\"voiced\":[2,9]}"),
            std::string::npos)
      << json;
  EXPECT_NE(Cli({"--json", "abc"}).out.find("\"text\":\"abc\",\"voiced\":[]}"), std::string::npos);
}

// Output that cannot be written is an error, whatever was being written.
TEST_F(CliTest, OutputThatFailsIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "국물\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
  } kCases[] = {{{}, "가\n"}, {{"--json"}, many}, {{"--trace"}, "가\n"}, {{"--whole"}, "가"}, {{"가"}, ""},
                {{"--help"}, ""}, {{"--version"}, ""}};
  for (const char* jobs : {"1", "4"}) {
    for (const auto& c : kCases) {
      auto args = c.args;
      args.insert(args.begin(), {"--jobs", jobs});
      const CliResult r = Cli(args, c.input, true, "", "/dev/full");
      EXPECT_EQ(r.status, 1) << c.args.size() << " --jobs " << jobs;
      EXPECT_EQ(r.err, "sorimal-cli: error: cannot write the output: No space left on device\n") << r.err;
    }
  }
}

TEST_F(CliTest, OptionsReachTheEngine) {
  WriteTable(tables_ / "KRspecial.txt", {u"1,가,나"});
  EXPECT_EQ(Cli({"--field", "reading", "가"}).out, "나\n");
  EXPECT_EQ(Cli({"--field", "reading", "--no-prepare", "가"}).out, "가\n");
  // The kana options: aspirated ㅋ with or without its h mark.
  EXPECT_NE(Cli({"--field", "kana", "코"}).out, Cli({"--field", "kana", "--no-kana-h", "코"}).out);
}

// Every word list reaches its rule through --tables: one small list (or pair
// of lists) per case, and a word that only that list changes.
TEST_F(CliTest, EachWordListTakesEffect) {
  const struct {
    std::vector<std::pair<std::string, std::vector<std::u16string>>> lists;
    std::string field, in, expected;
  } kCases[] = {
      {{{"KRspecial.txt", {u"1,가져,가저"}}}, "reading", "가져", "가저"},
      {{{"TempProtect.txt", {u"1,감기,감|기"}}}, "mid", "감기", "감|기"},
      {{{"RieulGokan.txt", {u"1,알,"}}}, "mid", "알지만", "알|지만"},
      {{{"RemoveWakachi1.txt", {u"1,\"ㄹ 거\",ㄹ거"}}}, "reading", "할 거야", "할거야"},
      {{{"KoyuSusi.txt", {u"2,1,한"}}}, "reading", "1 시", "한시"},
      {{{"NInsert.txt", {u"1,\"솜 이불\",솜니불"}}}, "reading", "솜 이불", "솜니불"},
      {{{"HFstNeed.txt", {u"1,전화,전$화"}}}, "reading", "전화", "전화"},
      {{{"HFstNeedHada.txt", {u"1,간편하다"}}}, "reading", "간편해", "간편해"},
      {{{"NotRyuonNN.txt", {u"1,의견란,의견난"}}}, "reading", "의견란", "의견난"},
      {{{"KoyuGosei.txt", {u"1,문고리,문꼬리"}}}, "reading", "문고리", "문꼬리"},
      {{{"NouonSetsubiji.txt", {u"1,물가,물까"}}}, "reading", "물가", "물까"},
      {{{"NouonKanjigo.txt", {u"1,갈등"}}}, "reading", "갈등", "갈뜽"},
      {{{"NouonRFuture.txt", {u"1,-,할"}}, {"NouonRFrequent.txt", {u"1,수,쑤"}}}, "reading", "할수", "할쑤"},
      {{{"NouonRFuture.txt", {u"1,-,할"}}}, "reading", "할 데", "할 떼"},
      {{{"WiToI.txt", {u"1,의자,으자"}}}, "reading", "의자", "으자"},
      {{{"InsideVowel.txt", {u"1,웃음,우슴"}}}, "reading", "웃음", "우슴"},
      {{{"JyosiGobi.txt", {u"1,이"}}}, "reading", "닭이", "달기"},
      {{{"NouonNMGokan.txt", {u"1,-,신"}}, {"KTSCGobi.txt", {u"1,-,고"}}}, "reading", "신고", "신꼬"},
      {{{"NouonRpRTGokan.txt", {u"1,-,핥"}}, {"KTSCGobi.txt", {u"1,-,다"}}}, "reading", "핥다", "할따"},
      {{{"RKGokan.txt", {u"1,-,읽"}}}, "reading", "읽고", "일꼬"},
      // The closing liaison would give the same reading; the list moves it to its own step.
      {{{"VowelWord.txt", {u"1,옷"}}}, "#32", "겉옷", "#32\t1\t7種の連音化　その 1　母音で始まる単語\t거돗"},
  };
  for (const auto& c : kCases) {
    TempDir lists;
    for (const auto& [name, rows] : c.lists) WriteTable(lists / name, rows);
    const bool trace = c.field[0] == '#';
    const std::vector<std::string> how = trace ? std::vector<std::string>{"--trace"}
                                               : std::vector<std::string>{"--field", c.field};
    auto args = how;
    args.insert(args.end(), {"--tables", lists.path().string(), c.in});
    const CliResult r = Cli(args, "", false);
    EXPECT_EQ(r.status, 0) << r.err;
    auto shows = [&](const std::string& out) {
      return trace ? out.find(c.expected + "\n") != std::string::npos : out == c.expected + "\n";
    };
    EXPECT_TRUE(shows(r.out)) << c.lists.front().first << " on " << c.in << ": " << r.out;
    // Without the list the word reads otherwise.
    auto plain = how;
    plain.push_back(c.in);
    EXPECT_FALSE(shows(Cli(plain).out)) << c.lists.front().first;
  }
}

TEST_F(CliTest, ShippedListsAreFoundByDefault) {
  const CliResult r = Cli({"--field", "reading", "국물"}, "", false);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "궁물\n");
}

TEST_F(CliTest, TablesMustNameAFolder) {
  const std::string missing = (tmp_ / "nowhere").string(), file = (tables_ / "KRspecial.txt").string();
  const struct {
    std::string tables, err;
  } kCases[] = {
      {missing, "sorimal-cli: error: --tables " + missing + ": no such folder\n"},
      {file, "sorimal-cli: error: --tables " + file + ": not a folder\n"},
  };
  for (const auto& c : kCases) {
    const CliResult r = Cli({"--tables", c.tables, "값이"}, "", false);
    EXPECT_EQ(r.status, 1) << c.tables;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// Lists that are there but give nothing are named once per run, before any
// conversion; the conversions go on.
TEST_F(CliTest, WarnsOnceAboutListsThatGiveNothing) {
  auto bytes = [](std::u16string_view text, bool bigEndian) {
    std::string b;
    for (char16_t c : text) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      b += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return b;
  };
  const std::u16string row = u"1,이\r\n";
  const struct {
    std::string what, file, warning;
  } kCases[] = {
      {"UTF-8", "\xEF\xBB\xBF" "1,이\r\n", "the list is saved as UTF-8, not UTF-16LE; its rows are not read"},
      {"UTF-8 without a mark", "0,particles\n1,이\n",
       "the list is saved as UTF-8, not UTF-16LE; its rows are not read"},
      {"UTF-16BE", "\xFE\xFF" + bytes(row, true),
       "the list is saved as UTF-16BE, not UTF-16LE; its rows are not read"},
      {"UTF-16BE without a mark", bytes(row, true),
       "the list is saved as UTF-16BE, not UTF-16LE; its rows are not read"},
      {"8-bit Korean", "1,\xC0\xCC\r\n",
       "the list is not text in a known encoding (UTF-16LE, UTF-16BE or UTF-8); its rows are not read"},
      {"empty", "", "the list has no usable row"},
      {"only comments and short rows", "\xFF\xFE" + bytes(u"0,이\r\n1\r\n", false), "the list has no usable row"},
  };
  for (const auto& c : kCases) {
    TempDir lists;
    WriteTable(lists / "KRspecial.txt", {u"1,zzqqzz,zzqqzz"});
    std::ofstream(lists / "JyosiGobi.txt", std::ios::binary) << c.file;
    const CliResult r = Cli({"--tables", lists.path().string(), "--field", "reading"}, "값이\n값이\n", false);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.err, "sorimal-cli: warning: " + (lists / "JyosiGobi.txt").string() + ": " + c.warning + "\n");
    EXPECT_EQ(r.out, "가비\n가비\n") << c.what;  // read as if the list were not there
  }
  // The same list as UTF-16LE: read, and nothing to say.
  TempDir good;
  WriteTable(good / "JyosiGobi.txt", {u"1,이"});
  const CliResult r = Cli({"--tables", good.path().string(), "--field", "reading", "값이"}, "", false);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "갑씨\n");

  // A folder with no list at all.
  TempDir empty;
  const CliResult none = Cli({"--tables", empty.path().string(), "값이"}, "", false);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err, "sorimal-cli: warning: " + empty.path().string() +
                          ": no usable word list in this folder; conversions run without the lists\n");
}

// Tabs, line breaks and backslashes in a field would shift the columns.
TEST_F(CliTest, TabSeparatedFieldsAreEscaped) {
  const CliResult r = Cli({"--whole"}, "a\tb\\c\n국물");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a\\tb\\\\c\\n국물\ta\\tb\\\\c\\n궁물\ta\\tb\\\\c\\nkuŋmul\ta\\tb\\\\c\\nクンムㇽ\n");
  const auto rows = Lines(Cli({}, "x\\y\tz\r\n국물\n").out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 8), "x\\\\y\\tz\t");
  const auto trace = Lines(Cli({"--trace", "가\t나"}).out);
  ASSERT_EQ(trace.size(), 44u);
  EXPECT_EQ(trace[1], "#0\t1\t原文\t가\\t나");
  // One field alone has no columns to keep apart: as it is.
  EXPECT_EQ(Cli({"--field", "reading", "a\tb\\"}).out, "a\tb\\\n");
}

// A list over the size limit is refused, naming the file; it is never read.
TEST_F(CliTest, OversizedListIsRefused) {
  const auto big = tables_ / "NInsert.txt";
  WriteTable(big, {u"1,가,나"});
  std::filesystem::resize_file(big, sorimal::kTableSizeLimit + 2);
  const CliResult r = Cli({"국물"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "sorimal-cli: error: " + big.string() + ": the list is larger than 16 MiB, the most a word list may hold\n");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Under a memory limit (150 MB of address space): a runaway list stops at
// the growth guard long before the memory runs out, and a text too large for
// the memory gives a clear message instead of a bare allocation failure.
TEST_F(CliTest, MemoryIsBounded) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  const std::string limit = "ulimit -v 150000; ";
  // Every row doubles each 가 again: 2^40 times the text without the guard.
  WriteTable(tables_ / "KRspecial.txt", std::vector<std::u16string>(40, u"1,가,가가"));
  std::string syllables;
  for (int i = 0; i < 300000; ++i) syllables += "가";
  const CliResult grown = Cli({"--field", "reading"}, syllables + "\n", true, limit);
  EXPECT_EQ(grown.status, 1);
  EXPECT_EQ(grown.err.rfind("sorimal-cli: error: the text grew beyond 4865536 characters", 0), 0u) << grown.err;

  WriteTable(tables_ / "KRspecial.txt", {u"1,zzqqzz,zzqqzz"});
  std::string huge;
  for (int i = 0; i < 2000000; ++i) huge += "국물";
  const CliResult oom = Cli({}, "국물\n" + huge + "\n", true, limit);
  EXPECT_EQ(oom.status, 1);
  EXPECT_EQ(oom.err, "sorimal-cli: error: line 2: out of memory while converting (the text or a word list is too "
                     "large for the memory available)\n");
  EXPECT_EQ(Lines(oom.out).size(), 1u);
}

TEST_F(CliTest, Errors) {
  const CliResult bad = Cli({}, "국물\n\xC3\x28\n가\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "sorimal-cli: error: line 2: not valid UTF-8\n");
  EXPECT_EQ(Lines(bad.out).size(), 1u);  // the line before was written
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "국물\n";
  const CliResult late = Cli({}, many + "\xE3\x80\n");
  EXPECT_EQ(late.err, "sorimal-cli: error: line 3001: not valid UTF-8\n");
  EXPECT_EQ(Lines(late.out).size(), 3000u);  // every row before it was written

  // A bad option is one line with the reason and where to look, not the help.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } kBadOptions[] = {
      {{"--no-such-option"}, "The following argument was not expected: --no-such-option"},
      {{"--field", "nonsense", "가"}, "--field: nonsense not in {input,mid,reading,ipa,kana}"},
      {{"--report", "", "가"}, "--report needs the name of the file to write"},
      {{"--output", "", "가"}, "--output needs the name of the file to write"},
      {{"--jobs", "0"}, "--jobs: Value 0 not in range 1 to 1024"},
      {{"--jobs", "many"}, ""},
      {{"--input", "x.txt", "가"}, "give either TEXT or --input, not both"},
  };
  for (const auto& c : kBadOptions) {
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(r.err, "sorimal-cli: error: " + c.reason + "; see sorimal-cli --help\n");
    }
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(r.err.ends_with("; see sorimal-cli --help\n")) << r.err;
  }

  // A list that exists but cannot be read (a folder in its place).
  std::filesystem::create_directory(tables_ / "NInsert.txt");
  const CliResult unreadable = Cli({"국물"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err.rfind("sorimal-cli: error: ", 0), 0u) << unreadable.err;
  EXPECT_NE(unreadable.err.find("NInsert.txt"), std::string::npos) << unreadable.err;
}

// Both modes on the examples of each rule the standard mode changes, and on
// rules it leaves alone (final ㅎ before a vowel, aspiration, other ㅖ).
TEST_F(CliTest, StandardMode) {
  const struct {
    const char* word;
    const char *natural, *strong, *standard;
  } kCases[] = {
      {"전화", "저놔", "저놔", "전화"},  {"결혼", "결혼", "겨론", "결혼"}, {"은행", "으냉", "으냉", "은행"},
      {"열심히", "열시미", "열시미", "열심히"}, {"오후", "오후", "오우", "오후"}, {"차례", "차레", "차레", "차례"},
      {"실례", "실레", "실레", "실례"},  {"시계", "시게", "시게", "시게"}, {"좋아", "조아", "조아", "조아"},
      {"축하", "추카", "추카", "추카"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Cli({"--field", "reading", c.word}).out, std::string(c.natural) + "\n") << c.word;
    EXPECT_EQ(Cli({"--field", "reading", "--strong-h", c.word}).out, std::string(c.strong) + "\n") << c.word;
    EXPECT_EQ(Cli({"--field", "reading", "--standard", c.word}).out, std::string(c.standard) + "\n") << c.word;
    EXPECT_EQ(Cli({"--field", "reading", "--standard", "--strong-h", c.word}).out, std::string(c.standard) + "\n")
        << c.word;
  }
}

// Without --tables the lists of the window's user folder are read once they
// exist there; --tables still wins, and --help names the folder in use.
TEST_F(CliTest, UserCopyOfTheListsIsTheDefault) {
  const auto userTbl = appData_ / "Tessolar" / "Sorimal" / "Tbl";
  std::filesystem::create_directories(userTbl);
  // An empty folder (made by the window, never filled) is not a copy.
  EXPECT_EQ(Cli({"--field", "reading", "국물"}, "", false).out, "궁물\n");
  EXPECT_NE(Cli({"--help"}, "", false).out.find("installed lists"), std::string::npos);

  WriteTable(userTbl / "KRspecial.txt", {u"1,국물,국수"});
  EXPECT_EQ(Cli({"--field", "reading", "국물"}, "", false).out, "국쑤\n");
  EXPECT_EQ(Cli({"--field", "reading", "국물"}).out, "궁물\n");  // --tables
  const std::string help = Cli({"--help"}, "", false).out;
  EXPECT_NE(help.find(userTbl.string()), std::string::npos) << help;
  EXPECT_NE(help.find("the one the window uses"), std::string::npos) << help;
}

// Like the window, the command line finds the installed lists below
// PROGRAMFILES when it is set.
TEST_F(CliTest, InstalledListsFollowProgramFiles) {
  TempDir programFiles;
  const auto tbl = programFiles / "Tessolar" / "Sorimal" / "Tbl";
  std::filesystem::create_directories(tbl);
  WriteTable(tbl / "KRspecial.txt", {u"1,국물,국수"});
  const std::string env = "PROGRAMFILES=" + Quote(programFiles.path().string()) + " ";
  EXPECT_EQ(Cli({"--field", "reading", "국물"}, "", false, env).out, "국쑤\n");
  EXPECT_NE(Cli({"--help"}, "", false, env).out.find(tbl.string()), std::string::npos);
}

TEST_F(CliTest, Version) {
  const CliResult r = Cli({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "sorimal-cli 3.2\n");
}

// A report written outside the data folder finds its style sheet, logo and
// help pages, and says by which rules it was made.
TEST_F(CliTest, ReportWorksWhereItIsWritten) {
  const auto page = tmp_ / "out dir" / "page.html";
  std::filesystem::create_directories(page.parent_path());
  for (bool standard : {false, true}) {
    std::vector<std::string> args = {"--report", page.string(), "전화"};
    if (standard) args.push_back("--standard");
    ASSERT_EQ(Cli(args, "", false).status, 0);
    const std::string bytes = Slurp(page);
    ASSERT_GE(bytes.size(), 2u);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8));
    const std::string html = sorimal::Utf16ToUtf8(text);
    EXPECT_NE(html.find(standard ? "発音の基準：標準発音" : "発音の基準：日常の発音"), std::string::npos);
    // Every local reference is an absolute file address of an existing file.
    const std::regex ref("(?:href|src)=\"([^\"#]*)(#[^\"]*)?\"");
    int local = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), ref), end; it != end; ++it) {
      const std::string url = (*it)[1];
      if (url.rfind("https:", 0) == 0) continue;
      ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
      std::string path;
      for (size_t i = 7; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
          path.push_back(static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16)));
          i += 2;
        } else {
          path.push_back(url[i]);
        }
      }
      EXPECT_TRUE(std::filesystem::is_regular_file(path)) << url;
      ++local;
    }
    EXPECT_GE(local, 4) << "style sheet, logo, overview and at least one step's help page";
  }
}

// The usage line and the list of arguments name TEXT once each.
TEST_F(CliTest, HelpNamesTextOnce) {
  const CliResult r = Cli({"--help"});
  ASSERT_EQ(r.status, 0);
  const auto rows = Lines(r.out);
  const auto usage = std::find_if(rows.begin(), rows.end(), [](const std::string& l) { return l.starts_with("Usage:"); });
  ASSERT_NE(usage, rows.end()) << r.out;
  EXPECT_EQ(*usage, "Usage: sorimal-cli [OPTIONS] [TEXT]");
  const auto text = std::find_if(rows.begin(), rows.end(), [](const std::string& l) { return l.starts_with("  TEXT"); });
  ASSERT_NE(text, rows.end()) << r.out;
  EXPECT_EQ(text->find("TEXT", 3), std::string::npos) << *text;
  for (const char* option : {"--input FILE", "--output FILE", "--jobs N"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// --input files are read in the order given, standard input where "-"
// stands; each file's lines are numbered from 1 in the messages, and a file
// that cannot be read stops the run before anything is written.
TEST_F(CliTest, InputFilesAreReadInTurn) {
  std::ofstream(tmp_ / "a.txt", std::ios::binary) << "국물\r\n가";  // no line end at the end
  std::ofstream(tmp_ / "b.txt", std::ios::binary) << "\n값이\n";
  const std::string a = (tmp_ / "a.txt").string(), b = (tmp_ / "b.txt").string();
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const CliResult r = Cli({"--jobs", jobs, "--field", "reading", "--input", a, "--input", "-", "--input", b}, "닭\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "궁물\n가\n닥\n\n가비\n");
    // --whole: each input is one conversion.
    EXPECT_EQ(Cli({"--jobs", jobs, "--whole", "--field", "reading", "--input", a, "--input", b}).out,
              "궁물\r\n가\n\n가비\n\n");

    std::ofstream(tmp_ / "bad.txt", std::ios::binary) << "국물\n가\n\xC3\x28\n";
    const CliResult bad = Cli({"--jobs", jobs, "--input", a, "--input", (tmp_ / "bad.txt").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "sorimal-cli: error: " + (tmp_ / "bad.txt").string() + ": line 3: not valid UTF-8\n");
    EXPECT_EQ(Lines(bad.out).size(), 4u);  // every row before it
  }
  const std::string missing = (tmp_ / "missing.txt").string(), folder = tmp_.path().string();
  const struct {
    std::string name, err;
  } kUnreadable[] = {
      {missing, "sorimal-cli: error: cannot read " + missing + ": No such file or directory\n"},
      {folder, "sorimal-cli: error: cannot read " + folder + ": Is a directory\n"},
  };
  for (const auto& c : kUnreadable) {
    const CliResult r = Cli({"--input", a, "--input", c.name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// --output FILE gets the rows only when the run is done: a run that fails
// leaves the file that was there as it was, and no temporary file behind.
TEST_F(CliTest, OutputFileIsReplacedWhole) {
  const auto target = tmp_ / "rows" / "out.tsv";
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << "old\n";
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(target.parent_path()))
      names.push_back(e.path().filename().string());
    return names;
  };
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const CliResult bad = Cli({"--jobs", jobs, "--output", target.string()}, "국물\n\xC3\x28\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "sorimal-cli: error: line 2: not valid UTF-8\n");
    EXPECT_EQ(Slurp(target), "old\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.tsv"});

    const CliResult r = Cli({"--jobs", jobs, "--output", target.string()}, "국물\n가\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Slurp(target), "국물\t궁물\tkuŋmul\tクンムㇽ\n가\t가\tka\tカ\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.tsv"});
    std::ofstream(target, std::ios::binary) << "old\n";
  }
  const auto nowhere = tmp_ / "no folder" / "out.tsv";
  const CliResult r = Cli({"--output", nowhere.string()}, "국물\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("sorimal-cli: error: cannot write the output: " + nowhere.string() + ": ", 0), 0u) << r.err;
  EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

// Lines converted on several threads give the very bytes of one thread, in
// every output mode: the bench corpus with lines of every kind among them,
// a line longer than a block of lines, and a line that stops the run.
TEST_F(CliTest, JobsGiveTheBytesOfOneThread) {
  std::string corpus = Slurp(SORIMAL_BENCH_CORPUS);
  ASSERT_FALSE(corpus.empty());
  // A line longer than a block of lines with the steps, and one that is
  // converted alone.
  std::string midLine, longLine;
  while (midLine.size() < 20 * 1024) midLine += "할 수 있을 거야, 읽고 ";
  while (longLine.size() < 100 * 1024) longLine += "국물이 맛있어요. 값이 없어요! ";
  const std::string mixed = "a\tb\\c 😀 3시, 2026.1.15\r\n\n" + corpus + midLine + "\n" + longLine + "\n" + corpus +
                            midLine + "\n" + corpus + "끝";
  const std::string tables = std::string(SORIMAL_SOURCE_DATA_DIR) + "/Tbl";
  const std::vector<std::string> kModes[] = {
      {},
      {"--json"},
      {"--trace"},
      {"--field", "mid"},
      {"--field", "input"},
      {"--whole"},
      {"--no-prepare", "--trace"},
      {"--standard", "--json"},
      {"--strong-h", "--no-kana-h", "--no-ji", "--no-short-diphthong", "--keep-initial-tsu"},
  };
  const struct {
    const char* what;
    std::string input;
  } kInputs[] = {
      {"mixed lines", mixed},
      {"bad UTF-8 late", corpus + corpus + "\xE3\x80\n" + corpus},
  };
  for (const auto& in : kInputs) {
    for (const auto& mode : kModes) {
      auto args = mode;
      args.insert(args.end(), {"--tables", tables, "--jobs"});
      const auto run = [&](const char* jobs) {
        auto a = args;
        a.push_back(jobs);
        return Cli(a, in.input, false);
      };
      const CliResult one = run("1"), four = run("4");
      const std::string name = std::string(in.what) + " with " + (mode.empty() ? "no option" : mode[0]);
      EXPECT_TRUE(one.out == four.out) << name << ": the rows differ";
      EXPECT_EQ(one.err, four.err) << name;
      EXPECT_EQ(one.status, four.status) << name;
      // Rows came out (but for the whole input that is not UTF-8).
      if (in.input == mixed || mode != kModes[5]) {
        EXPECT_GT(one.out.size(), 1000u) << name;
      }
    }
  }
  // The report is of the last conversion, whichever thread made it.
  const auto page = tmp_ / "report.html";
  for (const std::string& last : {std::string("값이 없어요"), longLine}) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
      std::filesystem::remove(page);
      const CliResult r = Cli({"--tables", tables, "--report", page.string(), "--jobs", i ? "4" : "1"},
                              corpus + last + "\n", false);
      ASSERT_EQ(r.status, 0) << r.err;
      reports[i] = Slurp(page);
    }
    EXPECT_FALSE(reports[0].empty());
    EXPECT_TRUE(reports[0] == reports[1]) << "the reports differ, last line of " << last.size() << " bytes";
  }
}

// The same on the real sentences of the shared corpus, when it is there.
TEST_F(CliTest, JobsGiveTheBytesOfOneThreadOnTheCorpus) {
  const std::string corpus = Slurp(std::string(SORIMAL_EVAL_DIR) + "/corpus_dev.txt");
  if (corpus.empty()) GTEST_SKIP() << "no corpus_dev.txt beside the source tree";
  const std::string tables = std::string(SORIMAL_SOURCE_DATA_DIR) + "/Tbl";
  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"--field", "mid"}}) {
    auto args = mode;
    args.insert(args.end(), {"--tables", tables, "--jobs", "1"});
    const CliResult one = Cli(args, corpus, false);
    args.back() = "4";
    const CliResult four = Cli(args, corpus, false);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Lines(one.out).size(), Lines(corpus).size());
    EXPECT_TRUE(one.out == four.out) << (mode.empty() ? "rows" : mode[1]) << " differ";
  }
}

// --json lists the words of the input, each with its reading, kana, IPA and
// the sound changes that touched it; whatever the split, a change named for
// a word is a step that changed the text, and a text of one word is one
// entry that reads as the whole row.
TEST_F(CliTest, JsonListsTheWords) {
  const std::string tables = std::string(SORIMAL_SOURCE_DATA_DIR) + "/Tbl";
  // A JSON string, and an entry of the words with its changes.
  const std::string str = R"re("(?:[^"\\]|\\.)*")re";
  const std::string changeRe = R"re(\{"title":)re" + str + R"re(,"help":)re" + str + R"re(\})re";
  const std::regex entry(R"re(\{"word":)re" + str + R"re(,"reading":)re" + str + R"re(,"kana":)re" + str +
                         R"re(,"ipa":)re" + str + R"re(,"changes":\[(?:)re" + changeRe + R"re((?:,)re" + changeRe +
                         R"re()*)?\]\})re");
  const std::regex change(R"re(\{"title":()re" + str + R"re(),"help":"([^"]*)"\})re");
  const std::regex changedStep(R"re("title":()re" + str + R"re(),"changed":true)re");
  const struct {
    std::vector<std::string> args;
    bool oneWord;
  } kCases[] = {
      {{"국물이"}, true},
      {{"좋습니다"}, true},
      {{"--standard", "전화"}, true},
      {{"abc"}, true},
      {{"국물이 맛있어요. \"읽고\" 할 수 있을 거야!"}, false},
      {{"--standard", "은행에 가요, 차례로."}, false},
  };
  for (const char* jobs : {"1", "4"}) {
    for (const auto& c : kCases) {
      auto args = c.args;
      args.insert(args.end(), {"--tables", tables, "--jobs", jobs});
      const std::string name = c.args.back() + " --jobs " + jobs;
      auto json = args;
      json.push_back("--json");
      const std::string out = Cli(json, "", false).out;
      const size_t from = out.find(",\"words\":["), to = out.find("],\"steps\":[");
      ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << name << ": " << out;
      const std::string words = out.substr(from + 10, to - from - 10);
      // One entry after the other, each with every field.
      std::string rest = words;
      for (std::smatch m; std::regex_search(rest, m, entry) && m.position(0) == 0;) {
        rest = m.suffix();
        if (!rest.empty() && rest[0] == ',') rest.erase(0, 1);
      }
      EXPECT_EQ(rest, "") << name << ": not a list of word entries: " << words;
      std::set<std::string> changed;
      for (std::sregex_iterator it(to + out.begin(), out.end(), changedStep), end; it != end; ++it)
        changed.insert((*it)[1]);
      for (std::sregex_iterator it(words.begin(), words.end(), change), end; it != end; ++it) {
        EXPECT_TRUE(changed.count((*it)[1])) << name << ": " << (*it)[1] << " changed nothing";
        EXPECT_FALSE((*it)[2].str().empty()) << name << ": no help page for " << (*it)[1];
      }
      if (c.oneWord) {
        const auto fields = Lines(Cli(args, "", false).out);
        ASSERT_EQ(fields.size(), 1u);
        std::vector<std::string> f;
        std::istringstream row(fields[0]);
        for (std::string x; std::getline(row, x, '\t');) f.push_back(x);
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(words.rfind("{\"word\":\"" + f[0] + "\",\"reading\":\"" + f[1] + "\",\"kana\":\"" + f[3] +
                                  "\",\"ipa\":\"" + f[2] + "\",\"changes\":[",
                              0),
                  0u)
            << name << ": " << words;
        EXPECT_TRUE(words.ends_with("]}")) << name << ": " << words;
      }
    }
  }
}

}  // namespace
