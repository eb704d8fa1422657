#pragma once
// KeyValueStore on one SQLite file in WAL mode with synchronous=NORMAL. Reads come
// from a write-through cache; every write is its own autocommitted transaction.
//
// What survives what:
// - A killed process (SIGKILL, a crash) loses nothing written: a write returns only
//   after its commit is in the WAL file, which the kernel keeps once written, and
//   the next open replays the WAL.
// - A power cut or kernel crash may lose writes made since the last flush() (with
//   synchronous=NORMAL the WAL is not fsynced at each commit), never more, and never
//   leaves a corrupt file: WAL frames are checksummed and a torn tail is dropped.
// - flush() checkpoints the WAL into the database file (TRUNCATE), fsyncs the file,
//   and the first time also the folder's entry for it, so everything written before
//   it survives a power cut. The game flushes after the points total, the rating
//   counter and unlocks, at each menu start, and when it exits cleanly (the window
//   closed, Ctrl+C or SIGTERM; see app/exit_signals.h). The destructor checkpoints too.
//
// A file that is not a database or is corrupt is never overwritten: it is moved
// aside (with its -wal/-shm/-journal companions) to "<file>.corrupt-YYYYMMDD-HHMMSS"
// (never over an existing file: "-2", "-3", ... follow) and a fresh file started.
// A progress file that is a symbolic link or no regular file is not opened.
// The file is made with mode 0600, and its -wal and -shm are kept at that mode
// (SQLite makes them with the file's own, so a read-only spell would leave
// read-only companions behind that outlast it).
// When the file cannot be opened for writing (a read-only file or folder, a full
// disk) the progress it holds is still read through a read-only connection and
// the store carries on in memory (isPersistent() false); a write that fails later
// does the same, keeping every value read or written so far. Each such event logs one line; no constructor or operation
// throws for them.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/store/memory_store.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "platform/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "progress.sqlite";

    // Opens `dataDir`/progress.sqlite, creating the folder if needed; when the folder
    // cannot be made, logs why and returns a MemoryStore. `log` must outlive the store.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& dataDir, Log& log);
    // Why `dataDir` cannot hold the progress file because its path is longer than
    // SQLite opens (about 500 bytes), as one line; empty when it can.
    static std::string pathTooLong(const std::filesystem::path& dataDir);

    // `log` must outlive the store. `clock` (local time) is read during construction
    // only, to name a moved-aside file; the two-argument form uses the system clock.
    SqliteStore(std::filesystem::path file, Log& log);
    SqliteStore(std::filesystem::path file, Log& log, const WallClock& clock);
    ~SqliteStore() override;  // final checkpoint, then closes the file
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const override;
    std::string getText(const std::string& key, const std::string& fallback = {}) const override;
    bool hasKey(const std::string& key) const override;

    // Each commits before returning. A database another process is writing to is
    // waited for (2 s), then the change is queued and written with the next write
    // or flush once the database is free. Any other failed commit logs once and
    // turns the store into a memory-only one; the value stays readable.
    void setInt(const std::string& key, std::int32_t value) override;
    void setText(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    // One transaction for every write `changes` makes on this store's connection
    // (the run records beside it too). Memory-only, or with changes waiting for a
    // busy database, the writes go one by one as ever.
    void writeTogether(const std::function<void()>& changes) override;
    // Blocks for the fsyncs: about a millisecond, not per frame. Queued changes are
    // written first, waiting up to 10 s for the database; still busy, the store
    // turns memory-only (isPersistent() false), so a command that could not save says so.
    void flush() override;

    std::vector<StoredEntry> entries() const override;
    bool isPersistent() const override { return db_ != nullptr; }

    const std::filesystem::path& file() const { return file_; }
    // The open connection, for the run records kept in the same file; null once
    // the store is memory-only. Statements on it must not outlive a call.
    sqlite3* connection() const { return db_; }

    // The progress in `file` through a read-only connection that writes nothing,
    // not even a checkpoint: for reading beside a session that holds the folder.
    // The store is memory-only. Null (after one log line) when the file cannot be read.
    static std::unique_ptr<SqliteStore> openForReading(std::filesystem::path file, Log& log);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenOutcome { Ok, BadFile, Unwritable };
    struct ReadingOnly {};
    SqliteStore(std::filesystem::path file, Log& log, ReadingOnly);

    // The first of the file and its -wal and -shm that exists and cannot be
    // written, for the message; the file itself when none.
    std::filesystem::path unwritableFile() const;
    bool stillInPlace() const;  // the opened file is still the one at the path
    // Why the path cannot hold the database (a folder, a link, a FIFO); "" when it can.
    std::string unusableKind() const;

    OpenOutcome openFile(std::string& problem);  // problem: why, naming the file
    OpenOutcome prepareStatements(std::string& problem);
    OpenOutcome loadCache(std::string& problem);
    // Sorts an SQLite error into a bad file or an unusable one and words the problem.
    OpenOutcome failure(int code, const char* doing, const std::string& detail, std::string& problem) const;
    std::filesystem::path moveAside(const WallClock& clock, std::string& problem) const;
    // After a failed open: loads what the file holds through a read-only connection,
    // which is then closed. False (and an empty cache) when even that fails.
    bool readSavedProgress();
    // Steps and resets; a busy database queues the change to `key` (null: the
    // wipe), any other failure drops to memory.
    void commit(sqlite3_stmt* statement, const char* doing, const std::string* key);
    void queue(const std::string* key);
    bool hasQueued() const { return pendingWipe_ || !pendingKeys_.empty(); }
    // Writes every queued change from the cache in one transaction, waiting up to
    // `waitMs` for the database. False when still busy (the queue stays) or failed.
    bool writeQueued(int waitMs);
    // With changes queued, queues this one too and tries the queue; false when none was queued.
    bool writeWaiting(const std::string* key);
    void bindUpsert(const std::string& key, const MemoryStore::Value& value);
    void dropToMemory(const std::string& why);
    void closeDatabase();

    std::filesystem::path file_;
    Log& log_;
    MemoryStore cache_;
    sqlite3* db_ = nullptr;  // null once the store is memory-only
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteEvery_;
    bool folderSynced_ = false;  // the folder's entry for the file reached disk
    // The file that was opened: a flush finds out when it has been removed meanwhile.
    unsigned long device_ = 0;
    unsigned long inode_ = 0;
    std::set<std::string> pendingKeys_;  // changed while the database was busy; values in the cache
    bool pendingWipe_ = false;
    bool busyLogged_ = false;
    mutable bool openFoundBusy_ = false;  // the last open failed on a busy database
};

}  // namespace cf
