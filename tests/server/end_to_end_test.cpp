// The protocol end to end: real HTTP, real Redis, requests signed as the game signs
// them, runs flown by the pilot and flown again by the verifier.
#include <sstream>

#include "server/support/board_test.h"

namespace cf::test {
namespace {

using nlohmann::json;

class EndToEnd : public BoardTest {};

// Follows reports from sign-in through the queue and the verifier to the boards. Nothing is
// credited until verify() runs, so the checks before it expect "queued" and those after it the
// final state.
TEST_F(EndToEnd, TwoPlayersSeeEachOthersVerifiedTotalsAndRanks) {
    const Recorded& aliceRun = recording({1, 0, 0, {}});
    const Recorded& bobRun = recording({1, 4, 3, {}});  // ship 4 scores twice; not opened by bob's verified total
    ASSERT_EQ(aliceRun.outcome, "cleared");
    ASSERT_GT(aliceRun.points, 0);
    // The points must be even, so that halving them further down is exact.
    ASSERT_EQ(bobRun.points % 2, 0);
    const board::KeyPair alice = playerKeys('a'), bob = playerKeys('b');
    BoardClient client = board_->client();

    Answer a = signIn(client, alice, "Alice One");
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(parsed(a)["created"], true);
    EXPECT_EQ(parsed(a)["player"], idOf(alice));
    // The same key means the same player: nothing is created, and the boards below must show the
    // new name.
    a = signIn(client, alice, "Alice");  // a later sign-in changes the name
    EXPECT_EQ(parsed(a)["created"], false);
    ASSERT_EQ(signIn(client, bob, "Bob").status, 200);

    const std::string ra = board::randomHex32(), rb = board::randomHex32();
    a = report(client, alice, ra, aliceRun);
    EXPECT_EQ(a.status, 202) << a.body;
    EXPECT_EQ(parsed(a)["status"], "queued");
    // The id marks it as the same report, so the answer is 200 with the present state instead of
    // the 202 of a new one.
    a = report(client, alice, ra, aliceRun);  // a resend: answered, not queued for credit twice
    EXPECT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(parsed(a)["status"], "queued");
    EXPECT_EQ(report(client, bob, rb, bobRun).status, 202);
    // One report is pending although it was sent twice.
    EXPECT_EQ(playerEntry(client, alice)["pending"], 1);
    EXPECT_EQ(statusOf(client, alice, ra)["status"], "queued");

    const std::string verified = board_->verify();
    EXPECT_NE(verified.find("credited"), std::string::npos) << verified;

    json s = statusOf(client, alice, ra);
    EXPECT_EQ(s["status"], "credited") << s.dump();
    EXPECT_EQ(s["points"], aliceRun.points);
    s = statusOf(client, bob, rb);
    EXPECT_EQ(s["status"], "credited") << s.dump();
    // The ship's doubling is taken back out: a claim of 50 would be credited as 25.
    EXPECT_EQ(s["points"], bobRun.points / 2);  // counted at the factor bob's verified total allows

    json top = parsed(client.request("GET", "/v1/boards/alltime/top?n=10"));
    ASSERT_EQ(top["entries"].size(), 2u) << top.dump();
    EXPECT_EQ(top["period"], "all");
    // Who leads depends on what the two recordings scored, so the expected order is worked out
    // here. A tie would expect Alice first.
    const bool bobFirst = bobRun.points / 2 > aliceRun.points;
    const json& first = top["entries"][0];
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(first["player"], idOf(bobFirst ? bob : alice));
    EXPECT_EQ(first["name"], bobFirst ? "Bob" : "Alice");
    EXPECT_EQ(top["entries"][1]["rank"], 2);

    // One neighbour on each side is asked for. With two players on the board that gives both of
    // them, whichever of them leads.
    json around = parsed(client.request("GET", "/v1/boards/alltime/around/" + idOf(alice) + "?n=1"));
    EXPECT_EQ(around["rank"], bobFirst ? 2 : 1) << around.dump();
    EXPECT_EQ(around["entries"].size(), 2u);
    json weekly = parsed(client.request("GET", "/v1/boards/weekly/top"));
    EXPECT_EQ(weekly["entries"].size(), 2u) << weekly.dump();
    // The period starts with a four-digit year, as in "2027-W01", which puts "-W" at index 4.
    EXPECT_EQ(weekly["period"].get<std::string>().find("-W"), 4u);

    json entry = playerEntry(client, alice);
    EXPECT_EQ(entry["name"], "Alice");
    EXPECT_EQ(entry["alltime"]["score"], aliceRun.points);
    EXPECT_EQ(entry["weekly"]["score"], aliceRun.points);
    EXPECT_EQ(entry["pending"], 0);

    // The same report sent again after it was credited: its state, and nothing more counted.
    a = report(client, alice, ra, aliceRun);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(parsed(a)["status"], "credited");
    // Run the verifier again: had the resend been queued, the score would now have doubled.
    board_->verify();
    EXPECT_EQ(playerEntry(client, alice)["alltime"]["score"], aliceRun.points);

    // Somebody not on the board, and nobody at all.
    const board::KeyPair carol = playerKeys('c');
    ASSERT_EQ(signIn(client, carol, "Carol").status, 200);
    around = parsed(client.request("GET", "/v1/boards/alltime/around/" + idOf(carol)));
    // Carol has signed in but has no credited points, so the answer has a null rank and is not an
    // error. A key that never signed in gets 404.
    EXPECT_TRUE(around["rank"].is_null());
    EXPECT_EQ(client.request("GET", "/v1/players/" + idOf(playerKeys('z'))).status, 404);
}

TEST_F(EndToEnd, ClaimsThatDoNotMatchTheFlightAreRefusedWithTheReason) {
    const Recorded& run = recording({1, 0, 0, {}}, 1);
    const board::KeyPair pilot = playerKeys('p');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Pilot-0001").status, 200);
    // What the claim says differently from the recording. An empty optional keeps the recording's
    // own value, and an empty reason means that the report should be credited.
    struct Case {
        std::optional<std::int64_t> points;
        std::optional<int> level, ship, colour;
        std::optional<std::string> outcome;
        std::string reason;
    };
    // The order matters. The six false claims come first and must not use up the recording, so
    // that the honest claim after them is still credited; only then is the same recording a
    // duplicate.
    const Case cases[] = {
        {run.points + 1, {}, {}, {}, {}, "forged-points"},
        {1000000, {}, {}, {}, {}, "forged-points"},  // a forged total
        {{}, 2, {}, {}, {}, "wrong-level"},
        {{}, {}, 1, {}, {}, "wrong-ship"},
        {{}, {}, {}, 1, {}, "wrong-colour"},
        {{}, {}, {}, {}, "fell", "wrong-outcome"},
        {{}, {}, {}, {}, {}, ""},               // the honest claim: credited
        {{}, {}, {}, {}, {}, "duplicate-run"},  // the same recording again, under a new id
    };
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        ids.push_back(board::randomHex32());
        // False claims are accepted into the queue as well. The request path does not compare them
        // with the flight; the verifier does.
        ASSERT_EQ(report(client, pilot, ids.back(), run, c.points, c.level, c.ship, c.colour, c.outcome).status, 202);
    }
    // The same recording with its frames' wall clock moved an hour on: still the same run.
    Recorded retimed = run;
    {
        std::istringstream lines(run.file);
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            // Only lines starting with "f " are changed, and only their last field: one ending in
            // 5 would end in 36000000005, an hour later in ticks of 100 ns.
            if (line.starts_with("f ")) {
                const std::size_t space = line.rfind(' ');
                line = line.substr(0, space + 1) + std::to_string(std::stoll(line.substr(space + 1)) + 36000000000LL);
            }
            // getline drops the newline, so it is put back to leave the rest of the text as it
            // was.
            out += line + "\n";
        }
        retimed.file = out;
    }
    // Without this, a rewrite that matched no line would send the identical file, and the
    // duplicate check below would prove nothing about the clock.
    ASSERT_NE(retimed.file, run.file);
    const std::string retimedId = board::randomHex32();
    ASSERT_EQ(report(client, pilot, retimedId, retimed).status, 202);
    board_->verify();
    // The id and the bytes are both new, so the run must be recognised by something that leaves
    // the wall clock out.
    EXPECT_EQ(statusOf(client, pilot, retimedId)["reason"], "duplicate-run");
    // ids[i] was pushed for cases[i], so the two lists run in step.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const json s = statusOf(client, pilot, ids[i]);
        if (cases[i].reason.empty()) {
            EXPECT_EQ(s["status"], "credited") << i << s.dump();
        } else {
            EXPECT_EQ(s["status"], "refused") << i << s.dump();
            EXPECT_EQ(s["reason"], cases[i].reason) << i << s.dump();
            EXPECT_EQ(s["points"], 0);
        }
    }
    // Nine reports of one flight count once.
    EXPECT_EQ(playerEntry(client, pilot)["alltime"]["score"], run.points);
}

