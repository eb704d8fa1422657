// `colourflight screenshot` through the real binary, drawn by SDL's offscreen driver.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <optional>

#include "app/run_binary.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

// Runs the real binary's screenshot command as a child process and judges it by its exit code, its
// captured output and the decoded picture. Tests on the Screenshot fixture send their arguments
// through run(), which adds a data folder inside the test's own temporary folder; readPng then
// turns the written file into RGBA bytes that are counted or compared pixel by pixel. The
// WindowBadUsage cases call runColourflight directly, because some of them use other commands, and
// check that a refused command line leaves neither a picture nor a data folder behind.
struct Png {
    int width = 0;
    int height = 0;
    // Rows from the top down, four bytes a pixel, so pixel (x, y) starts at index (y * width + x)
    // * 4.
    std::vector<std::uint8_t> rgba;
};

// Gives nullopt when stb_image cannot open or decode the file, so the tests assert on the result
// before they look inside it.
std::optional<Png> readPng(const fs::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so an image without alpha gets
    // an alpha byte too and the byte count below stays width * height * 4.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return std::nullopt;
    // The pixels are copied because `data` has to go back to stb_image. Casting the width first
    // makes the whole product a size_t; a 1280 by 720 picture gives 3,686,400 bytes.
    Png png{width, height, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(data);
    return png;
}

// Pixels whose colour differs from the top-left one.
long pixelsUnlikeTheFirst(const Png& png) {
    long count = 0;
    // Starts at 4 because pixel 0 is the reference. The inner loop stops at three channels, so
    // alpha is ignored, and its break counts a pixel once even when several of its channels
    // differ.
    for (std::size_t i = 4; i < png.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (png.rgba[i + c] != png.rgba[c]) {
                ++count;
                break;
            }
        }
    }
    return count;
}

const test::EnvChanges kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"}};
// An empty value removes the variable from the child's environment, so the child sees none of
// these four even when the test itself runs inside a desktop session.
const test::EnvChanges kNoDisplay = {{"SDL_VIDEODRIVER", std::nullopt},
                                     {"DISPLAY", std::nullopt},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"XDG_RUNTIME_DIR", std::nullopt}};

// gtest builds a new fixture for each test, so no test sees another's files. Several runs inside
// one test do share the same data folder.
class Screenshot : public ::testing::Test {
protected:
    // Takes the arguments by value so that the folder option can be added without touching the
    // caller's list. Without that option the child would not be told to keep its data inside the
    // temporary folder.
    test::RunResult run(std::vector<std::string> args, const test::EnvChanges& env = kOffscreen) {
        args.push_back("--data-dir");
        args.push_back(data_.string());
        return runColourflight(args, env);
    }

    test::TempDir dir_;
    // Must stay below dir_, whose value its initialiser uses, since members are built in the order
    // they are declared. This is only a path: nothing creates the folder here, so a test can tell
    // from its existence whether the command made it.
    fs::path data_ = dir_ / "data";
};

