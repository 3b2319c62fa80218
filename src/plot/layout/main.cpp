/*
 * Hands the command line to `plotprep_main` by way of `host::run_program`, whose result becomes
 * the exit status.
 */
#include "plot/layout/plotprep.h"

int main(int argc, char** argv) {
  return host::run_program(argc, argv, plot::layout::plotprep_main);
}
