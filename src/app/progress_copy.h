#pragma once
// The data folder's progress copied into memory, for a tool that shows the game as
// the player left it (a screenshot) and must leave the saved progress as it was:
// what the session changes is lost when it ends.
#include <filesystem>
#include <memory>

#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/run_stats.h"

namespace cf::app {

// The keys of <dataDir>/progress.sqlite; empty when there is no such file (no
// folder or file is made). A file the store cannot use is dealt with, and logged
// to `log`, as at any start of the game.
std::unique_ptr<KeyValueStore> progressCopy(const std::filesystem::path& dataDir, Log& log);

// The run records beside them, read without writing the file. `log` must outlive the result.
std::unique_ptr<RunStats> runRecordsCopy(const std::filesystem::path& dataDir, Log& log);

}  // namespace cf::app
