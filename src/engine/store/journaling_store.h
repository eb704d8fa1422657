#pragma once
// A store that reports every write to a side file, for the kill tests: the
// oracle of what the game had written when it was killed. Nothing in the game
// makes one; a test wraps the real store in it.
//
// Each write is two lines appended to the journal with write(2) (O_APPEND):
//   B <seq> <op> <key> <value>   before the write goes to the wrapped store
//   E <seq> <persistent|memory>  after it has returned: committed when the wrapped
//                                store is still persistent, in memory only if not
// with op i (int), t (text), d (delete key), w (delete all); key and value
// escaped (\\ \t \n). Opening writes "O <persistent|memory>". A line cut off by
// a kill has no newline and is ignored by readJournal. The kernel keeps what
// write(2) wrote when the process is killed, so the journal never claims more
// than the store has, and misses at most the one write in flight. For that,
// writeTogether is not passed on: each write inside it is committed (and
// journaled) on its own, as the oracle reads them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kv_store.h"

namespace cf {

class JournalingStore final : public KeyValueStore {
public:
    // Appends to `journal`, creating it; the wrapped store must not be null.
    JournalingStore(std::unique_ptr<KeyValueStore> inner, const std::filesystem::path& journal);
    ~JournalingStore() override;
    JournalingStore(const JournalingStore&) = delete;
    JournalingStore& operator=(const JournalingStore&) = delete;

    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const override;
    std::string getText(const std::string& key, const std::string& fallback = {}) const override;
    bool hasKey(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setText(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    void flush() override;
    std::vector<StoredEntry> entries() const override;
    bool isPersistent() const override;

private:
    void begin(char op, const std::string& key, const std::string& value);
    void end();
    void append(const std::string& line);

    std::unique_ptr<KeyValueStore> inner_;
    int fd_ = -1;
    std::uint64_t sequence_ = 0;
};

struct JournalLine {
    char kind = 0;  // 'O', 'B' or 'E'
    std::uint64_t sequence = 0;
    char op = 0;  // B lines: 'i', 't', 'd', 'w'
    std::string key;
    std::string value;  // decimal for op 'i'; O and E lines: "persistent" or "memory"
};

// Every complete line of a journal, in order.
std::vector<JournalLine> readJournal(const std::filesystem::path& journal);

}  // namespace cf
