// The web build's site from the board's own origin, over real HTTP: the build's
// compressed copies by Accept-Encoding, a year's caching for hashed names, checks
// for the rest, and nothing from outside the folder.
#include <fstream>

#include "server/support/board_test.h"

namespace cf::test {
namespace {

// Starts the board with a site folder and fetches from it over HTTP, looking at status, headers
// and raw body. The fixture fills two temporary folders, the site and one outside it, and links a
// file of the second into the first; serveArgs() then passes the site's path to the server. Each
// file holds its own text, so a body tells which copy was sent.
class ServedSite : public BoardTest {
protected:
    ServedSite() : outside_("cf-outside-"), site_("cf-site-") {
        const auto write = [](const std::filesystem::path& file, const std::string& bytes) {
            std::ofstream(file, std::ios::binary) << bytes;
        };
        write(site_.path() / "index.html", "<html>index</html>");
        write(site_.path() / "index.html.br", "index, brotli");
        write(site_.path() / "index.html.gz", "index, gzip");
        write(site_.path() / "colourflight.0123456789.wasm", std::string(3000, 'w'));
        write(site_.path() / "colourflight.0123456789.wasm.br", "wasm, brotli");
        write(site_.path() / "colourflight.0123456789.wasm.gz", "wasm, gzip");
        write(outside_.path() / "secret.txt", "secret");
        // The name lies inside the site while the bytes lie outside, so checking the path's text
        // alone would let it through.
        std::filesystem::create_symlink(outside_.path() / "secret.txt", site_.path() / "secret.txt");
    }
    // Adds to the base's arguments instead of replacing them. A call from the base's constructor
    // would not reach this override, as the folders do not exist yet at that point.
    std::vector<std::string> serveArgs() const override {
        std::vector<std::string> args = BoardTest::serveArgs();
        args.insert(args.end(), {"--site", site_.path().string()});
        return args;
    }
    TempFolder outside_, site_;
};

TEST_F(ServedSite, CompressedCopiesByAcceptEncodingWithTheOriginalsType) {
    BoardClient client = board_->client();
    struct Case {
        const char* acceptEncoding;
        std::string body, encoding;
    };
    const Case cases[] = {{"gzip, deflate, br", "wasm, brotli", "br"},
                          {"gzip", "wasm, gzip", "gzip"},
                          {"br;q=0, gzip", "wasm, gzip", "gzip"},
                          {"identity", std::string(3000, 'w'), ""}};
    for (const Case& c : cases) {
        const Answer a =
            client.request("GET", "/colourflight.0123456789.wasm", {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_EQ(a.status, 200) << c.acceptEncoding;
        EXPECT_EQ(a.body, c.body) << c.acceptEncoding;
        // A missing header reads as "" here, which is what the identity row expects. The at()
        // calls throw instead, so a missing required header fails the test.
        EXPECT_EQ(a.headers.count("content-encoding") ? a.headers.at("content-encoding") : "", c.encoding);
        // The type follows the name without .br or .gz. Browsers compile WebAssembly from a stream
        // only under this type.
        EXPECT_EQ(a.headers.at("content-type"), "application/wasm") << "compiles while it arrives";
        EXPECT_EQ(a.headers.at("vary"), "Accept-Encoding");
        EXPECT_EQ(a.headers.at("cache-control"), "public, max-age=31536000, immutable");
        // The length is that of the copy sent: 12 for "wasm, brotli", 3000 for the plain file.
        EXPECT_EQ(a.headers.at("content-length"), std::to_string(c.body.size()));
    }
    // HEAD: the GET's headers and length, no body (the connection stays usable).
    const Answer head = client.request("HEAD", "/colourflight.0123456789.wasm", {{"Accept-Encoding", "br"}});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(head.headers.at("content-length"), std::to_string(std::string("wasm, brotli").size()));
    // Had the HEAD answer carried its 12 bytes after all, they would be taken for the start of
    // this answer on the same connection.
    EXPECT_EQ(client.request("GET", "/v1/health").status, 200);
}

TEST_F(ServedSite, ThePageIsCheckedEachTimeAndAnUnchangedOneAnswers304) {
    BoardClient client = board_->client();
    const Answer first = client.request("GET", "/", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "index, brotli");
    EXPECT_EQ(first.headers.at("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(first.headers.at("cache-control"), "no-cache");
    ASSERT_TRUE(first.headers.count("etag"));
    // Same Accept-Encoding as before, so the same brotli copy is picked and its tag matches.
    const Answer again =
        client.request("GET", "/", {{"Accept-Encoding", "br, gzip"}, {"If-None-Match", first.headers.at("etag")}});
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    EXPECT_EQ(client.request("GET", "/index.html", {{"If-None-Match", first.headers.at("etag")}}).status, 200)
        << "the plain file is other bytes";
}

TEST_F(ServedSite, NothingFromOutsideTheFolder) {
    BoardClient client = board_->client();
    // In turn: the link, a plain "..", one with its dots escaped, and one with its slash escaped.
    for (const char* target : {"/secret.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt"}) {
        const Answer a = client.request("GET", target, {{"Accept-Encoding", "br, gzip"}});
        EXPECT_EQ(a.status, 404) << target;
        // The targets contain the word too, so the 404 must not echo the path either.
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << target;
    }
    EXPECT_EQ(client.request("GET", "/index.html").status, 200) << "and the server serves on";
}

}  // namespace
}  // namespace cf::test
