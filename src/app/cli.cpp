// The command line: the table of commands, the parse of the options, and the
// checks every command shares before its handler runs.
#include "app/cli.h"

#include <cmath>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/autoplay_command.h"
#include "app/data_dir.h"
#include "app/output_target.h"
#include "app/replay_command.h"
#include "app/run_command.h"
#include "app/run_game.h"
#include "app/screenshot_command.h"
#include "app/settings_file.h"
#include "app/store_command.h"
#include "app/verify_levels_command.h"
#include "menu/_MENU.h"
#include "replay/replay_file.h"

namespace cf::app {
namespace {

// usageText() puts the lines of each table row between this head and the tail, so a command's help
// is edited in its row.
constexpr const char* kUsageHead = "usage: colourflight [COMMAND] [options]\n\ncommands:\n";

// The raw string opens with a line break, which leaves a blank line between the last command's
// help and the options.
constexpr const char* kUsageTail = R"(
options (before or after the command; --name VALUE or --name=VALUE, each once):
  --data-dir DIR             where progress is kept (default
                             $XDG_DATA_HOME/colourflight or ~/.local/share/colourflight)
  --platform desktop|android-sim
  --controls keys|touch      the words on screen: the keys' names, or taps
                             (default: touch on android-sim, else keys)
  --headless                 no window or sound device, fixed frame time
  --no-vsync                 do not wait for the display between frames
  --frames N                 stop after N frames
  --fixed-dt SECONDS         seconds per frame, more than 0 and at most 1
                             (--headless and screenshot; default 1/60)
  --seed N                   random seed, unsigned 64-bit
  --record FILE              record the session (play, run, autoplay): every
                             frame's time and input, to replay it exactly
  --dev                      developer mode
  --verbose                  print the whole game log on stderr too (else only
                             its warnings and errors)
  --help                     print this text
  --version                  print the version
  --                         every later argument is a command word

files:
  $XDG_CONFIG_HOME/colourflight/settings.json (else ~/.config/colourflight/)
                             volumes, fullscreen, vsync, colour assist and keys,
                             as changed on the settings screen (Esc)
  $XDG_DATA_HOME/colourflight (else ~/.local/share/colourflight)
                             progress, screenshots (F12) and the game log
                             colourflight.log (the one before in
                             colourflight.log.1)

exit codes: 0 success, 1 the command failed, 2 bad usage
)";

// What a handler gets: the parsed line, the resolved options, the words after the
// command, the streams, and the shared refusals.
struct Invocation {
    // A reference into the parse that runCommandLine() holds, so an Invocation must not outlive
    // that call. The options are a copy because the default data folder is filled in after
    // parsing.
    const CommandLine& line;
    CommonOptions options;
    std::vector<std::string> words;  // after the command word
    std::ostream& out;
    std::ostream& err;

