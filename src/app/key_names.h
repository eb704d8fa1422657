#pragma once
// Names of keys as the settings file writes them: "space", "c", "f12", "up", ...
#include <optional>
#include <string>
#include <string_view>

#include "platform/input.h"

namespace cf::app {

std::string keyName(Key key);                           // lower case; "" for a key without a name
std::optional<Key> keyFromName(std::string_view name);  // case-insensitive

}  // namespace cf::app
