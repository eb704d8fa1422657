#pragma once
// `colourflight [COMMAND] [options]`: reads the command line and runs the command.
// Options may stand before or after the command words, as `--name value` or
// `--name=value`; an option's name is never taken as another option's value, and
// each option may be given once. The commands are one table (cli.cpp): name,
// the run options each takes, its lines of the usage text, its handler. Exit
// codes: 0 success, 1 the command failed or is not in this build, 2 bad usage
// (one line on stderr saying what is wrong).
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/options.h"

namespace cf::app {

inline constexpr const char* kVersionLine = "colourflight 0.1.0";

struct CommandLine {
    std::vector<std::string> words;        // command words in order; empty means `play`
    CommonOptions options;                 // dataDir stays empty unless --data-dir was given
    std::optional<std::int32_t> intValue;  // --int, for `store set`
    std::optional<std::string> textValue;  // --text, for `store set`
    GivenOptions given;                    // every option given, as text (the run options are read from here)
    bool help = false;
    bool version = false;
};

struct CommandLineParse {
    CommandLine commandLine;
    std::string error;  // the first problem, one line without the program name; empty when fine
};

// `args` excludes the program name. Reads no environment and touches no file. The
// common options are read into `options`; whether the run options suit the
// command is for runCommandLine to say.
CommandLineParse parseCommandLine(const std::vector<std::string>& args);

// Parses and runs; usage, values and errors go to the given streams.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCommandLine(int argc, char** argv);  // on std::cout and std::cerr

}  // namespace cf::app
