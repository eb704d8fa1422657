// The level loader: what a well-formed file becomes, and the one line a broken one gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "level_text.h"
#include "store/temp_dir.h"

namespace cf::game {

// The kind's numeric value picks the word, so the array has to keep the order of TrackPiece::Kind,
// and a new kind needs its word here or the index runs past the end. It stands in cf::game,
// outside the unnamed namespace, so that argument-dependent lookup finds it when an assertion
// message prints a piece.
std::ostream& operator<<(std::ostream& out, const TrackPiece& piece) {
    const char* kinds[] = {"surface", "obstacle", "finish"};
    return out << kinds[static_cast<int>(piece.kind)] << (piece.built == TrackPiece::Built::Green ? " green" : " blue")
               << " at (" << piece.center.x << ", " << piece.center.y << ", " << piece.center.z << ") size ("
               << piece.size.x << ", " << piece.size.y << ", " << piece.size.z << ")";
}

namespace {

using namespace test;
using Kind = TrackPiece::Kind;
using Built = TrackPiece::Built;

// Compares floats exactly, with no tolerance. That works because the expected values are halves,
// quarters and eighths, such as 1.75 or 0.375, which a float holds without rounding. A field added
// to TrackPiece has to be compared here too, or these tests will not notice it.
bool samePiece(const TrackPiece& a, const TrackPiece& b) {
    return a.kind == b.kind && a.built == b.built && a.center == b.center && a.size == b.size;
}

// A small level touching every field: default and explicit heights, obstacle
// defaults and overrides (listed out of order), a finish short of the last block.
const std::string kSmallLevel = R"({
  "level": 3,
  "name": "Small",
  "note": "for the loader test",
  "start": -5,
  "track": [
    { "kind": "surface", "length": 20, "colour": "green" },
    { "kind": "gap", "length": 4, "note": "the only gap" },
    { "kind": "surface", "length": 30, "colour": "blue", "height": 1.5,
      "obstacles": [ { "at": 20, "height": 0.5, "colour": "green", "x": 1, "width": 2, "length": 2 },
                     { "at": 10, "height": 1 } ],
      "finish": { "at": 25 } },
    { "kind": "surface", "length": 10, "colour": "green" }
  ]
})";

