// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_Wi3Var(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_Wi3VarPlus(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_Ye2Var(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
