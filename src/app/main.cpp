#include "app/cli.h"

int main(int argc, char** argv) { return cf::app::runCommandLine(argc, argv); }
