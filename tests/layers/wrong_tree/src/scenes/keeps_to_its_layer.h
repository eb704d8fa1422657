// Game code on the interfaces and its own folders: fine.
#include "platform/scene.h"
#include "content/level_data.h"
#include "sibling.h"
#include <nlohmann/json.hpp>
