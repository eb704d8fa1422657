#pragma once
// What the database must hold according to the journal a JournalingStore kept
// beside it: the finished writes that reached the file, replayed in order. A
// write in flight when the process died may or may not have landed; a write
// made after the store fell back to memory never reaches the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/journaling_store.h"
#include "engine/store/memory_store.h"
#include "store/temp_dir.h"

namespace cf::test {

class JournalOracle {
public:
    struct Session {
        std::string openedAs;                // "persistent" or "memory"; empty: no session began
        std::optional<JournalLine> pending;  // begun, never returned
        long writes = 0;                     // finished writes that reached the file
        long wipes = 0;
        long inMemory = 0;    // finished writes kept in memory only
        std::string problem;  // a journal that does not read as one session
    };

    // Reads the lines after those read before: one session of the game.
    Session readSession(const std::filesystem::path& journal) {
        dropCutLine(journal);
        const std::vector<JournalLine> lines = readJournal(journal);
        Session session;
        if (lines.size() <= linesRead_ || lines[linesRead_].kind != 'O') {
            session.problem = "no session began";
            return session;
        }
        session.openedAs = lines[linesRead_].value;
        for (std::size_t i = linesRead_ + 1; i < lines.size(); ++i) {
            const JournalLine& line = lines[i];
            if (line.kind == 'B' && !session.pending) {
                session.pending = line;
            } else if (line.kind == 'E' && session.pending && session.pending->sequence == line.sequence) {
                if (line.value == "persistent") {
                    apply(expected_, *session.pending);
                    ++session.writes;
                    if (session.pending->op == 'w') ++session.wipes;
                } else {
                    ++session.inMemory;
                }
                session.pending.reset();
            } else {
                session.problem = "line " + std::to_string(i + 1) + " out of order";
                break;
            }
        }
        linesRead_ = lines.size();
        return session;
    }

    // Whether `stored` is what the journal says, with or without the write in
    // flight; a write that landed is taken into what later sessions build on.
    bool accept(const std::vector<StoredEntry>& stored, const Session& session) {
        if (same(stored, expected_.entries())) return true;
        if (!session.pending) return false;
        MemoryStore landed = expected_;
        apply(landed, *session.pending);
        if (!same(stored, landed.entries())) return false;
        expected_ = landed;
        ++landedInFlight_;
        return true;
    }

    const MemoryStore& expected() const { return expected_; }
    long landedInFlight() const { return landedInFlight_; }

    static std::string describe(const std::vector<StoredEntry>& entries) {
        std::string text;
        for (const StoredEntry& e : entries)
            text +=
                e.key + "=" + (e.type == StoredType::Int ? std::to_string(e.intValue) : '"' + e.textValue + '"') + " ";
        return text;
    }

private:
    // A line cut short by a kill was written before its store write began; it
    // goes, so that the next session's lines start on a line of their own.
    static void dropCutLine(const std::filesystem::path& journal) {
        const std::string text = readBytes(journal);
        const std::size_t lastNewline = text.rfind('\n');
        const std::size_t keep = lastNewline == std::string::npos ? 0 : lastNewline + 1;
        if (keep != text.size()) std::filesystem::resize_file(journal, keep);
    }

    static void apply(MemoryStore& state, const JournalLine& write) {
        switch (write.op) {
            case 'i':
                state.setInt(write.key, static_cast<std::int32_t>(std::stol(write.value)));
                break;
            case 't':
                state.setText(write.key, write.value);
                break;
            case 'd':
                state.deleteKey(write.key);
                break;
            case 'w':
                state.deleteAll();
                break;
            default:
                ADD_FAILURE() << "journal: unknown write '" << write.op << "'";
        }
    }

    static bool same(const std::vector<StoredEntry>& a, const std::vector<StoredEntry>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
                a[i].textValue != b[i].textValue)
                return false;
        }
        return true;
    }

    MemoryStore expected_;
    std::size_t linesRead_ = 0;
    long landedInFlight_ = 0;
};

}  // namespace cf::test
