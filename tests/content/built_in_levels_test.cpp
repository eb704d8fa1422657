// The 30 levels compiled into the game: they parse, they keep the design rules, and
// the design check flies them (and fails them when nobody plays).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/embedded_levels.h"
#include "content/level_data.h"
#include "content/level_figures.h"
#include "flight_check.h"
#include "scenes/gameplay_tuning.h"
#include "store/temp_dir.h"

namespace cf::game {
namespace {

using Kind = TrackPiece::Kind;
constexpr int kLevelCount = 30;
constexpr float kEpsilon = 1e-3f;

// The level files beside the sources (this file is tests/content/...).
std::filesystem::path levelFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels";
}

TEST(BuiltInLevels, AreTheThirtyFilesByteForByteAndAllParse) {
    const auto embedded = embeddedLevels();
    ASSERT_EQ(embedded.size(), static_cast<std::size_t>(kLevelCount));
    for (std::size_t i = 0; i < embedded.size(); ++i) {
        const std::string expectedName = "level" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + ".json";
        EXPECT_EQ(embedded[i].fileName, expectedName);
        EXPECT_EQ(embedded[i].json, cf::test::readBytes(levelFolder() / expectedName)) << expectedName;
        const LevelLoad load = parseLevel(embedded[i].json, std::string(embedded[i].fileName));
        EXPECT_EQ(load.error, "");
    }
    const auto& levels = builtInLevels();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelCount));
    std::set<std::string> names;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
        EXPECT_TRUE(names.insert(levels[i].name).second) << "level " << i + 1 << " repeats the name " << levels[i].name;
    }
    EXPECT_EQ(&builtInLevels(), &levels);  // parsed once
}

struct Layout {
    std::vector<const TrackPiece*> surfaces, obstacles, finishes;
};

Layout layoutOf(const LevelData& level) {
    Layout layout;
    for (const TrackPiece& piece : level.pieces) {
        if (piece.kind == Kind::Surface) layout.surfaces.push_back(&piece);
        if (piece.kind == Kind::Obstacle) layout.obstacles.push_back(&piece);
        if (piece.kind == Kind::Finish) layout.finishes.push_back(&piece);
    }
    return layout;
}

float nearEnd(const TrackPiece& p) { return p.center.z - p.size.z / 2; }
float farEnd(const TrackPiece& p) { return p.center.z + p.size.z / 2; }
float top(const TrackPiece& p) { return p.center.y + p.size.y / 2; }
float bottom(const TrackPiece& p) { return p.center.y - p.size.y / 2; }

// The surface a piece stands on: its top is the piece's bottom and it holds the piece's length.
const TrackPiece* standsOn(const Layout& layout, const TrackPiece& piece) {
    for (const TrackPiece* s : layout.surfaces)
        if (std::abs(top(*s) - bottom(piece)) < kEpsilon && nearEnd(*s) <= nearEnd(piece) + kEpsilon &&
            farEnd(piece) <= farEnd(*s) + kEpsilon)
            return s;
    return nullptr;
}

float flightSeconds(const LevelData& level) { return (level.finishZ - tuning::kShipStart.z) / tuning::kMoveSpeed; }

// A shipped level that does not parse stops the game loudly, naming the file,
// instead of leaving a gap in the level list.
TEST(BuiltInLevels, AShippedLevelThatDoesNotParseIsAFaultNotAGap) {
    const auto embedded = embeddedLevels();
    ASSERT_GE(embedded.size(), 3u);
    const EmbeddedLevel broken[] = {embedded[0], {"level02.json", "{\"name\": \"half a file\""}, embedded[2]};
    try {
        parseShippedLevels(broken);
        ADD_FAILURE() << "a broken level was passed over";
    } catch (const std::logic_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("level02.json"), std::string::npos) << fault.what();
    }
    EXPECT_EQ(parseShippedLevels(embedded.first(2)).size(), 2u);
}

