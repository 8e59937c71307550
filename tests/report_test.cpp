// The sound-change report: highlighting, help links, the page file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>

#include "driver.h"
#include "report.h"
#include "rule_tables.h"
#include "test_support.h"
#include "utf.h"

namespace {

namespace fs = std::filesystem;
using namespace sorimal;
using sorimal::test::TempDir;
using sorimal::test::U8;

const std::u16string R = u"<span class=\"red\">";
const std::u16string E = u"</span>";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The report file's text: checks the FF FE mark and decodes UTF-16LE.
std::u16string ReadPage(const fs::path& p) {
  const std::string bytes = Slurp(p);
  EXPECT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "byte-order mark";
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

// Splits at CR LF; every line, the last one included, must end with it.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find(u"\r\n", start)) != std::u16string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

void ClearTrace() {
  for (int k = 0; k < kStepCount; ++k) {
    StepName[k] = StepSlots()[k].title;
    StepFlg[k] = false;
    StepStr[k].clear();
  }
}

// A trace in which every slot shows text until slot `from` and then next.
void FillTrace(const std::u16string& text, int from, const std::u16string& next) {
  ClearTrace();
  for (int k = 0; k < kStepCount; ++k) StepStr[k] = k < from ? text : next;
  StepFlg[0] = StepFlg[from] = StepFlg[41] = StepFlg[42] = true;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkHTMLFile = dir_ / "StepFile.html";
    ClearTrace();
  }
  void TearDown() override { ClearTrace(); }
  TempDir dir_;
};

TEST(GetRefNumDef, HighlightsTheCodeUnitsThatDiffer) {
  // 😀 U+1F600 is D83D DE00, 😁 U+1F601 is D83D DE01, 𐘀 U+10600 is D801 DE00.
  const struct {
    std::u16string s0, s1, expected;
  } cases[] = {
      {u"가나다", u"가라다", u"가" + R + u"라" + E + u"다"},
      {u"abcd", u"xbcy", R + u"x" + E + u"bc" + R + u"y"},
      {u"국물", u"궁물", R + u"궁" + E + u"물"},
      {u"가나", u"가나", u"가나"},
      {u"", u"", u""},
      {u"ab", u"abc", u"abc"},
      // Escaped where written, in compared and in uncompared texts alike.
      {u"a<b", u"a>b", u"a" + R + u"&gt;" + E + u"b"},
      {u"\"x\"&", u"\"y\"&", u"&quot;" + R + u"y" + E + u"&quot;&amp;"},
      {u"<", u"<&>\"'", u"&lt;&amp;&gt;&quot;'"},
      // A character outside the BMP is highlighted whole, whichever half differs.
      {u"a😀b", u"a😁b", u"a" + R + u"😁" + E + u"b"},
      {u"a😀b", u"a𐘀b", u"a" + R + u"𐘀" + E + u"b"},
      {u"가😀", u"나😁", R + u"나😁"},
      {u"😀😀", u"😀😁", u"😀" + R + u"😁"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(getRefNumDef(c.s0, c.s1)), U8(c.expected)) << U8(c.s0) << " -> " << U8(c.s1);
}

TEST(GetRefNumUsei, HighlightsRunsOfVoicedSyllables) {
  const struct {
    std::u16string s1, usei, expected;
  } cases[] = {
      {u"바다 가", u"1201", u"바" + R + u"다" + E + u" 가"},
      {u"한구거", u"122", u"한" + R + u"구거"},
      {u"감사합니다", u"11112", u"감사합니" + R + u"다"},
      {u"가방", u"21", R + u"가" + E + u"방"},
      {u"바 다", u"101", u"바 다"},
      {u"", u"", u""},
      // A voicing string that falls short counts the rest as unvoiced.
      {u"바다가", u"12", u"바" + R + u"다" + E + u"가"},
      {u"\"바다\"", u"0120", u"&quot;바" + R + u"다" + E + u"&quot;"},
      {u"a<b&", u"0000", u"a&lt;b&amp;"},
      // Never a tag between the two halves of a pair.
      {u"가😀", u"12", u"가" + R + u"😀"},
      {u"😀다", u"202", R + u"😀다"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(getRefNumUsei(c.s1, c.usei)), U8(c.expected)) << U8(c.s1) << " / " << U8(c.usei);
}

TEST(GetLinkDest, NamesTheHelpPageAndTheSlotAnchor) {
  const struct {
    int n;
    std::u16string expected;
  } cases[] = {
      {1, u"\"kspecial.html#rule1\""},    {3, u"\"removeWakachi.html#rule3\""}, {5, u"\"nInsert.html#rule5\""},
      {13, u"\"wi3vars.html#rule13\""},   {14, u"\"renonka.html#rule14\""},     {22, u"\"muonka.html#rule22\""},
      {35, u"\"nouonka.html#rule35\""},   {38, u"\"bionka.html#rule38\""},      {40, u"\"final7cons.html#rule40\""},
      {41, u"\"yuseionka.html#rule41\""}, {0, u"\"#rule0\""},                   {42, u"\"#rule42\""},
      {-1, u"\"#rule-1\""},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(GetLinkDest(c.n)), U8(c.expected)) << "slot " << c.n;
}

// Every link the page can hold leads to a shipped help page with that
// anchor, and every file the page refers to is shipped beside it.
TEST(ShippedHelpPages, HoldEveryLinkedAnchor) {
  const fs::path sys = fs::path(SORIMAL_SOURCE_DATA_DIR) / "Sys";
  for (const char* f : {"banebo3.css", "logo_8A.png", "general.html"})
    EXPECT_TRUE(fs::is_regular_file(sys / f)) << f;
  const std::string css = Slurp(sys / "banebo3.css");
  for (const char* cls : {"basebun_name", "basebun", "ko2", "process_name", "process", "result_name", "result",
                          "ipa", "jp", "red"})
    EXPECT_TRUE(std::regex_search(css, std::regex(std::string("\\.") + cls + "\\s*[{,]"))) << "class " << cls;

  for (int n = 1; n <= 41; ++n) {
    const std::string dest = U8(GetLinkDest(n));
    const size_t hash = dest.find('#');
    ASSERT_NE(hash, std::string::npos) << dest;
    const std::string page = dest.substr(1, hash - 1);
    ASSERT_FALSE(page.empty()) << "slot " << n << " has no help page";
    const std::string html = Slurp(sys / page);
    ASSERT_FALSE(html.empty()) << page << " missing";
    EXPECT_TRUE(Utf8ToUtf16(html).has_value()) << page << " is not UTF-8";
    EXPECT_NE(html.find("charset=utf-8"), std::string::npos) << page;
    EXPECT_NE(html.find("name=\"rule" + std::to_string(n) + "\""), std::string::npos) << page << " rule" << n;
  }
}

TEST_F(ReportTest, WritesTheWholePage) {
  // An older, longer page is replaced completely.
  std::ofstream(WorkHTMLFile, std::ios::binary) << std::string(5000, 'x');
  FillTrace(u"국물", 38, u"궁물");
  StepStr[41] = getRefNumUsei(u"궁물", u"11");
  MakeWorkFile(u"kuŋmul", u"クンムㇽ");

  const std::vector<std::u16string> expected = {
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
      u"<html lang=\"ja\">",
      u"<head>",
      u"<meta http-equiv=\"Content-Type\" content=\"text/html;\">",
      u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">",
      u"<link rel=\"stylesheet\" href=\"banebo3.css\" type=\"text/css\">",
      u"<title>Hangul Pronunciation</title>",
      u"</head>",
      u"<body>",
      u"<p><a href=\"" + MakerSiteURL + u"\"><img src=\"logo_8A.png\" align=\"top\" ></a></p>",
      u"<h1>ハングル発音変化\u3000\uFF08<a href=\"general.html\" target=\"_blank\">変換方法</a>\uFF09</h1>",
      u"<hr>",
      u"<p class=\"basebun_name\">■元の文章：</p>",
      u"<p class=\"basebun\"><span class=\"ko2\">국물</span></p>",
      u"<hr>",
      u"<p class=\"words_name\">■単語ごとの読み：</p>",
      u"<table class=\"words\">",
      u"<tr><th>単語</th><th>読みハングル</th><th>発音カナ</th><th>発音変化</th></tr>",
      u"<tr><td class=\"ko2\">국물</td><td class=\"ko\">" + R + u"궁" + E +
          u"물</td><td class=\"jp\">クンムㇽ</td><td class=\"changes\"><a href=\"bionka.html#rule38\" "
          u"target=\"_blank\">メインの鼻音化\u3000[k][t][p]音の終声\uFF0Bㄴ、ㅁ初声</a></td></tr>",
      u"</table>",
      u"<hr>",
      u"<p class=\"process_name\">・メインの鼻音化\u3000[k][t][p]音の終声\uFF0Bㄴ、ㅁ初声: ---><a "
      u"href=\"bionka.html#rule38\" target=\"_blank\">参照</a></p>",
      u"<p class=\"process\">" + R + u"궁" + E + u"물</p>",
      u"<p class=\"process_name\">・有声音化: ---><a href=\"yuseionka.html#rule41\" target=\"_blank\">参照</a></p>",
      u"<p class=\"process\">궁물</p>",
      u"<hr>",
      u"<p class=\"result_name\">■読みハングル：</p>",
      u"<p class=\"result\">궁물</p>",
      u"<p class=\"result_name\">■発音記号：</p>",
      u"<p class=\"result\"><span class=\"ipa\">kuŋmul</span></p>",
      u"<p class=\"result_name\">■発音カナ：</p>",
      u"<p class=\"result\"><span class=\"jp\">クンムㇽ</span></p>",
      u"<p class=\"mode\">発音の基準：日常の発音（ㅎ初声の無音化：通常）</p>",
      u"</body>",
      u"</html>",
  };
  const auto lines = Lines(ReadPage(WorkHTMLFile));
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(U8(lines[i]), U8(expected[i])) << "line " << i + 1;
  EXPECT_FALSE(fs::exists(dir_ / "StepFile.html.tmp"));
}

// The page names the rules its reading was made by, and with an asset folder
// set, refers to the style sheet, logo and help pages by absolute file
// address (percent-encoded), so that it works wherever it is written.
TEST_F(ReportTest, ModeLineAndAssetAddresses) {
  const struct {
    bool standard, strong;
    std::u16string line;
  } modes[] = {
      {false, false, u"日常の発音（ㅎ初声の無音化：通常）"},
      {false, true, u"日常の発音（ㅎ初声の無音化：強め）"},
      {true, true, u"標準発音（ㅎ初声は無音化せず、례のㅖもそのまま）"},
  };
  for (const auto& m : modes) {
    HyojunFlg = m.standard;
    HFstMuonFlg = m.strong;
    FillTrace(u"국물", 38, u"궁물");
    MakeWorkFile(u"", u"");
    const std::u16string want = u"<p class=\"mode\">発音の基準：" + m.line + u"</p>";
    EXPECT_NE(ReadPage(WorkHTMLFile).find(want), std::u16string::npos) << U8(want);
  }
  HyojunFlg = HFstMuonFlg = false;

  ReportAssetFolder = "/opt/my data/소리";
  const std::u16string base = u"file:///opt/my%20data/%EC%86%8C%EB%A6%AC/";
  EXPECT_EQ(U8(GetLinkDest(38)), U8(u"\"" + base + u"bionka.html#rule38\""));
  EXPECT_EQ(U8(GetLinkDest(0)), "\"#rule0\"");
  FillTrace(u"국물", 38, u"궁물");
  MakeWorkFile(u"", u"");
  ReportAssetFolder.clear();
  const std::u16string page = ReadPage(WorkHTMLFile);
  for (const char16_t* file : {u"banebo3.css", u"logo_8A.png", u"general.html"})
    EXPECT_NE(page.find(u"\"" + base + file + u"\""), std::u16string::npos) << U8(file);
}

TEST_F(ReportTest, ListsOnlyTheFlaggedStepsInOrder) {
  ClearTrace();
  for (int k : {0, 3, 17, 35, 38, 41, 42}) StepFlg[k] = true;
  MakeWorkFile(u"", u"");
  const auto lines = Lines(ReadPage(WorkHTMLFile));
  EXPECT_EQ(lines.size(), 25u + 2 * 5);
  std::vector<std::string> anchors;
  for (const auto& l : lines) {
    std::smatch m;
    const std::string s = U8(l);
    if (std::regex_search(s, m, std::regex("#rule(\\d+)\""))) anchors.push_back(m[1]);
  }
  EXPECT_EQ(anchors, (std::vector<std::string>{"3", "17", "35", "38", "41"}));

  // Before any conversion: the fixed lines and the always-listed voicing step.
  ClearTrace();
  StepFlg[41] = true;
  MakeWorkFile(u"", u"");
  EXPECT_EQ(Lines(ReadPage(WorkHTMLFile)).size(), 27u);
}

TEST_F(ReportTest, EscapesEveryTextOnceWhereItIsWritten) {
  const std::u16string input = u"<b>\"가\" & 나";
  FillTrace(input, 5, u"<b>\"가\" & 다");
  // The voicing step already holds markup, made (and escaped) during the conversion.
  StepStr[41] = getRefNumUsei(u"<b>\"가\" & 다", u"0000200002");
  MakerSiteURL = u"https://sorimal.example/?a=1&b=2";
  MakeWorkFile(u"a<b", u"ア&イ");
  MakerSiteURL = u"https://sorimal.example/";
  const std::u16string page = ReadPage(WorkHTMLFile);
  const std::u16string esc = u"&lt;b&gt;&quot;가&quot; &amp; ";
  for (const std::u16string& want : std::initializer_list<std::u16string>{
           u"<span class=\"ko2\">" + esc + u"나</span>",
           u"<p class=\"process\">" + esc + R + u"다</p>",
           u"<p class=\"process\">&lt;b&gt;&quot;" + R + u"가" + E + u"&quot; &amp; " + R + u"다</p>",
           u"<p class=\"result\">" + esc + u"다</p>",
           u"<span class=\"ipa\">a&lt;b</span>",
           u"<span class=\"jp\">ア&amp;イ</span>",
           u"href=\"https://sorimal.example/?a=1&amp;b=2\"",
       })
    EXPECT_NE(page.find(want), std::u16string::npos) << U8(want);
  EXPECT_EQ(page.find(u"&amp;lt;"), std::u16string::npos) << "escaped twice";
  EXPECT_EQ(page.find(u"&lt;span"), std::u16string::npos) << "markup escaped";
}

// The voicing step's text is page markup already; it is compared with the
// step before only when it reads the same as plain text.
TEST_F(ReportTest, WritesTheVoicingStepOnce) {
  const struct {
    std::u16string slot40, reading, usei, expected;
  } cases[] = {
      {u"바다", u"바다", u"12", u"바" + R + u"다"},
      {u"A&B", u"A&B", u"010", u"A&amp;B"},
      {u"\"가\"", u"\"가\"", u"010", u"&quot;가&quot;"},
      // Same length, nothing voiced: the differing characters are marked.
      {u"가 나", u"가Φ나", u"101", u"가" + R + u"Φ" + E + u"나"},
  };
  for (const auto& c : cases) {
    FillTrace(c.slot40, 41, c.reading);
    StepStr[41] = getRefNumUsei(c.reading, c.usei);
    MakeWorkFile(u"", u"");
    const auto lines = Lines(ReadPage(WorkHTMLFile));
    const auto title = std::find_if(lines.begin(), lines.end(), [](const std::u16string& l) {
      return l.starts_with(u"<p class=\"process_name\">・有声音化");
    });
    ASSERT_TRUE(title != lines.end() && title + 1 != lines.end()) << U8(c.reading);
    EXPECT_EQ(U8(title[1]), U8(u"<p class=\"process\">" + c.expected + u"</p>")) << U8(c.reading);
  }
}

TEST_F(ReportTest, KeepsLineBreaksOfATextInsideItsLine) {
  FillTrace(u"가\n나", 38, u"가\n다");
  MakeWorkFile(u"", u"");
  const auto lines = Lines(ReadPage(WorkHTMLFile));
  // The page of one step, and the table of the two words (five lines and a row each).
  EXPECT_EQ(lines.size(), 29u + 5 + 2);
  EXPECT_EQ(U8(lines[13]), U8(u"<p class=\"basebun\"><span class=\"ko2\">가\n나</span></p>"));
}

TEST_F(ReportTest, UnwritableTargetThrowsAndLeavesWhatWasThere) {
  // A folder where the page should go: the write fails, the folder and its
  // contents stay as they were, no half-written file is left behind.
  fs::create_directory(WorkHTMLFile);
  std::ofstream(WorkHTMLFile / "old.html") << "old";
  FillTrace(u"국물", 38, u"궁물");
  try {
    MakeWorkFile(u"kuŋmul", u"クンムㇽ");
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_EQ(e.path(), WorkHTMLFile);
    EXPECT_FALSE(e.reason().empty());
  }
  EXPECT_EQ(Slurp(WorkHTMLFile / "old.html"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);

  WorkHTMLFile = dir_ / "missing" / "StepFile.html";
  EXPECT_THROW(MakeWorkFile(u"", u""), TableError);
}

// Links planted where the page goes are never written through: not at a
// temporary name beside it, not at the page's own name (the link itself is
// replaced). Nothing but the page is left behind.
TEST_F(ReportTest, PlantedLinksAreNotFollowed) {
  const fs::path victim = dir_ / "victim.txt", other = dir_ / "other.txt";
  std::ofstream(victim) << "keep";
  std::ofstream(other) << "keep too";
  fs::create_symlink(victim, fs::path(WorkHTMLFile) += ".tmp");
  FillTrace(u"국물", 38, u"궁물");
  MakeWorkFile(u"kuŋmul", u"クンムㇽ");
  EXPECT_EQ(Slurp(victim), "keep");
  EXPECT_NE(ReadPage(WorkHTMLFile).find(u"궁물"), std::u16string::npos);

  fs::remove(WorkHTMLFile);
  fs::create_symlink(other, WorkHTMLFile);
  MakeWorkFile(u"kuŋmul", u"クンムㇽ");
  EXPECT_EQ(Slurp(other), "keep too");
  EXPECT_FALSE(fs::is_symlink(WorkHTMLFile));
  EXPECT_NE(ReadPage(WorkHTMLFile).find(u"궁물"), std::u16string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 4);
}

// Under a umask that takes every permission away (the browser's in-memory
// file system starts so) the page is still readable by its owner.
TEST_F(ReportTest, PageStaysReadableUnderAnyUmask) {
  FillTrace(u"국물", 38, u"궁물");
  const mode_t saved = ::umask(0777);
  MakeWorkFile(u"kuŋmul", u"クンムㇽ");
  ::umask(saved);
  const auto perms = fs::status(WorkHTMLFile).permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
  EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(ReadPage(WorkHTMLFile).find(u"궁물"), std::u16string::npos);
}

// The report of a real conversion: 국물 is read 궁물 by the main nasalization.
TEST_F(ReportTest, ReportsAConversion) {
  TempDir tables;
  test::UseTableFolder(tables.path());
  std::u16string mid, sorih, ipa, kana;
  GetPronun(true, u"국물", mid, sorih, ipa, kana);
  MakeWorkFile(ipa, kana);
  const std::u16string page = ReadPage(WorkHTMLFile);
  EXPECT_NE(page.find(u"・メインの鼻音化\u3000[k][t][p]音の終声\uFF0Bㄴ、ㅁ初声: ---><a href=\"bionka.html#rule38\""),
            std::u16string::npos);
  EXPECT_NE(page.find(u"<p class=\"process\">" + R + u"궁" + E + u"물</p>"), std::u16string::npos);
  EXPECT_NE(page.find(u"<p class=\"result\">궁물</p>"), std::u16string::npos);
  EXPECT_NE(page.find(u"<span class=\"ipa\">" + ipa + u"</span>"), std::u16string::npos);
}

// The table of words on real sentences, read with the shipped lists: one row
// per entry, the reading's changed syllables in red, the kana, and each
// change a link to its help page like the steps' links; a word nothing
// changed says so; < and & of the input are escaped in the table too.
TEST_F(ReportTest, TableOfWordsBeforeTheSteps) {
  test::UseTableFolder(fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  const auto link = [](int slot) {
    return u"<a href=" + GetLinkDest(slot) + u" target=\"_blank\">" + StepSlots()[slot].title + u"</a>";
  };
  const std::u16string none = u"<span class=\"nochange\">変化なし</span>";
  const struct {
    std::u16string in;
    std::vector<std::u16string> rows;
  } cases[] = {
      {u"할 수 있다. 안녕",
       {u"<tr><td class=\"ko2\">할 수</td><td class=\"ko\">할" + R + u"쑤" + E +
            u"</td><td class=\"jp\">ハㇽッス</td><td class=\"changes\">" + link(3) + u"</td></tr>",
        u"<tr><td class=\"ko2\">있다.</td><td class=\"ko\">" + R + u"읻따" + E +
            u".</td><td class=\"jp\">イッタ.</td><td class=\"changes\">" + link(35) + u"</td></tr>",
        u"<tr><td class=\"ko2\">안녕</td><td class=\"ko\">안녕</td><td class=\"jp\">アンニョン</td><td "
        u"class=\"changes\">" +
            none + u"</td></tr>"}},
      {u"a<b & 국물이",
       {u"<tr><td class=\"ko2\">a&lt;b</td><td class=\"ko\">a&lt;b</td><td class=\"jp\">a&lt;b</td><td "
        u"class=\"changes\">" +
            none + u"</td></tr>",
        u"<tr><td class=\"ko2\">&amp;</td><td class=\"ko\">&amp;</td><td class=\"jp\">&amp;</td><td "
        u"class=\"changes\">" +
            none + u"</td></tr>",
        u"<tr><td class=\"ko2\">국물이</td><td class=\"ko\">" + R + u"궁무리" + E +
            u"</td><td class=\"jp\">クンムリ</td><td class=\"changes\">" + link(23) + u"<br>" + link(38) +
            u"</td></tr>"}},
  };
  for (const auto& c : cases) {
    std::u16string mid, sorih, ipa, kana;
    GetPronun(true, c.in, mid, sorih, ipa, kana);
    MakeWorkFile(ipa, kana);
    const auto lines = Lines(ReadPage(WorkHTMLFile));
    const auto first = std::find(lines.begin(), lines.end(), u"<p class=\"words_name\">■単語ごとの読み：</p>");
    ASSERT_TRUE(first != lines.end()) << U8(c.in);
    const size_t at = size_t(first - lines.begin());
    ASSERT_GE(lines.size(), at + 5 + c.rows.size());
    // After the text as typed, before the first step.
    EXPECT_EQ(U8(lines[at - 1]), "<hr>");
    EXPECT_EQ(U8(lines[at + 1]), "<table class=\"words\">");
    EXPECT_EQ(U8(lines[at + 2]), U8(u"<tr><th>単語</th><th>読みハングル</th><th>発音カナ</th><th>発音変化</th></tr>"));
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(U8(lines[at + 3 + i]), U8(c.rows[i])) << U8(c.in);
    EXPECT_EQ(U8(lines[at + 3 + c.rows.size()]), "</table>");
    EXPECT_EQ(U8(lines[at + 4 + c.rows.size()]), "<hr>");
    EXPECT_TRUE(lines[at + 5 + c.rows.size()].starts_with(u"<p class=\"process_name\">")) << U8(c.in);
  }
}

// sorimal-cli --report writes the page of the last conversion of the run.
TEST_F(ReportTest, CommandLineWritesTheLastConversion) {
  std::ofstream(dir_ / "in") << "국물\n바다\n";
  fs::create_directory(dir_ / "lists");
  const std::string cmd = std::string(SORIMAL_CLI_PATH) + " --tables '" + (dir_ / "lists").string() + "' --report '" +
                          WorkHTMLFile.string() + "' < '" + (dir_ / "in").string() + "' > /dev/null 2> '" +
                          (dir_ / "err").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir_ / "err");
  const std::u16string page = ReadPage(WorkHTMLFile);
  EXPECT_NE(page.find(u"<span class=\"ko2\">바다</span>"), std::u16string::npos);
  EXPECT_EQ(page.find(u"국물"), std::u16string::npos);

  fs::remove(WorkHTMLFile);
  fs::create_directory(WorkHTMLFile);
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(Slurp(dir_ / "err").find("sorimal-cli: error: "), std::string::npos);
}

}  // namespace
