// Replay files: what is written reads back the same, and what is not a replay of
// ours is refused with a line naming the file, the line and the problem.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/input_collector.h"
#include "replay/recorder.h"
#include "replay/replay_file.h"

namespace cf::replay {
namespace {

// Turns one sample replay into text, parses it back and compares field by field, then alters that
// text in one place at a time to see the parser refuse it. The text comes from writeReplay, and
// parseReplay answers with either a replay or an error that starts with the file name it was
// given. Several tests look for exact pieces of the written text, such as the seed, the screen
// line or the first frame's seconds, so a value changed in the sample has to be changed in those
// strings too. The collector's test checks the source of the pixel ratio events that a replay
// carries.
Replay sample() {
    Replay replay;
    replay.start.build = "colourflight 0.1.0 levels 00ff";
    // The largest 64-bit value, so a seed read through a signed or floating type would not come
    // back the same. The refusal test adds one to it to get a number that no longer fits.
    replay.start.seed = 18446744073709551615ull;
    replay.start.platform = PlatformProfile::AndroidSim;
    replay.start.developerMode = true;
    replay.start.chestWaitMs = 5000.25f;
    replay.start.startsInRun = true;
    replay.start.level = 12, replay.start.ship = 4, replay.start.colour = 3;
    replay.start.screenSize = {1366.0f, 768.0f};
    // The tab, the line break and the backslash must be escaped in the file: a raw line break
    // would split the entry over two lines of a format that is read line by line.
    replay.start.store = {{"LastChestOpen", StoredType::Text, 0, "tab\there\nnew\\line"},
                          {"Mainscore", StoredType::Int, -7, ""}};
    // A sixtieth has no exact binary form and is written in hexadecimal as 1.1111111111111p-6, the
    // text that the nan case below replaces.
    RecordedFrame first{1.0 / 60.0, 638000000000000001, {}};
    first.events.push_back({InputEvent::Kind::KeyPressed, 32, {0.0f, 0.0f}});
    // Neither 640.1 nor 0.3 is exact as a float, so rounding to a few decimals on the way out
    // would show up when the events are compared.
    first.events.push_back({InputEvent::Kind::PointerPressed, 0, {640.1f, 0.3f}});
    RecordedFrame second{0.0173, 638000000000170001, {{InputEvent::Kind::TouchCanceled, 3, {1.0f / 3.0f, 2.5f}}}};
    // The last frame has no events, so a frame line followed directly by the next section has to
    // read back as well.
    replay.frames = {first, second, RecordedFrame{0.02, 638000000000370001, {}}};
    replay.result.outcome = "wrong-colour";
    replay.result.points = 120;
    replay.result.logCount = 42;
    // The digest is written in hexadecimal without its leading zero, as 123456789abcdef, which is
    // the text the case of a log without a digest searches for.
    replay.result.logDigest = 0x0123456789abcdefull;
    replay.result.store = {{"Mainscore", StoredType::Int, 113, ""}};
    return replay;
}

std::string textOf(const Replay& replay) {
    std::ostringstream out;
    writeReplay(out, replay);
    return out.str();
}

// Compares position by position, so the same entries in another order count as different. The size
// check comes first because the loop indexes b by the length of a.
bool sameEntries(const std::vector<StoredEntry>& a, const std::vector<StoredEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
            a[i].textValue != b[i].textValue)
            return false;
    return true;
}

TEST(ReplayFile, ReadsBackExactlyWhatWasWritten) {
    const Replay written = sample();
    const ReplayRead read = parseReplay(textOf(written), "run.rec");
    // An assertion rather than an expectation, because the next line dereferences the replay; on
    // failure the parser's own message is printed.
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& back = *read.replay;
    EXPECT_EQ(back.start.build, written.start.build);
    EXPECT_EQ(back.start.seed, written.start.seed);
    EXPECT_EQ(back.start.platform, written.start.platform);
    EXPECT_TRUE(back.start.developerMode);
    EXPECT_EQ(back.start.chestWaitMs, written.start.chestWaitMs);
    EXPECT_TRUE(back.start.startsInRun);
    // Packs three small numbers into one check: 12 * 100 + 4 * 10 + 3 = 1243.
    EXPECT_EQ(back.start.level * 100 + back.start.ship * 10 + back.start.colour, 1243);
    EXPECT_EQ(back.start.screenSize, written.start.screenSize);
    EXPECT_TRUE(sameEntries(back.start.store, written.start.store));
    // Must stop the test on a mismatch, since the loop uses the read count to index the written
    // frames.
    ASSERT_EQ(back.frames.size(), written.frames.size());
    for (std::size_t i = 0; i < back.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].realSeconds, written.frames[i].realSeconds);  // bit for bit
        EXPECT_EQ(back.frames[i].wallTicks, written.frames[i].wallTicks);
        EXPECT_EQ(back.frames[i].events, written.frames[i].events);
    }
    EXPECT_TRUE(differences(written.result, back.result).empty());
}

