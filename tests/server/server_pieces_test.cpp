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

// Calls the server's helper functions directly and compares what they return: key slots, capped
// inflating, unlock thresholds, token buckets, static files and command lines. Most tests walk a
// table of cases in a loop and stream the input into the expectation, so that a failure names its
// row. The static-site tests first write a temporary folder, then build a StaticSite on it, send
// it requests made by get() and read single headers back with headerOf().
TEST(KeySlot, MatchesRedisClusterIncludingHashTags) {
    EXPECT_EQ(crc16("123456789"), 0x31C3);  // the CRC16 check value of the cluster's reference
    EXPECT_EQ(keySlot("foo"), 12182);       // CLUSTER KEYSLOT foo
    // Only the text between the first { and the } after it is hashed, so both names hash as
    // "user1000" and share a slot. Redis Cluster needs that for commands and scripts that touch
    // several keys at once.
    EXPECT_EQ(keySlot("{user1000}.following"), keySlot("{user1000}.followers"));
    EXPECT_EQ(keySlot("{user1000}.following"), keySlot("user1000"));
    // The empty first pair settles it: the later {bar} is not tried as a tag.
    EXPECT_EQ(keySlot("foo{}{bar}"), crc16("foo{}{bar}") % 16384);  // an empty tag: the whole key
    // The tag ends at the first } after the opening brace, so it is "{bar", inner brace included.
    // The name on the right has no closing brace and is hashed whole.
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
    // Keeps the case honest: the packed input is itself small, so the refusal below has to come
    // from counting the bytes that come out, not those that go in.
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_EQ(inflateCapped(bomb, 1 << 20).state, InflateResult::State::TooLarge);
    // Half a stream may inflate without complaint as far as it goes, but it never reaches its end
    // marker, and that counts as Broken.
    EXPECT_EQ(inflateCapped(packed.substr(0, packed.size() / 2), 1 << 20).state, InflateResult::State::Broken);
    // The input must be one zlib stream and nothing more: bytes left over after a complete stream
    // refuse the whole of it.
    EXPECT_EQ(inflateCapped(packed + "tail", 1 << 20).state, InflateResult::State::Broken);
    EXPECT_EQ(inflateCapped("not zlib at all", 1 << 20).state, InflateResult::State::Broken);
}

