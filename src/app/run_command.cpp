// A run started from the command line: played headless until it ends, or in the window.
#include "app/run_command.h"

#include <climits>
#include <ostream>
#include <string_view>

#include "app/run_phase.h"
#include "app/session.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/kv_store.h"
#include "state/game_session.h"

namespace cf::app {
namespace {

// A run has ended once time stands still under one of its end panels (a pause
// also stops time, but shows none of them).
bool runEnded(Engine& engine) {
    const game::playerscript* ship = game::session(engine.runtime()).objplayer.get();
    return ship && engine.time().timeScale() == 0.0f && std::string_view(runOutcome(ship)) != "still flying";
}

}  // namespace

std::string readRunChoice(const GivenOptions& given, RunChoice& choice) {
    const std::pair<Option, int*> targets[] = {
        {Option::Level, &choice.level}, {Option::Ship, &choice.ship}, {Option::Colour, &choice.colour}};
    for (const auto& [id, target] : targets) {
        const std::optional<std::string>& text = given[id];
        if (!text) continue;  // the choice's default
        const std::optional<int> value = parseRangedOption(id, *text);
        if (!value) return badOptionValue(id, *text);
        *target = *value;
    }
    return {};
}

RunChoiceParse parseRunChoice(const GivenOptions& given, const std::vector<std::string>& words,
                              std::string_view command) {
    const std::string quoted = "'" + std::string(command) + "'";
    RunChoiceParse parse;
    if (!words.empty()) {
        parse.error = quoted + " got an unexpected argument '" + words.front() + "'";
    } else if (!given.has(Option::Level)) {
        parse.error = quoted + " expects --level L, a level number from 1 to 30";
    } else {
        parse.error = readRunChoice(given, parse.choice);
    }
    return parse;
}

int runRunCommand(const RunChoice& request, const CommonOptions& options, std::ostream& out, std::ostream& err,
                  bool practice) {
    SessionSetup setup;
    setup.opening = SessionSetup::Opening::Run;
    setup.run = request;
    setup.practice = practice;
    const std::unique_ptr<Session> session = openSession(options, setup, err);
    if (!session) return 1;
    // Headless the run stops once it has ended and its end panel has shown a
    // moment; in the window the player goes on until closing it.
    const bool untilTheEnd = !session->windowed() && !options.frames;
    const long limit = options.frames.value_or(session->windowed() ? LONG_MAX : kMaxRunFrames);
    long frames = 0;
    long endedAt = -1;
    while (frames < limit && session->step()) {
        ++frames;
        if (!untilTheEnd) continue;
        if (endedAt < 0 && runEnded(session->engine())) endedAt = frames;
        if (endedAt >= 0 && frames - endedAt >= kFramesAfterEnd) break;
    }

    const std::string problem = session->finish();
    if (!problem.empty()) err << "colourflight: " << problem << '\n';
    KeyValueStore& store = session->engine().store();
    if (!session->windowed()) {
        out << "level " << request.level << ", ship " << request.ship << ", colour " << request.colour << ": "
            << runOutcome(game::session(session->engine().runtime()).objplayer.get()) << " after " << frames
            << " frames, Mainscore " << store.getInt("Mainscore") << '\n';
    }
    if (session->interrupted()) return session->interruptionExitCode();
    // The store has said why; a run whose progress is not kept did not do its job.
    return store.isPersistent() && problem.empty() ? 0 : 1;
}

}  // namespace cf::app
