#include "replace_list.h"

#include "notation.h"

namespace sorimal {

struct ReplaceList::Matcher {};

ReplaceList::ReplaceList() = default;
ReplaceList::ReplaceList(std::vector<Replacement> pairs) : pairs_(std::move(pairs)) {}
ReplaceList::ReplaceList(ReplaceList&&) noexcept = default;
ReplaceList& ReplaceList::operator=(ReplaceList&&) noexcept = default;
ReplaceList::~ReplaceList() = default;

void ReplaceList::add(std::u16string find, std::u16string rep) {
  pairs_.push_back({std::move(find), std::move(rep)});
  matcher_.reset();
}

bool ReplaceList::apply(std::u16string& text) const {
  bool any = false;
  for (const auto& p : pairs_) any |= ReplaceAll(text, p.find, p.rep);
  return any;
}

}  // namespace sorimal
