// The command line as scripts see it: the real binary, its output and exit codes.
#include <gtest/gtest.h>

#include "app/run_binary.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::runColourflight;

// Checks the command line from outside by starting the built program and reading its exit code,
// stdout and stderr. The store tests write in one process and read in another, so a value has to
// pass through the data folder on disk. Exit code 0 means success, 1 an absent key and 2 a refused
// command line or data folder. A table of wrong command lines expects one stderr line each and no
// data folder created. The last tests cover help, version and the choice of the default data
// folder.
class CliStore : public ::testing::Test {
protected:
    test::RunResult run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data_.string());
        return runColourflight(args);
    }
    // A successful write says nothing on either stream, so scripts can treat any output as a
    // message.
    void expectQuietSuccess(const test::RunResult& result) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }

    // Must stand before data_, whose initialiser uses it.
    test::TempDir dir_;
    // Not created here: the first "store set" has to make the folder itself.
    fs::path data_ = dir_ / "data";
};

TEST_F(CliStore, SetThenGetPrintsTheValue) {
    expectQuietSuccess(run({"store", "set", "Mainscore", "--int", "5"}));
    const test::RunResult got = run({"store", "get", "Mainscore"});
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, "5\n");
    EXPECT_EQ(got.err, "");
}

TEST_F(CliStore, DumpListsEveryKeySortedWithItsType) {
    expectQuietSuccess(run({"store", "set", "b", "--text", "Falcon"}));
    // The smallest 32-bit value. It also shows that a value with a leading minus is not taken for
    // an option.
    expectQuietSuccess(run({"store", "set", "B", "--int", "-2147483648"}));
    // Options before the command words, and the --name=value form.
    expectQuietSuccess(runColourflight({"--data-dir=" + data_.string(), "store", "set", "a", "--int=7"}));
    // The text holds a real tab, a real newline and one backslash, the characters that would break
    // the dump's one line per key.
    expectQuietSuccess(run({"store", "set", "tabbed", "--text", "one\ttwo\nthree\\"}));
    expectQuietSuccess(run({"store", "set", "replaced", "--int", "1"}));
    // The second write replaces the type along with the value, and an empty text still counts as a
    // stored value.
    expectQuietSuccess(run({"store", "set", "replaced", "--text", ""}));

    const test::RunResult dump = run({"store", "dump"});
    EXPECT_EQ(dump.exitCode, 0);
    // Each line is key, type and value with tabs between. The order is by byte, so "B" (66) comes
    // before "a" (97). Tab, newline and backslash inside a value are printed as two characters
    // each, which the literal has to escape once more.
    EXPECT_EQ(dump.out,
              "B\tint\t-2147483648\n"
              "a\tint\t7\n"
              "b\ttext\tFalcon\n"
              "replaced\ttext\t\n"
              "tabbed\ttext\tone\\ttwo\\nthree\\\\\n");
    EXPECT_EQ(dump.err, "");
    // get prints the value itself, unescaped.
    EXPECT_EQ(run({"store", "get", "tabbed"}).out, "one\ttwo\nthree\\\n");
}

TEST_F(CliStore, GetOfAnAbsentKeyExitsOneWithNothingOnStdout) {
    expectQuietSuccess(run({"store", "set", "Mainscore", "--int", "5"}));
    // The stored key without its last letter: a lookup has to match the whole name, not a
    // beginning of it.
    const test::RunResult got = run({"store", "get", "Mainscor"});
    EXPECT_EQ(got.exitCode, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.errLines().size(), 1u) << got.err;
}

TEST_F(CliStore, WipeDeletesEveryKey) {
    expectQuietSuccess(run({"store", "set", "Mainscore", "--int", "5"}));
    expectQuietSuccess(run({"store", "set", "ShipName", "--text", "Falcon"}));
    expectQuietSuccess(run({"store", "wipe"}));
    // An empty dump with the exit code below separates a deleted key from one that is kept with an
    // empty value.
    EXPECT_EQ(run({"store", "dump"}).out, "");
    EXPECT_EQ(run({"store", "get", "Mainscore"}).exitCode, 1);
}

TEST_F(CliStore, ADataFolderBelowAFileIsRefusedAtOnce) {
    // A plain file stands where the path needs a folder, so "plain/sub" cannot be created.
    test::writeBytes(dir_ / "plain", "a file");
    const test::RunResult result =
        runColourflight({"store", "set", "k", "--int", "1", "--data-dir", (dir_ / "plain" / "sub").string()});
    EXPECT_NE(test::refusalLine(result, 2).find("lies below a file, not a folder"), std::string::npos) << result.err;
}

// One row of the table below. gtest builds the test's name from name, so it must be unique and
// made of letters and digits.
struct BadUsage {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // part of the one stderr line
};