// The rows sit on both sides of the steps, and a step is inclusive: 99 still gives ship 1, 100
// gives ship 2; 7999 gives factor 2, 8000 gives factor 3.
TEST(UnlockRules, TheVerifiedTotalCapsTheFactor) {
    struct Case {
        std::int64_t total;
        int ship, factor;
    };
    // The last total, 2^40, does not fit in 32 bits. It shows that the sum is kept in 64 bits and
    // that the ship stays at 12 however far the total goes past 256000.
    const Case cases[] = {{0, 1, 1},    {99, 1, 1},   {100, 2, 2},     {999, 3, 2},     {1999, 4, 2},      {4000, 6, 2},
                          {7999, 6, 2}, {8000, 7, 3}, {255999, 11, 3}, {256000, 12, 3}, {1LL << 40, 12, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(highestShipOpened(c.total), c.ship) << c.total;
        EXPECT_EQ(allowedFactor(c.total), c.factor) << c.total;
    }
    EXPECT_EQ(shipFactorBand(0), 1);
    EXPECT_EQ(shipFactorBand(2), 2);
    EXPECT_EQ(shipFactorBand(12), 3);
    // The Lua text pairs a total with a factor, and its start has to agree with the rows above: 2
    // from 100 on, still 2 at 500. Only these first 18 characters are compared.
    EXPECT_EQ(unlockTableLua().substr(0, 18), "{{100,2},{500,2},{");
}

TEST(RateLimiter, BurstThenRateThenRetryAfter) {
    // Two tokens a second, and a bucket that holds four. take() answers 0 when it got a token,
    // otherwise the whole seconds to wait, rounded up. The time is an argument, so the test never
    // sleeps.
    RateLimiter limiter(2.0, 4.0);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(limiter.take("p", t0), 0) << i;
    EXPECT_EQ(limiter.take("p", t0), 1);  // empty: half a second to the next token, said as 1 s
    EXPECT_EQ(limiter.take("q", t0), 0);  // another key has its own bucket
    // 500 ms at 2 tokens a second is exactly one token. It is there to take only because the
    // refused call at t0 cost nothing; had that call left a debt, this one would be refused too.
    EXPECT_EQ(limiter.take("p", t0 + std::chrono::milliseconds(500)), 0);
    // The same instant again: the one refilled token is gone, so there must be a wait.
    EXPECT_GT(limiter.take("p", t0 + std::chrono::milliseconds(500)), 0);
}

// An empty argument leaves its header out altogether instead of sending an empty one. The header
// names are stored in lower case.
HttpRequest get(const std::string& target, const std::string& acceptEncoding = "",
                const std::string& ifNoneMatch = "") {
    HttpRequest request;
    request.method = "GET";
    request.target = target;
    if (!acceptEncoding.empty()) request.headers["accept-encoding"] = acceptEncoding;
    if (!ifNoneMatch.empty()) request.headers["if-none-match"] = ifNoneMatch;
    return request;
}

// Compares names exactly, case included, and returns the first match. A header that is absent
// reads as "", which the tests use to expect that it was not sent.
std::string headerOf(const HttpResponse& r, const std::string& name) {
    for (const auto& [key, value] : r.headers)
        if (key == name) return value;
    return "";
}

TEST(StaticSite, ServesFilesOfTheFolderOnly) {
    test::TempFolder folder("cf-site-");
    // The site is a subfolder, so that the secret files beside it really exist: a path that
    // climbed out would find something, and a refusal is not just a missing file.
    const auto site = folder.path() / "site";
    std::filesystem::create_directories(site / "assets");
    std::ofstream(site / "index.html") << "<html>";
    std::ofstream(site / "colourflight.wasm") << "wasm";
    std::ofstream(site / "assets" / "game.js") << "js";
    std::ofstream(folder.path() / "secret.txt") << "secret";
    std::ofstream(folder.path() / "secret.txt.br") << "packed secret";
    std::filesystem::create_symlink(folder.path() / "secret.txt", site / "link.txt");
    // A compressed copy that is a link out of the folder is no copy.
    std::ofstream(site / "notes.txt") << "notes";
    // The request below accepts br, so this copy would be the first choice if links were followed
    // blindly.
    std::filesystem::create_symlink(folder.path() / "secret.txt.br", site / "notes.txt.br");
    StaticSite served(site);
    struct Case {
        std::string target, type;  // type "" : not served
    };
    // The query is cut off and escapes are decoded before the path is judged: %67 is "g" and is
    // served, %2e%2e is ".." and is refused. A NUL byte (%00) and an escape that is not hex (%zz)
    // are refused as well.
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
        const std::optional<HttpResponse> r = served.serve(get(c.target));
        EXPECT_EQ(r.has_value(), !c.type.empty()) << c.target;
        if (r) {
            EXPECT_EQ(r->contentType, c.type) << c.target;
        }
    }
    EXPECT_EQ(served.serve(get("/colourflight.wasm"))->body, "wasm");
    const std::optional<HttpResponse> notes = served.serve(get("/notes.txt", "br, gzip"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->body, "notes");
    EXPECT_EQ(headerOf(*notes, "Content-Encoding"), "");
}

// As the build writes the site: hashed names, and a brotli and a gzip copy beside
// most files (their bytes stand in for the packed ones).
TEST(StaticSite, SendsTheBuildsCompressedCopiesAndCachesHashedNamesForAYear) {
    test::TempFolder folder("cf-site-");
    const auto site = folder.path();
    const auto write = [&](const std::string& name, const std::string& bytes) { std::ofstream(site / name) << bytes; };
    write("colourflight.0123456789.wasm", "wasm");
    write("colourflight.0123456789.wasm.br", "wasm-br");
    write("colourflight.0123456789.wasm.gz", "wasm-gz");
    write("cf_page.abcdef0123.js", "page");
    write("cf_page.abcdef0123.js.gz", "page-gz");  // gzip only
    write("index.html", "index");
    write("index.html.br", "index-br");
    write("index.html.gz", "index-gz");
    write("sw.js", "worker");
    write("sw.js.br", "worker-br");
    write("icon-192.png", "png");  // no copies
    StaticSite served(site);
    // 365 days of 86400 seconds. A hashed name changes along with its content, so a cached copy
    // cannot go stale; names that stay the same get no-cache and are checked again.
    const std::string year = "public, max-age=31536000, immutable";
    struct Case {
        std::string target, acceptEncoding;
        std::string body, type, encoding, cache;
        bool varies;
    };
    // The order in the header does not matter: br wins over gzip when both are accepted and both
    // copies exist. A coding with q=0 is refused, and so is one whose q cannot be read, as in
    // "gzip;q=x". Where the accepted copy is missing, the plain file goes out.
    const Case cases[] = {
        {"/colourflight.0123456789.wasm", "gzip, deflate, br", "wasm-br", "application/wasm", "br", year, true},
        {"/colourflight.0123456789.wasm", "gzip", "wasm-gz", "application/wasm", "gzip", year, true},
        {"/colourflight.0123456789.wasm", "br;q=0, gzip;q=0.5", "wasm-gz", "application/wasm", "gzip", year, true},
        {"/colourflight.0123456789.wasm", "*", "wasm-br", "application/wasm", "br", year, true},
        {"/colourflight.0123456789.wasm", "*, br;q=0", "wasm-gz", "application/wasm", "gzip", year, true},
        {"/colourflight.0123456789.wasm", "identity", "wasm", "application/wasm", "", year, true},
        {"/colourflight.0123456789.wasm", "", "wasm", "application/wasm", "", year, true},
        {"/colourflight.0123456789.wasm", "GZIP;Q=1", "wasm-gz", "application/wasm", "gzip", year, true},
        {"/colourflight.0123456789.wasm", "gzip;q=x", "wasm", "application/wasm", "", year, true},
        {"/cf_page.abcdef0123.js", "br, gzip", "page-gz", "text/javascript", "gzip", year, true},
        {"/", "br", "index-br", "text/html; charset=utf-8", "br", "no-cache", true},
        {"/index.html", "", "index", "text/html; charset=utf-8", "", "no-cache", true},
        {"/sw.js", "gzip, br", "worker-br", "text/javascript", "br", "no-cache", true},
        {"/sw.js", "gzip", "worker", "text/javascript", "", "no-cache", true},
        {"/icon-192.png", "br, gzip", "png", "image/png", "", "no-cache", false},
    };
    for (const Case& c : cases) {
        const std::string what = c.target + " with '" + c.acceptEncoding + "'";
        const std::optional<HttpResponse> r = served.serve(get(c.target, c.acceptEncoding));
        ASSERT_TRUE(r) << what;
        EXPECT_EQ(r->status, 200) << what;
        EXPECT_EQ(r->body, c.body) << what;
        EXPECT_EQ(r->contentType, c.type) << what;
        EXPECT_EQ(headerOf(*r, "Content-Encoding"), c.encoding) << what;
        EXPECT_EQ(headerOf(*r, "Cache-Control"), c.cache) << what;
        // Vary depends on whether the file has a copy, not on what was sent: the identity row gets
        // plain bytes and still varies, or a shared cache could hand one client's coding to
        // another.
        EXPECT_EQ(headerOf(*r, "Vary"), c.varies ? "Accept-Encoding" : "") << what;
        EXPECT_EQ(headerOf(*r, "ETag").empty(), c.cache == year) << what;  // checked files carry a tag
    }
    // The copies themselves are files of the site too, sent as they are.
    EXPECT_EQ(served.serve(get("/index.html.br", "br"))->body, "index-br");
}

TEST(StaticSite, AnUnchangedCheckedFileAnswers304WithItsTag) {
    test::TempFolder folder("cf-site-");
    std::ofstream(folder.path() / "index.html") << "index";
    std::ofstream(folder.path() / "index.html.br") << "index-br";
    StaticSite served(folder.path());
    const std::string plainTag = headerOf(*served.serve(get("/")), "ETag");
    const std::string packedTag = headerOf(*served.serve(get("/", "br")), "ETag");
    ASSERT_FALSE(plainTag.empty());
    EXPECT_NE(plainTag, packedTag) << "the coding is part of the tag";
    const std::optional<HttpResponse> same = served.serve(get("/", "br", packedTag));
    EXPECT_EQ(same->status, 304);
    EXPECT_EQ(same->body, "");
    // If-None-Match may hold a list, and one matching tag is enough. The W/ prefix is ignored in
    // the comparison.
    EXPECT_EQ(served.serve(get("/", "br", "\"other\", W/" + packedTag))->status, 304);
    // The coding is chosen before the tags are compared. Without Accept-Encoding the plain file is
    // picked, and its tag is not the one sent.
    EXPECT_EQ(served.serve(get("/", "", packedTag))->status, 200) << "another coding, other bytes";
    // A new build: another size, another tag, the new bytes.
    std::ofstream(folder.path() / "index.html.br") << "index-br, next build";
    // The same StaticSite answers with the new bytes, so a file changed after construction is
    // noticed without a restart.
    const std::optional<HttpResponse> changed = served.serve(get("/", "br", packedTag));
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "index-br, next build");
}

