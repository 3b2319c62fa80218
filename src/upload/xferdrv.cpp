/*
 * Starts the upload driver through run_program, whose result becomes the exit code.
 */
#include "upload/upload_driver.h"

int main(int argc, char** argv) {
  return host::run_program(argc, argv, upload::upload_driver_main);
}
