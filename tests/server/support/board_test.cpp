// Recordings and requests shared by the board's tests.
#include "server/support/board_test.h"

#include <sstream>

namespace cf::test {

namespace {

// "result X" and "points N" near the end of a replay file; "Mainscore" of its start store.
void readResult(Recorded& r) {
    std::istringstream lines(r.file);
    std::int64_t startPoints = 0, endPoints = 0;
    // True from a line beginning with "store " until "frames", so a Mainscore line elsewhere is
    // ignored.
    bool inStartStore = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("store ")) inStartStore = true;
        if (line == "frames") inStartStore = false;
        // The prefix is 14 characters long: nine letters, a tab, "int" and another tab.
        if (inStartStore && line.starts_with("Mainscore\tint\t")) startPoints = std::stoll(line.substr(14));
        if (line.starts_with("result ")) r.outcome = line.substr(7);
        if (line.starts_with("points ")) endPoints = std::stoll(line.substr(7));
    }
    // The replay's total includes what the store held at the start: a Mainscore of 500 and "points
    // 620" give 120. Without a Mainscore line the start counts as 0.
    r.points = endPoints - startPoints;
}

}  // namespace

const Recorded& recording(const RecordingRequest& request, int index) {
    static TempFolder folder("cf-recordings-");
    // Map nodes do not move on insertion, so references handed out earlier stay valid as more
    // recordings are added.
    static std::map<std::tuple<int, int, int, int, int>, Recorded> made;
    const auto key =
        std::make_tuple(request.level, request.ship, request.colour, request.storedPoints.value_or(-1), index);
    auto it = made.find(key);
    if (it == made.end()) {
        Recorded r;
        r.request = request;
        // If the run throws, nothing has been added to the map, and the next call tries again.
        r.file = recordRun(request, folder.path());
        readResult(r);
        it = made.emplace(key, std::move(r)).first;
    }
    return it->second;
}

// The seed is one character repeated 32 times, so the same character gives the same player in
// every test.
board::KeyPair playerKeys(char seed) { return board::keyPairFromSeed(std::string(32, seed)); }

Answer BoardTest::signIn(BoardClient& client, const board::KeyPair& keys, const std::string& name) {
    return client.signedRequest(keys, "POST", "/v1/signin", nlohmann::json{{"name", name}}.dump());
}

// Changing the claim leaves the replay as it was; r.file is sent in each case.
Answer BoardTest::report(BoardClient& client, const board::KeyPair& keys, const std::string& rid, const Recorded& r,
                         std::optional<std::int64_t> points, std::optional<int> level, std::optional<int> ship,
                         std::optional<int> colour, std::optional<std::string> outcome) {
    return client.signedRequest(
        keys, "POST", "/v1/runs",
        runBody(rid, level.value_or(r.request.level), ship.value_or(r.request.ship), colour.value_or(r.request.colour),
                points.value_or(r.points), outcome.value_or(r.outcome), r.file));
}

nlohmann::json BoardTest::statusOf(BoardClient& client, const board::KeyPair& keys, const std::string& rid) {
    // An answer that is not JSON becomes a discarded value rather than an exception.
    return parsed(client.signedRequest(keys, "GET", "/v1/reports/" + rid, ""));
}

nlohmann::json BoardTest::playerEntry(BoardClient& client, const board::KeyPair& keys) {
    return parsed(client.request("GET", "/v1/players/" + idOf(keys)));
}

}  // namespace cf::test
