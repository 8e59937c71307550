// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_KougaionTI(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_KougaionGTI(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_KougaionTH(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_KougaionRT(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
