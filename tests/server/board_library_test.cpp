// The shared protocol pieces: names, base64url, signatures, ids, bodies, weeks.
#include <gtest/gtest.h>

#include "board/base64url.h"
#include "board/display_name.h"
#include "board/protocol.h"
#include "board/report_id.h"
#include "board/signing.h"

namespace cf::board {
namespace {

TEST(DisplayName, TheRulesOfBothSides) {
    // The name is a std::string because one case holds a NUL byte, which a plain C string would
    // end at.
    struct Case {
        std::string name;
        bool valid;
    };
    // The length limits are tested from both sides: 3 and 20 characters pass, 2 and 21 do not.
    // Single spaces inside a name pass, but leading, trailing and doubled ones do not. The
    // override case is split into two literals because "\xae" followed directly by "abc" would be
    // read as one long hex escape.
    const Case cases[] = {
        {"Pilot-7F3A", true},
        {"abc", true},
        {"A.B_C-D e", true},
        {"12345678901234567890", true},
        {"ab", false},                     // too short
        {"123456789012345678901", false},  // too long
        {" Pilot", false},
        {"Pilot ", false},
        {"Pi  lot", false},
        {"Pi\tlot", false},
        {std::string("Pi\0lot", 6), false},
        {"Pi\x1b[31mlot", false},
        {"Pilot\xe2\x80\xae"
         "abc",
         false},                       // U+202E RIGHT-TO-LEFT OVERRIDE
        {"Pilot\xe2\x80\x8f", false},  // U+200F RIGHT-TO-LEFT MARK
        {"Pil\xc3\xb6t", false},       // any non-ASCII
        {"Pilot/1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(validName(c.name), c.valid) << '"' << c.name << '"';
    // The message for a name that is too short has to tell the player the minimum length.
    EXPECT_NE(nameProblem("ab").find("3"), std::string::npos);
}

TEST(DisplayName, DefaultIsPilotAndTheKeysDigest) {
    // A fixed seed gives the same key pair, and so the same name, on every run.
    const KeyPair keys = keyPairFromSeed(std::string(32, '\x07'));
    const std::string name = defaultName(keys.publicKey);
    // Four hex digits are the first two bytes of the digest. The cast to unsigned char below is
    // needed because toupper is undefined for negative values.
    std::string hex = sha256Hex(keys.publicKey).substr(0, 4);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, "Pilot-" + hex);
    // "Pilot-" and four digits make 10 characters, well inside the limits, so a default name can
    // be used to sign in as it is.
    EXPECT_TRUE(validName(name));
}

TEST(Base64url, RoundTripsEveryLengthAndRefusesOtherForms) {
    std::string bytes;
    // The string grows by one byte at the end of each pass, so lengths 0 to 69 are tried, the
    // empty string first. This covers all three remainders of a length divided by 3, where the
    // encoded ending differs.
    for (int n = 0; n < 70; ++n) {
        const std::string text = base64url(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(decodeBase64url(text), bytes);
        // The lenient decoder also takes the URL alphabet without padding; only decodeBase64url is
        // strict about the form.
        EXPECT_EQ(decodeBase64(text), bytes);
        // The cast keeps the low eight bits: n = 7 gives 270, stored as 14. Bytes above 127
        // therefore turn up too.
        bytes.push_back(static_cast<char>(n * 37 + 11));
    }
    // The bits of fb ff split into 62, 63 and, padded with two zero bits, 60: "-", "_" and "8".
    // This pair reaches both characters in which the two alphabets differ.
    EXPECT_EQ(base64url("\xfb\xff"), "-_8");
    EXPECT_EQ(decodeBase64("+/8="), std::string("\xfb\xff"));
    EXPECT_FALSE(decodeBase64url("+/8"));  // the standard alphabet is not base64url
    EXPECT_FALSE(decodeBase64url("-_8="));
    EXPECT_FALSE(decodeBase64url("A"));    // no whole byte
    // "9" is 61, binary 111101, so it carries the same four data bits as "8" and a stray 1 below
    // them. Accepting it would give two texts for the same bytes.
    EXPECT_FALSE(decodeBase64url("-_9"));  // unused bits set: not the one form of those bytes
    EXPECT_FALSE(decodeBase64("ab c"));
}

TEST(Signing, OnlyTheExactRequestOfThatKeyVerifies) {
    const KeyPair alice = keyPairFromSeed(std::string(32, 'a'));
    const KeyPair mallory = keyPairFromSeed(std::string(32, 'm'));
    const std::string nonce = "0123456789abcdef0123456789abcdef";
    // One signature is made here, and the checks below hold it against requests that differ from
    // this one.
    const SignedHeaders h = signRequest(alice, "POST", "/v1/runs", R"({"id":1})", 1800000000, nonce);
    EXPECT_EQ(h.key, playerIdOf(alice.publicKey));
    EXPECT_EQ(h.key.size(), kPlayerIdLength);
    // The id in the key header is enough to get the public key back, so a verifier needs no lookup
    // to check a signature.
    EXPECT_EQ(publicKeyOf(h.key), alice.publicKey);
    // The signature and nonce stay fixed while the caller varies the rest. After the first,
    // matching call, each check changes one thing: the key, the method, the path, the time by a
    // second, or one digit of the body.
    const auto valid = [&](const std::string& key, const std::string& method, const std::string& path,
                           const std::string& time, const std::string& body) {
        return signatureValid(key, h.signature, signingString(method, path, time, nonce, body));
    };
    EXPECT_TRUE(valid(alice.publicKey, "POST", "/v1/runs", "1800000000", R"({"id":1})"));
    EXPECT_FALSE(valid(mallory.publicKey, "POST", "/v1/runs", "1800000000", R"({"id":1})"));
    EXPECT_FALSE(valid(alice.publicKey, "GET", "/v1/runs", "1800000000", R"({"id":1})"));
    EXPECT_FALSE(valid(alice.publicKey, "POST", "/v1/chest", "1800000000", R"({"id":1})"));
    EXPECT_FALSE(valid(alice.publicKey, "POST", "/v1/runs", "1800000001", R"({"id":1})"));
    EXPECT_FALSE(valid(alice.publicKey, "POST", "/v1/runs", "1800000000", R"({"id":2})"));
    // A signature that cannot be decoded is an ordinary false, not an exception.
    EXPECT_FALSE(signatureValid(alice.publicKey, "not base64!", "x"));
    EXPECT_FALSE(publicKeyOf("short"));
    // Pins the exact text that is signed: a version tag, the method, the path with its query, the
    // time, the nonce and a digest of the body, joined by newlines with none at the end. Signer
    // and verifier must build it byte for byte alike.
    EXPECT_EQ(signingString("GET", "/p?q", "5", "n", ""),
              "CF1\nGET\n/p?q\n5\nn\ne3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ReportIds, AreThirtyTwoLowercaseHex) {
    const std::string id = randomHex32();
    EXPECT_TRUE(isReportId(id));
    EXPECT_NE(id, randomHex32());
    // Upper case is refused, as are 31 digits and a letter past f in the next two lines.
    EXPECT_FALSE(isReportId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(isReportId("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(isReportId("0123456789abcdef0123456789abcdeg"));
}

TEST(Bodies, RunReportsAreCheckedFieldByField) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    RunReport report{id, 7, 4, 2, 322, "cleared", "eJwDAAAAAAE"};
    // Writing a report and parsing it back must give the same values.
    const Parsed<RunReport> back = parseRunReport(toJson(report));
    ASSERT_TRUE(back.value) << back.problem.message;
    EXPECT_EQ(back.value->level, 7);
    EXPECT_EQ(back.value->points, 322);
    struct Case {
        std::string body, code;
    };
    // The rest of a body after the level, for the cases that vary only the id or the level.
    const std::string tail = R"(,"ship":0,"colour":0,"points":1,"outcome":"fell","replay":"eJw"})";
    const Case cases[] = {
        {"{", "bad-json"},
        {"[1]", "bad-json"},
        {std::string(100, '[') + std::string(100, ']'), "bad-json"},
        {R"({"id":"x","level":1)" + tail, "bad-field"},
        {R"({"id":")" + id + R"(","level":31)" + tail, "bad-field"},
        {R"({"id":")" + id + R"(","level":"1")" + tail, "bad-field"},
        {R"({"id":")" + id + R"(","level":1,"ship":13,"colour":0,"points":1,"outcome":"fell","replay":"e"})",
         "bad-field"},
        {R"({"id":")" + id + R"(","level":1,"ship":0,"colour":0,"points":-1,"outcome":"fell","replay":"e"})",
         "bad-field"},
        {R"({"id":")" + id + R"(","level":1,"ship":0,"colour":0,"points":1,"outcome":"won","replay":"e"})",
         "bad-field"},
        {R"({"id":")" + id + R"(","level":1,"ship":0,"colour":0,"points":1,"outcome":"fell"})", "bad-field"},
    };
    for (const Case& c : cases) {
        const Parsed<RunReport> parsed = parseRunReport(c.body);
        // A refused body yields no value at all, only the problem with its code and status.
        EXPECT_FALSE(parsed.value) << c.body;
        EXPECT_EQ(parsed.problem.code, c.code) << c.body;
        EXPECT_EQ(parsed.problem.status, 400) << c.body;
    }
    EXPECT_EQ(parseSignIn(R"({"name":"Pi\u202elot"})").problem.code, "bad-name");
    EXPECT_EQ(parseSignIn(R"({"name":"Pi\u202elot"})").problem.status, 422);
    // 299 points is the most a chest report may claim.
    EXPECT_EQ(parseChestReport(R"({"id":")" + id + R"(","points":300})").problem.code, "bad-field");
    EXPECT_TRUE(parseChestReport(R"({"id":")" + id + R"(","points":299})").value);
}

TEST(Weeks, IsoWeeksBeginOnMondayUtc) {
    struct Case {
        std::int64_t unix;
        const char* week;
    };
    // An ISO week belongs to the year that holds its Thursday. The week of 2 January 2027 has its
    // Thursday on 31 December 2026, so it is 2026-W53; that of 30 December 2024 has its Thursday
    // on 2 January 2025, so it is already 2025-W01.
    const Case cases[] = {
        {1798891200, "2026-W53"},  // Saturday 2 January 2027, noon
        {1799020799, "2026-W53"},  // Sunday 3 January 2027, 23:59:59
        {1799020800, "2027-W01"},  // Monday 4 January 2027, 00:00:00: the weekly board starts again
        {1609675200, "2020-W53"},  // Sunday 3 January 2021
        {1735560000, "2025-W01"},  // Monday 30 December 2024
        {0, "1970-W01"},           // Thursday 1 January 1970
    };
    for (const Case& c : cases) EXPECT_EQ(isoWeek(c.unix), c.week) << c.unix;
}

}  // namespace
}  // namespace cf::board