TEST_F(Screenshot, WritesTheSceneAsA1280By720Png) {
    // One picture of a run and one of the menu. Neither names a window size, so both must come out
    // at the default 1280 by 720.
    const std::vector<std::string> scenes[] = {{"--level", "2", "--frames", "300"}, {"--scene", "mainmenu"}};
    for (const auto& options : scenes) {
        SCOPED_TRACE(options.front());
        const fs::path file = dir_ / "shot.png";
        std::vector<std::string> args{"screenshot", file.string()};
        args.insert(args.end(), options.begin(), options.end());
        const test::RunResult result = run(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        const std::optional<Png> png = readPng(file);
        ASSERT_TRUE(png) << "not a PNG: " << file;
        EXPECT_EQ(png->width, 1280);
        EXPECT_EQ(png->height, 720);
        // A label or a track at least: more than a few hundred pixels unlike the background.
        EXPECT_GT(pixelsUnlikeTheFirst(*png), 1000);
        // Both rounds write to the same name. If the file stayed, a second run that wrote nothing
        // would still pass on the first round's picture.
        fs::remove(file);
    }
}

// A phone's screen held upright: the window is the size asked for, and the start
// screen is arranged for it (PLAY's amber across the middle of the tall window).
TEST_F(Screenshot, AWindowOfAPhonesShapeIsDrawnAtThatSize) {
    const fs::path file = dir_ / "upright.png";
    const test::RunResult result =
        run({"screenshot", file.string(), "--scene", "mainmenu", "--screen", "title", "--window", "390x844"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::optional<Png> png = readPng(file);
    ASSERT_TRUE(png) << "not a PNG: " << file;
    EXPECT_EQ(png->width, 390);
    EXPECT_EQ(png->height, 844);
    // Counts the rows from `fromRow` up to, but not including, `toRow` whose pixel in column 195,
    // the middle of a 390 wide picture, is amber.
    const auto amberRows = [&png](int fromRow, int toRow) {
        int rows = 0;
        for (int y = fromRow; y < toRow; ++y) {
            const std::uint8_t* p = &png->rgba[(static_cast<std::size_t>(y) * 390 + 195) * 4];
            // Strong red, middling green and little blue count as amber: (255, 130, 0) does, while
            // (255, 200, 0) does not, because green has to stay below 160.
            rows += p[0] > 200 && p[1] > 100 && p[1] < 160 && p[2] < 60 ? 1 : 0;
        }
        return rows;
    };
    // Integer division makes this rows 281 to 561, the middle third of 844, and more than 40 of
    // them must be amber.
    EXPECT_GT(amberRows(844 / 3, 844 * 2 / 3), 40) << "no PLAY button across the middle";
}

// Draws the same frame of the same run twice and wants equal bytes, alpha included. The second
// command writes its options as --name=value, so the two spellings must also mean the same.
TEST_F(Screenshot, DrawsTheSameFrameEachTimeAndWithoutADisplay) {
    const fs::path named = dir_ / "named.png";
    const fs::path chosen = dir_ / "chosen.png";
    ASSERT_EQ(
        run({"screenshot", named.string(), "--level", "3", "--ship", "4", "--colour", "2", "--frames", "90"}).exitCode,
        0);
    // No display and no driver named: the command picks the offscreen driver itself.
    const test::RunResult result =
        run({"screenshot", chosen.string(), "--level=3", "--ship=4", "--colour=2", "--frames=90"}, kNoDisplay);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // SDL went straight to that driver: probing for Wayland would have had its
    // client library complain about the missing runtime folder.
    EXPECT_EQ(result.err.find("XDG_RUNTIME_DIR"), std::string::npos) << result.err;
    const std::optional<Png> first = readPng(named);
    const std::optional<Png> second = readPng(chosen);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->rgba == second->rgba);
}

TEST_F(Screenshot, AFileThatCannotBeWrittenExitsOneWithOneLine) {
    // Prepares three targets that cannot be written: one whose parent is a plain file, one whose
    // parent does not exist, and one that is itself a folder.
    test::writeBytes(dir_ / "plain", "a file, not a folder");
    fs::create_directory(dir_ / "folder");
    // Before anything is drawn, so the game has logged nothing and the store is not opened.
    for (const fs::path& file : {dir_ / "plain" / "shot.png", dir_ / "missing" / "shot.png", dir_ / "folder"}) {
        SCOPED_TRACE(file.string());
        const test::RunResult result = run({"screenshot", file.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        // An ASSERT, because the next check reads element 0, which an empty list would not have.
        ASSERT_EQ(result.errLines().size(), 1u) << result.err;
        // Finding the text at position 0 means the line starts with it. What follows the path, the
        // reason for the failure, is left open.
        EXPECT_EQ(result.errLines()[0].find("colourflight: png " + file.string() + ": "), 0u) << result.err;
        EXPECT_FALSE(fs::exists(data_));
    }
}

// The assist's patterns show on the track, from the command line alone: no
// settings file is read or left behind.
TEST_F(Screenshot, ColourAssistDrawsTheAssistLookWithoutASettingsFile) {
    const fs::path plain = dir_ / "plain.png";
    const fs::path assisted = dir_ / "assisted.png";
    // Level and frame count match the assisted run below, so the flag is the only option that can
    // account for a difference.
    ASSERT_EQ(run({"screenshot", plain.string(), "--level", "2", "--frames", "90"}).exitCode, 0);
    const test::RunResult result =
        run({"screenshot", assisted.string(), "--level", "2", "--frames", "90", "--colour-assist"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::optional<Png> a = readPng(plain);
    const std::optional<Png> b = readPng(assisted);
    ASSERT_TRUE(a && b);
    std::size_t differ = 0;
    // Compares only the red byte of each pixel. A pixel that changed in green or blue alone is
    // missed, so the count is a lower bound on the pixels that differ.
    for (std::size_t i = 0; i < a->rgba.size(); i += 4) differ += a->rgba[i] != b->rgba[i] ? 1u : 0u;
    EXPECT_GT(differ, 20000u) << "the track's dots and the assist's paints";
    // The iterator throws on a folder that does not exist, and a run that left no data folder has
    // left no settings file in it either.
    if (fs::exists(data_)) {
        for (const auto& entry : fs::recursive_directory_iterator(data_))
            EXPECT_EQ(entry.path().filename().string().find("settings"), std::string::npos) << entry.path();
    }
}

TEST_F(Screenshot, EachMenuScreenIsDrawnAndLooksItsOwn) {
    std::vector<Png> shots;
    for (const char* screen : {"start", "showroom", "levels"}) {
        SCOPED_TRACE(screen);
        const fs::path file = dir_ / (std::string(screen) + ".png");
        const test::RunResult result = run({"screenshot", file.string(), "--scene", "mainmenu", "--screen", screen});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::optional<Png> png = readPng(file);
        ASSERT_TRUE(png);
        EXPECT_GT(pixelsUnlikeTheFirst(*png), 1000);
        shots.push_back(*png);
    }
    // All three pairs are needed: the first and third screens could still be equal when both
    // differ from the second.
    EXPECT_NE(shots[0].rgba, shots[1].rgba);
    EXPECT_NE(shots[1].rgba, shots[2].rgba);
    EXPECT_NE(shots[0].rgba, shots[2].rgba);
}

// The driver's quirk sets change what a frame costs, never its pixels: on this
// machine's driver the set a GPU or a browser takes draws the very same frames.
// A name that is no set is one line and exit 1.
TEST_F(Screenshot, EveryQuirkSetDrawsTheSamePixels) {
    const std::vector<std::string> scenes[] = {{"--scene", "mainmenu", "--screen", "settings", "--frames", "30"},
                                               {"--level", "12", "--frames", "200"}};
    for (const auto& options : scenes) {
        SCOPED_TRACE(options[1]);
        std::vector<Png> shots;
        for (const char* set : {"none", "llvmpipe"}) {
            const fs::path file = dir_ / (std::string(set) + ".png");
            std::vector<std::string> args{"screenshot", file.string()};
            args.insert(args.end(), options.begin(), options.end());
            // Each round starts from a copy, because kOffscreen is const and must keep its driver
            // entry while the quirk set changes.
            test::EnvChanges env = kOffscreen;
            env["CF_GL_QUIRKS"] = set;
            const test::RunResult result = run(args, env);
            ASSERT_EQ(result.exitCode, 0) << set << ": " << result.err;
            const std::optional<Png> png = readPng(file);
            ASSERT_TRUE(png);
            shots.push_back(*png);
        }
        // Two blank pictures would be equal as well, so the first one must show something before
        // the comparison means anything.
        EXPECT_GT(pixelsUnlikeTheFirst(shots[0]), 1000);
        EXPECT_TRUE(shots[0].rgba == shots[1].rgba) << "the two sets drew different pixels";
    }
    test::EnvChanges env = kOffscreen;
    env["CF_GL_QUIRKS"] = "fast";
    const test::RunResult result = run({"screenshot", (dir_ / "fast.png").string(), "--frames", "2"}, env);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(result.errLines().size(), 1u) << result.err;
    EXPECT_NE(result.errLines()[0].find("CF_GL_QUIRKS: 'fast'"), std::string::npos) << result.err;
    // The bad name must be refused before a picture is written.
    EXPECT_FALSE(fs::exists(dir_ / "fast.png"));
}

struct BadWindowUsage {
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only characters gtest accepts there.
    const char* name;
    // The word FILE stands for a path in the temporary folder, which does not exist yet when the
    // cases are listed.
    std::vector<std::string> args;
    const char* says;  // part of the one stderr line
};

// gtest finds this function through the type's namespace and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const BadWindowUsage& c, std::ostream* out) { *out << c.name; }

class WindowBadUsage : public ::testing::TestWithParam<BadWindowUsage> {};

TEST_P(WindowBadUsage, ExitsTwoWithOneLineAndTouchesNothing) {
    test::TempDir dir;
    std::vector<std::string> args{"--data-dir", (dir / "data").string()};
    // Only an argument that is exactly FILE is replaced; "more.png" in the TwoFiles case goes
    // through as written.
    for (const std::string& arg : GetParam().args) args.push_back(arg == "FILE" ? (dir / "shot.png").string() : arg);
    const test::RunResult result = runColourflight(args, kOffscreen);
    // 2 stands for a command line that was refused, whereas a picture that could not be written
    // exits with 1.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(result.errLines().size(), 1u) << result.err;
    const std::string line = result.errLines()[0];
    EXPECT_EQ(line.find("colourflight: "), 0u) << line;
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// Covers missing and wrong values as well as options given to a command or scene that does not
// take them. The lambda at the end names each test after its case, as in
// Cases/WindowBadUsage.ExitsTwoWithOneLineAndTouchesNothing/NoFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBadUsage,
    ::testing::Values(
        BadWindowUsage{"NoFile", {"screenshot"}, "'screenshot' expects FILE"},
        BadWindowUsage{"AssistOutsideScreenshot",
                       {"run", "--level", "2", "--colour-assist"},
                       "--colour-assist is only for 'screenshot'"},
        BadWindowUsage{"TwoFiles", {"screenshot", "FILE", "more.png"}, "unexpected argument 'more.png'"},
        BadWindowUsage{"UnknownScene",
                       {"screenshot", "FILE", "--scene", "shop"},
                       "--scene expects mainmenu or gameplay, got 'shop'"},
        BadWindowUsage{"SceneMissing", {"screenshot", "FILE", "--scene"}, "--scene expects mainmenu or gameplay, but"},
        BadWindowUsage{"UnknownScreen",
                       {"screenshot", "FILE", "--scene", "mainmenu", "--screen", "shop"},
                       "--screen expects start, title, showroom, colours, levels, settings, reset, share, unlock, "
                       "offer, trial, bonus or pause, got 'shop'"},
        BadWindowUsage{
            "ScreenOfTheRun", {"screenshot", "FILE", "--screen", "start"}, "--screen is only for --scene mainmenu"},
        BadWindowUsage{"LevelOfTheMenu",
                       {"screenshot", "FILE", "--scene", "mainmenu", "--level", "2"},
                       "--level is only for --scene gameplay"},
        BadWindowUsage{"LevelPastTheLast", {"screenshot", "FILE", "--level", "31"}, "--level expects a level number"},
        BadWindowUsage{"ShipPastTheLast", {"screenshot", "FILE", "--ship", "13"}, "--ship expects a ship index"},
        BadWindowUsage{"ColourNotANumber", {"screenshot", "FILE", "--colour", "red"}, "got 'red'"},
        BadWindowUsage{"FramesZero", {"screenshot", "FILE", "--frames", "0"}, "--frames expects a positive integer"},
        BadWindowUsage{"Headless", {"screenshot", "FILE", "--headless"}, "takes no --headless"},
        BadWindowUsage{"IntWithScreenshot", {"screenshot", "FILE", "--int", "1"}, "--int is only for 'store set'"},
        BadWindowUsage{
            "WindowTooSmall", {"screenshot", "FILE", "--window", "100x844"}, "--window expects WIDTHxHEIGHT"},
        BadWindowUsage{"WindowNotASize", {"screenshot", "FILE", "--window", "390x844x2"}, "--window expects"},
        BadWindowUsage{
            "WindowOfARun", {"run", "--level", "2", "--window", "390x844"}, "--window is only for 'screenshot'"},
        BadWindowUsage{
            "SceneOfARun", {"run", "--level", "2", "--scene", "gameplay"}, "--scene is only for 'screenshot'"},
        BadWindowUsage{"SceneOfTheStore", {"store", "dump", "--scene", "gameplay"}, "unknown option '--scene'"},
        BadWindowUsage{"FixedDtInTheWindow", {"play", "--fixed-dt", "0.02"}, "--fixed-dt needs --headless"},
        BadWindowUsage{"NoVsyncWithValue", {"play", "--no-vsync=1"}, "--no-vsync takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
