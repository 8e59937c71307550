/*
 * Runs the conversion over a list of lines under chosen options and turns the results into text
 * lines that can be compared one by one. Configs gives the runs in order, Apply puts one of them
 * into the engine's global settings, and Record then converts under whatever is set, so Apply has
 * to come first. Kana-only runs can be stored as changes against the kana of an earlier full run,
 * and ApplyKanaChange turns them back into kana.
 */
#include "equivalence.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "driver.h"
#include "rule_tables.h"
#include "utf.h"

namespace sorimal::equivalence {

// The test looks up the expected run by this text, so a changed word here loses its record. Only
// departures from the default kana options are named: all defaults give "lists=shipped".
std::string Config::Name() const {
  std::string n = shipped ? "lists=shipped" : "lists=none";
  n += strongH ? " strong-h" : "";
  n += standard ? " standard" : "";
  n += kanaH ? "" : " no-kana-h";
  n += ji ? "" : " no-ji";
  n += shortDiphthong ? "" : " no-short-diphthong";
  n += dropTsu ? "" : " keep-initial-tsu";
  return n;
}

std::vector<Config> Configs() {
  std::vector<Config> out;
  for (int lists = 0; lists < 2; ++lists)
    for (int mode = 0; mode < 3; ++mode)
      for (int kana = 0; kana < 16; ++kana) {
        Config c;
        c.shipped = lists == 0;
        c.strongH = mode == 1;
        c.standard = mode == 2;
        // Each set bit turns one kana option off, so kana = 5 clears kanaH and shortDiphthong.
        // Zero comes first, which puts the full record ahead of the fifteen runs that build on it.
        c.kanaH = !(kana & 1);
        c.ji = !(kana & 2);
        c.shortDiphthong = !(kana & 4);
        c.dropTsu = !(kana & 8);
        c.kanaOnly = kana != 0;
        out.push_back(c);
      }
  return out;
}

std::vector<std::u16string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto text = Utf8ToUtf16(line);
    if (!text) throw std::runtime_error(file.string() + " is not UTF-8");
    // Blank lines are dropped, so an index into the result is not a line number of the file.
    if (!text->empty()) lines.push_back(*text);
    start = end + 1;
  }
  return lines;
}

void Apply(const Config& c, const std::filesystem::path& shipped, const std::filesystem::path& none) {
  HFstMuonFlg = c.strongH;
  HyojunFlg = c.standard;
  Geki_h_Flg = c.kanaH;
  Ji_Flg = c.ji;
  DV_S_Flg = c.shortDiphthong;
  RMHTsuFlg = c.dropTsu;
  // The folder is switched while the snapshot is off, and the snapshot is turned on again only
  // after that.
  SetTableSnapshot(false);
  SetTableFolder(c.shipped ? shipped : none);
  SetTableSnapshot(true);
}

// The kana as a change of the kana of the base run: "K=" when the same,
// else "K~ p s middle", the base with its middle replaced (p units kept at
// the front and s at the back, counted in UTF-16 units).
std::string KanaChange(const std::string& kana, const std::string& base) {
  if (kana == base) return "K=";
  // The suffix scan stops where the prefix ended, so the two never overlap: "aaa" against "aa"
  // gives p = 2, s = 0 and "K~ 2 0 a".
  const std::u16string k = *Utf8ToUtf16(kana), b = *Utf8ToUtf16(base);
  size_t p = 0, s = 0;
  while (p < k.size() && p < b.size() && k[p] == b[p]) ++p;
  while (s < k.size() - p && s < b.size() - p && k[k.size() - 1 - s] == b[b.size() - 1 - s]) ++s;
  return "K~ " + std::to_string(p) + ' ' + std::to_string(s) + ' ' + Utf16ToUtf8(k.substr(p, k.size() - p - s));
}

std::string ApplyKanaChange(const std::string& change, const std::string& base) {
  if (change == "K=") return base;
  if (!change.starts_with("K~ ")) return change.substr(change.starts_with("K ") ? 2 : 0);
  size_t p = 0, s = 0, used = 0;
  const std::string rest = change.substr(3);
  p = std::stoul(rest, &used);
  const std::string rest2 = rest.substr(used + 1);
  s = std::stoul(rest2, &used);
  // An empty middle still has its space before it, as in "K~ 1 1 " for "ac" against "abc"; without
  // that space substr would throw.
  const std::u16string middle = *Utf8ToUtf16(rest2.substr(used + 1));
  const std::u16string b = *Utf8ToUtf16(base);
  if (p + s > b.size()) return change;
  return Utf16ToUtf8(b.substr(0, p) + middle + b.substr(b.size() - s));
}

std::vector<std::string> Record(const std::vector<std::u16string>& lines, bool kanaOnly, bool trace,
                                std::vector<std::string>* kana, const std::vector<std::string>* base) {
  std::vector<std::string> out;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::u16string mid, sorih, ipa, kanaText;
    // Also refills the step flags and texts read below, so they must be copied out before the next
    // line is converted.
    GetPronun(true, lines[n], mid, sorih, ipa, kanaText);
    const std::string k = Utf16ToUtf8(kanaText);
    if (kana) kana->push_back(k);
    if (kanaOnly) {
      out.push_back(base && n < base->size() ? KanaChange(k, (*base)[n]) : "K " + k);
      continue;
    }
    out.push_back("> " + Utf16ToUtf8(lines[n]));
    out.push_back(mid == lines[n] ? "M=" : "M " + Utf16ToUtf8(mid));
    out.push_back("R " + Utf16ToUtf8(sorih));
    out.push_back("I " + Utf16ToUtf8(ipa));
    out.push_back("K " + k);
    std::string flags = "F ";
    // Written without trace as well, so untraced runs are compared on their flags too.
    for (int s = 0; s < kStepCount; ++s) flags += StepFlg[s] ? '1' : '0';
    out.push_back(flags);
    if (!trace) continue;
    for (int s = 0; s < kStepCount; ++s) {
      const std::u16string& before = s == 0 ? lines[n] : s == kStepCount - 1 ? sorih : StepText(s - 1);
      if (StepText(s) != before) out.push_back("S" + std::to_string(s) + ' ' + Utf16ToUtf8(StepText(s)));
    }
  }
  return out;
}

std::vector<std::string> TitleLines() {
  std::vector<std::string> out;
  for (int s = 0; s < kStepCount; ++s) out.push_back("T" + std::to_string(s) + ' ' + Utf16ToUtf8(StepName[s]));
  return out;
}

}  // namespace sorimal::equivalence
