#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/autoplay_command.h"
#include "app/data_dir.h"
#include "app/replay_command.h"
#include "app/verify_levels_command.h"
#include "app/run_command.h"
#include "app/run_game.h"
#include "app/settings_file.h"
#include "app/screenshot_command.h"
#include "app/store_command.h"
#include "menu/_MENU.h"
#include "platform/exact_float.h"

namespace cf::app {
namespace {

constexpr const char* kUsage = R"(usage: colourflight [COMMAND] [options]

commands:
  play                       open the window on the main menu and play (the
                             default)
  store dump                 every key, sorted: KEY<TAB>int|text<TAB>VALUE
                             (\ tab newline return written as \\ \t \n \r)
  store get KEY              print the value of KEY; exit 1 when absent
  store set KEY --int N      store a 32-bit signed integer
  store set KEY --text T     store a text
  store wipe                 delete every key
  run --level L [--ship S] [--colour C]
                             start a run as the menu would (L 1..30, ship S
                             0..12, colour C 0..5; default 0) in the window;
                             with --headless fly it with no input until it
                             ends and print how it ended
  screenshot FILE [--scene mainmenu|gameplay] [--level L] [--ship S] [--colour C]
                             draw the scene (default gameplay, level 1) in a
                             hidden 1280x720 window for --frames frames
                             (default 120) and write the last one to FILE as
                             a PNG; needs no display. --screen
                             start|showroom|levels picks the menu's screen
  autoplay --level L [--ship S] [--colour C] [--unlock-all]
                             the built-in pilot walks the menu from the start
                             screen to ship S, colour C and level L, plays the
                             run through real input and prints one line (level,
                             ship, colour, outcome, seconds, points earned);
                             exit 0 when cleared. --unlock-all first opens every
                             locked ship and level. In the window it is a demo
  verify-levels [--headless] [--levels A-B]
                             the pilot plays all 30 levels (or levels A to B)
                             with a ship of each
                             colour pair and once without input (headless, a
                             fresh store in memory each time); prints each
                             level's figures and results; exit 0 only when all
                             are cleared and none is cleared without input
  replay FILE                play back a recording made with --record (in the
                             window, or --headless) from the progress it started
                             with, in memory; exit 0 when it ends as recorded

options (before or after the command; --name VALUE or --name=VALUE):
  --data-dir DIR             where progress is kept (default
                             $XDG_DATA_HOME/colourflight or ~/.local/share/colourflight)
  --platform desktop|android-sim
  --headless                 no window or sound device, fixed frame time
  --no-vsync                 do not wait for the display between frames
  --frames N                 stop after N frames
  --fixed-dt SECONDS         seconds per frame, more than 0 and at most 1
                             (--headless and screenshot; default 1/60)
  --seed N                   random seed, unsigned 64-bit
  --record FILE              record the session (play, run, autoplay): every
                             frame's time and input, to replay it exactly
  --dev                      developer mode
  --help                     print this text
  --version                  print the version
  --                         every later argument is a command word

files:
  $XDG_CONFIG_HOME/colourflight/settings.json (else ~/.config/colourflight/)
                             volumes, fullscreen, vsync, colour assist and keys,
                             as changed on the settings screen (Esc)
  $XDG_DATA_HOME/colourflight (else ~/.local/share/colourflight)
                             progress and screenshots (F12)

exit codes: 0 success, 1 the command failed, 2 bad usage
)";

// Commands with options of their own (--level, --scene, ...; see extractRunOptions).
constexpr std::string_view kCommandsWithOwnOptions[] = {"run", "screenshot", "autoplay", "verify-levels"};

template <std::size_t N>
bool isOneOf(std::string_view command, const std::string_view (&commands)[N]) {
    for (const std::string_view listed : commands) {
        if (command == listed) return true;
    }
    return false;
}

// The whole text must be the number: no sign where none is allowed, no spaces, no tail.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    if constexpr (std::is_floating_point_v<Number>) {
        if (!exact_float::readDecimalText(text, value)) return std::nullopt;
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    }
    return value;
}

enum class OptionId {
    Headless, NoVsync, Frames, FixedDt, DataDir, Seed, Platform, Record, Dev, Help, Version, Int, Text
};

