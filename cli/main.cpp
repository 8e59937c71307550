/*
 * Runs the converter on the process's arguments and standard streams.
 */
#include <iostream>

#include "cli.h"

int main(int argc, char** argv) {
  // Must come before any stream input or output.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return sorimal::RunCli(args, std::cin, std::cout, std::cerr);
}
