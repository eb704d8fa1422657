#pragma once
// `colourflight run --level L [--ship S] [--colour C]`: starts a run straight in the
// Gameplay scene, as the menu would have launched it, and keeps the progress it
// earned in the store. With --headless it is played without input and one line on
// stdout tells how it ended; otherwise it opens the game's window.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "platform/kv_store.h"
#include "platform/log.h"

namespace cf {
class HeadlessGame;
}  // namespace cf

namespace cf::app {

struct RunRequest {
    int level = 1;   // 1..30
    int ship = 0;    // 0..12
    int colour = 0;  // 0..5, the showroom's colour slot
};

// The options of `run` and `screenshot` taken out of a command line, values still
// as text; each command says which of them it takes.
struct RunArguments {
    std::vector<std::string> rest;                   // every other argument, in order
    std::optional<std::string> level, ship, colour;  // the last of each given
    std::optional<std::string> scene, screen;        // screenshot only
    std::optional<std::string> levels, attempts;     // verify-levels only
    bool unlockAll = false;                          // autoplay only
    bool novice = false;                             // verify-levels only
    std::string error;                               // an option with nothing after it; one line, empty when fine
};

// Takes --level, --ship, --colour, --scene, --screen, --levels, --attempts (as
// `--name value` or `--name=value`) and the flags --unlock-all and --novice out of
// `args`; after "--" nothing is taken.
RunArguments extractRunOptions(const std::vector<std::string>& args);

// Reads the given --level, --ship and --colour into `request`, keeping its values
// for those not given. Returns the first bad value's line, empty when fine.
std::string readRunValues(const RunArguments& arguments, RunRequest& request);

// "--scene expects mainmenu or gameplay, got 'x'": the line for a bad value of one
// of the options above.
std::string badRunOptionValue(std::string_view name, const std::string& value);

struct RunRequestParse {
    RunRequest request;
    std::string error;  // one line without the program name; empty when fine
};
// `words` are the command words after `command` ("run" or "autoplay").
RunRequestParse parseRunRequest(const RunArguments& arguments, const std::vector<std::string>& words,
                                std::string_view command = "run");

// Without --frames a run is played until it has ended and this many frames more
// (the end panel's first second), or for at most kMaxRunFrames frames.
inline constexpr long kFramesAfterEnd = 60;
inline constexpr long kMaxRunFrames = 20000;

// Plays the run headless, or in the window without --headless (see playWindowed);
// game and store lines go to `err`. Exit code: 0 done, 1 --record asked for, no
// display, or the progress could not be kept in a file.
int runRunCommand(const RunRequest& request, const CommonOptions& options, std::ostream& out, std::ostream& err);

// A headless game on the store in options.dataDir, with the options' frame time,
// seed and platform and the game installed; the store's and the game's lines go to
// `sink`. `storeLog` must outlive the game. A given `store` is used instead of
// opening one: one on the same folder (wrapped for a test, say) keeps the scores
// beside it, one in memory keeps them in memory too.
std::unique_ptr<HeadlessGame> openHeadlessGame(const CommonOptions& options, Log& storeLog, const Log::Sink& sink,
                                               std::unique_ptr<KeyValueStore> store = nullptr);

}  // namespace cf::app
