// A run started from the command line: played headless until it ends, or in the window.
#include "app/run_command.h"

#include "app/platform_services.h"

#include <charconv>
#include <ostream>
#include <string_view>

#include "app/headless_session.h"
#include "app/windowed_game.h"
#include "engine/headless/headless_game.h"
#include "engine/services/store_notice.h"
#include "engine/store/sqlite_store.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "platform/scene_manager.h"
#include "scenes/game_install.h"
#include "scenes/gameplay_scene.h"

namespace cf::app {
namespace {

struct RunOption {
    std::string_view name;
    std::optional<std::string> RunArguments::*value;
    const char* expects;
    int lowest = 0;  // numbers (the first three): the accepted range; words are checked by their command
    int highest = 0;
};

constexpr RunOption kRunOptions[] = {
    {"--level", &RunArguments::level, "a level number from 1 to 30", 1, 30},
    {"--ship", &RunArguments::ship, "a ship index from 0 to 12", 0, 12},
    {"--colour", &RunArguments::colour, "a colour index from 0 to 5", 0, 5},
    {"--scene", &RunArguments::scene, "mainmenu or gameplay"},
    {"--screen", &RunArguments::screen, "start, title, showroom, colours, levels, settings, reset, share, unlock, offer, trial, bonus or pause"},
    {"--levels", &RunArguments::levels, "a level or a range of levels, like 7 or 1-15"},
    {"--attempts", &RunArguments::attempts, "a whole number of attempts from 1 to 10000"},
};

const RunOption* findRunOption(std::string_view name) {
    for (const RunOption& option : kRunOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// The whole text must be the number, as for the common options.
std::optional<int> parseIndex(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool shown(const Ref<GameObject>& panel) {
    const GameObject* object = panel.get();
    return object && object->activeSelf();
}

// How the run stands: the end panel it shows, if any.
const char* outcome(const game::playerscript* ship) {
    if (!ship) return "not started";
    if (shown(ship->FINISH)) return "level cleared";
    if (shown(ship->GAME)) return "game over";
    if (shown(ship->trialthankyoupanel)) return "trial over";
    return "still flying";
}

// A run has ended once time stands still under one of its end panels (a pause
// also stops time, but shows none of them).
bool runEnded(HeadlessGame& game) {
    const game::playerscript* ship = game::playerscript::objplayer.get();
    return ship && game.engine().time().timeScale() == 0.0f && std::string_view(outcome(ship)) != "still flying";
}

}  // namespace

RunArguments extractRunOptions(const std::vector<std::string>& args) {
    RunArguments result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") optionsEnded = true;
        if (!optionsEnded && arg == "--unlock-all") {
            result.unlockAll = true;
            continue;
        }
        if (!optionsEnded && arg == "--novice") {
            result.novice = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const RunOption* option = optionsEnded ? nullptr : findRunOption(std::string_view(arg).substr(0, equals));
        if (!option) {
            result.rest.push_back(arg);
            continue;
        }
        if (equals != std::string::npos) {
            result.*(option->value) = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            result.*(option->value) = args[++i];
        } else if (result.error.empty()) {
            result.error = std::string(option->name) + " expects " + option->expects + ", but nothing follows it";
        }
    }
    return result;
}

std::string badRunOptionValue(std::string_view name, const std::string& value) {
    const RunOption* option = findRunOption(name);
    return std::string(name) + " expects " + (option ? option->expects : "another value") + ", got '" + value + "'";
}

std::string readRunValues(const RunArguments& arguments, RunRequest& request) {
    int* targets[] = {&request.level, &request.ship, &request.colour};
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        const RunOption& option = kRunOptions[i];
        const std::optional<std::string>& text = arguments.*(option.value);
        if (!text) continue;  // the request's default
        const std::optional<int> value = parseIndex(*text);
        if (!value || *value < option.lowest || *value > option.highest) {
            return badRunOptionValue(option.name, *text);
        }
        *targets[i] = *value;
    }
    return {};
}

RunRequestParse parseRunRequest(const RunArguments& arguments, const std::vector<std::string>& words,
                                std::string_view command) {
    const std::string quoted = "'" + std::string(command) + "'";
    RunRequestParse parse;
    if (!arguments.error.empty()) {
        parse.error = arguments.error;
        return parse;
    }
    if (!words.empty()) {
        parse.error = quoted + " got an unexpected argument '" + words.front() + "'";
        return parse;
    }
    if (arguments.scene || arguments.screen) {
        parse.error = std::string(arguments.scene ? "--scene" : "--screen") + " is only for 'screenshot'";
        return parse;
    }
    if (!arguments.level) {
        parse.error = quoted + " expects --level L, a level number from 1 to 30";
        return parse;
    }
    parse.error = readRunValues(arguments, parse.request);
    return parse;
}

std::unique_ptr<HeadlessGame> openHeadlessGame(const CommonOptions& options, Log& storeLog, const Log::Sink& sink,
                                               std::unique_ptr<KeyValueStore> store) {
    storeLog.setSink(sink);
    HeadlessOptions headless;
    headless.frameSeconds = options.fixedDt.value_or(headless.frameSeconds);
    headless.platform = options.platform;
    headless.seed = options.seed;
    // The wall clock starts at the real local time and moves with the frames (a
    // replay sets it from its recording every frame).
    headless.startTicks = SystemClock().nowTicks();
    // A store in memory (a replay's, a level check's) keeps its scores in memory too.
    const bool inMemory = store && !store->isPersistent();
    headless.store = store ? std::move(store) : SqliteStore::open(options.dataDir, storeLog);
    PlatformAds ads = adsFor(options.platform);
    headless.ads = std::move(ads.service);
    // Headless there is no clipboard: a share copies nothing.
    PlatformNative native = nativeFor(options.platform, inMemory ? std::filesystem::path{} : options.dataDir, {});
    headless.native = std::move(native.service);
    auto game = std::make_unique<HeadlessGame>(std::move(headless));
    game->engine().setRunStats(runStatsFor(game->engine().store(), options.dataDir, storeLog));
    attachAds(ads, game->engine());
    attachNative(native, game->engine());
    game->engine().log().setSink(sink);
    game::installGame(game->engine());
    game::startAdService();
    return game;
}

int runRunCommand(const RunRequest& request, const CommonOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.headless) {
        WindowedSession session;
        session.start = request;
        session.progressMustBeKept = true;
        return playWindowed(session, options, err);
    }
    HeadlessSession session(options, err, request);
    HeadlessGame& game = session.game();
    game::prepareRun(request.level, request.ship, request.colour);
    game.engine().scenes().loadScene(game::kGameplayBuildIndex);

    const long limit = options.frames.value_or(kMaxRunFrames);
    long frames = 0;
    long endedAt = -1;
    while (frames < limit && session.step()) {
        ++frames;
        if (options.frames) continue;  // a fixed number of frames, whatever happens
        if (endedAt < 0 && runEnded(game)) endedAt = frames;
        if (endedAt >= 0 && frames - endedAt >= kFramesAfterEnd) break;
    }

    const std::string problem = session.finish();
    if (!problem.empty()) err << "colourflight: " << problem << '\n';
    KeyValueStore& store = game.engine().store();
    out << "level " << request.level << ", ship " << request.ship << ", colour " << request.colour << ": "
        << outcome(game::playerscript::objplayer.get()) << " after " << frames << " frames, Mainscore "
        << store.getInt("Mainscore") << '\n';
    if (session.interrupted()) return session.interruptionExitCode();
    // The store has said why; a run whose progress is not kept did not do its job.
    return store.isPersistent() && problem.empty() ? 0 : 1;
}

}  // namespace cf::app