// A browser's session draws 2 or so pixels per CSS pixel, and the interface is
// arranged by CSS pixels: the ratio and its changes play back with the input. A
// desktop file says nothing of it (1), as files made before it was kept.
TEST(ReplayFile, KeepsTheBrowsersPixelsPerPoint) {
    Replay browser = sample();
    browser.start.pixelsPerPoint = 1.75f;
    // The new ratio travels in the x of the event's position, with y left at 0.
    browser.frames[1].events.push_back({InputEvent::Kind::PixelsPerPoint, 0, {2.0f, 0.0f}});
    const std::string text = textOf(browser);
    const ReplayRead read = parseReplay(text, "run.rec");
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->start.pixelsPerPoint, 1.75f);
    EXPECT_EQ(read.replay->frames[1].events, browser.frames[1].events);

    const std::string desktop = textOf(sample());
    // 1366 is 1.558p+10 and 768 is 1.8p+9 in hexadecimal. The line break straight after the height
    // shows that a ratio of 1 is left out rather than written as a third number.
    EXPECT_NE(desktop.find("\nscreen 1.558p+10 1.8p+9\n"), std::string::npos) << desktop;
    const ReplayRead old = parseReplay(desktop, "run.rec");
    ASSERT_TRUE(old.replay) << old.error;
    EXPECT_EQ(old.replay->start.pixelsPerPoint, 1.0f);

    // Zero, a negative, 32 and nan: the ratio must be a positive number and also has an upper
    // limit, which 32 exceeds.
    for (const char* ratio : {"0p+0", "-1p+0", "1p+5", "nan"}) {
        std::string bad = desktop;
        // The 7 characters replaced are the height and its line break, so the ratio lands as the
        // third number of the screen line.
        bad.replace(bad.find("1.8p+9\n"), 7, std::string("1.8p+9 ") + ratio + "\n");
        const ReplayRead refused = parseReplay(bad, "run.rec");
        EXPECT_FALSE(refused.replay) << ratio;
        EXPECT_NE(refused.error.find("pixels per point"), std::string::npos) << refused.error;
    }
}

// The collector hands the ratio to the snapshot, tells a recorder of a change only,
// and takes a ratio that is no positive number as 1.
TEST(InputCollector, KeepsThePixelsPerPoint) {
    InputCollector input;
    std::vector<InputEvent> told;
    input.setEventListener([&told](const InputEvent& e) { told.push_back(e); });
    input.setPixelsPerPoint(2.0f);
    // The repeat is deliberate: the expected list holds the ratio 2 once, because an unchanged
    // value is not told again.
    input.setPixelsPerPoint(2.0f);
    input.setScreenSize({780.0f, 1526.0f});
    EXPECT_EQ(input.beginFrame().pixelsPerPoint(), 2.0f);
    // 780 / 2 = 390 and 1526 / 2 = 763.
    EXPECT_EQ(input.current().screenSizeInPoints(), Vec2(390.0f, 763.0f));
    // Zero is taken as 1, which differs from the 2 in force, so a change is told, and it carries
    // the corrected 1 and not the 0 passed in.
    input.setPixelsPerPoint(0.0f);
    EXPECT_EQ(input.beginFrame().pixelsPerPoint(), 1.0f);
    const std::vector<InputEvent> expected = {{InputEvent::Kind::PixelsPerPoint, 0, {2.0f, 0.0f}},
                                              {InputEvent::Kind::ScreenSize, 0, {780.0f, 1526.0f}},
                                              {InputEvent::Kind::PixelsPerPoint, 0, {1.0f, 0.0f}}};
    EXPECT_EQ(told, expected);
    InputCollector playedBack;
    // Feeding the told events to a fresh collector is what a playback does, and it must end on the
    // same ratio.
    for (const InputEvent& e : told) playedBack.apply(e);
    EXPECT_EQ(playedBack.beginFrame().pixelsPerPoint(), 1.0f);
}

