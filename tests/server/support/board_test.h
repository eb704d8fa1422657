#pragma once
// The base of the tests that need a board: skips, saying why, when redis-server is
// not installed; recordings of the pilot's runs made once per test program and
// shared (each test's Redis is its own, so a recording is new to every board).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "board/report_id.h"
#include "board/signing.h"
#include "server/support/board_fixture.h"

namespace cf::test {

// A recorded run and what it earned.
struct Recorded {
    std::string file;
    RecordingRequest request;
    std::int64_t points = 0;  // the run's own points
    std::string outcome;
};

// The `index`-th recording of this kind in this test program (flown on first use).
const Recorded& recording(const RecordingRequest& request, int index = 0);

board::KeyPair playerKeys(char seed);
inline std::string idOf(const board::KeyPair& keys) { return board::playerIdOf(keys.publicKey); }
inline nlohmann::json parsed(const Answer& a) { return nlohmann::json::parse(a.body, nullptr, false); }
inline std::string errorCode(const Answer& a) {
    const nlohmann::json j = parsed(a);
    return j.is_object() ? j.value("error", "") : "";
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!redisAvailable()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)";
        board_ = std::make_unique<BoardFixture>(serveArgs());
    }
    virtual std::vector<std::string> serveArgs() const { return {"--player-rate", "1000", "--address-rate", "100000"}; }

    Answer signIn(BoardClient& client, const board::KeyPair& keys, const std::string& name);
    // A run report of `r` as claimed (the recording's own claim unless changed).
    Answer report(BoardClient& client, const board::KeyPair& keys, const std::string& rid, const Recorded& r,
                  std::optional<std::int64_t> points = std::nullopt, std::optional<int> level = std::nullopt,
                  std::optional<int> ship = std::nullopt, std::optional<int> colour = std::nullopt,
                  std::optional<std::string> outcome = std::nullopt);
    nlohmann::json statusOf(BoardClient& client, const board::KeyPair& keys, const std::string& rid);
    nlohmann::json playerEntry(BoardClient& client, const board::KeyPair& keys);

    std::unique_ptr<BoardFixture> board_;
};

}  // namespace cf::test