TEST(BuiltInLevels, KeepTheDesignRules) {
    for (const LevelData& level : builtInLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const Layout layout = layoutOf(level);
        ASSERT_FALSE(layout.surfaces.empty());

        const TrackPiece& first = *layout.surfaces.front();
        EXPECT_EQ(first.built, TrackPiece::Built::Green);
        EXPECT_LE(nearEnd(first), 0.0f);
        EXPECT_GE(farEnd(first), tuning::kShipStart.z + tuning::kShipCollider.z / 2);
        EXPECT_EQ(top(first), 0.0f);

        float highest = 0.0f;
        for (std::size_t i = 0; i < layout.surfaces.size(); ++i) {
            const TrackPiece& here = *layout.surfaces[i];
            EXPECT_GE(top(here), 0.0f) << "surface " << i + 1;
            EXPECT_LE(top(here), 5.0f) << "surface " << i + 1;
            EXPECT_EQ(here.size.x, tuning::kTrackWidth);
            EXPECT_EQ(here.size.y, tuning::kBlockThickness);
            highest = std::max(highest, top(here));
            if (i + 1 == layout.surfaces.size()) break;
            const TrackPiece& next = *layout.surfaces[i + 1];
            const float gap = nearEnd(next) - farEnd(here);
            EXPECT_GE(gap, -kEpsilon) << "surfaces " << i + 1 << " and " << i + 2 << " overlap";
            if (gap > kEpsilon) {
                EXPECT_LE(gap, 8.0f) << "gap after surface " << i + 1;
                EXPECT_GE(next.size.z, 6.0f) << "landing surface " << i + 2;
            }
            if (top(next) > top(here) + kEpsilon) {
                EXPECT_GT(gap, kEpsilon) << "a step up onto surface " << i + 2 << " without a gap to jump it";
                EXPECT_LE(top(next) - top(here), 1.5f + kEpsilon) << "step up onto surface " << i + 2;
            }
        }
        // A full jump from the highest block stays clear of the ceiling.
        EXPECT_LT(highest + tuning::kFullJumpApex + tuning::kShipCollider.y, tuning::kCeiling);

        const float spacing = level.number >= 25 ? 7.0f : 10.0f;
        for (std::size_t i = 0; i < layout.obstacles.size(); ++i) {
            const TrackPiece& o = *layout.obstacles[i];
            EXPECT_GE(o.size.y, 0.5f) << "obstacle " << i + 1;
            EXPECT_LE(o.size.y, 1.5f) << "obstacle " << i + 1;
            EXPECT_TRUE(standsOn(layout, o)) << "obstacle " << i + 1 << " stands on no surface";
            if (i > 0) {
                EXPECT_GE(o.center.z - layout.obstacles[i - 1]->center.z, spacing)
                    << "obstacles " << i << " and " << i + 1;
            }
        }

        ASSERT_EQ(layout.finishes.size(), 1u);
        EXPECT_EQ(&level.pieces.back(), layout.finishes.front());
        EXPECT_TRUE(standsOn(layout, *layout.finishes.front())) << "the finish stands on no surface";
        EXPECT_EQ(level.finishZ, nearEnd(*layout.finishes.front()));

        const float seconds = flightSeconds(level);
        EXPECT_GE(seconds, 25.0f);
        EXPECT_LE(seconds, 90.0f);
        if (level.number == 1) {
            EXPECT_LE(seconds, 40.0f);
        }
        if (level.number >= 20) {
            EXPECT_GE(seconds, 60.0f);
        }
    }
}

