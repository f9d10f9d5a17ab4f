/*
 * Process entry point; the status of the command line becomes the exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return Ostmere::App::RunCommandLine(argc, argv); }
