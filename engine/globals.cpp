// The window's view of the engine: the option flags, the step trace and the
// list paths as module-wide variables, over one Engine that every GetPronun
// uses. The window, the report and their tests read and set these; a program
// that converts on several threads uses an Engine of its own.
#include <memory>

#include "driver.h"
#include "engine.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

std::array<std::u16string, kStepCount> StepName;
std::array<bool, kStepCount> StepFlg;
std::array<std::u16string, kStepCount> StepStr;

bool HFstMuonFlg = false;
bool HyojunFlg = false;
bool Geki_h_Flg = true;
bool Ji_Flg = true;
bool DV_S_Flg = true;
bool RMHTsuFlg = true;
bool GenBunFlg = true;
bool StepTraceFlg = true;
bool StepCopyFlg = true;
std::array<bool, kStepCount> StepAsBefore{};
std::u16string StepVoicing;

std::u16string GloSorih, GloIpa, GloKana;

namespace {

// Whether StepName holds the titles: they are written at the first
// conversion and again after InitEngine cleared the trace.
bool gTitlesWritten = false;

void writeTitles() {
  if (gTitlesWritten) return;
  for (int k = 0; k < kStepCount; ++k) StepName[k] = StepSlots()[k].title;
  gTitlesWritten = true;
}

// The lists at the paths of the *File variables, which the window may set
// one by one; looked at again at every conversion.
const std::shared_ptr<TableStore>& globalStore() {
  static const auto store = std::make_shared<TableStore>(TablePaths{}, ProcessTableFiles());
  return store;
}

const Engine& globalEngine() {
  static const Engine engine(globalStore());
  return engine;
}

StepTrace globalTrace() { return {StepStr, StepFlg, StepAsBefore, StepVoicing, StepTraceFlg, StepCopyFlg}; }

}  // namespace

const std::u16string& StepText(int k) {
  while (k > 0 && StepAsBefore[k]) --k;
  return StepStr[k];
}

void ForEachVoicedPosition(const std::function<void(size_t)>& position) {
  ForEachVoicedPosition(StepText(kReadingSlot), StepVoicing, position);
}

Options GlobalOptions() {
  Options o;
  o.strong_h = HFstMuonFlg;
  o.standard = HyojunFlg;
  o.kana_h = Geki_h_Flg;
  o.kana_ji = Ji_Flg;
  o.kana_short_diphthongs = DV_S_Flg;
  o.kana_drop_initial_tsu = RMHTsuFlg;
  return o;
}

std::shared_ptr<const TableSet> GlobalTables() {
  globalStore()->setPaths(GlobalTablePathRefs());
  return globalStore()->current();
}

void InitEngine() {
  HFstMuonFlg = false;
  HyojunFlg = false;
  StepTraceFlg = true;
  Geki_h_Flg = true;
  Ji_Flg = true;
  DV_S_Flg = true;
  RMHTsuFlg = true;
  StepCopyFlg = true;
  gTitlesWritten = false;
  for (int k = 0; k < kStepCount; ++k) {
    StepName[k].clear();
    StepFlg[k] = false;
    StepAsBefore[k] = false;
    StepStr[k].clear();
  }
  StepVoicing.clear();
}

void GetPronun(bool genBunFlg, const std::u16string& s1, std::u16string& mid, std::u16string& sorih,
               std::u16string& ipa, std::u16string& kana) {
  BeginTableCheck();
  writeTitles();
  globalStore()->setPaths(GlobalTablePathRefs());
  StepTrace steps = globalTrace();
  globalEngine().convertInto(s1, GlobalOptions(), genBunFlg, steps, mid, sorih, ipa, kana);
}

void MainConvA(const std::u16string& s1, std::u16string& sx) {
  writeTitles();
  const auto tables = GlobalTables();
  const Options options = GlobalOptions();
  StepTrace steps = globalTrace();
  sx = RunCascadeA({options, *tables}, steps, s1);
}

void MainConvB(const std::u16string& v1, std::u16string& vx) {
  writeTitles();
  const auto tables = GlobalTables();
  const Options options = GlobalOptions();
  StepTrace steps = globalTrace();
  vx = RunCascadeB({options, *tables}, steps, v1);
}

}  // namespace sorimal
