/*
 * Runs the command, then reports failed output through the exit code.
 */
#include "app/cli.h"
#include "app/output_check.h"

int main(int argc, char** argv) { return cf::app::finishStandardOutput(cf::app::runCommandLine(argc, argv)); }
