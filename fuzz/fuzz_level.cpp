// The level loader on any bytes: it must return a level or one error line, never
// crash, hang, leak or read out of bounds; a level it accepts keeps its limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A name that promises level 7 also exercises the file-name rule.
    for (const char* source : {"level07.json", "fuzz.json"}) {
        const cf::game::LevelLoad load = cf::game::parseLevel(text, source);
        if (load.level.has_value() == !load.error.empty()) std::abort();  // exactly one of the two
        if (load.error.find('\n') != std::string::npos) std::abort();     // one line
        if (!load.level) continue;
        if (load.level->pieces.empty() || load.level->pieces.size() > cf::game::kMaxLevelPieces) std::abort();
        for (const cf::game::TrackPiece& piece : load.level->pieces) {
            if (!std::isfinite(piece.center.x) || !std::isfinite(piece.center.y) || !std::isfinite(piece.center.z) ||
                !(piece.size.x > 0.0f) || !(piece.size.y > 0.0f) || !(piece.size.z > 0.0f))
                std::abort();
        }
    }
    return 0;
}