// gtest names the failing case instead of dumping its bytes.
void PrintTo(const BadUsage& c, std::ostream* out) { *out << c.name; }

class CliBadUsage : public ::testing::TestWithParam<BadUsage> {};

// The same body runs once for each row of the table.
TEST_P(CliBadUsage, ExitsTwoWithOneLineAndTouchesNothing) {
    test::TempDir dir;
    // The folder goes first so that a value-less option can stand last.
    std::vector<std::string> args{"--data-dir", (dir / "data").string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // The helper is given the expected exit code and returns the line the program wrote.
    const std::string line = test::refusalLine(runColourflight(args), 2);
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    // The folder's absence shows that the arguments are checked before the store is opened, so a
    // mistyped command leaves no trace on disk.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
// 64-bit integer holds; ship 13 follows the last index, 12; level 31 follows the last level, 30.
// 99999999999 is far above 2147483647, the largest 32-bit signed value. "12x" and "nan" are there
// because a number parser may accept a leading part or a special value. Where says holds only part
// of the message, the rest is left open. The function at the end turns a row's name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadUsage,
    ::testing::Values(
        BadUsage{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        BadUsage{"UnknownShortOption", {"store", "dump", "-x"}, "unknown option '-x'"},
        BadUsage{"FramesNotANumber", {"--frames", "abc"}, "--frames expects a positive integer, got 'abc'"},
        BadUsage{"FramesZero", {"--frames", "0"}, "--frames expects a positive integer, got '0'"},
        BadUsage{"FramesTrailingText", {"--frames", "12x"}, "got '12x'"},
        BadUsage{"FramesMissing",
                 {"store", "dump", "--frames"},
                 "--frames expects a positive integer, but nothing follows it"},
        BadUsage{"FixedDtAboveOne", {"--fixed-dt", "1.5"}, "--fixed-dt expects"},
        BadUsage{"FixedDtZero", {"--fixed-dt", "0"}, "--fixed-dt expects"},
        BadUsage{"FixedDtNan", {"--fixed-dt", "nan"}, "--fixed-dt expects"},
        BadUsage{"SeedNegative", {"--seed", "-1"}, "--seed expects an unsigned 64-bit integer, got '-1'"},
        BadUsage{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed expects"},
        BadUsage{"PlatformUnknown", {"--platform", "ios"}, "--platform expects desktop or android-sim, got 'ios'"},
        BadUsage{"FlagWithValue", {"--headless=yes"}, "--headless takes no value"},
        BadUsage{"EmptyDataDir", {"--data-dir", ""}, "--data-dir expects a folder"},
        BadUsage{"SetWithoutValue", {"store", "set", "k"}, "'store set' expects --int N or --text T"},
        BadUsage{"SetIntTooLarge",
                 {"store", "set", "k", "--int", "99999999999"},
                 "--int expects a 32-bit signed integer, got '99999999999'"},
        BadUsage{"SetBothValues", {"store", "set", "k", "--int", "1", "--text", "x"}, "not both"},
        BadUsage{"SetWithoutKey", {"store", "set"}, "'store set' expects a KEY"},
        BadUsage{"GetWithoutKey", {"store", "get"}, "'store get' expects a KEY"},
        BadUsage{"GetExtraWord", {"store", "get", "k", "extra"}, "unexpected argument 'extra'"},
        BadUsage{"IntOutsideSet", {"store", "dump", "--int", "3"}, "--int is only for 'store set'"},
        BadUsage{"UnknownStoreCommand", {"store", "frob"}, "unknown store command 'frob'"},
        BadUsage{"StoreAlone", {"store"}, "'store' expects dump"},
        BadUsage{"UnknownCommand", {"frobnicate"}, "unknown command 'frobnicate'"},
        BadUsage{"PlayExtraWord", {"play", "now"}, "unexpected argument 'now'"},
        BadUsage{"TextOutsideSet", {"--text", "x"}, "--text is only for 'store set'"},
        BadUsage{
            "UnlockAllOutsideAutoplay", {"run", "--level", "1", "--unlock-all"}, "--unlock-all is only for 'autoplay'"},
        BadUsage{"AutoplayWithoutLevel", {"autoplay", "--unlock-all"}, "'autoplay' expects --level L"},
        BadUsage{"AutoplayBadShip", {"autoplay", "--level", "2", "--ship", "13"}, "--ship expects a ship index"},
        BadUsage{"ReplayWithoutFile", {"replay"}, "'replay' expects the recording's FILE"},
        BadUsage{"ReplayTwoFiles", {"replay", "a.rec", "b.rec"}, "unexpected argument 'b.rec'"},
        BadUsage{"VerifyExtraWord", {"verify-levels", "now"}, "unexpected argument 'now'"},
        BadUsage{"VerifyLevelsBackwards",
                 {"verify-levels", "--levels", "9-3"},
                 "--levels expects a level or a range of levels, like 7 or 1-15, got '9-3'"},
        BadUsage{"VerifyLevelsPastTheLast", {"verify-levels", "--levels=20-31"}, "got '20-31'"},
        BadUsage{"VerifyWithARunOption", {"verify-levels", "--level", "3"}, "takes --levels A-B"},
        BadUsage{
            "LevelsOutsideVerify", {"run", "--level", "3", "--levels", "3"}, "--levels is only for 'verify-levels'"},
        BadUsage{"NoviceOutsideVerify", {"run", "--level", "3", "--novice"}, "--novice is only for 'verify-levels'"},
        BadUsage{"AttemptsWithoutNovice", {"verify-levels", "--attempts", "3"}, "only for 'verify-levels --novice'"},
        BadUsage{"AttemptsZero", {"verify-levels", "--novice", "--attempts", "0"}, "--attempts expects a whole number"},
        // An option's name is never taken for the value of the one before it.
        BadUsage{"ValueIsAnOption",
                 {"run", "--level", "--ship", "3"},
                 "--level expects a level number from 1 to 30, but the option --ship follows it"},
        BadUsage{"ValueIsAnOptionWithItsValue",
                 {"store", "set", "k", "--int", "--frames=3"},
                 "--int expects a 32-bit signed integer, but the option --frames=3 follows it"},
        BadUsage{"OptionGivenTwice", {"run", "--level", "2", "--level", "3"}, "--level is given more than once"},
        BadUsage{"FlagGivenTwice", {"--headless", "store", "dump", "--headless"}, "--headless is given more than once"},
        BadUsage{"RecordForReplay", {"replay", "a.rec", "--record", "b.rec"}, "--record is not for 'replay'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliHelpAndVersion, PrintToStdoutAndExitZero) {
    const test::RunResult version = runColourflight({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, so this line changes together with the program's version.
    EXPECT_EQ(version.out, "colourflight 0.1.0\n");
    EXPECT_EQ(version.err, "");

    // Help wins wherever it stands, even beside a mistake.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"store", "get", "--help"}, {"--frames", "abc", "--help"}}) {
        // "--frames abc" alone is refused with 2, as the table above has it; adding --help turns
        // the same words into a success.
        const test::RunResult help = runColourflight(args);
        EXPECT_EQ(help.exitCode, 0);
        // Position 0 means the output starts with the usage line, while the two checks below
        // accept their text anywhere.
        EXPECT_EQ(help.out.find("usage: colourflight [COMMAND] [options]"), 0u) << help.out;
        EXPECT_NE(help.out.find("store set KEY --int N"), std::string::npos);
        EXPECT_NE(help.out.find("--fixed-dt SECONDS"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
}

TEST(CliDefaultDataFolder, FollowsXdgDataHomeThenHome) {
    test::TempDir dir;
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    // An absolute XDG_DATA_HOME wins over HOME. A relative one is passed over, as the XDG base
    // directory rules ask, and the result is the same as with the variable unset: .local/share
    // below HOME.
    const struct {
        test::EnvChanges env;
        fs::path expectedFolder;
    } cases[] = {
        {{{"XDG_DATA_HOME", xdg}, {"HOME", home}}, dir / "xdg" / "colourflight"},
        {{{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", home}}, dir / "home" / ".local" / "share" / "colourflight"},
        {{{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}}, dir / "home" / ".local" / "share" / "colourflight"},
    };
    int value = 0;
    for (const auto& [env, expectedFolder] : cases) {
        SCOPED_TRACE(expectedFolder.string());
        // The last two cases share a folder, so each round writes another number (1, 2, 3);
        // otherwise the third could pass on what the second had left.
        ++value;
        const test::RunResult set = runColourflight({"store", "set", "Mainscore", "--int", std::to_string(value)}, env);
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_TRUE(fs::is_regular_file(expectedFolder / "progress.sqlite"));
        // Reads back with the folder named outright and without the changed environment, which
        // ties the value to that folder and not to the program's own choice of one.
        const test::RunResult got =
            runColourflight({"store", "get", "Mainscore", "--data-dir", expectedFolder.string()});
        EXPECT_EQ(got.out, std::to_string(value) + "\n");
    }
    // Had the relative path been used, it would have been created below the working directory.
    EXPECT_FALSE(fs::exists("relative"));

    // With both variables unset there is no folder to fall back on, so even a command that only
    // reads is refused, and the message lists the ways to name one.
    const test::RunResult nowhere =
        runColourflight({"store", "dump"}, {{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_EQ(nowhere.err, "colourflight: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n");
}

}  // namespace
}  // namespace cf
