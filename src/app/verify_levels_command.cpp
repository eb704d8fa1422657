// Every level flown by the pilot, and once by nobody.
#include "app/verify_levels_command.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/pilot_feel.h"
#include "app/run_command.h"
#include "app/session.h"
#include "content/level_data.h"
#include "content/level_figures.h"
#include "engine/store/memory_store.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/RunStars.h"
#include "gameplay/playerscript.h"
#include "pilot/novice_pilot.h"
#include "pilot/pilot.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "scenes/gameplay_tuning.h"
#include "state/game_session.h"

namespace cf::app {

namespace {

// `flies` has two uses: it tells the pilot whether to steer, and it is the expected outcome, as a
// level passes only when the flyers that steer clear it and the one that does not fails to.
struct Flyer {
    const char* label;
    int ship;
    int colour;
    bool flies;
};

// A ship and colour of each pair (red/orange, blue/green, black/purple), then nobody.
constexpr Flyer kFlyers[] = {
    {"red/orange", 0, 0, true},
    {"blue/green", 4, 3, true},
    {"black/purple", 9, 5, true},
    {"no input", 0, 0, false},
};

struct RunResult {
    RunEnd end = RunEnd::None;
    double seconds = 0.0;    // game seconds from the run's start to its end
    float reachedZ = 0.0f;   // m, the ship's centre when the run ended
    int interruptedBy = 0;   // the exit code after Ctrl+C or SIGTERM; 0 when not
    int stars = 0;           // the stars the run records keep for the level afterwards
    unsigned starMask = 0;   // which (bit i: the i-th star)
    unsigned takenMask = 0;  // the stars the ship flew through, whether the run cleared or not
};

// A practice flown to its finish: each stretch between two checkpoints (the last
// one's up to the finish), how often it was begun (from its checkpoint, after a
// restart or flown into) and how often it was flown through.
struct PracticeResult {
    std::vector<int> tries, clears;  // by stretch
    int restarts = 0;
    bool finished = false;
    int interruptedBy = 0;
};

// A practice gives up after this many restarts (and counts as not finished).
constexpr int kMaxPracticeRestarts = 500;

// A headless run on a fresh store in memory, with the game's log kept off the terminal.
std::unique_ptr<Session> openRun(const CommonOptions& options, int level, const Flyer& flyer, bool practice) {
    std::ostringstream quiet;
    CommonOptions headless = options;
    headless.headless = true;
    SessionSetup setup;
    setup.opening = SessionSetup::Opening::Run;
    setup.run = {level, flyer.ship, flyer.colour};
    setup.practice = practice;
    setup.store = [] { return std::make_unique<MemoryStore>(); };
    return openSession(headless, setup, quiet);  // headless always opens
}

pilot::PilotPlan runPlan(int level, const Flyer& flyer) {
    pilot::PilotPlan plan;
    plan.level = level;
    plan.ship = flyer.ship;
    plan.colour = flyer.colour;
    plan.throughMenu = false;
    plan.fly = flyer.flies;
    return plan;
}

// One run; `noviceSeed` given, the novice flies it instead of the exact pilot;
// `takeStars` off, the pilot jumps for no star.
RunResult flyOnce(const CommonOptions& options, int level, const Flyer& flyer,
                  std::optional<std::uint64_t> noviceSeed = std::nullopt, bool takeStars = true) {
    const std::unique_ptr<Session> opened = openRun(options, level, flyer, false);
    Session& session = *opened;
    std::unique_ptr<pilot::RunFlyer> flying;
    pilot::FlightFeel feel = pilotFeel();
    feel.takeStars = takeStars;
    if (noviceSeed)
        flying = std::make_unique<pilot::NovicePilot>(feel, pilot::NoviceSkill{}, *noviceSeed);
    else
        flying = std::make_unique<pilot::FlightController>(feel);
    pilot::Pilot pilot(session.engine(), runPlan(level, flyer), std::move(flying));
    RunResult result;
    for (long frame = 0; frame < kMaxRunFrames && session.watch().end() == RunEnd::None; ++frame) {
        pilot.act();
        if (!session.step()) {
            result.interruptedBy = session.interruptionExitCode();
            break;
        }
    }
    result.reachedZ = pilot.lastShip().centre.z;
    result.starMask = session.engine().runStats().stars(level);
    if (const auto& ship = game::session(session.engine().runtime()).objplayer)
        if (const auto* stars = ship->gameObject().getComponent<game::RunStars>()) result.takenMask = stars->taken();
    result.stars = std::popcount(result.starMask);
    result.end = session.watch().end();
    const RunWatch& watch = session.watch();
    result.seconds =
        (watch.end() != RunEnd::None ? watch.endTime() : session.engine().time().time()) - pilot.runStartTime();
    return result;
}

const game::PracticeRun* practiceOf(Session& session) {
    const Scene* scene = session.engine().scenes().activeScene();
    const GameObject* object = scene ? scene->find("PracticeRun") : nullptr;
    return object ? object->getComponent<game::PracticeRun>() : nullptr;
}

// The novice flies a practice of `level` as a player would, from the start to the
// finish, put back at the last checkpoint after every crash; it leaves the stars
// (a practice keeps none).
PracticeResult flyPractice(const CommonOptions& options, int level, std::uint64_t noviceSeed) {
    const std::unique_ptr<Session> opened = openRun(options, level, kFlyers[0], true);
    Session& session = *opened;
    pilot::FlightFeel feel = pilotFeel();
    feel.takeStars = false;
    pilot::Pilot pilot(session.engine(), runPlan(level, kFlyers[0]),
                       std::make_unique<pilot::NovicePilot>(feel, pilot::NoviceSkill{}, noviceSeed));
    PracticeResult result;
    const std::vector<game::Checkpoint>* checkpoints = nullptr;
    std::size_t stretch = 0;
    const auto enter = [&](std::size_t index) {  // flown through every stretch before `index`
        for (; stretch < index; ++stretch) {
            ++result.clears[stretch];
            ++result.tries[stretch + 1];
        }
    };
    const long frameLimit = kMaxRunFrames * 20;
    for (long frame = 0; frame < frameLimit && session.watch().end() == RunEnd::None; ++frame) {
        pilot.act();
        if (!session.step()) {
            result.interruptedBy = session.interruptionExitCode();
            return result;
        }
        const game::PracticeRun* practice = practiceOf(session);
        if (!practice || !practice->active()) continue;
        if (!checkpoints) {
            checkpoints = &practice->checkpointsByLevel[static_cast<std::size_t>(level - 1)];
            result.tries.assign(checkpoints->size(), 0);
            result.clears.assign(checkpoints->size(), 0);
            result.tries[0] = 1;
        }
        const auto& ship = game::session(session.engine().runtime()).objplayer;
        if (!ship) continue;
        const float z = ship->transform().position().z;
        std::size_t reached = stretch;
        while (reached + 1 < checkpoints->size() && z >= (*checkpoints)[reached + 1].z) ++reached;
        enter(reached);
        if (practice->restarts() > result.restarts) {
            result.restarts = practice->restarts();
            ++result.tries[stretch];  // begun again from its checkpoint
            if (result.restarts > kMaxPracticeRestarts) return result;
        }
    }
    if (checkpoints && session.watch().end() == RunEnd::Cleared) {
        ++result.clears[stretch];
        result.finished = true;
    }
    return result;
}

std::string cell(const RunResult& run, float finishZ) {
    char text[48];
    if (run.end == RunEnd::Cleared) {
        std::snprintf(text, sizeof text, "cleared %5.1fs %d*", run.seconds, run.stars);
    } else {
        const float percent = finishZ > 0.0f ? 100.0f * run.reachedZ / finishZ : 0.0f;
        std::snprintf(text, sizeof text, "%s at %3.0f%%", run.end == RunEnd::None ? "timed out" : runEndWord(run.end),
                      std::clamp(percent, 0.0f, 100.0f));
    }
    return text;
}

// A seed of its own for every attempt, from the command's seed, the level and the
// attempt's number (splitmix64's mixing): a level's attempts fly the same whatever
// range of levels is asked for.
std::uint64_t attemptSeed(std::uint64_t seed, int level, int attempt) {
    // Level 2, attempt 0 gives the multiplier 200007. Level 1 would reach the same number at
    // attempt 100003, so seeds differ between levels as long as a level has no more than 100003
    // attempts. The unsigned arithmetic wraps, as the mixing intends.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(level * 100003 + attempt + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int flyNovice(const VerifyLevelsRequest& request, const CommonOptions& options, std::ostream& out) {
    const auto started = std::chrono::steady_clock::now();
    char line[320];
    std::snprintf(line, sizeof line, "novice pilot, %d attempts a level, seed %llu, ship red/orange\n",
                  request.attempts, static_cast<unsigned long long>(options.seed));
    out << line;
    out << "rate: runs cleared going for the stars; no stars: the same attempts leaving them; practice: the "
           "clear rate of the level's hardest stretch between two checkpoints (or the last one and the "
           "finish) over practices flown to the finish, one an attempt; restarts: a practice's mean; star "
           "kept: by a clearing run; star taken: in any run\n";
    std::snprintf(line, sizeof line, "%-5s %-22s %9s %6s %7s %8s %5s %9s %9s %9s %9s %8s %8s %17s %17s\n", "level",
                  "name", "cleared", "rate", "wrong", "obstacle", "fell", "timed out", "reached", "no stars",
                  "practice", "at", "restarts", "star kept 1/2/3", "star taken 1/2/3");
    out << line;
    double gameSeconds = 0.0;
    const auto percent = [&](int count) { return 100.0 * count / request.attempts; };
    for (const game::LevelData& level : game::builtInLevels()) {
        if (level.number < request.range.first || level.number > request.range.last) continue;
        int ends[static_cast<int>(RunEnd::Fell) + 1] = {};  // by RunEnd
        float reachedSum = 0.0f;
        int clearedWithoutStars = 0;
        int kept[3] = {};                // each star, kept by a clearing run
        int taken[3] = {};               // each star, flown through in a run whatever its end
        std::vector<int> tries, clears;  // by practice stretch, over all practices
        int restarts = 0, finished = 0;
        for (int attempt = 0; attempt < request.attempts; ++attempt) {
            const std::uint64_t seed = attemptSeed(options.seed, level.number, attempt);
            // The same attempt twice: going for the stars, and leaving them.
            const RunResult run = flyOnce(options, level.number, kFlyers[0], seed);
            if (run.interruptedBy) return run.interruptedBy;
            const RunResult plain = flyOnce(options, level.number, kFlyers[0], seed, false);
            if (plain.interruptedBy) return plain.interruptedBy;
            clearedWithoutStars += plain.end == RunEnd::Cleared ? 1 : 0;
            for (int s = 0; s < 3; ++s) {
                kept[s] += (run.starMask >> s) & 1u ? 1 : 0;
                taken[s] += (run.takenMask >> s) & 1u ? 1 : 0;
            }
            gameSeconds += plain.seconds;
            gameSeconds += run.seconds;
            ++ends[static_cast<int>(run.end)];
            reachedSum += level.finishZ > 0.0f ? std::clamp(run.reachedZ / level.finishZ, 0.0f, 1.0f) : 0.0f;
            // And a practice of its own.
            const PracticeResult practice = flyPractice(options, level.number, seed ^ 0x5eedu);
            if (practice.interruptedBy) return practice.interruptedBy;
            tries.resize(std::max(tries.size(), practice.tries.size()));
            clears.resize(tries.size());
            for (std::size_t i = 0; i < practice.tries.size(); ++i) {
                tries[i] += practice.tries[i];
                clears[i] += practice.clears[i];
            }
            restarts += practice.restarts;
            finished += practice.finished ? 1 : 0;
        }
        // The hardest stretch: the lowest share of its tries flown through.
        double hardest = 1.0;
        std::size_t hardestAt = 0;
        for (std::size_t i = 0; i < tries.size(); ++i)
            if (tries[i] > 0 && static_cast<double>(clears[i]) / tries[i] < hardest)
                hardest = static_cast<double>(clears[i]) / tries[i], hardestAt = i;
        const std::vector<game::Checkpoint> checkpoints = game::practiceCheckpoints(
            level, game::tuning::kMoveSpeed, game::tuning::kShipStart.z, game::tuning::kShipCollider.z / 2);
        const float hardestZ = hardestAt < checkpoints.size() ? checkpoints[hardestAt].z : 0.0f;
        char practiceCell[24];
        if (finished == request.attempts)
            std::snprintf(practiceCell, sizeof practiceCell, "%.1f%%", 100.0 * hardest);
        else
            std::snprintf(practiceCell, sizeof practiceCell, "%d/%d done", finished, request.attempts);
        const int cleared = ends[static_cast<int>(RunEnd::Cleared)];
        std::snprintf(line, sizeof line,
                      "%-5d %-22.22s %4d/%-4d %5.0f%% %7d %8d %5d %9d %8.0f%% %8.0f%% %9s %7.0f%% %8.1f "
                      "%5.0f%% %4.0f%% %4.0f%% %5.0f%% %4.0f%% %4.0f%%\n",
                      level.number, level.name.c_str(), cleared, request.attempts, percent(cleared),
                      ends[static_cast<int>(RunEnd::WrongColour)], ends[static_cast<int>(RunEnd::Obstacle)],
                      ends[static_cast<int>(RunEnd::Fell)], ends[static_cast<int>(RunEnd::None)],
                      100.0f * reachedSum / static_cast<float>(request.attempts), percent(clearedWithoutStars),
                      practiceCell, level.finishZ > 0.0f ? 100.0 * hardestZ / level.finishZ : 0.0,
                      static_cast<double>(restarts) / request.attempts, percent(kept[0]), percent(kept[1]),
                      percent(kept[2]), percent(taken[0]), percent(taken[1]), percent(taken[2]));
        out << line << std::flush;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::snprintf(line, sizeof line, "%.1f s wall, %.0f game seconds of runs (%.0f per wall second)\n", wall,
                  gameSeconds, wall > 0.0 ? gameSeconds / wall : 0.0);
    out << line;
    return 0;
}

}  // namespace

// "7" has no dash, so the whole text is the first number and also the last: 7 to 7. "3-12" splits
// at the first dash. "9-2" and "3-40" give nothing.
std::optional<LevelRange> parseLevelRange(const std::string& text) {
    const auto number = [](std::string_view digits) { return parseNumber<int>(digits); };
    const std::size_t dash = text.find('-');
    const std::optional<int> first = number(std::string_view(text).substr(0, dash));
    const std::optional<int> last = dash == std::string::npos ? first : number(std::string_view(text).substr(dash + 1));
    // Three comparisons suffice: first is at least 1, last at most 30, and first not above last,
    // which together keep both within 1 to 30.
    if (!first || !last || *first < 1 || *last > 30 || *first > *last) return std::nullopt;
    return LevelRange{*first, *last};
}

int runVerifyLevelsCommand(const VerifyLevelsRequest& request, const CommonOptions& options, std::ostream& out,
                           std::ostream& err) {
    const auto& levels = game::builtInLevels();
    if (levels.size() != 30) {
        err << "colourflight: only " << levels.size() << " of 30 levels could be read\n";
        return 1;
    }
    if (request.novice) return flyNovice(request, options, out);
    const LevelRange& range = request.range;
    const auto started = std::chrono::steady_clock::now();
    char line[512];
    std::snprintf(line, sizeof line, "%-5s %-22s %7s %6s %7s %4s %4s %14s %14s %14s %5s  %-19s %-19s %-19s %-19s %s\n",
                  "level", "name", "length", "time", "sw/min", "gaps", "obst", "shortest gap s", "first action s",
                  "longest idle s", "stars", kFlyers[0].label, kFlyers[1].label, kFlyers[2].label, kFlyers[3].label,
                  "verdict");
    out << line;
    int failed = 0;
    double gameSeconds = 0.0;
    int checked = 0;
    for (const game::LevelData& level : levels) {
        if (level.number < range.first || level.number > range.last) continue;
        ++checked;
        const game::LevelFigures figures = game::levelFigures(
            level, game::tuning::kMoveSpeed, game::tuning::kShipStart.z, game::tuning::kShipCollider.z / 2);
        std::string cells[std::size(kFlyers)];
        bool ok = true;
        for (std::size_t i = 0; i < std::size(kFlyers); ++i) {
            const RunResult run = flyOnce(options, level.number, kFlyers[i]);
            if (run.interruptedBy) return run.interruptedBy;
            gameSeconds += run.seconds;
            cells[i] = cell(run, level.finishZ);
            const bool cleared = run.end == RunEnd::Cleared;
            if (cleared != kFlyers[i].flies) ok = false;
            // A pilot that clears takes every star: each is proven takeable in a run that clears.
            if (kFlyers[i].flies && run.stars != static_cast<int>(level.stars.size())) ok = false;
        }
        if (!ok) ++failed;
        std::snprintf(
            line, sizeof line,
            "%-5d %-22.22s %6.0fm %5.1fs %7.1f %4d %4d %14.2f %14.2f %14.2f %5zu  %-19s %-19s %-19s %-19s %s\n",
            level.number, level.name.c_str(), figures.length, figures.seconds, figures.switchesPerMinute, figures.gaps,
            figures.obstacles, figures.shortestReaction, figures.firstAction, figures.longestIdle, level.stars.size(),
            cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str(), ok ? "ok" : "FAIL");
        out << line << std::flush;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::snprintf(line, sizeof line, "%zu levels, %d failed, %.1f s wall, %.0f game seconds (%.0f per wall second)\n",
                  static_cast<std::size_t>(checked), failed, wall, gameSeconds, wall > 0.0 ? gameSeconds / wall : 0.0);
    out << line;
    return failed == 0 ? 0 : 1;
}

}  // namespace cf::app
