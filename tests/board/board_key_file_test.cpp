// The player's board key in the data folder: made once, private, kept; a file that
// is not a key is never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "board/board_fixture.h"
#include "board/display_name.h"
#include "board_client/board_key_file.h"

namespace cf::test {
namespace {

// Keeps only the permission bits. A regular file of mode 0600 has st_mode 0100600, and the mask
// drops the file type, leaving 0600.
mode_t modeOf(const std::filesystem::path& file) {
    // Starts zeroed, so a file that is not there gives mode 0 and fails the comparison instead of
    // reading leftover memory.
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(BoardKeyFile, IsMadeOncePrivateToThePlayerAndReadBackAsTheSameKey) {
    TempDir dir;
    const board::KeyFileResult made = board::loadOrMakeKey(dir.path());
    ASSERT_TRUE(made.keys) << made.error;
    const std::filesystem::path file = dir.path() / board::kKeyFileName;
    EXPECT_EQ(modeOf(file), 0600u);
    // No partly written file may stay beside the finished key.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "board-key.part"));
    // The second call finds the file already there. A key made afresh would have another public
    // key, so equality shows that the stored one was read.
    const board::KeyFileResult again = board::loadOrMakeKey(dir.path());
    ASSERT_TRUE(again.keys) << again.error;
    EXPECT_EQ(again.keys->publicKey, made.keys->publicKey);

    ::chmod(file.c_str(), 0644);  // opened to others by hand
    // Merely loading the key has to tighten the mode again; nothing else touches the file between
    // the two checks.
    ASSERT_TRUE(board::loadOrMakeKey(dir.path()).keys);
    EXPECT_EQ(modeOf(file), 0600u) << "a key others could read is closed to them";
}

TEST(BoardKeyFile, AFileThatIsNotAKeyIsRefusedAndLeftAsItIs) {
    // Empty, not hex, hex but too short, and 66 hex digits: the last holds only valid digits, so
    // it can be refused for its length alone.
    const std::string contents[] = {"", "not hex at all\n", "abcd\n", std::string(66, 'a')};
    for (const std::string& text : contents) {
        SCOPED_TRACE(text);
        TempDir dir;
        const std::filesystem::path file = dir.path() / board::kKeyFileName;
        std::ofstream(file) << text;
        const board::KeyFileResult read = board::loadOrMakeKey(dir.path());
        EXPECT_FALSE(read.keys);
        EXPECT_NE(read.error.find("board-key"), std::string::npos) << read.error;
        std::ifstream in(file);
        // The file is read back byte for byte, line ends included, so even a rewrite that only
        // trimmed the text would fail here.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
    TempDir dir;
    // A folder exists under the name but cannot be read as a file, so it has to end in a refusal
    // too, not in a new key.
    std::filesystem::create_directory(dir.path() / board::kKeyFileName);  // a folder by that name
    EXPECT_FALSE(board::loadOrMakeKey(dir.path()).keys);
}

TEST(BoardKeyFile, AClientWithoutAUsableKeyTakesNoPartAndSaysSo) {
    TempDir dir;
    std::ofstream(dir.path() / board::kKeyFileName) << "broken\n";
    Log boardLog;
    CapturedLog log(boardLog);
    board::BoardClientOptions options = clientOptions(deadBoardUrl(), dir.path() / "progress.sqlite", &boardLog);
    // clientOptions fills in the fixed keys. They are taken out so that the client must turn to
    // the folder, where the broken file lies.
    options.keys.reset();
    options.keyFolder = dir.path();
    board::BoardClient client(std::move(options));
    EXPECT_FALSE(client.usable());
    // Without a key the chest is dropped rather than stored: the count stays 0, and the single log
    // line expected below shows that the call adds no second one.
    client.queueChest(150);
    EXPECT_EQ(client.unsentReports(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Board: '")) << log.lines()[0];
}

TEST(BoardName, TheSettingsNameIsUsedWhenItKeepsTheRulesElseTheKeysDefaultWithOneLine) {
    struct Case {
        const char* given;
        bool kept;
    };
    // Refused are two letters, a leading space, a double space, a control character, an invisible
    // mark and 21 characters. The mark's literal is split in two because a hex escape takes every
    // hex digit after it and would swallow the A of Ace.
    const Case cases[] = {{"Ace Pilot", true},
                          {"A.b-c_9", true},
                          {"", false},
                          {"ab", false},
                          {" Ace", false},
                          {"Ace  Pilot", false},
                          {"Ace\x01", false},
                          {"\xe2\x80\x8f"
                           "Ace",
                           false},  // a right-to-left mark
                          {"twenty-one-characters", false}};
    // The default name comes from the public key alone, so with the fixed key it is the same in
    // every case: "Pilot-" and four more characters, 10 in all.
    const std::string fallback = board::defaultName(fixedKeys().publicKey);
    EXPECT_TRUE(fallback.starts_with("Pilot-")) << fallback;
    EXPECT_EQ(fallback.size(), 10u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TempDir dir;
        Log boardLog;
        CapturedLog log(boardLog);
        board::BoardClientOptions options = clientOptions(deadBoardUrl(), {}, &boardLog);
        options.name = c.given;
        board::BoardClient client(std::move(options));
        EXPECT_EQ(client.name(), c.kept ? std::string(c.given) : fallback);
        // An empty name counts as not set, so the default is used silently. Only a name that was
        // given and refused earns a line.
        const bool told = !std::string(c.given).empty() && !c.kept;
        ASSERT_EQ(log.lines().size(), told ? 1u : 0u);
        if (told) {
            EXPECT_EQ(log.lines()[0].find(c.given), std::string::npos) << "the refused name is not echoed";
            EXPECT_TRUE(log.lines()[0].ends_with("; the name is " + fallback)) << log.lines()[0];
        }
    }
}

TEST(BoardUrl, OnlyAnHttpAddressOfAHostAndPortIsABoard) {
    // An empty string means the address is accepted. A bare trailing slash and a bracketed IPv6
    // host pass, while a real path, a query, a space, a missing host or a missing scheme do not.
    for (const char* good : {"http://127.0.0.1:8080", "https://board.example.org", "http://[::1]:80/"})
        EXPECT_EQ(board::boardUrlProblem(good), "") << good;
    for (const char* bad : {"", "ftp://x", "http://", "127.0.0.1:8080", "http://host/path", "http://a b",
                            "file:///etc/passwd", "http://host?x=1"})
        EXPECT_NE(board::boardUrlProblem(bad), "") << bad;
}

}  // namespace
}  // namespace cf::test
