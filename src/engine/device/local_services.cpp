// The local game service, share sheet and rating dialog; their overlay is drawn
// by local_services_view.cpp.
#include "engine/device/local_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/clock.h"

namespace cf {

namespace {

constexpr int kBusyTimeoutMs = 2000;  // the store's connection may hold the write lock briefly
// Rows are read back in id order, which restores the order of reporting that breaks ties between
// equal scores.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores("
    "id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL, ticks INTEGER NOT NULL)";
// One row per dialog shown; only the latest time is read back.
constexpr const char* kCreateRatingTable =
    "CREATE TABLE IF NOT EXISTS rating_dialogs(id INTEGER PRIMARY KEY, ticks INTEGER NOT NULL)";
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

std::string quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

}  // namespace

// No time zone shift happens here: the text is in whatever zone the ticks were taken.
std::string localDateText(std::int64_t ticks) {
    using namespace std::chrono;
    const std::int64_t dayNumber = ticks / kTicksPerDay;  // days since 0001-01-01
    const std::int64_t secondOfDay = (ticks % kTicksPerDay) / kTicksPerSecond;
    // Moves the day count to the 1970 epoch that sys_days uses; the epoch's own day number gives
    // 1970-01-01.
    const year_month_day date{sys_days{days{dayNumber - kUnixEpochTicks / kTicksPerDay}}};
    char text[32];
    // Second 3661 of the day prints as 01:01:01.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return text;
}

LocalServices::LocalServices(LocalServicesOptions options)
    : facebookShare_(options.facebookShare),
      copyToClipboard_(std::move(options.copyToClipboard)),
      now_(std::move(options.now)),
      log_(options.log ? options.log : &stderrLog_),
      ratingQuota_(options.ratingQuota) {
    // Both the clock and the log are settled before the database is opened, because a failure
    // there writes a log line.
    if (!now_) now_ = [] { return SystemClock{}.nowTicks(); };
    if (!options.database.empty()) openDatabase(options.database);
}

LocalServices::~LocalServices() {
    // Statements must be finalized first, as sqlite3_close refuses to close a connection that
    // still has one. Finalizing null does nothing.
    sqlite3_finalize(insert_);
    if (db_) sqlite3_close(db_);
}

// Opens the file, sets up the tables, loads the rows and the last dialog time, and prepares the
// insert. A failed check ends in dropToMemory(), and rows read by then stay on the board.
void LocalServices::openDatabase(const std::filesystem::path& file) {
    file_ = file;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        dropToMemory(std::string("cannot open (") + sqlite3_errmsg(db_) + ")");
        return;
    }
    // Set before the first statements, since those may already need a lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable, kCreateRatingTable}) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            dropToMemory(std::string("cannot set up (") + sqlite3_errmsg(db_) + ")");
            return;
        }
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT board, score, ticks FROM leaderboard_scores ORDER BY id", -1, &select,
                           nullptr) != SQLITE_OK) {
        dropToMemory(std::string("cannot read (") + sqlite3_errmsg(db_) + ")");
        return;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* board = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        rows_.push_back({board ? board : "", sqlite3_column_int64(select, 1), sqlite3_column_int64(select, 2)});
    }
    // Finalized before the result is checked, so that dropToMemory() can close the connection.
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) {
        dropToMemory(std::string("cannot read (") + sqlite3_errmsg(db_) + ")");
        return;
    }
    select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT MAX(ticks) FROM rating_dialogs", -1, &select, nullptr) != SQLITE_OK) {
        dropToMemory(std::string("cannot read (") + sqlite3_errmsg(db_) + ")");
        return;
    }
    // MAX over an empty table still returns one row, holding NULL. Read as a number it would be 0,
    // which ratingQuotaAllows() would take for a real time, not for "never shown".
    if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) != SQLITE_NULL)
        lastRatingShown_ = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    if (sqlite3_prepare_v3(db_, "INSERT INTO leaderboard_scores(board, score, ticks) VALUES(?1, ?2, ?3)", -1,
                           SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK) {
        dropToMemory(std::string("cannot prepare (") + sqlite3_errmsg(db_) + ")");
    }
}

