// Game code on the interfaces and its own folders: fine.
#include <nlohmann/json.hpp>
#include "content/level_data.h"
#include "platform/scene.h"
#include "sibling.h"
