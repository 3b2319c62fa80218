/*
 * Hands the command line to reqpurge_main through host::run_program.
 */
#include "upload/request_purge.h"

int main(int argc, char** argv) { return host::run_program(argc, argv, upload::reqpurge_main); }