// Scores and the last dialog time already in memory are kept. The handles become null, which is
// how reportScore() and keepRatingShown() know to skip the database. Callers build the message
// first, because the error text belongs to the connection closed here.
void LocalServices::dropToMemory(const std::string& why) {
    writeLine("Leaderboard: " + quoted(file_) + " " + why + "; scores are kept in memory only");
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void LocalServices::writeLine(const std::string& line) const { log_->write(line); }

// Sign-in succeeds at once, and the callback runs before this returns.
void LocalServices::authenticate(std::function<void(bool, const std::string&)> done) {
    signedIn_ = true;
    done(true, "");
}

std::string LocalServices::localPlayerDescription() const { return kPlayerName; }

// Scores of 50, 70 and 50 come back as 70, the first 50, then the later 50. An unknown board gives
// an empty list.
std::vector<LeaderboardEntry> LocalServices::scores(const std::string& leaderboardId) const {
    std::vector<LeaderboardEntry> entries;
    for (const Row& row : rows_) {
        if (row.board == leaderboardId) entries.push_back({row.score, row.ticks, localDateText(row.ticks)});
    }
    // Stable, so equal scores keep report order: the first to reach a score ranks higher.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    return entries;
}

void LocalServices::showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope,
                                    std::function<void(const std::string&)> dismissed) {
    // The earlier view is closed properly, so its callback still runs before the new one opens.
    if (isShowing()) dismiss();
    // The list is a copy taken now; reportScore() does not add to an open view.
    viewEntries_ = scores(leaderboardId);
    // dismiss() calls this without testing it, so an empty callback is replaced by one that does
    // nothing.
    viewDismissed_ = dismissed ? std::move(dismissed) : [](const std::string&) {};
    syncView();
}

void LocalServices::dismiss() {
    if (!isShowing()) return;
    // The callback is taken out and runs last, when the view is already cleared, so it can open a
    // leaderboard again.
    auto dismissed = std::move(viewDismissed_);
    viewDismissed_ = nullptr;
    viewEntries_.clear();
    syncView();
    dismissed("");
}

void LocalServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                std::function<void(bool, const std::string&)> done) {
    // A score for another board is neither stored nor counted as an ended run.
    if (leaderboardId != kLeaderboardId) {
        done(false, "no leaderboard '" + leaderboardId + "'");
        return;
    }
    const std::int64_t ticks = now_();
    rows_.push_back({leaderboardId, score, ticks});
    ++runsEndedHere_;
    if (insert_) {
        sqlite3_bind_text(insert_, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert_, 2, score);
        sqlite3_bind_int64(insert_, 3, ticks);
        const int code = sqlite3_step(insert_);
        // The statement is reused for the next score and must be reset before it can be bound
        // again.
        sqlite3_reset(insert_);
        // The score stays on the board either way; only its keeping past this run is lost.
        if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
    }
    done(true, "");
}

void LocalServices::share(const ShareRequest& request, std::function<void(ShareResult)> closed) {
    // The text comes first, then a space and the link; without a text, the link stands alone.
    const std::string text = request.text.empty() ? request.link : request.text + " " + request.link;
    if (copyToClipboard_) copyToClipboard_(text);
    showShareNotice();
    // Reported straight away, without waiting for the notice to go.
    closed(ShareResult::CLOSED);
}

// All conditions must hold: a run ended since start if required, enough scores on record,
// including those loaded from the file, and enough time since the last dialog. With a wait of 100
// and a last dialog at 500, 550 is refused and 600 allowed; 400 is refused too. A wait of 0
// switches the time check off.
bool LocalServices::ratingQuotaAllows(std::int64_t now) const {
    if (ratingQuota_.notBeforeARunEnds && runsEndedHere_ == 0) return false;
    if (static_cast<std::int64_t>(rows_.size()) < ratingQuota_.finishedRuns) return false;
    // A clock set back before the last dialog counts as within the wait.
    return lastRatingShown_ < 0 || now - lastRatingShown_ >= ratingQuota_.ticksBetween ||
           ratingQuota_.ticksBetween == 0;
}

void LocalServices::keepRatingShown(std::int64_t ticks) {
    // Stored in memory first, so the wait holds for this session even without a database.
    lastRatingShown_ = ticks;
    if (!db_) return;
    sqlite3_stmt* insert = nullptr;
    int code = sqlite3_prepare_v2(db_, "INSERT INTO rating_dialogs(ticks) VALUES(?1)", -1, &insert, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_bind_int64(insert, 1, ticks);
        code = sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    // A failed prepare ends up here too, as its code is not SQLITE_DONE. Scores share the
    // connection, so they also stop being saved.
    if (code != SQLITE_DONE) dropToMemory(std::string("cannot write (") + sqlite3_errmsg(db_) + ")");
}

void LocalServices::askForReviewNow() {
    // Counts every request, including those turned down below; dialogsShown_ counts only dialogs
    // that open.
    ++reviewsAsked_;
    if (ratingDialogOpen_) return;
    const std::int64_t now = now_();
    if (!ratingQuotaAllows(now)) return;
    ++dialogsShown_;
    // The wait starts when the dialog is shown, whatever the answer, and uses the same time the
    // quota was checked with.
    keepRatingShown(now);
    ratingDialogOpen_ = true;
    syncView();
}

void LocalServices::answerRating(RatingAnswer answer) {
    if (!ratingDialogOpen_) return;
    ratingDialogOpen_ = false;
    // The conditional picks the counter itself, so exactly one of the two goes up.
    ++(answer == RatingAnswer::Rate ? rated_ : notNow_);
    syncView();
}

}  // namespace cf
