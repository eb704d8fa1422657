/*
 * Prepares the standard streams, runs the command, then checks its output arrived.
 */
#include "app/cli.h"
#include "app/output_check.h"
#include "app/standard_streams.h"

int main(int argc, char** argv) {
    cf::app::prepareStandardStreams();
    return cf::app::finishStandardOutput(cf::app::runCommandLine(argc, argv));
}
