// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_MuonHFstSepa(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_MuonHFst(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_MuonHPat(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_MuonHDoublePat(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