    const GivenOptions& given() const { return line.given; }
    // Writes the one-line refusal and returns 2, so a check can end its handler with `return
    // call.usage(...)`.
    int usage(const std::string& message) const {
        err << "colourflight: " << message << '\n';
        return 2;
    }
    // The store's commands and the game need a data folder; empty only without HOME.
    bool lacksDataFolder() const { return options.dataDir.empty(); }
    int noDataFolder() const { return usage("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir"); }
    // A session that keeps progress holds its data folder until it returns, and
    // checks the file it will record into before it plays; 0, or the exit code of
    // the refusal it has written.
    int claimForSession(DataFolderClaim& claim) const {
        // The recording's path is judged before prepareReplayTarget() sees it, so a path refused
        // by the first check never reaches the second. Both run before the folder is claimed.
        if (options.record) {
            if (const std::string why = whyNotAnOutput(*options.record, options.dataDir, defaultSettingsFile());
                !why.empty())
                return usage("--record " + why);
            if (const std::string why = replay::prepareReplayTarget(*options.record); !why.empty()) return usage(why);
        }
        if (const std::string why = whyLogIsNotOurs(options.dataDir, defaultSettingsFile()); !why.empty())
            return usage(why);
        // The claim is moved into the caller's variable, so the folder is held for as long as the
        // handler's scope lasts. Refusals up to here are bad usage with exit code 2; from here the
        // claim brings its own code.
        claim = claimDataFolder(options.dataDir, kDataFolderWait);
        if (claim.refused()) err << "colourflight: " << claim.refusal << '\n';
        return claim.exitCode;
    }
};

// The settings file matters to the game, not to the store commands.
void loadSettings() {
    // The handlers that call this do so after the claim has succeeded and before their session
    // starts, so the session finds the file's values in GameSettings::current().
    const Log log;
    game::GameSettings::current() = readSettings(defaultSettingsFile(), log);
}

int handlePlay(const Invocation& call) {
    if (!call.words.empty()) return call.usage("'play' got an unexpected argument '" + call.words.front() + "'");
    // Declared outside the `if` below so that it lives until runGame() returns. Inside
    // claimForSession() alone it would let go of the folder before play began.
    DataFolderClaim claim;
    // Zero means the claim was granted and the handler goes on; any other value is the exit code,
    // its message already written.
    if (const int refused = call.claimForSession(claim)) return refused;
    loadSettings();
    return runGame(call.options);
}

int handleStore(const Invocation& call) {
    // The --int and --text values are passed on as optionals, so the store's own parser judges
    // whether they fit the words given.
    const StoreRequestParse store = parseStoreRequest(call.words, call.line.intValue, call.line.textValue);
    if (!store.error.empty()) return call.usage(store.error);
    if (call.lacksDataFolder()) return call.noDataFolder();
    return runStoreCommand(store.request, call.options, call.out, call.err);
}

int handleRun(const Invocation& call) {
    const RunChoiceParse run = parseRunChoice(call.given(), call.words, "run");
    if (!run.error.empty()) return call.usage(run.error);
    // A flag has no text of its own, so its presence is what counts. The same test serves
    // --unlock-all, --novice and --practice elsewhere.
    const bool practice = call.given().has(Option::Practice);
    // Without input a practice takes the ship back at every fall, for ever.
    if (practice && call.options.headless && !call.options.frames)
        return call.usage("'run --practice --headless' never ends on its own: give --frames N");
    if (call.lacksDataFolder()) return call.noDataFolder();
    DataFolderClaim claim;
    if (const int refused = call.claimForSession(claim)) return refused;
    loadSettings();
    return runRunCommand(run.choice, call.options, call.out, call.err, practice);
}

int handleScreenshot(const Invocation& call) {
    const ScreenshotRequestParse screenshot = parseScreenshotRequest(call.given(), call.words);
    if (!screenshot.error.empty()) return call.usage(screenshot.error);
    // Refused here because --headless is a common option, which the check of the run options
    // passes over for every command.
    if (call.options.headless) return call.usage("'screenshot' draws in a hidden window and takes no --headless");
    if (call.lacksDataFolder()) return call.noDataFolder();
    // The PNG's path gets the same check as a recording's, before the claim, so a bad path is
    // reported without waiting for the data folder.
    if (const std::string why = whyNotAnOutput(screenshot.request.file, call.options.dataDir, defaultSettingsFile());
        !why.empty())
        return call.usage("png " + why);
    DataFolderClaim claim;
    if (const int refused = call.claimForSession(claim)) return refused;
    loadSettings();
    return runScreenshotCommand(screenshot.request, call.options, call.err);
}

int handleAutoplay(const Invocation& call) {
    const RunChoiceParse run = parseRunChoice(call.given(), call.words, "autoplay");
    if (!run.error.empty()) return call.usage(run.error);
    if (call.lacksDataFolder()) return call.noDataFolder();
    DataFolderClaim claim;
    if (const int refused = call.claimForSession(claim)) return refused;
    loadSettings();
    // The braces fill AutoplayRequest in order: run, unlockAll, practice. The last two are both
    // bool, so swapping them would still compile and would switch on the wrong one.
    return runAutoplayCommand({run.choice, call.given().has(Option::UnlockAll), call.given().has(Option::Practice)},
                              call.options, call.out, call.err);
}

int handleVerifyLevels(const Invocation& call) {
    if (!call.words.empty())
        return call.usage("'verify-levels' got an unexpected argument '" + call.words.front() + "'");
    // The default takes the same route as a typed range, so parseLevelRange() is the one place
    // that turns the text into levels.
    const std::string levels = call.given()[Option::Levels].value_or("1-30");
    const std::optional<LevelRange> range = parseLevelRange(levels);
    if (!range) return call.usage(badOptionValue(Option::Levels, levels));
    // `attempts` is left at the request's own default and is replaced below only when --attempts
    // was given.
    VerifyLevelsRequest request{*range, call.given().has(Option::Novice)};
    if (const std::optional<std::string>& text = call.given()[Option::Attempts]) {
        // The number is judged before the missing --novice, so a malformed --attempts is named as
        // a bad value even when --novice is absent too.
        const std::optional<int> attempts = parseRangedOption(Option::Attempts, *text);
        if (!attempts) return call.usage(badOptionValue(Option::Attempts, *text));
        if (!request.novice) return call.usage("--attempts is only for 'verify-levels --novice'");
        request.attempts = *attempts;
    }
    return runVerifyLevelsCommand(request, call.options, call.out, call.err);
}

int handleReplay(const Invocation& call) {
    // Exactly one word is wanted. With two or more, words[1] is the first one too many, and it is
    // the one the message quotes.
    if (call.words.size() != 1)
        return call.usage(call.words.empty() ? "'replay' expects the recording's FILE"
                                             : "'replay' got an unexpected argument '" + call.words[1] + "'");
    return runReplayCommand(call.words.front(), call.options, call.out, call.err);
}

// One command as data. Lookup, help text, option checks and dispatch all read these rows, so a new
// command needs a row and a handler and no new branch in the parser.
struct CommandRow {
    // Matched exactly against the command word and quoted in messages. runCommandLine() falls back
    // to "play" and sharedRefusal() compares with "store" and "screenshot", so renaming one of
    // those rows means changing them too.
    std::string_view name;
    // The run options it takes; `runOptions` false: it knows none of them.
    bool runOptions;
    // The rows are initialised in place at namespace scope, so the arrays behind these lists live
    // as long as the table. An initializer_list does not own its elements, and one copied out of a
    // temporary row would be left dangling.
    std::initializer_list<Option> takes;
    bool records;         // --record is for it (screenshot refuses it itself, as not in this build)
    const char* refusal;  // a run option of several other commands given to it; null: none is
    // Joined to the other rows without a separator, so each text must end with its own newline.
    const char* usage;    // its lines of the usage text
    int (*handler)(const Invocation&);
};

// The help lists the commands in this order. The fields are positional, so a new member in
// CommandRow must be added at the same place in every row.
const CommandRow kCommands[] = {
    {"play",
     false,
     {},
     true,
     nullptr,
     "  play                       open the window on the main menu and play (the\n"
     "                             default)\n",
     handlePlay},
    {"store",
     false,
     {},
     true,
     nullptr,
     "  store dump                 every key, sorted: KEY<TAB>int|text<TAB>VALUE\n"
     "                             (\\ tab newline return written as \\\\ \\t \\n \\r)\n"
     "  store get KEY              print the value of KEY; exit 1 when absent\n"
     "  store set KEY --int N      store a 32-bit signed integer\n"
     "  store set KEY --text T     store a text\n"
     "  store wipe                 delete every key\n",
     handleStore},
    {"run",
     true,
     {Option::Level, Option::Ship, Option::Colour, Option::Practice},
     true,
     nullptr,
     "  run --level L [--ship S] [--colour C] [--practice]\n"
     "                             start a run as the menu would (L 1..30, ship S\n"
     "                             0..12, colour C 0..5; default 0) in the window;\n"
     "                             with --headless fly it with no input until it\n"
     "                             ends and print how it ended; --practice flies it\n"
     "                             as a practice (checkpoints, nothing saved)\n",
     handleRun},
    {"screenshot",
     true,
     {Option::Level, Option::Ship, Option::Colour, Option::Scene, Option::Screen, Option::ColourAssist,
      Option::Practice, Option::Pilot, Option::Window},
     true,
     nullptr,
     "  screenshot FILE [--scene mainmenu|gameplay] [--level L] [--ship S] [--colour C]\n"
     "             [--practice] [--pilot] [--window WxH]\n"
     "                             draw the scene (default gameplay, level 1) in a\n"
     "                             hidden 1280x720 window (--window: W x H, say\n"
     "                             390x844 for a phone held upright) for --frames frames\n"
     "                             (default 120) and write the last one to FILE as\n"
     "                             a PNG; needs no display. --screen picks the\n"
     "                             menu's screen: start, title (the start screen\n"
     "                             without the first start's rating question),\n"
     "                             showroom, colours, levels, or a panel: settings,\n"
     "                             reset, share, unlock, offer, trial, bonus, pause;\n"
     "                             --colour-assist draws it as colour assist shows it;\n"
     "                             --pilot: the built-in pilot flies the run meanwhile;\n"
     "                             --practice: the run is a practice\n",
     handleScreenshot},
    {"autoplay",
     true,
     {Option::Level, Option::Ship, Option::Colour, Option::UnlockAll, Option::Practice},
     true,
     nullptr,
     "  autoplay --level L [--ship S] [--colour C] [--unlock-all] [--practice]\n"
     "                             the built-in pilot walks the menu from the start\n"
     "                             screen to ship S, colour C and level L, plays the\n"
     "                             run through real input and prints one line (level,\n"
     "                             ship, colour, outcome, seconds, points earned);\n"
     "                             exit 0 when cleared. --unlock-all first opens every\n"
     "                             locked ship and level. --practice: the pilot\n"
     "                             switches the grid's practice on first and the\n"
     "                             line adds its restarts. In the window it is a demo\n",
     handleAutoplay},
    {"verify-levels",
     true,
     {Option::Levels, Option::Novice, Option::Attempts},
     false,
     "'verify-levels' takes --levels A-B, not a run's options",
     "  verify-levels [--headless] [--levels A-B] [--novice [--attempts N] [--seed S]]\n"
     "                             the pilot plays all 30 levels (or levels A to B)\n"
     "                             with a ship of each\n"
     "                             colour pair and once without input (headless, a\n"
     "                             fresh store in memory each time); prints each\n"
     "                             level's figures and results; exit 0 only when all\n"
     "                             are cleared and none is cleared without input.\n"
     "                             --novice: N attempts a level (default 20) by a\n"
     "                             pilot with a person's timing; prints clear rates\n",
     handleVerifyLevels},
    {"replay",
     false,
     {},
     false,
     nullptr,
     "  replay FILE                play back a recording made with --record (in the\n"
     "                             window, or --headless) from the progress it started\n"
     "                             with, in memory; exit 0 when it ends as recorded\n",
     handleReplay},
};

// Returns a pointer into the static table, or null for an unknown word; the caller turns null into
// the refusal.
const CommandRow* findCommand(std::string_view name) {
    for (const CommandRow& row : kCommands)
        if (row.name == name) return &row;
    return nullptr;
}

bool takes(const CommandRow& row, Option id) {
    for (const Option taken : row.takes)
        if (taken == id) return true;
    return false;
}

std::string usageText() {
    std::string text = kUsageHead;
    for (const CommandRow& row : kCommands) text += row.usage;
    return text + kUsageTail;
}

// Stores one common option's value; false when the value is not acceptable.
bool applyCommonOption(Option id, const std::string& value, CommandLine& line) {
    // Writes straight into the line being parsed. False makes parseCommandLine() report the value
    // with the option's name, so no message is written here.
    CommonOptions& options = line.options;
    switch (id) {
        case Option::Headless:
            options.headless = true;
            return true;
        case Option::NoVsync:
            options.vsync = false;
            return true;
        case Option::Dev:
            options.dev = true;
            return true;
        case Option::Verbose:
            options.verbose = true;
            return true;
        case Option::Help:
            line.help = true;
            return true;
        case Option::Version:
            line.version = true;
            return true;
        case Option::Frames: {
            const auto frames = parseNumber<long>(value);
            // Zero is refused with the negatives: a session of no frames would have nothing to
            // show, and the loops take this as their upper bound.
            if (!frames || *frames <= 0) return false;
            options.frames = *frames;
            return true;
        }
        case Option::FixedDt: {
            const auto seconds = parseNumber<double>(value);
            // The finite test is needed for NaN, for which both comparisons are false, so it would
            // otherwise be accepted. 1.0 itself is allowed, 0 is not.
            if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0 || *seconds > 1.0) return false;
            options.fixedDt = *seconds;
            return true;
        }
        case Option::Seed: {
            const auto seed = parseNumber<std::uint64_t>(value);
            if (!seed) return false;
            options.seed = *seed;
            return true;
        }
        case Option::Platform: {
            const auto platform = parsePlatformProfile(value);
            if (!platform) return false;
            options.platform = *platform;
            return true;
        }
        case Option::Controls: {
            const auto controls = parseControlProfile(value);
            if (!controls) return false;
            options.controls = *controls;
            return true;
        }
        case Option::DataDir:
        case Option::Record:
            // An empty dataDir means "not given" to runCommandLine(), so `--data-dir=` would
            // silently become the default folder if it were let through. For a recording,
            // emplace() first makes an empty path and returns it, so one assignment serves both
            // options.
            if (value.empty()) return false;
            (id == Option::DataDir ? options.dataDir : options.record.emplace()) = value;
            return true;
        case Option::Int: {
            const auto number = parseNumber<std::int32_t>(value);
            if (!number) return false;
            line.intValue = *number;
            return true;
        }
        case Option::Text:
            // Any text is acceptable, the empty one included: `--text=` leaves a value that is
            // present but empty, which differs from no --text at all.
            line.textValue = value;
            return true;
        default:
            return true;  // a run option: read by its command
    }
}