// The flights here check geometry against the jump arc; whether the game itself
// flies each level is the built-in pilot's check, through real input and physics.
TEST(BuiltInLevels, AreFlownByTheIdealPlayerAndFailedByNoInput) {
    for (const LevelData& level : builtInLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const test::Flight ideal = test::fly(level, test::Player::Ideal);
        EXPECT_EQ(test::endName(ideal.end), std::string("finished")) << ideal.detail << " at z " << ideal.z;
        // Time enough to press the colour button between two blocks that need different colours.
        EXPECT_GE(ideal.shortestSwitchWindow, 0.3f);
        // Room to settle after a landing before the next gap must be jumped.
        EXPECT_GE(ideal.shortestRunUpToGap, 5.0f);

        // A player a little early or late on every jump still gets through.
        for (const float lateBy : {-0.1f, 0.1f}) {
            const test::Flight off = test::fly(level, test::Player::Ideal, lateBy);
            EXPECT_EQ(test::endName(off.end), std::string("finished"))
                << "taking off " << lateBy << " s late: " << off.detail << " at z " << off.z;
        }

        const test::Flight none = test::fly(level, test::Player::NoInput);
        EXPECT_NE(none.end, test::Flight::End::Finished);
        EXPECT_LT(none.z, level.finishZ - 100.0f) << "doing nothing gets " << none.z << " m far";
    }
}

// Something to do soon after going live on every level, and from level 4 on never
// more than 4 s without a jump or a switch (the track's figures, not a pilot's).
TEST(BuiltInLevels, AskForTheFirstDecisionWithinThreeSecondsAndLeaveNoLongIdle) {
    for (const LevelData& level : builtInLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        const LevelFigures figures =
            levelFigures(level, tuning::kMoveSpeed, tuning::kShipStart.z, tuning::kShipCollider.z / 2);
        EXPECT_LE(figures.firstAction, 3.0f);
        if (level.number > 3) {
            EXPECT_LE(figures.longestIdle, 4.0f);
        }
    }
}

// What a player must do per minute of flight: colour changes between blocks, gaps,
// obstacles and height changes.
float eventsPerMinute(const LevelData& level) {
    const Layout layout = layoutOf(level);
    int events = static_cast<int>(layout.obstacles.size());
    for (std::size_t i = 0; i + 1 < layout.surfaces.size(); ++i) {
        const TrackPiece& here = *layout.surfaces[i];
        const TrackPiece& next = *layout.surfaces[i + 1];
        if (next.built != here.built) ++events;
        if (nearEnd(next) - farEnd(here) > kEpsilon) ++events;
        if (std::abs(top(next) - top(here)) > kEpsilon) ++events;
    }
    return static_cast<float>(events) * 60.0f / flightSeconds(level);
}

TEST(BuiltInLevels, GetHarderLevelByLevel) {
    const auto& levels = builtInLevels();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelCount));
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_GE(eventsPerMinute(levels[i]), 0.95f * eventsPerMinute(levels[i - 1]))
            << "level " << i + 1 << " is calmer than level " << i;
    // Level 1 asks for something every 4 s from the start; the last level for more than three times as much.
    EXPECT_GT(eventsPerMinute(levels.back()), 3 * eventsPerMinute(levels.front()));
}

}  // namespace
}  // namespace cf::game

namespace cf::game {
namespace {

// A person can learn every level: no two decisions (a gap's edge, an obstacle, the
// other colour) come closer than 0.35 s at the run's speed.
TEST(BuiltInLevels, LeaveAtLeastAThirdOfASecondBetweenTwoDecisions) {
    for (const LevelData& level : builtInLevels()) {
        const LevelFigures figures = levelFigures(level, 15.0f, 2.0f, 1.0f);
        EXPECT_GE(figures.shortestReaction, 0.35f) << "level " << level.number;
    }
}

// Each shipped level has its three stars over the track before the finish; that
// each can be taken in a run that clears is the pilot's to show (verify-levels).
TEST(BuiltInLevels, HaveThreeStarsEachBeforeTheFinish) {
    for (const LevelData& level : builtInLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        EXPECT_EQ(level.stars.size(), kStarsPerLevel);
        for (const Vec3& star : level.stars) EXPECT_LT(star.z, level.finishZ);
    }
}

}  // namespace
}  // namespace cf::game