TEST_F(EndToEnd, ARecordingThatIsWholeButUnreadableIsRefusedByTheVerifier) {
    const board::KeyPair pilot = playerKeys('u');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Unread").status, 200);
    Recorded broken;
    broken.request = {1, 0, 0, {}};
    // A first line, an "end" line and junk between them. A recording cut short is answered 422 on
    // the request itself, whereas this one gets as far as the queue.
    broken.file = "colourflight-replay 1\nnot what a recording holds\nend\n";
    broken.points = 25;
    broken.outcome = "cleared";
    const std::string rid = board::randomHex32();
    ASSERT_EQ(report(client, pilot, rid, broken).status, 202);  // whole: the request path does not parse it
    board_->verify();
    const json s = statusOf(client, pilot, rid);
    EXPECT_EQ(s["status"], "refused");
    // The refusal is stored as the reason on the report, since the request has long been answered
    // with 202.
    EXPECT_EQ(s["reason"], "bad-replay");
}

TEST_F(EndToEnd, AnEditedStoreCountsOnlyTheRunItself) {
    // `store set Mainscore 1000000` before the run: the recording starts from it.
    const Recorded& run = recording({1, 0, 0, 1000000});
    ASSERT_GT(run.points, 0);
    // Keeps the run far below the starting million, so a score that included it could not pass the
    // last check.
    ASSERT_LT(run.points, 1000);
    const board::KeyPair pilot = playerKeys('e');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Editor").status, 200);
    const std::string rid = board::randomHex32();
    ASSERT_EQ(report(client, pilot, rid, run).status, 202);
    board_->verify();
    EXPECT_EQ(statusOf(client, pilot, rid)["status"], "credited");
    const json top = parsed(client.request("GET", "/v1/boards/alltime/top"));
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["score"], run.points);  // never the million
}

