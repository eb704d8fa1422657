#pragma once
// Where progress lives when --data-dir is not given.
#include <filesystem>

namespace cf::app {

// $XDG_DATA_HOME/colourflight when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/colourflight; empty when neither variable is usable.
std::filesystem::path defaultDataDir();

// The same rule on given values; null or empty means the variable is unset.
std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace cf::app
