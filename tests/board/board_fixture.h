#pragma once
// What the board tests share: a client on a temporary progress file with a fixed
// key and clock, the double's usual answers, and a bounded wait on the worker.
#include <sodium.h>
#include <zlib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "board/http_double.h"
#include "board/signing.h"
#include "board_client/board_client.h"
#include "store/temp_dir.h"

namespace cf::test {

inline constexpr std::int64_t kFixedUnixTime = 1798848000;  // 2027-01-02 00:00 UTC

inline board::KeyPair fixedKeys() { return board::keyPairFromSeed(std::string(32, '\x07')); }

inline board::BoardClientOptions clientOptions(const std::string& url, const std::filesystem::path& database,
                                               const Log* log = nullptr) {
    board::BoardClientOptions options;
    options.url = url;
    options.database = database;
    options.keys = fixedKeys();
    options.unixNow = [] { return kFixedUnixTime; };
    options.firstRetry = std::chrono::milliseconds(10);
    options.log = log;
    return options;
}

// A board that takes everything: sign-in names the caller, reports are queued.
inline ScriptedAnswer acceptingBoard(const SeenRequest& request) {
    if (request.path == "/v1/signin") {
        const std::string key = request.headers.count("x-cf-key") ? request.headers.at("x-cf-key") : "";
        return {200, nlohmann::json{{"player", key}, {"name", "Pilot-TEST"}, {"created", true}}.dump()};
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_object() && body.contains("id"))
        return {202, nlohmann::json{{"id", body["id"]}, {"status", "queued"}}.dump()};
    return {404, R"({"error":"unknown-operation","message":"no"})"};
}

// Polls `done` (a state of the worker's making) until it holds, for at most 20 s.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// An address where nothing listens: a port taken from the system and let go.
std::string deadBoardUrl();

// The replay text a run report carries (base64url of zlib's stream).
std::string inflatedReplay(const std::string& reportBody);

}  // namespace cf::test
