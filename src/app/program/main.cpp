/*
 * Program entry: hands the command line to ProgramMain and returns its exit code.
 */
#include "app/program/program_main.h"

int main(int argc, char** argv) { return orv::ProgramMain(argc, argv); }
