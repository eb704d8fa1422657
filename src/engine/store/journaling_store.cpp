/*
 * Wraps another key-value store and passes every call on to it, while a side file gets a begin
 * line before each change and an end line after it. The set and delete methods go through begin(),
 * the wrapped call and end(), in that order, so a begin line without its end line marks a change
 * that had not returned. Reads, flush() and entries() are forwarded without a journal line.
 * readJournal() does the reverse: it splits the file into lines and fields, then undoes the
 * escaping.
 */
#include "engine/store/journaling_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace cf {
namespace {

// Tabs separate fields and newlines end lines, so neither may appear raw in a key or value. The
// backslash is doubled as well, or a text holding a real backslash and 't' would read back as a
// tab.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any character other than 't' or 'n' stands for itself, which is how a doubled backslash
        // becomes one.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

// Keeps empty fields and returns at least one part, even for an empty line. A delete-all line,
// "B", "7", "w" and two empty fields, therefore still gives five parts.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        parts.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

}  // namespace

JournalingStore::JournalingStore(std::unique_ptr<KeyValueStore> inner, const std::filesystem::path& journal)
    : inner_(std::move(inner)) {
    // If the open fails, fd_ is negative and append() writes nothing; the wrapped store still gets
    // its changes.
    fd_ = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    append(std::string("O\t") + (inner_->isPersistent() ? "persistent" : "memory") + "\n");
}

JournalingStore::~JournalingStore() {
    if (fd_ >= 0) ::close(fd_);
}

void JournalingStore::append(const std::string& line) {
    // One write(2) per line: a kill leaves the line whole or cut short, never interleaved.
    std::size_t done = 0;
    // write(2) may take only part of the line, so the loop goes on from the first byte not yet
    // written.
    while (fd_ >= 0 && done < line.size()) {
        const ssize_t wrote = ::write(fd_, line.data() + done, line.size() - done);
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

void JournalingStore::begin(char op, const std::string& key, const std::string& value) {
    ++sequence_;
    append("B\t" + std::to_string(sequence_) + "\t" + op + "\t" + escaped(key) + "\t" + escaped(value) + "\n");
}

void JournalingStore::end() {
    // The wrapped store is asked only now, after the change, so a change that made it fall back to
    // memory is recorded as "memory". The number is the one begin() just counted, which pairs the
    // two lines.
    append("E\t" + std::to_string(sequence_) + "\t" + (inner_->isPersistent() ? "persistent" : "memory") + "\n");
}

std::int32_t JournalingStore::getInt(const std::string& key, std::int32_t fallback) const {
    return inner_->getInt(key, fallback);
}
std::string JournalingStore::getText(const std::string& key, const std::string& fallback) const {
    return inner_->getText(key, fallback);
}
bool JournalingStore::hasKey(const std::string& key) const { return inner_->hasKey(key); }

void JournalingStore::setInt(const std::string& key, std::int32_t value) {
    begin('i', key, std::to_string(value));
    inner_->setInt(key, value);
    end();
}

void JournalingStore::setText(const std::string& key, const std::string& value) {
    begin('t', key, value);
    inner_->setText(key, value);
    end();
}

void JournalingStore::deleteKey(const std::string& key) {
    begin('d', key, {});
    inner_->deleteKey(key);
    end();
}

void JournalingStore::deleteAll() {
    begin('w', {}, {});
    inner_->deleteAll();
    end();
}

void JournalingStore::flush() { inner_->flush(); }
std::vector<StoredEntry> JournalingStore::entries() const { return inner_->entries(); }
bool JournalingStore::isPersistent() const { return inner_->isPersistent(); }

std::vector<JournalLine> readJournal(const std::filesystem::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<JournalLine> lines;
    std::size_t start = 0;
    // Only text that ends in a newline is taken; whatever follows the last newline is left out.
    for (std::size_t newline = text.find('\n'); newline != std::string::npos; newline = text.find('\n', start)) {
        const std::vector<std::string> parts = fields(text.substr(start, newline - start));
        start = newline + 1;
        JournalLine line;
        line.kind = parts[0].size() == 1 ? parts[0][0] : '?';
        if (line.kind == 'O' && parts.size() == 2) {
            line.value = parts[1];
        } else if (line.kind == 'E' && parts.size() == 3) {
            line.sequence = std::stoull(parts[1]);
            line.value = parts[2];
        } else if (line.kind == 'B' && parts.size() == 5 && parts[2].size() == 1) {
            line.sequence = std::stoull(parts[1]);
            line.op = parts[2][0];
            // Unescaping comes after the split at tabs: done earlier, a tab inside a key would
            // count as a separator.
            line.key = unescaped(parts[3]);
            line.value = unescaped(parts[4]);
        } else {
            line.kind = '?';  // not a line this store writes
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace cf
