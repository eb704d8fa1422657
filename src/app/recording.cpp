// Recording a command's session.
#include "app/recording.h"

#include <charconv>

#include "app/cli.h"
#include "content/embedded_levels.h"
#include "menu/_MENU.h"
#include "scenes/menu_scene.h"
#include "state/game_settings.h"

namespace cf::app {

// Chains one FNV-1a hash through the embedded levels, each call starting from the last result, so
// a change to a file name, a level's JSON or their order shows up in the identity.
std::string buildIdentity() {
    std::uint64_t hash = replay::fnv1a("");
    for (const game::EmbeddedLevel& level : game::embeddedLevels()) {
        hash = replay::fnv1a(level.fileName, hash);
        hash = replay::fnv1a(level.json, hash);
    }
    // Sixteen hex digits hold any 64-bit hash. to_chars writes neither a terminator nor leading
    // zeros, so the text is cut at the returned end: a hash of 255 gives "ff".
    char hex[17];
    const auto end = std::to_chars(hex, hex + sizeof hex, hash, 16).ptr;
    return std::string(kVersionLine) + " levels " + std::string(hex, end);
}

replay::StartingPoint startingPoint(const CommonOptions& options, const std::optional<game::RunChoice>& run) {
    replay::StartingPoint start;
    start.build = buildIdentity();
    start.seed = options.seed;
    start.platform = options.platform;
    start.controls = options.controls;
    start.developerMode = options.dev;
    // Records the wait in force, the menu's default when no setting overrides it, so that playback
    // can set the same value.
    start.chestWaitMs = game::GameSettings::current().chestWaitMs.value_or(game::kMenuChestWaitMs);
    // Setting startsInRun makes playback open in this run instead of the main menu.
    if (run) {
        start.startsInRun = true;
        start.level = run->level;
        start.ship = run->ship;
        start.colour = run->colour;
    }
    return start;
}

std::unique_ptr<SessionRecording> SessionRecording::startIf(const CommonOptions& options, Engine& engine,
                                                            const std::optional<game::RunChoice>& run) {
    if (!options.record) return nullptr;
    return std::unique_ptr<SessionRecording>(
        new SessionRecording(*options.record, std::make_unique<replay::Recorder>(engine, startingPoint(options, run))));
}

std::string SessionRecording::save(const std::string& outcome) {
    return replay::saveReplay(path_, recorder_->finish(outcome));
}

}  // namespace cf::app
