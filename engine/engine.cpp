#include "engine.h"

#include <mutex>

#include "rule_tables.h"

namespace sorimal {

// First form: one conversion at a time over the driver's globals, the options
// set around each call. The reentrant driver replaces it.
struct Engine::Impl {
  std::filesystem::path tables;
  Options options;
};

namespace {
std::mutex& engineMutex() {
  static std::mutex m;
  return m;
}

void setFlags(const Options& o) {
  HFstMuonFlg = o.strong_h;
  HyojunFlg = o.standard;
  Geki_h_Flg = o.kana_h;
  Ji_Flg = o.kana_ji;
  DV_S_Flg = o.kana_short_diphthongs;
  RMHTsuFlg = o.kana_drop_initial_tsu;
}
}  // namespace

Engine::Engine(const std::filesystem::path& tables, Options options)
    : impl_(std::make_unique<Impl>(Impl{tables, options})) {}
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

const Options& Engine::options() const { return impl_->options; }

Result Engine::convert(std::u16string_view text, bool prepare, Want want) const {
  return convert(text, impl_->options, prepare, want);
}

Result Engine::convert(std::u16string_view text, const Options& options, bool prepare, Want want) const {
  std::lock_guard lock(engineMutex());
  SetTableFolder(impl_->tables);
  setFlags(options);
  StepTraceFlg = want.steps || want.words;
  Result r;
  GetPronun(prepare, std::u16string(text), r.mid, r.reading, r.ipa, r.kana);
  if (want.steps) {
    r.steps.resize(kStepCount);
    for (int k = 0; k < kStepCount; ++k) r.steps[k] = {StepName[k], StepFlg[k], StepText(k)};
    ForEachVoicedPosition([&](size_t p) { r.voiced.push_back(p); });
  }
  if (want.words) r.words = LastWordEntries(r.ipa, r.kana);
  return r;
}

}  // namespace sorimal