// A session played with other words than its platform's says so in one line, which
// a playback takes; the platform's own is not written (older files read the same).
TEST(ReplayFile, KeepsControlsOnlyWhereTheyAreNotThePlatformsOwn) {
    struct Case {
        PlatformProfile platform;
        std::optional<ControlProfile> controls;
        const char* line;  // "" : none written
        ControlProfile readBack;
    };
    const Case cases[] = {
        {PlatformProfile::Desktop, std::nullopt, "", ControlProfile::Keys},
        {PlatformProfile::Desktop, ControlProfile::Keys, "", ControlProfile::Keys},
        {PlatformProfile::Desktop, ControlProfile::Touch, "controls touch\n", ControlProfile::Touch},
        {PlatformProfile::AndroidSim, std::nullopt, "", ControlProfile::Touch},
        {PlatformProfile::AndroidSim, ControlProfile::Touch, "", ControlProfile::Touch},
        {PlatformProfile::AndroidSim, ControlProfile::Keys, "controls keys\n", ControlProfile::Keys},
    };
    for (const Case& c : cases) {
        Replay replay = sample();
        replay.start.platform = c.platform;
        replay.start.controls = c.controls;
        const std::string text = textOf(replay);
        // Both sides are booleans: a controls line is present exactly when the case expects a
        // non-empty one.
        EXPECT_EQ(text.find("\ncontrols ") != std::string::npos, *c.line != '\0') << text;
        if (*c.line) {
            // Also fixes the place of the line, directly before the dev line.
            EXPECT_NE(text.find(std::string("\n") + c.line + "dev 1\n"), std::string::npos) << text;
        }
        const ReplayRead read = parseReplay(text, "run.rec");
        ASSERT_TRUE(read.replay) << read.error;
        // When the file names no controls, the platform's default stands in: keys on the desktop,
        // touch on the simulated phone.
        EXPECT_EQ(read.replay->start.controls.value_or(defaultControls(c.platform)), c.readBack);
    }
    std::string bad = textOf(sample());
    // Replacing zero characters inserts the line before the dev line. The sample sets no controls
    // of its own, so this is the one controls line in the text.
    bad.replace(bad.find("dev 1"), 0, "controls mouse\n");
    EXPECT_NE(parseReplay(bad, "run.rec").error.find("unknown controls 'mouse'"), std::string::npos);
}

TEST(ReplayFile, RefusesWhatIsNotAReplayOfOurs) {
    const std::string good = textOf(sample());
    // Changes the first match in a copy of the good text. The piece searched for must occur, or
    // replace throws std::out_of_range, so a change of format shows up here instead of passing
    // unnoticed.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // Where a problem is only part of a message, the file name is checked apart in the loop. The
    // case without an end searches from the back, so the cut falls at the last such word in the
    // text.
    const Case cases[] = {
        {"empty", "", "run.rec: the file is empty, not a replay"},
        {"another file", "{ \"level\": 1 }\n", "run.rec: line 1: not a colourflight replay"},
        {"a later format", replaced("colourflight-replay 1", "colourflight-replay 2"),
         "run.rec: line 1: replay format 2, this build reads format 1"},
        {"truncated", good.substr(0, good.find("result")), "the file ends where the result should be"},
        {"no end", good.substr(0, good.rfind("end")), "the file ends where 'end' should be"},
        {"unknown event", replaced("e key-down", "e key-sideways"), "unknown event 'key-sideways'"},
        {"bad number", replaced("seed 18446744073709551615", "seed 1.5"), "the seed is not a number: '1.5'"},
        {"seed too big", replaced("seed 18446744073709551615", "seed 18446744073709551616"),
         "the seed is not a number"},
        {"level out of range", replaced("start run 12", "start run 31"), "out of range"},
        {"bad platform", replaced("platform android-sim", "platform amiga"), "unknown platform 'amiga'"},
        {"bad escape", replaced("tab\\there", "tab\\qhere"), "a stored text has a bad escape"},
        {"nan frame time", replaced("f 1.1111111111111p-6", "f nan"), "a frame's seconds"},
        {"log without digest", replaced("log 42 123456789abcdef", "log 42"), "log is 'COUNT DIGEST'"},
        {"event first", replaced("frames\n", "frames\ne key-up 32 0p+0 0p+0\n"), "an event before the first frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayRead read = parseReplay(c.text, "run.rec");
        EXPECT_FALSE(read.replay);
        EXPECT_NE(read.error.find(c.problem), std::string::npos) << read.error;
        // Position 0 means that the message begins with the file name, not merely that it contains
        // it.
        EXPECT_EQ(read.error.find("run.rec: "), 0u) << read.error;
    }
}

TEST(ReplayResult, NamesEachDifference) {
    Result recorded = sample().result;
    // Starting from a copy keeps the outcome and the log equal, so a line about either would make
    // the comparison fail.
    Result played = recorded;
    played.points = 80;
    // One key is new and one has another value, which covers both an absent entry and a changed
    // one. The lines are compared in order, points before the store.
    played.store = {{"LastChestOpen", StoredType::Text, 0, "x"}, {"Mainscore", StoredType::Int, 100, ""}};
    const std::vector<std::string> lines = differences(recorded, played);
    const std::vector<std::string> expected = {"points: recorded 120, now 80",
                                               "store LastChestOpen: recorded absent, now \"x\"",
                                               "store Mainscore: recorded 113, now 100"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace cf::replay
