// The server's own small pieces, without a socket or a Redis.
#include <gtest/gtest.h>

#include <fstream>

#include "server/key_slot.h"
#include "server/rate_limiter.h"
#include "server/replay_unpack.h"
#include "server/server_options.h"
#include "server/static_site.h"
#include "server/support/board_client.h"
#include "server/support/child_process.h"
#include "server/unlock_rules.h"

namespace cf::server {
namespace {

TEST(KeySlot, MatchesRedisClusterIncludingHashTags) {
    EXPECT_EQ(crc16("123456789"), 0x31C3);  // the CRC16 check value of the cluster's reference
    EXPECT_EQ(keySlot("foo"), 12182);       // CLUSTER KEYSLOT foo
    EXPECT_EQ(keySlot("{user1000}.following"), keySlot("{user1000}.followers"));
    EXPECT_EQ(keySlot("{user1000}.following"), keySlot("user1000"));
    EXPECT_EQ(keySlot("foo{}{bar}"), crc16("foo{}{bar}") % 16384);  // an empty tag: the whole key
    EXPECT_EQ(keySlot("foo{{bar}}zap"), keySlot("{bar"));
    EXPECT_EQ(keySlot("p:{ABC}"), keySlot("r:{ABC}:0123"));
}

using test::zlibOf;

TEST(Inflate, StopsAtTheCapAndRefusesBrokenStreams) {
    const std::string text(100000, 'x');
    const std::string packed = zlibOf(text);
    EXPECT_EQ(inflateCapped(packed, 1 << 20).state, InflateResult::State::Ok);
    EXPECT_EQ(inflateCapped(packed, 1 << 20).bytes, text);
    // A bomb: 64 MiB of zeros in about 64 KiB, refused once 1 MiB is out.
    const std::string bomb = zlibOf(std::string(64u << 20, '\0'));
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_EQ(inflateCapped(bomb, 1 << 20).state, InflateResult::State::TooLarge);
    EXPECT_EQ(inflateCapped(packed.substr(0, packed.size() / 2), 1 << 20).state, InflateResult::State::Broken);
    EXPECT_EQ(inflateCapped(packed + "tail", 1 << 20).state, InflateResult::State::Broken);
    EXPECT_EQ(inflateCapped("not zlib at all", 1 << 20).state, InflateResult::State::Broken);
}

TEST(UnlockRules, TheVerifiedTotalCapsTheFactor) {
    struct Case {
        std::int64_t total;
        int ship, factor;
    };
    const Case cases[] = {{0, 1, 1},    {99, 1, 1},   {100, 2, 2},     {999, 3, 2},     {1999, 4, 2},      {4000, 6, 2},
                          {7999, 6, 2}, {8000, 7, 3}, {255999, 11, 3}, {256000, 12, 3}, {1LL << 40, 12, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(highestShipOpened(c.total), c.ship) << c.total;
        EXPECT_EQ(allowedFactor(c.total), c.factor) << c.total;
    }
    EXPECT_EQ(shipFactorBand(0), 1);
    EXPECT_EQ(shipFactorBand(2), 2);
    EXPECT_EQ(shipFactorBand(12), 3);
    EXPECT_EQ(unlockTableLua().substr(0, 18), "{{100,2},{500,2},{");
}

TEST(RateLimiter, BurstThenRateThenRetryAfter) {
    RateLimiter limiter(2.0, 4.0);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(limiter.take("p", t0), 0) << i;
    EXPECT_EQ(limiter.take("p", t0), 1);  // empty: half a second to the next token, said as 1 s
    EXPECT_EQ(limiter.take("q", t0), 0);  // another key has its own bucket
    EXPECT_EQ(limiter.take("p", t0 + std::chrono::milliseconds(500)), 0);
    EXPECT_GT(limiter.take("p", t0 + std::chrono::milliseconds(500)), 0);
}

TEST(StaticSite, ServesFilesOfTheFolderOnly) {
    test::TempFolder folder("cf-site-");
    const auto site = folder.path() / "site";
    std::filesystem::create_directories(site / "assets");
    std::ofstream(site / "index.html") << "<html>";
    std::ofstream(site / "colourflight.wasm") << "wasm";
    std::ofstream(site / "assets" / "game.js") << "js";
    std::ofstream(folder.path() / "secret.txt") << "secret";
    std::filesystem::create_symlink(folder.path() / "secret.txt", site / "link.txt");
    StaticSite served(site);
    struct Case {
        std::string target, type;  // type "" : not served
    };
    const Case cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html?x=1", "text/html; charset=utf-8"},
        {"/colourflight.wasm", "application/wasm"},
        {"/assets/game.js", "text/javascript"},
        {"/assets/%67ame.js", "text/javascript"},
        {"/../secret.txt", ""},
        {"/assets/../../secret.txt", ""},
        {"/%2e%2e/secret.txt", ""},
        {"/link.txt", ""},  // a link out of the folder
        {"/assets", ""},    // a folder
        {"/missing", ""},
        {"/a%00b", ""},
        {"/%zz", ""},
    };
    for (const Case& c : cases) {
        const std::optional<HttpResponse> r = served.serve(c.target);
        EXPECT_EQ(r.has_value(), !c.type.empty()) << c.target;
        if (r) {
            EXPECT_EQ(r->contentType, c.type) << c.target;
        }
    }
    EXPECT_EQ(served.serve("/colourflight.wasm")->body, "wasm");
}

TEST(CommandLine, BadOptionsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{}, true},
        {{"serve", "--listen", "127.0.0.1:0", "--redis", "127.0.0.1:7000,127.0.0.1:7001"}, true},
        {{"verify", "--drain", "--chest-wait-s", "60"}, true},
        {{"--listen", "nowhere"}, false},
        {{"--listen", "127.0.0.1:70000"}, false},
        {{"--redis", "host"}, false},
        {{"--threads", "0"}, false},
        {{"--site", "/no/such/folder"}, false},
        {{"--drain"}, false},                   // verify's option
        {{"verify", "--site", "/tmp"}, false},  // serve's option
        {{"--frobnicate", "1"}, false},
        {{"--threads"}, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.error.empty(), c.ok) << (c.args.empty() ? "" : c.args.front()) << ": " << line.error;
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace cf::server