// The value of the option at args[i] (moving i past a value that stands apart),
// or the line saying what is wrong with it.
std::optional<std::string> optionValue(const OptionRow& option, const std::vector<std::string>& args, std::size_t& i,
                                       std::string& error) {
    const std::string& arg = args[i];
    // Only the first '=' divides name and value, so `--text=a=b` gives the value "a=b".
    const std::size_t equals = arg.find('=');
    const std::string name(option.name);
    // No `expects` text marks a flag. A value given to it is an error, yet an empty string is
    // still returned so that the option counts as given: `--help=1` notes the error and prints the
    // help all the same.
    if (!option.expects) {
        if (equals != std::string::npos) error = name + " takes no value, got '" + arg.substr(equals + 1) + "'";
        return std::string();
    }
    // A joined value is taken as it stands, without the check below, so `--text=--ship` is the way
    // to pass a text that looks like an option.
    if (equals != std::string::npos) return arg.substr(equals + 1);
    if (i + 1 >= args.size()) {
        error = name + " expects " + option.expects + ", but nothing follows it";
        return std::nullopt;
    }
    // An option's name is never a value: `--level --ship 3` lacks the level.
    const std::string& next = args[i + 1];
    // The next argument is cut at its '=' first, so `--level --ship=3` is caught as well. On this
    // path `i` stays put and --ship is then parsed in its own turn. Something like `-5` is not an
    // option's name and passes as a value.
    if (findOption(std::string_view(next).substr(0, next.find('=')))) {
        error = name + " expects " + option.expects + ", but the option " + next + " follows it";
        return std::nullopt;
    }
    // Moves the caller's index onto the value, so its loop does not read that argument again as a
    // word or an option.
    return args[++i];
}

