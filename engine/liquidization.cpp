// Liquidization: where ㄴ and ㄹ meet across a syllable boundary the ㄴ is
// read as ㄹ, so the seam is pronounced ㄹ+ㄹ: 설날 [설랄], 신라 [실라],
// 잃는 [일른]. Words that keep ㄴ+ㄹ as [ㄴㄴ] have already been rewritten by
// the word-list exception step of the first cascade.
//
// Three steps, so that the report names each case under its own title; every
// replacement yields trailing ㄹ + leading ㄹ, which none of the patterns
// matches again.
#include "notation.h"
#include "pair_rule.h"
#include "replace_list.h"
#include "rules.h"

namespace sorimal {

namespace {

ReplaceList ToLiquid(std::initializer_list<std::u16string_view> seams) {
  ReplaceList list;
  for (auto seam : seams) list.add(jamo(seam), jamo(u"-ㄹㄹ"));
  return list;
}

}  // namespace

// 설날 → 설랄.
bool func_RyuonRN(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(ToLiquid({u"-ㄹㄴ"}));
  return rule.apply(input, output);
}

// The ㄹ-headed double finals keep only their ㄹ: 밟는 → 발른, 핥는 → 할른,
// 잃는 → 일른. ㄺ, ㄻ and ㄿ are read by their second consonant and are
// nasalized instead (닭는 [당는]).
bool func_RyuonRDouble(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(ToLiquid({u"-ㄼㄴ", u"-ㄽㄴ", u"-ㄾㄴ", u"-ㅀㄴ"}));
  return rule.apply(input, output);
}

// 신라 → 실라.
bool func_RyuonNR(const Conversion&, const std::u16string& input, std::u16string& output) {
  static const PairRule rule(ToLiquid({u"-ㄴㄹ"}));
  return rule.apply(input, output);
}

}  // namespace sorimal