TEST(StaticSite, NamesWithAContentHashAndCodingsTaken) {
    // The hash is ten lower-case hex digits with a dot on either side and an extension after the
    // second dot.
    EXPECT_TRUE(hasContentHash("colourflight.1a2b3c4d5e.wasm"));
    EXPECT_TRUE(hasContentHash("cf_page.0123456789.js"));
    EXPECT_FALSE(hasContentHash("colourflight.wasm"));
    EXPECT_FALSE(hasContentHash("index.html"));
    EXPECT_FALSE(hasContentHash("colourflight.1A2B3C4D5E.wasm"));  // the build writes lower case
    EXPECT_FALSE(hasContentHash("colourflight.1a2b3c4d5.wasm"));   // nine digits
    EXPECT_FALSE(hasContentHash("x1a2b3c4d5e.wasm"));              // no dot before the hash
    EXPECT_FALSE(hasContentHash("colourflight.1a2b3c4d5e."));
    EXPECT_FALSE(hasContentHash(".1a2b3c4d5e"));
    struct Case {
        const char* header;
        bool br, gzip;
    };
    // A coding's own entry beats "*", wherever it stands: "*;q=0, gzip" takes gzip alone,
    // "gzip;q=0.0, *" takes br alone. Names match whole, so x-gzip is not gzip, while case and
    // surrounding spaces do not count.
    const Case cases[] = {
        {"", false, false},           {"br", true, false},           {"gzip, deflate, br", true, true},
        {"br;q=0", false, false},     {"br;q=0.001", true, false},   {"*", true, true},
        {"*;q=0, gzip", false, true}, {"x-gzip", false, false},      {" BR ;q=1", true, false},
        {"br;q=", false, false},      {"gzip;q=0.0, *", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(acceptsCoding(c.header, "br"), c.br) << c.header;
        EXPECT_EQ(acceptsCoding(c.header, "gzip"), c.gzip) << c.header;
    }
}

TEST(CommandLine, BadOptionsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Without a command in front serve's options apply, which is why --drain alone fails. Port 0
    // is accepted and leaves the choice to the system; 70000 is above the highest port, 65535.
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
        // The first row has no arguments, and front() on an empty vector is undefined, hence the
        // check before naming the case.
        EXPECT_EQ(line.error.empty(), c.ok) << (c.args.empty() ? "" : c.args.front()) << ": " << line.error;
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace cf::server