// The source name is only a label here, as the text is passed in directly, but its number has to
// agree with the "level" field. Positions follow from adding up segment lengths from "start": the
// blue block begins at -5 + 20 + 4 = 19, so its obstacle at 10 is centred on z 29 and the one at
// 20 on z 39.
TEST(LevelLoader, ASmallLevelBecomesExactlyItsPieces) {
    const LevelLoad load = parseLevel(kSmallLevel, "level03.json");
    // Stops the test on a parse error, because the lines below dereference load.level.
    ASSERT_TRUE(load.level) << load.error;
    EXPECT_EQ(load.error, "");
    const LevelData& level = *load.level;
    EXPECT_EQ(level.number, 3);
    EXPECT_EQ(level.name, "Small");
    // The finish line is the near face of the gate, not its centre: 19 + 25 = 44 is the centre,
    // and half of the 1 m depth comes off.
    EXPECT_EQ(level.finishZ, 43.5f);
    // z: the first block spans -5..15, the gap 15..19, the blue block 19..49, the last 49..59.
    const std::vector<TrackPiece> expected = {
        {Kind::Surface, Built::Green, {0, -0.5f, 5}, {4, 1, 20}},
        {Kind::Surface, Built::Blue, {0, 1, 34}, {4, 1, 30}},
        {Kind::Surface, Built::Green, {0, 1, 54}, {4, 1, 10}},  // keeps the height before it
        {Kind::Obstacle, Built::Blue, {0, 2, 29}, {4, 1, 1}},   // the colour of its block
        {Kind::Obstacle, Built::Green, {1, 1.75f, 39}, {2, 0.5f, 2}},
        {Kind::Finish, Built::Green, {0, 3.5f, 44}, {4, 4, 1}},
    };
    // The loop indexes both lists, so a different count must end the test first. The order is
    // compared as well: surfaces along the track, then obstacles by their distance (10 before 20,
    // though the file lists them the other way round), then the finish, although its block is not
    // the last. The gap leaves no piece.
    ASSERT_EQ(level.pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(samePiece(level.pieces[i], expected[i]))
            << "piece " << i << ": " << level.pieces[i] << ", expected " << expected[i];
}

// A star's height counts from the top of its segment, and x is 0 unless given.
TEST(LevelLoader, StarsStandOverTheirSegmentInTheOrderOfTheTrack) {
    // Blocks -10..30 (top 0) and, after a gap 30..36, 36..76 at top 2; the finish at 66.
    const LevelData level =
        levelOf({surface(40, "green", R"("stars": [{"at": 20, "height": 3, "x": -1}])"),
                 R"({"kind": "gap", "length": 6, "stars": [{"at": 3, "height": 2.5}]})",
                 surface(40, "blue", R"("height": 2, "stars": [{"at": 5, "height": 1}], )" + finishAt(30))});
    // A gap has no top of its own, so its star counts from the block before it: 0 + 2.5 gives 2.5,
    // where the next block's top would give 4.5. The last star stands at z 36 + 5 = 41 and height
    // 2 + 1 = 3.
    const std::vector<Vec3> expected = {{-1, 3, 10}, {0, 2.5f, 33}, {0, 3, 41}};
    ASSERT_EQ(level.stars.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(level.stars[i], expected[i]) << "star " << i;
    // A failed parse would also give an empty star list, but levelOf reports that as a failure
    // itself.
    EXPECT_TRUE(levelOf({surface(40, "green", finishAt(30))}).stars.empty());  // stars are optional in a file
}

// Builds a track that is valid except for its number of segments. It needs a count of at least 2,
// since with 1 the finish block would replace the starting block. At 3000 the track is 20 + 2998 +
// 1 = 3019 m long, under the 5000 m limit, so the piece limit is what refuses it.
std::string manySurfaces(int count) {
    std::vector<std::string> segments(static_cast<std::size_t>(count), surface(1, "green"));
    // With the default start at -10, a 1 m block would end at z -9, short of the z 3 that the
    // first block must reach. 20 m takes it to z 10.
    segments.front() = surface(20, "green");
    // The gate is 1 m deep, so the middle is the one place where it fits on a 1 m block.
    segments.back() = surface(1, "green", finishAt(0.5));
    return levelText(segments);
}

// Puts every obstacle on a single segment, so the piece limit has to be noticed while that segment
// is read and cannot come from counting segments. They all share one place, which the loader
// accepts, so the count is the error that shows.
std::string manyObstacles(int count) {
    std::string obstacles;
    for (int i = 0; i < count; ++i) obstacles += std::string(i ? ", " : "") + R"({"at": 10, "height": 1})";
    return levelText({surface(40, "green", R"("obstacles": [)" + obstacles + "], " + finishAt(30))});
}

// One faulty level and its message. The number in `source` has to match the level number in
// `text`, or the mismatch becomes a second fault; only the case about the wrong number breaks this
// on purpose.
struct BadLevel {
    const char* what;
    std::string text;
    std::string source;
    std::string error;  // the whole line after "<source>: "; a trailing '*' accepts any rest
};

// Segments are numbered from 1 and gaps count too: in the negative length case the green block is
// 1, the gap 2 and the blue block 3. Obstacles and stars are numbered from 1 as well. Each message
// is compared whole, so rewording one in the loader means changing it here.
TEST(LevelLoader, ABrokenLevelGivesOneLineNamingTheFileAndTheProblem) {
    // A valid block with a finish, added to most cases so that the fault under test is the only
    // one. In the case of two finishes it supplies the second.
    const std::string ok = surface(40, "green", finishAt(30));
    // The ranges in the messages are worked out from the piece. A 1 m deep obstacle on a 40 m
    // block may stand from 0.5 to 39.5, while a star may use the full 0 to 40. An obstacle 2 m
    // wide on the 4 m track has (4 - 2) / 2 = 1 m to either side. For the ceiling, a star height
    // of 5 is allowed by itself, and only the sum with the block's top, 5 + 5 = 10, is refused.
    const std::vector<BadLevel> cases = {
        {"malformed JSON", "{\n  \"level\": 1,\n  \"name\" \"x\"\n}", "level01.json",
         "not valid JSON at line 3, column 12: syntax error while parsing object separator*"},
        {"truncated JSON", R"({"level": 1, "track": [)", "level01.json", "not valid JSON at line 1, column 24:*"},
        {"not an object", "[1, 2]", "level01.json", "a level must be a JSON object, got a list"},
        {"missing name", R"({"level": 1, "track": [)" + ok + "]}", "level01.json", "missing field \"name\""},
        {"missing track", R"({"level": 1, "name": "x"})", "level01.json", "missing field \"track\""},
        {"name on two lines", R"({"level": 1, "name": "a\nb", "track": [)" + ok + "]}", "level01.json",
         R"(name must be one line of 1 to 60 characters, got "a\nb")"},
        {"missing length", levelText({surface(40, "green"), R"({"kind": "gap"})", ok}), "level01.json",
         "segment 2: missing field \"length\""},
        {"number as text", R"({"level": "1", "name": "x", "track": [)" + ok + "]}", "level01.json",
         "level must be a whole number from 1 to 999, got \"1\""},
        {"wrong level number", levelText({ok}, 8), "level07.json", "level is 8 but the file name says 7"},
        {"misspelt field",
         levelText({surface(40, "green"), R"({"kind": "surface", "length": 9, "colur": "blue"})", ok}), "level01.json",
         "segment 2: unknown field \"colur\""},
        {"unknown kind", levelText({surface(40, "green"), R"({"kind": "wall", "length": 9})", ok}), "level01.json",
         "segment 2: kind must be \"surface\" or \"gap\", got \"wall\""},
        {"negative length", levelText({surface(40, "green"), gap(4), surface(-3, "blue"), ok}, 7), "level07.json",
         "segment 3: length must be a positive number, got -3"},
        {"zero length", levelText({surface(40, "green"), gap(0), ok}), "level01.json",
         "segment 2: length must be a positive number, got 0"},
        {"NaN as text", levelText({surface(40, "green"), surface(10, "blue", R"("height": "NaN")"), ok}),
         "level01.json", "segment 2: height must be a number from -1 to 9, got \"NaN\""},
        {"infinity as text", levelText({surface(40, "green"), gap(3), R"({"kind": "gap", "length": "inf"})", ok}),
         "level01.json", "segment 3: length must be a positive number, got \"inf\""},
        {"number too large for a float", levelText({surface(40, "green"), R"({"kind": "gap", "length": 1e999})", ok}),
         "level01.json", "not valid JSON: number overflow parsing '1e999'"},
        {"height out of range", levelText({surface(40, "green"), surface(10, "blue", R"("height": 12)"), ok}),
         "level01.json", "segment 2: height must be a number from -1 to 9, got 12"},
        {"unknown colour", levelText({surface(40, "green"), surface(10, "red"), ok}), "level01.json",
         "segment 2: colour must be \"green\" or \"blue\", got \"red\""},
        {"first block blue", levelText({surface(40, "blue"), ok}), "level01.json",
         "segment 1: the first block must be green, got blue"},
        {"first block a gap", levelText({gap(4), ok}), "level01.json",
         "segment 1: the first block must be a green surface under the start, got a gap"},
        {"first block raised", levelText({surface(40, "green", R"("height": 2)"), ok}), "level01.json",
         "segment 1: the first block must be at height 0 under the start, got 2"},
        {"first block short of the ship", levelText({surface(5, "green"), ok}), "level01.json",
         "segment 1: the first block must reach z 3 to be under the ship, it ends at z -5"},
        {"start ahead of the ship", levelText({ok}, 1, R"("start": 4, )"), "level01.json",
         "start must be a number from -100 to 0, got 4"},
        {"no finish", levelText({surface(40, "green"), gap(4), surface(20, "blue")}), "level01.json",
         "the track has no finish: give one surface a \"finish\""},
        {"two finishes", levelText({surface(40, "green", finishAt(30)), ok}), "level01.json",
         "segment 2: a second finish; the first is on segment 1"},
        {"finish off its block", levelText({surface(40, "green", finishAt(40))}), "level01.json",
         "segment 1: finish: at must be within the segment (0.5 to 39.5 m), got 40"},
        {"obstacle off its block", levelText({surface(40, "green", R"("obstacles": [{"at": 45, "height": 1}])"), ok}),
         "level01.json", "segment 1: obstacle 1: at must be within the segment (0.5 to 39.5 m), got 45"},
        {"obstacle off the track",
         levelText({surface(40, "green", R"("obstacles": [{"at": 20, "height": 1, "x": 1.5, "width": 2}])"), ok}),
         "level01.json", "segment 1: obstacle 1: x must be within -1 to 1 so the obstacle stays on the track, got 1.5"},
        {"3,000 segments", manySurfaces(3000), "level01.json",
         "track has 3000 segments; a level holds at most 2000 pieces"},
        {"2,100 obstacles", manyObstacles(2100), "level01.json", "segment 1: more than 2000 pieces in the level"},
        {"track too long", levelText({surface(3000, "green"), surface(2500, "green", finishAt(10))}), "level01.json",
         "segment 2: the track grows longer than 5000 m"},
        {"star off its segment", levelText({surface(40, "green", R"("stars": [{"at": 41, "height": 3}])"), ok}),
         "level01.json", "segment 1: star 1: at must be within the segment (0 to 40 m), got 41"},
        {"star too low",
         levelText({surface(40, "green"), R"({"kind": "gap", "length": 4, "stars": [{"at": 2, "height": 0.2}]})", ok}),
         "level01.json", "segment 2: star 1: height must be a number from 0.5 to 8, got 0.2"},
        {"star off the track", levelText({surface(40, "green", R"("stars": [{"at": 4, "height": 3, "x": 1.5}])"), ok}),
         "level01.json", "segment 1: star 1: x must be within -1.4 to 1.4 so the star stays over the track, got 1.5"},
        {"star above the ceiling",
         levelText(
             {surface(40, "green"), surface(20, "green", R"("height": 5, "stars": [{"at": 4, "height": 5}])"), ok}),
         "level01.json", "segment 2: star 1: the star would stand above the ceiling at height 10"},
        {"four stars",
         levelText(
             {surface(
                  40, "green",
                  R"("stars": [{"at": 4, "height": 3}, {"at": 8, "height": 3}, {"at": 12, "height": 3}, {"at": 16, "height": 3}])"),
              ok}),
         "level01.json", "segment 1: star 4: a level holds at most 3 stars"},
        {"misspelt star field", levelText({surface(40, "green", R"("stars": [{"at": 4, "hieght": 3}])"), ok}),
         "level01.json", "segment 1: star 1: unknown field \"hieght\""},
    };
    for (const BadLevel& c : cases) {
        // All cases run through the same assertions, so the trace is what tells which one failed.
        SCOPED_TRACE(c.what);
        const LevelLoad load = parseLevel(c.text, c.source);
        EXPECT_FALSE(load.level);
        // This matters most for the name that holds a line break: the message must show it
        // escaped, as a backslash and an n.
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
        const std::string expected = c.source + ": " + c.error;
        // Only the text before the star is compared, so the rest of a syntax message may vary. The
        // position stays checked: the truncated text is 23 characters long, and column 24 is just
        // past its end.
        if (expected.back() == '*')
            EXPECT_EQ(load.error.substr(0, expected.size() - 1), expected.substr(0, expected.size() - 1));
        else
            EXPECT_EQ(load.error, expected);
    }
}

// Goes through real files, where the level number to check against comes from the file's own name.
TEST(LevelLoader, AFileIsReadAndItsReadErrorsAreErrors) {
    cf::test::TempDir dir;
    cf::test::writeBytes(dir / "level03.json", kSmallLevel);
    const LevelLoad good = loadLevelFile(dir / "level03.json");
    ASSERT_TRUE(good.level) << good.error;
    // Three surfaces, two obstacles and the finish.
    EXPECT_EQ(good.level->pieces.size(), 6u);

    cf::test::writeBytes(dir / "level04.json", kSmallLevel);  // its number says 3
    // The message opens with the whole path, not just the file name, so the expected text is built
    // from the same path.
    EXPECT_EQ(loadLevelFile(dir / "level04.json").error,
              (dir / "level04.json").string() + ": level is 3 but the file name says 4");

    // A path that does not exist and the directory itself: each must come back as an error in the
    // result.
    const struct {
        std::filesystem::path path;
        std::string error;
    } unreadable[] = {
        {dir / "missing.json", ": cannot read the file: no such file"},
        {dir.path(), ": cannot read the file: not a regular file"},
    };
    for (const auto& c : unreadable) {
        const LevelLoad load = loadLevelFile(c.path);
        EXPECT_FALSE(load.level);
        EXPECT_EQ(load.error, c.path.string() + c.error);
    }
}

// Keeps the format notes and the loader in step: a change of the format that breaks the printed
// example fails here.
TEST(LevelLoader, TheExampleOfTheFormatNotesLoads) {
    // Three steps up from this source file, through tests/content and tests, reach the project's
    // root. The test therefore needs the source tree to be where it was when compiled.
    const std::filesystem::path readme =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels" / "README.md";
    const std::string text = cf::test::readBytes(readme);
    const std::size_t begin = text.find("```json\n");
    ASSERT_NE(begin, std::string::npos) << readme;
    // The opening fence with its line break is 8 characters long. The search starts behind it, or
    // it would find the opening fence again.
    const std::size_t end = text.find("```", begin + 8);
    ASSERT_NE(end, std::string::npos);
    // The name carries no number, so any level number in the example is accepted, as with the
    // test.json of levelOf.
    const LevelLoad load = parseLevel(text.substr(begin + 8, end - begin - 8), "README.md");
    ASSERT_TRUE(load.level) << load.error;
    // The numbers the notes give under the example.
    EXPECT_EQ(load.level->finishZ, 229.5f);
    ASSERT_EQ(load.level->pieces.size(), 5u);
    // The centre is half of the 0.75 m height, so the obstacle's underside lies at height 0.
    EXPECT_TRUE(samePiece(load.level->pieces[3], {Kind::Obstacle, Built::Blue, {0, 0.375f, 170}, {4, 0.75f, 1}}))
        << load.level->pieces[3];
}

}  // namespace
}  // namespace cf::game
