#include "translator/translator_main.h"

int main(int argc, char** argv) {
  return host::run_program(argc, argv, translator::translator_main);
}