struct KnownOption {
    std::string_view name;
    OptionId id;
    const char* expects;  // what the value must be, for messages; null for flags
};

constexpr KnownOption kOptions[] = {
    {"--headless", OptionId::Headless, nullptr},
    {"--no-vsync", OptionId::NoVsync, nullptr},
    {"--frames", OptionId::Frames, "a positive integer"},
    {"--fixed-dt", OptionId::FixedDt, "a number of seconds more than 0 and at most 1"},
    {"--data-dir", OptionId::DataDir, "a folder"},
    {"--seed", OptionId::Seed, "an unsigned 64-bit integer"},
    {"--platform", OptionId::Platform, "desktop or android-sim"},
    {"--record", OptionId::Record, "a file"},
    {"--dev", OptionId::Dev, nullptr},
    {"--help", OptionId::Help, nullptr},
    {"--version", OptionId::Version, nullptr},
    {"--int", OptionId::Int, "a 32-bit signed integer"},
    {"--text", OptionId::Text, "a text"},
};

const KnownOption* findOption(std::string_view name) {
    for (const KnownOption& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Stores one option's value; false when the value is not acceptable.
bool applyOption(OptionId id, const std::string& value, CommandLine& line) {
    CommonOptions& options = line.options;
    switch (id) {
        case OptionId::Headless: options.headless = true; return true;
        case OptionId::NoVsync: options.vsync = false; return true;
        case OptionId::Dev: options.dev = true; return true;
        case OptionId::Help: line.help = true; return true;
        case OptionId::Version: line.version = true; return true;
        case OptionId::Frames: {
            const auto frames = parseNumber<long>(value);
            if (!frames || *frames <= 0) return false;
            options.frames = *frames;
            return true;
        }
        case OptionId::FixedDt: {
            const auto seconds = parseNumber<double>(value);
            if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0 || *seconds > 1.0) return false;
            options.fixedDt = *seconds;
            return true;
        }
        case OptionId::Seed: {
            const auto seed = parseNumber<std::uint64_t>(value);
            if (!seed) return false;
            options.seed = *seed;
            return true;
        }
        case OptionId::Platform: {
            const auto platform = parsePlatformProfile(value);
            if (!platform) return false;
            options.platform = *platform;
            return true;
        }
        case OptionId::DataDir:
            if (value.empty()) return false;
            options.dataDir = value;
            return true;
        case OptionId::Record:
            if (value.empty()) return false;
            options.record = value;
            return true;
        case OptionId::Int: {
            const auto number = parseNumber<std::int32_t>(value);
            if (!number) return false;
            line.intValue = *number;
            return true;
        }
        case OptionId::Text: line.textValue = value; return true;
    }
    return false;
}

}  // namespace

