#pragma once
// KeyValueStore kept in a sorted map; nothing reaches disk, so isPersistent() is
// false. Serves tests of game code, the in-memory fallback, and the read cache in
// front of SqliteStore.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/kv_store.h"

namespace cf {

class MemoryStore final : public KeyValueStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const override;
    std::string getText(const std::string& key, const std::string& fallback = {}) const override;
    bool hasKey(const std::string& key) const override;

    void setInt(const std::string& key, std::int32_t value) override;
    void setText(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    void flush() override {}

    std::vector<StoredEntry> entries() const override;  // byte-wise order of keys
    bool isPersistent() const override { return false; }

    // The value held by `key`, or null. Transient: invalidated by the next write.
    const Value* find(const std::string& key) const;

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace cf
