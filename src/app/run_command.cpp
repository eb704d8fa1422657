// A run started from the command line, played headless until it ends.
#include "app/run_command.h"

#include <charconv>
#include <ostream>
#include <string_view>

#include "engine/headless/headless_game.h"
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
    int lowest;
    int highest;
    const char* expects;
};

constexpr RunOption kRunOptions[] = {
    {"--level", &RunArguments::level, 1, 30, "a level number from 1 to 30"},
    {"--ship", &RunArguments::ship, 0, 12, "a ship index from 0 to 12"},
    {"--colour", &RunArguments::colour, 0, 5, "a colour index from 0 to 5"},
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

RunRequestParse parseRunRequest(const RunArguments& arguments, const std::vector<std::string>& words) {
    RunRequestParse parse;
    if (!arguments.error.empty()) {
        parse.error = arguments.error;
        return parse;
    }
    if (!words.empty()) {
        parse.error = "'run' got an unexpected argument '" + words.front() + "'";
        return parse;
    }
    if (!arguments.level) {
        parse.error = "'run' expects --level L, a level number from 1 to 30";
        return parse;
    }
    int* targets[] = {&parse.request.level, &parse.request.ship, &parse.request.colour};
    for (std::size_t i = 0; i < std::size(kRunOptions); ++i) {
        const RunOption& option = kRunOptions[i];
        const std::optional<std::string>& text = arguments.*(option.value);
        if (!text) continue;  // the request's default
        const std::optional<int> value = parseIndex(*text);
        if (!value || *value < option.lowest || *value > option.highest) {
            parse.error = std::string(option.name) + " expects " + option.expects + ", got '" + *text + "'";
            return parse;
        }
        *targets[i] = *value;
    }
    return parse;
}

std::unique_ptr<HeadlessGame> openHeadlessGame(const CommonOptions& options, Log& storeLog, const Log::Sink& sink) {
    storeLog.setSink(sink);
    HeadlessOptions headless;
    headless.frameSeconds = options.fixedDt.value_or(headless.frameSeconds);
    headless.platform = options.platform;
    headless.seed = options.seed;
    headless.store = SqliteStore::open(options.dataDir, storeLog);
    auto game = std::make_unique<HeadlessGame>(std::move(headless));
    game->engine().log().setSink(sink);
    game::installGame(game->engine());
    return game;
}

int runRunCommand(const RunRequest& request, const CommonOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.headless) {
        err << "colourflight: the game window is not available in this build; add --headless to play the run without "
               "it\n";
        return 1;
    }
    if (options.record) {
        err << "colourflight: --record is not available in this build\n";
        return 1;
    }
    Log storeLog;
    const auto game = openHeadlessGame(options, storeLog, [&err](std::string_view line) { err << line << '\n'; });
    game::prepareRun(request.level, request.ship, request.colour);
    game->engine().scenes().loadScene(game::kGameplayBuildIndex);

    const long limit = options.frames.value_or(kMaxRunFrames);
    long frames = 0;
    long endedAt = -1;
    while (frames < limit) {
        game->step();
        ++frames;
        if (options.frames) continue;  // a fixed number of frames, whatever happens
        if (endedAt < 0 && runEnded(*game)) endedAt = frames;
        if (endedAt >= 0 && frames - endedAt >= kFramesAfterEnd) break;
    }

    KeyValueStore& store = game->engine().store();
    store.flush();
    out << "level " << request.level << ", ship " << request.ship << ", colour " << request.colour << ": "
        << outcome(game::playerscript::objplayer.get()) << " after " << frames << " frames, Mainscore "
        << store.getInt("Mainscore") << '\n';
    // The store has said why; a run whose progress is not kept did not do its job.
    return store.isPersistent() ? 0 : 1;
}

}  // namespace cf::app