// The refusal of the run options the command does not take, or "".
std::string runOptionRefusal(const CommandRow& command, const GivenOptions& given) {
    // Walks the options by their enum value, so these must run from 0 to kOptionCount - 1 without
    // gaps. With several misplaced options the first in enum order is reported, not the first
    // typed.
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const OptionRow& option = optionRow(static_cast<Option>(i));
        if (option.common || !given.has(option.id) || takes(command, option.id)) continue;
        // A command without run options answers as if the option did not exist: `play --level 3`
        // gets "unknown option '--level'".
        if (!command.runOptions) return "unknown option '" + std::string(option.name) + "'";
        const CommandRow* owner = nullptr;
        int owners = 0;
        // Counts the commands that take the option, to choose the most helpful message. `run
        // --levels 1-5` finds one owner and is told that --levels is only for 'verify-levels'.
        // `verify-levels --level 3` finds three (run, screenshot, autoplay) and gets the row's own
        // refusal.
        for (const CommandRow& row : kCommands) {
            if (!takes(row, option.id)) continue;
            owner = &row;
            ++owners;
        }
        if (owners > 1 && command.refusal) return command.refusal;
        // `owner` is the last match in the table, so naming it as the only one is right for a
        // single owner. A command that refuses an option shared by several others needs a
        // `refusal` text in its row.
        if (owner) return std::string(option.name) + " is only for '" + std::string(owner->name) + "'";
    }
    return {};
}

