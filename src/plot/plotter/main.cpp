/*
 * Entry point that runs picplot_main through the host's run_program.
 */
#include "plot/plotter/picplot.h"

int main(int argc, char** argv) {
  return host::run_program(argc, argv, plot::plotter::picplot_main);
}
