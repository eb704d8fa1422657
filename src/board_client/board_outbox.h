#pragma once
// The reports not yet taken by the board, in the order the game made them: a table
// of the progress database beside the run records (never keys of the progress
// store), so that they outlive kills, crashes and weeks offline. Each keeps the
// body it was made with, report id included, and is sent unchanged until the board
// takes it (or says the report itself is bad); the board ignores a repeat by id.
//
// Thread-safe: the game adds on its main thread, the sender reads and removes on
// its worker. Every call is a short local statement, never a wait on the network.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/log.h"

struct sqlite3;

namespace cf::board {

struct OutboxEntry {
    std::int64_t seq = 0;  // the order of making; the oldest is sent first
    std::string id;        // the report id inside `body`
    std::string path;      // "/v1/runs" or "/v1/chest"
    std::string body;      // the JSON body, sent byte for byte at every attempt
};

class Outbox {
public:
    // The table in `database` (created when missing). When the file cannot be used
    // the reports live in memory for this process only; that logs one line on `log`,
    // which must outlive the outbox. An empty path: memory from the start.
    Outbox(const std::filesystem::path& database, const Log& log);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void add(const OutboxEntry& entry);  // `seq` is assigned; an id already kept is left as it is
    std::optional<OutboxEntry> oldest() const;
    void remove(const std::string& id);
    std::size_t size() const;
    bool isPersistent() const;

private:
    void dropToMemory(const std::string& why);

    const Log& log_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    struct Memory;
    std::unique_ptr<Memory> memory_;  // when the file cannot be used
};

}  // namespace cf::board