// The checks every command shares, before its handler: "" when the line suits it.
std::string sharedRefusal(const CommandRow& command, const CommandLine& line) {
    const CommonOptions& options = line.options;
    // The store's parser judges these two itself. Elsewhere --int is named first when both were
    // given.
    if (command.name != "store" && (line.intValue || line.textValue))
        return std::string(line.intValue ? "--int" : "--text") + " is only for 'store set'";
    // The window runs on real time; only the headless loop and screenshots step a fixed time.
    if (command.name != "screenshot" && command.name != "store" && options.fixedDt && !options.headless)
        return "--fixed-dt needs --headless: the window runs on real time";
    // Comes before the --record check, so a misplaced run option is the one reported when both are
    // wrong.
    if (const std::string refusal = runOptionRefusal(command, line.given); !refusal.empty()) return refusal;
    if (options.record && !command.records) return "--record is not for '" + std::string(command.name) + "'";
    return {};
}

}  // namespace

CommandLineParse parseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse parse;
    CommandLine& line = parse.commandLine;
    // Later problems are still parsed past, so that --help anywhere wins.
    const auto noteError = [&parse](std::string error) {
        // Keeps the first error, so the user reads about the leftmost problem and not about what
        // followed from it.
        if (parse.error.empty()) parse.error = std::move(error);
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a word, being shorter than two characters. A word such as "-5" would be
        // looked up as an option, so it has to follow "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.words.push_back(arg);
            continue;
        }
        // Reached only while options are still read, so a second "--" is kept as an ordinary word.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::string name = arg.substr(0, arg.find('='));
        const OptionRow* option = findOption(name);
        if (!option) {
            noteError("unknown option '" + name + "'");
            continue;
        }
        std::string error;
        const std::optional<std::string> value = optionValue(*option, args, i, error);
        // An error and a value can come together, as for a flag given a value, so the two are
        // tested apart: the error is noted and the option is still applied. A missing value leaves
        // nothing to apply.
        if (!error.empty()) noteError(error);
        if (!value) continue;
        // A bad value is named first, even in an option given twice.
        const bool repeated = line.given.has(option->id);
        // Set after `repeated` has been read; the other way round every option would look as if it
        // had been given twice.
        line.given.set(option->id, *value);
        if (!applyCommonOption(option->id, *value, line))
            noteError(badOptionValue(option->id, *value));
        else if (repeated)
            noteError(name + " is given more than once");
    }
    return parse;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLineParse parse = parseCommandLine(args);
    const CommandLine& line = parse.commandLine;
    // Help and version are answered before any error, so `--bogus --help` prints the help and
    // returns 0. With both given, help wins.
    if (line.help) {
        out << usageText();
        return 0;
    }
    if (line.version) {
        out << kVersionLine << '\n';
        return 0;
    }
    // Built before the errors are looked at because usage() needs its stream. The words are filled
    // in once the command is known.
    Invocation call{line, line.options, {}, out, err};
    if (!parse.error.empty()) return call.usage(parse.error);
    const std::string name = line.words.empty() ? "play" : line.words.front();
    const CommandRow* command = findCommand(name);
    if (!command) return call.usage("unknown command '" + name + "' (see --help)");
    if (const std::string refusal = sharedRefusal(*command, line); !refusal.empty()) return call.usage(refusal);

    // Filled in after the shared checks, so a refused line never looks up the default. It can
    // still be empty, which is what lacksDataFolder() tests.
    if (call.options.dataDir.empty()) call.options.dataDir = defaultDataDir();
    // The first word is the command itself. The guard matters because begin() + 1 is not valid on
    // the empty list that stands for "play".
    if (!line.words.empty()) call.words.assign(line.words.begin() + 1, line.words.end());
    return command->handler(call);
}

int runCommandLine(int argc, char** argv) {
    // Skips the program's name. With argc 0 there is none, and starting at argv + 1 would put the
    // range's beginning past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return runCommandLine(args, std::cout, std::cerr);
}

}  // namespace cf::app
