// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_RyuonRN(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_RyuonRDouble(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_RyuonNR(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
