// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_BionRFst(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_BionRFst2Step(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_BionMain(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
