#pragma once
// Native services of our own, for both profiles: a game service whose sign-in
// always succeeds with the local player "Player", a leaderboard kept on this
// machine, a share sheet that copies the message and link to the clipboard, and
// an in-game rating dialog. Completions run on the calling (main) thread: sign-in,
// score reports and share at once, the leaderboard view when it is dismissed.
//
// The scores live in their own table of the progress database, reached through a
// second SQLite connection (WAL lets it sit beside the store's). Open it after the
// store, which is the one that vets the file and moves a bad one aside. When the
// file cannot be used the scores are kept in memory only; that logs one line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/native_services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

class Runtime;
class GameObject;
class Label;

// When the rating dialog may open, as the platforms throttle their review
// prompts: a request that the quota does not allow is let go without a word, and
// the game's own schedule goes on counting. The zero quota lets every request open it.
struct RatingQuota {
    int finishedRuns = 0;            // runs reported to the leaderboard, ever, before the first dialog
    std::int64_t ticksBetween = 0;   // the least time from one shown dialog to the next
    bool notBeforeARunEnds = false;  // never over the screen the game opens on: a run of this process must have ended
};
// What the players' platforms do, and what the game runs with.
inline constexpr RatingQuota kPlatformRatingQuota{3, 7LL * 86'400 * 10'000'000, true};

struct LocalServicesOptions {
    bool facebookShare = false;        // the composer exists on the simulated phone only
    std::filesystem::path database{};  // the progress file; empty: scores in memory
    // Receives "message link" (the link alone from the composer); the app passes
    // SDL_SetClipboardText. Empty: nothing is copied.
    std::function<void(const std::string& text)> copyToClipboard{};
    std::function<std::int64_t()> now{};  // local date-time in ticks; empty: the system clock
    Log* log = nullptr;                   // where a file problem is told; null: stderr. Must outlive this.
    RatingQuota ratingQuota{};            // the dialog's quota; the shown dialogs' times are kept in the database
};

struct LeaderboardEntry {
    std::int64_t score = 0;
    std::int64_t ticks = 0;  // local date-time of the report
    std::string date;        // the same as "YYYY-MM-DD HH:MM:SS"
};

class LocalServices final : public LeaderboardService, public ShareService, public RatingService {
public:
    static constexpr const char* kPlayerName = "Player";
    static constexpr const char* kLeaderboardId = "Highest Points";  // the one configured leaderboard

    explicit LocalServices(LocalServicesOptions options = {});
    ~LocalServices() override;
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Draws the leaderboard view and the rating dialog in the engine's scenes, on a
    // canvas kept alive across loads; until then the views exist as data only.
    void attach(Runtime& runtime);
    static constexpr int kRowsShown = 10;  // the view draws the best ten

    int configuredLeaderboardCount() const override { return 1; }
    bool isSignedIn() const override { return signedIn_; }
    void authenticate(std::function<void(bool, const std::string&)> done) override;
    std::string localPlayerDescription() const override;
    // Opens the view over a snapshot of the board; a view still open is dismissed first.
    void showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope,
                         std::function<void(const std::string&)> dismissed) override;
    // Records (score, now) on a configured board and succeeds; another board fails.
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool, const std::string&)> done) override;

    bool isFacebookShareAvailable() const override { return facebookShare_; }
    void anchorPopoversAtLastTouch() override {}  // the copy needs no anchor
    void share(const ShareRequest& request, std::function<void(ShareResult)> closed) override;

    bool ratingEnabled() const override { return ratingEnabled_; }
    void setRatingEnabled(bool enabled) override { ratingEnabled_ = enabled; }
    void askForReviewNow() override;  // opens the dialog if the quota allows (already open: stays open)

    // Every score reported to a board, best first; equal scores oldest first.
    std::vector<LeaderboardEntry> scores(const std::string& leaderboardId = kLeaderboardId) const;
    bool isPersistent() const { return db_ != nullptr; }
    bool lostKeeping() const override { return !file_.empty() && db_ == nullptr; }

    // The leaderboard view: what it lists while it is showing, and its close button.
    bool isShowing() const { return viewDismissed_ != nullptr; }
    const std::vector<LeaderboardEntry>& entries() const { return viewEntries_; }
    void dismiss();

    // The rating dialog: "Rate" or "Not now" both close it.
    enum class RatingAnswer { Rate, NotNow };
    static const char* ratingAnswerText(RatingAnswer answer) {
        return answer == RatingAnswer::Rate ? "Rate" : "Not now";
    }
    bool isRatingDialogOpen() const { return ratingDialogOpen_; }
    void answerRating(RatingAnswer answer);             // ignored when the dialog is closed
    int reviewsAsked() const { return reviewsAsked_; }  // requests, shown or not
    int ratingDialogsShown() const { return dialogsShown_; }
    int ratingAnswers(RatingAnswer answer) const { return answer == RatingAnswer::Rate ? rated_ : notNow_; }

private:
    struct Row {
        std::string board;
        std::int64_t score;
        std::int64_t ticks;
    };
    void openDatabase(const std::filesystem::path& file);
    void dropToMemory(const std::string& why);
    void writeLine(const std::string& line) const;
    void syncView();  // the overlay follows the two views' state
    void showShareNotice();
    bool ratingQuotaAllows(std::int64_t now) const;
    void keepRatingShown(std::int64_t ticks);
    static constexpr double kShareNoticeSeconds = 2.5;

    bool facebookShare_;
    std::function<void(const std::string&)> copyToClipboard_;
    std::function<std::int64_t()> now_;
    Log* log_;
    Log stderrLog_;

    bool signedIn_ = false;
    std::vector<Row> rows_;  // every score, in report order; the file's copy when persistent
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::filesystem::path file_;

    std::function<void(const std::string&)> viewDismissed_;
    std::vector<LeaderboardEntry> viewEntries_;

    bool ratingEnabled_ = false;
    bool ratingDialogOpen_ = false;
    int reviewsAsked_ = 0;
    int dialogsShown_ = 0;
    RatingQuota ratingQuota_;
    std::int64_t lastRatingShown_ = -1;  // ticks; -1: never
    int runsEndedHere_ = 0;              // scores reported by this process
    int rated_ = 0;
    int notNow_ = 0;

    Runtime* runtime_ = nullptr;
    std::weak_ptr<GameObject> overlay_;
    std::vector<std::weak_ptr<Label>> rowLabels_;
};

// Local date-time ticks as "YYYY-MM-DD HH:MM:SS".
std::string localDateText(std::int64_t ticks);

}  // namespace cf
