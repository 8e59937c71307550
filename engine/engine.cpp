/*
 * Runs conversions over a store of word lists that may be shared, with default options a call can
 * override. Both convert overloads lead to convertInto, which takes the current lists and hands
 * the work to Convert. The step trace goes into arrays local to the call and becomes records only
 * when steps or words are wanted.
 */
#include "engine.h"

#include <utility>

#include "driver.h"
#include "rule_tables.h"
#include "rules.h"

namespace sorimal {

struct Engine::Impl {
  std::shared_ptr<TableStore> tables;
  Options options;
};

Engine::Engine(const std::filesystem::path& tables, Options options)
    : Engine(std::make_shared<TableStore>(TablePathsIn(tables)), options) {
  // A list that cannot be read is named now rather than at the first
  // conversion.
  impl_->tables->current();
}
Engine::Engine(const std::map<std::string, std::u16string>& lists, Options options)
    : Engine(std::make_shared<TableStore>(lists), options) {}
Engine::Engine(std::shared_ptr<TableStore> tables, Options options)
    : impl_(std::make_unique<Impl>(Impl{std::move(tables), options})) {}
// Defaulted here because unique_ptr needs Impl complete to delete it. A moved-from Engine has a
// null impl_, so it may only be destroyed or assigned to.
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

const Options& Engine::options() const { return impl_->options; }

// The setting lives in the store, so it reaches every holder of that store.
void Engine::keepLists(bool on) { impl_->tables->setSnapshot(on); }

Result Engine::convert(std::u16string_view text, bool prepare, Want want) const {
  return convert(text, impl_->options, prepare, want);
}

void Engine::convertInto(std::u16string_view text, const Options& options, bool prepare, StepTrace& steps,
                         std::u16string& mid, std::u16string& reading, std::u16string& ipa,
                         std::u16string& kana) const {
  // The lists as they are when the conversion starts, held until it ends.
  const std::shared_ptr<const TableSet> tables = impl_->tables->current();
  Convert({options, *tables}, prepare, std::u16string(text), mid, reading, ipa, kana, steps);
}

Result Engine::convert(std::u16string_view text, const Options& options, bool prepare, Want want) const {
  Result r;
  // Word entries are built from the step records, so words alone also need the trace texts.
  const bool trace = want.steps || want.words;
  std::array<std::u16string, kStepCount> texts;
  std::array<bool, kStepCount> flags{}, asBefore{};
  std::u16string voicing;
  StepTrace steps{texts, flags, asBefore, voicing, trace, want.stepCopies};
  convertInto(text, options, prepare, steps, r.mid, r.reading, r.ipa, r.kana);
  if (!trace) return r;
  std::vector<StepRecord> records(kStepCount);
  // Without stepCopies, if slot 5 changed nothing, its record has empty text and asBefore set, and
  // slot 4 or an earlier one holds the text.
  for (int k = 0; k < kStepCount; ++k)
    records[k] = {StepSlots()[k].title, flags[k], std::move(texts[k]), asBefore[k]};
  if (want.words) r.words = MakeWordEntries(records, r.ipa, r.kana, options);
  if (want.steps) {
    // Must read records before the move below empties them.
    ForEachVoicedPosition(RecordText(records, kReadingSlot), voicing, [&](size_t p) { r.voiced.push_back(p); });
    r.steps = std::move(records);
  }
  return r;
}

}  // namespace sorimal
