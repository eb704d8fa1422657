#pragma once
// `colourflight store dump|get KEY|set KEY --int N|--text T|wipe`: read and edit the
// progress store from a shell. Output, one line per key sorted by key:
//   KEY<TAB>int|text<TAB>VALUE
// with backslash, tab, newline and carriage return in keys and texts written as
// \\ \t \n \r so each entry stays on one line. `get` prints the bare value.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace cf::app {

struct StoreRequest {
    enum class Action { Dump, Get, Set, Wipe };
    Action action = Action::Dump;
    std::string key;                       // get and set
    std::optional<std::int32_t> intValue;  // set: exactly one of the two
    std::optional<std::string> textValue;
};

struct StoreRequestParse {
    StoreRequest request;
    std::string error;  // one line without the program name; empty when fine
};

// `words` are the command words after "store"; the values come from --int / --text.
StoreRequestParse parseStoreRequest(const std::vector<std::string>& words, std::optional<std::int32_t> intValue,
                                    std::optional<std::string> textValue);

// Opens the store in options.dataDir (store log lines go to `err`) and runs the
// request. Exit code: 0 done, 1 key absent or progress not saved to a file.
int runStoreCommand(const StoreRequest& request, const CommonOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cf::app
