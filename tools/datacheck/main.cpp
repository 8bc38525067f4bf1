// datacheck <assets folder>: reads the data set below the folder as the game's start-up does
// and prints the size of every list it filled ("list_classes 2"), or the first error (exit 1).
#include <cstdio>
#include <iostream>

#include "vexil/DataCheck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datacheck <assets folder>\n");
    return 2;
  }
  return com::corvanta::vexil::DataCheck::run(argv[1], std::cout, std::cerr);
}
