#pragma once
// The online "Highest Points" board, as the game's leaderboard service. The menu's
// sign-in registers the player's key with the board; every saved run and every
// collected chest bonus becomes a report in the outbox (board_outbox.h), which the
// carrier (board_carrier.h: a worker thread on the desktop, the page's fetch in the
// browser) sends in order, signed, and resends after any failure until the
// board takes it. The leaderboard view shows the board's top ten, the player's
// rank and neighbours, all time and this week, and the player's runs still waiting
// to be checked; when the board cannot be reached it says so in one line and shows
// this machine's history instead.
//
// Threads: everything public is called on the game's main thread and returns at
// once; only the carrier waits on the network. Completions and the view's updates
// are delivered on the main thread by pump(), which the client's own scene object
// calls every frame (see attach; tests may call it themselves). The outbox's
// writes are short local statements; a report costs the frame that makes it the
// compression of its recording (on the desktop; the browser compresses off the
// frame) and one durable write.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/protocol.h"
#include "board/signing.h"
#include "board_client/board_carrier.h"
#include "board_client/board_http.h"
#include "board_client/board_outbox.h"
#include "platform/leaderboard_service.h"
#include "platform/log.h"

namespace cf {
class GameObject;
class Label;
class LocalServices;
class Runtime;
}  // namespace cf

namespace cf::board {

struct BoardClientOptions {
    std::string url;                 // the board's address, "http://host:port" (a trailing '/' is dropped)
    std::string name;                // the display name; empty: "Pilot-XXXX" of the key
    std::filesystem::path database;  // the progress file holding the outbox; empty: in memory
    // How exchanges reach the board; empty: the desktop's worker (board_worker.h)
    // made of the four fields below it.
    std::shared_ptr<BoardCarrier> carrier;
    std::filesystem::path keyFolder;           // where `board-key` is kept; empty: a key for this process only
    std::shared_ptr<HttpTransport> transport;  // empty: libcurl
    std::function<std::int64_t()> unixNow;     // the clock requests are signed with; empty: the system's
    std::optional<KeyPair> keys;               // a fixed key (tests); empty: the key file's
    // The wait after a failed attempt, doubled after each further failure in a row
    // up to kLongestWaitSeconds.
    std::chrono::milliseconds firstRetry{1000};
    // This machine's board: every score still goes there, and the view shows it
    // when the online board cannot be reached. Must outlive the client.
    LocalServices* local = nullptr;
    const Log* log = nullptr;  // the board's own lines (never the game's log); null: stderr. Must outlive this.
};

// What a saved run claims, with its recording (the replay file's text).
struct RunClaim {
    int level = 1, ship = 0, colour = 0;
    std::int64_t points = 0;  // what the run earned
    std::string outcome;      // cleared | wrong-colour | obstacle | fell
};

// The board as the view shows it; `reached` false when it could not be read.
struct BoardStanding {
    bool reached = false;
    std::string problem;  // why not, one line
    BoardPage top[2];     // alltime, weekly
    BoardPage around[2];
    std::optional<PlayerEntry> me;
};

class BoardClient final : public LeaderboardService {
public:
    static constexpr int kTopRows = 10;
    static constexpr int kNeighbours = 2;
    static constexpr std::int64_t kLongestWaitSeconds = 300;  // between attempts while the board fails

    explicit BoardClient(BoardClientOptions options);
    ~BoardClient() override;  // stops the carrier; what is unsent stays in the outbox
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    // Whether the client can play its part: false when there is no key (the
    // reason was logged); the game then keeps the local board only.
    bool usable() const { return !playerId_.empty(); }
    const std::string& playerId() const { return playerId_; }
    const std::string& name() const { return name_; }

    int configuredLeaderboardCount() const override { return 1; }
    bool isSignedIn() const override { return signedIn_; }
    void authenticate(std::function<void(bool, const std::string&)> done) override;
    std::string localPlayerDescription() const override { return name_; }
    void showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope,
                         std::function<void(const std::string&)> dismissed) override;
    // Goes to the local board (its history); the run itself goes out as queueRun's report.
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool, const std::string&)> done) override;

    // A saved run and its recording, compressed into the outbox (at once on the
    // desktop, a few frames later in the browser); false (and one log line) when it
    // cannot be a report (too large for the board).
    bool queueRun(const RunClaim& claim, const std::string& replayText);
    void queueChest(int points);

    // The view and the per-frame pump live in the engine's scenes, made the first
    // time the game asks anything of the board while a scene is live.
    void attach(Runtime& runtime);
    void pump();  // main thread: what the carrier finished

    // The carrier's side (its one thread: see board_carrier.h). The next exchange
    // due at `now`, or none; with none, `askAgainAt` is when to ask again without
    // a wake (max: only after one).
    std::optional<BoardExchange> nextExchange(BoardClock::time_point now, BoardClock::time_point& askAgainAt);
    // The answer to the exchange nextExchange gave.
    void exchanged(const BoardExchange& exchange, const HttpAnswer& answer);

    // The leaderboard view.
    bool isShowing() const { return viewDismissed_ != nullptr; }
    void dismiss();
    int tab() const { return tab_; }  // 0 all time, 1 weekly
    void showTab(int tab);
    const std::optional<BoardStanding>& standing() const { return standing_; }
    std::size_t unsentReports() const { return outbox_.size(); }
    // The view's lines as drawn (also without a scene), top to bottom.
    std::vector<std::string> viewLines() const;

private:
    // The carrier's side: what each answer means.
    void signedInAnswer(const HttpAnswer& answer);
    bool reportAnswer(const HttpAnswer& answer);  // false when the board did not take or refuse it
    void standingAnswer(const BoardExchange& exchange, const HttpAnswer& answer);
    BoardExchange standingExchange() const;
    void post(std::function<void()> work);  // to the main thread
    void logLine(const std::string& line);  // from either thread
    void wake();
    void syncView();
    std::string newId() const;

    std::string name_;
    std::string playerId_;
    std::chrono::milliseconds firstRetry_;
    LocalServices* local_;
    const Log* log_;
    Log stderrLog_;
    Outbox outbox_;

    std::atomic<bool> signedIn_ = false;
    std::mutex mutex_;  // guards the fields below
    bool signInWanted_ = false;
    bool standingWanted_ = false;
    std::vector<std::function<void()>> posted_;

    // The carrier's thread only.
    bool signInDue_ = false;
    std::int64_t failures_ = 0;  // failed attempts in a row
    BoardClock::time_point retryAt_ = BoardClock::time_point::min();
    std::string sendingId_;                 // the report in flight
    int standingStep_ = -1;                 // the read in flight of the view's five; -1: none
    std::optional<BoardStanding> reading_;  // what those reads have found so far
    std::vector<std::function<void(bool, const std::string&)>> signInDone_;  // main thread only

    std::function<void(const std::string&)> viewDismissed_;
    std::optional<BoardStanding> standing_;
    int tab_ = 0;
    Runtime* runtime_ = nullptr;
    std::weak_ptr<GameObject> overlay_;
    std::vector<std::weak_ptr<Label>> lineLabels_;

    std::shared_ptr<BoardCarrier> carrier_;  // last: started once everything above exists
};

// "https://..." or "http://..." with a host and nothing after the port but an
// optional '/'; "" when `url` may be used, else one line saying what is wrong.
std::string boardUrlProblem(const std::string& url);

}  // namespace cf::board
