/*
 * Fills a memory store entry by entry from the saved database, and has the run records copied from
 * that same file by their own class.
 */
#include "app/progress_copy.h"

#include <system_error>

#include "engine/store/memory_store.h"
#include "engine/store/run_stats_store.h"
#include "engine/store/sqlite_store.h"

namespace cf::app {

std::unique_ptr<KeyValueStore> progressCopy(const std::filesystem::path& dataDir, Log& log) {
    auto copy = std::make_unique<MemoryStore>();
    const std::filesystem::path file = dataDir / SqliteStore::kFileName;
    std::error_code ec;
    // With `ec` a failed lookup counts as no file instead of throwing, so it too gives an empty
    // store.
    if (!std::filesystem::exists(file, ec)) return copy;
    const SqliteStore saved(file, log);
    for (const StoredEntry& entry : saved.entries()) {
        if (entry.type == StoredType::Int)
            copy->setInt(entry.key, entry.intValue);
        else
            copy->setText(entry.key, entry.textValue);
    }
    return copy;
}

std::unique_ptr<RunStats> runRecordsCopy(const std::filesystem::path& dataDir, Log& log) {
    return SqliteRunStats::copyInMemory(dataDir / SqliteStore::kFileName, log);
}

}  // namespace cf::app
