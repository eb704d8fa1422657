#pragma once
// The durable key-value store: 32-bit integers and texts by key.
// Every write is committed at once (a killed process loses nothing written);
// flush() additionally forces the data to disk (a power cut loses nothing flushed).
// A key holds one value of one type; reading it as the other type gives the default.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cf {

enum class StoredType { Int, Text };

struct StoredEntry {
    std::string key;
    StoredType type;
    std::int32_t intValue = 0;
    std::string textValue;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const = 0;
    virtual std::string getText(const std::string& key, const std::string& fallback = {}) const = 0;
    virtual bool hasKey(const std::string& key) const = 0;

    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual void setText(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    virtual void flush() = 0;
    // Runs `changes`, which write to this store (and to what keeps its records
    // beside it), as one: after a kill or a failed commit either all of them are
    // saved or none. Here: one by one, for stores that commit nothing.
    virtual void writeTogether(const std::function<void()>& changes) { changes(); }

    virtual std::vector<StoredEntry> entries() const = 0;  // sorted by key
    // False when writes only reach memory (the data folder could not be written).
    virtual bool isPersistent() const = 0;
};

}  // namespace cf