CommandLineParse parseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse parse;
    CommandLine& line = parse.commandLine;
    // Later problems are still parsed past, so that --help anywhere wins.
    const auto noteError = [&parse](std::string error) {
        if (parse.error.empty()) parse.error = std::move(error);
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const KnownOption* known = findOption(name);
        if (!known) {
            noteError("unknown option '" + name + "'");
            continue;
        }
        std::string value;
        if (!known->expects) {
            if (equals != std::string::npos) noteError(name + " takes no value, got '" + arg.substr(equals + 1) + "'");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            noteError(name + " expects " + known->expects + ", but nothing follows it");
            continue;
        }
        if (!applyOption(known->id, value, line)) {
            noteError(name + " expects " + known->expects + ", got '" + value + "'");
        }
    }
    return parse;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Only `run` and `screenshot` know --level, --scene and the like; every other
    // command reads the line as it stands, so those options stay unknown to it.
    const RunArguments ownArguments = extractRunOptions(args);
    const CommandLineParse ownParse = parseCommandLine(ownArguments.rest);
    const bool hasOwnOptions =
        !ownParse.commandLine.words.empty() && isOneOf(ownParse.commandLine.words.front(), kCommandsWithOwnOptions);
    const CommandLineParse parse = hasOwnOptions ? ownParse : parseCommandLine(args);
    const CommandLine& line = parse.commandLine;
    if (line.help) {
        out << kUsage;
        return 0;
    }
    if (line.version) {
        out << kVersionLine << '\n';
        return 0;
    }
    const std::string command = line.words.empty() ? "play" : line.words.front();
    // The settings file matters to the game, not to the store commands.
    const auto loadSettings = [] {
        const Log log;
        game::GameSettings::current() = readSettings(defaultSettingsFile(), log);
        game::GameSettings::current().applyToServices();
    };
    const auto usageError = [&err](const std::string& message) {
        err << "colourflight: " << message << '\n';
        return 2;
    };
    if (!parse.error.empty()) return usageError(parse.error);

    CommonOptions options = line.options;
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    // The menu's debug key D wipes the store only for developers.
    game::_MENU::developerMode = options.dev;
    const std::vector<std::string> commandWords(line.words.empty() ? line.words.end() : line.words.begin() + 1,
                                                line.words.end());
    const char* const noDataFolder = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";

    if (command == "store") {
        const StoreRequestParse store = parseStoreRequest(commandWords, line.intValue, line.textValue);
        if (!store.error.empty()) return usageError(store.error);
        if (options.dataDir.empty()) return usageError(noDataFolder);
        return runStoreCommand(store.request, options, out, err);
    }
    if (command != "play" && command != "run" && command != "screenshot" && command != "autoplay" &&
        command != "verify-levels" && command != "replay") {
        return usageError("unknown command '" + command + "' (see --help)");
    }
    if (line.intValue || line.textValue) {
        return usageError(std::string(line.intValue ? "--int" : "--text") + " is only for 'store set'");
    }
    // The window runs on real time; only the headless loop and screenshots step a fixed time.
    if (command != "screenshot" && options.fixedDt && !options.headless) {
        return usageError("--fixed-dt needs --headless: the window runs on real time");
    }
    if (ownArguments.levels && command != "verify-levels") return usageError("--levels is only for 'verify-levels'");
    if (ownArguments.unlockAll && command != "autoplay") return usageError("--unlock-all is only for 'autoplay'");
    if (command == "autoplay") {
        const RunRequestParse run = parseRunRequest(ownArguments, commandWords, "autoplay");
        if (!run.error.empty()) return usageError(run.error);
        if (options.dataDir.empty()) return usageError(noDataFolder);
        loadSettings();
        return runAutoplayCommand({run.request, ownArguments.unlockAll}, options, out, err);
    }
    if (command == "verify-levels") {
        if (!commandWords.empty())
            return usageError("'verify-levels' got an unexpected argument '" + commandWords.front() + "'");
        if (options.record) return usageError("--record is not for 'verify-levels'");
        if (ownArguments.level || ownArguments.ship || ownArguments.colour || ownArguments.scene || ownArguments.screen)
            return usageError("'verify-levels' takes --levels A-B, not a run's options");
        const std::optional<LevelRange> range = parseLevelRange(ownArguments.levels.value_or("1-30"));
        if (!range) return usageError(badRunOptionValue("--levels", *ownArguments.levels));
        return runVerifyLevelsCommand(*range, options, out, err);
    }
    if (command == "replay") {
        if (commandWords.size() != 1)
            return usageError(commandWords.empty() ? "'replay' expects the recording's FILE"
                                                   : "'replay' got an unexpected argument '" + commandWords[1] + "'");
        if (options.record) return usageError("--record is not for 'replay'");
        return runReplayCommand(commandWords.front(), options, out, err);
    }
    if (command == "run") {
        const RunRequestParse run = parseRunRequest(ownArguments, commandWords);
        if (!run.error.empty()) return usageError(run.error);
        if (options.dataDir.empty()) return usageError(noDataFolder);
        loadSettings();
        return runRunCommand(run.request, options, out, err);
    }
    if (command == "screenshot") {
        const ScreenshotRequestParse screenshot = parseScreenshotRequest(ownArguments, commandWords);
        if (!screenshot.error.empty()) return usageError(screenshot.error);
        if (options.headless) return usageError("'screenshot' draws in a hidden window and takes no --headless");
        if (options.dataDir.empty()) return usageError(noDataFolder);
        loadSettings();
        return runScreenshotCommand(screenshot.request, options, err);
    }
    if (!commandWords.empty()) return usageError("'play' got an unexpected argument '" + commandWords.front() + "'");
    loadSettings();
    return runGame(options);
}

int runCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return runCommandLine(args, std::cout, std::cerr);
}

}  // namespace cf::app