// Adds nothing to the fixture: the stricter limits are options given to verify() in each test.
class StrictClock : public BoardTest {};

TEST_F(StrictClock, ARunLongerThanTheTimeSinceSignInIsTooFast) {
    const Recorded& run = recording({1, 0, 0, {}}, 2);  // some 30 s of flight, reported at once
    const board::KeyPair pilot = playerKeys('f');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Speedy").status, 200);
    const std::string rid = board::randomHex32();
    ASSERT_EQ(report(client, pilot, rid, run).status, 202);
    // With no slack, a flight may not last longer than the time since sign-in. The runs in the
    // tests above are also reported right after sign-in and are credited without this option.
    board_->verify({"--flight-slack-s", "0"});
    const json s = statusOf(client, pilot, rid);
    EXPECT_EQ(s["status"], "refused");
    EXPECT_EQ(s["reason"], "too-fast");
}

TEST_F(StrictClock, OneChestBonusPerChestWait) {
    const board::KeyPair pilot = playerKeys('g');
    BoardClient client = board_->client();
    ASSERT_EQ(signIn(client, pilot, "Chesty").status, 200);
    const std::string first = board::randomHex32(), second = board::randomHex32();
    // Both are accepted with 202, because the wait between chests is judged by the verifier and
    // not by the request.
    for (const std::string& rid : {first, second}) {
        const Answer a = client.signedRequest(pilot, "POST", "/v1/chest", json{{"id", rid}, {"points", 150}}.dump());
        ASSERT_EQ(a.status, 202) << a.body;
    }
    // An hour's wait, so two chests reported moments apart cannot both count. The earlier report
    // wins.
    board_->verify({"--chest-wait-s", "3600"});
    EXPECT_EQ(statusOf(client, pilot, first)["status"], "credited");
    EXPECT_EQ(statusOf(client, pilot, second)["reason"], "chest-not-ready");
    // 150 and not 300: the refused chest adds nothing.
    EXPECT_EQ(playerEntry(client, pilot)["alltime"]["score"], 150);
}

}  // namespace
}  // namespace cf::test
