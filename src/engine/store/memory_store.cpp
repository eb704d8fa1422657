/*
 * Holds ints and texts by key in one ordered map, where each key has a single value of one type.
 * The getters go through find() and check the type; the setters replace whatever the key held, and
 * entries() copies the map out as typed records.
 */
#include "engine/store/memory_store.h"

namespace cf {

const MemoryStore::Value* MemoryStore::find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t MemoryStore::getInt(const std::string& key, std::int32_t fallback) const {
    const Value* value = find(key);
    // get_if gives null for the other type, so a key that holds a text reads as the fallback here,
    // though hasKey() is true for it.
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

std::string MemoryStore::getText(const std::string& key, const std::string& fallback) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : fallback;
}

bool MemoryStore::hasKey(const std::string& key) const { return values_.contains(key); }

// Assigning replaces the type along with the value: after setInt, getText on the same key gives
// its fallback.
void MemoryStore::setInt(const std::string& key, std::int32_t value) { values_.insert_or_assign(key, value); }

void MemoryStore::setText(const std::string& key, const std::string& value) { values_.insert_or_assign(key, value); }

void MemoryStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryStore::deleteAll() { values_.clear(); }

std::vector<StoredEntry> MemoryStore::entries() const {
    std::vector<StoredEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        StoredEntry entry;
        entry.key = key;
        entry.type = StoredType::Int;
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            entry.intValue = *number;
        } else {
            entry.type = StoredType::Text;
            entry.textValue = std::get<std::string>(value);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace cf
