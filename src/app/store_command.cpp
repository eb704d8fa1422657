/*
 * Turns the words after `store` into one checked request, then carries it out on the progress in
 * the data folder. The parser settles everything the words alone can decide, so the runner can
 * rely on a key and a value being there when the action needs them. The runner opens the store in
 * one of two ways, a claimed folder for changes and a reading connection otherwise, and then both
 * meet in one switch. Results go to `out`, problems to `err`, and the return value is the exit
 * code.
 */
#include "app/store_command.h"

#include <ostream>

#include "app/data_dir.h"
#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "replay/replay_file.h"  // the dump escapes texts as replay files do

namespace cf::app {

StoreRequestParse parseStoreRequest(const std::vector<std::string>& words, std::optional<std::int32_t> intValue,
                                    std::optional<std::string> textValue) {
    StoreRequestParse parse;
    StoreRequest& request = parse.request;
    // Fills in the error and returns a copy of the parse as it stands. The request in it may be
    // half filled, so a caller has to look at `error` first.
    const auto fail = [&parse](std::string error) {
        parse.error = std::move(error);
        return parse;
    };
    if (words.empty()) return fail("'store' expects dump, get KEY, set KEY --int N|--text T, or wipe");

    const std::string& verb = words.front();
    const bool takesKey = verb == "get" || verb == "set";
    if (verb == "dump") {
        request.action = StoreRequest::Action::Dump;
    } else if (verb == "get") {
        request.action = StoreRequest::Action::Get;
    } else if (verb == "set") {
        request.action = StoreRequest::Action::Set;
    } else if (verb == "wipe") {
        request.action = StoreRequest::Action::Wipe;
    } else {
        return fail("unknown store command '" + verb + "' (expected dump, get, set or wipe)");
    }

    // The count includes the verb itself. For `store get a b` two words are expected and three are
    // there, so words[2], "b", is named as the unexpected one.
    const std::size_t expectedWords = takesKey ? 2 : 1;
    if (words.size() < expectedWords) return fail("'store " + verb + "' expects a KEY");
    if (words.size() > expectedWords) {
        return fail("'store " + verb + "' got an unexpected argument '" + words[expectedWords] + "'");
    }
    if (takesKey) request.key = words[1];

    if (request.action == StoreRequest::Action::Set) {
        // These test whether an option was given, not its value, so --int 0 counts as a value to
        // set.
        if (intValue && textValue) return fail("'store set' takes one of --int and --text, not both");
        if (!intValue && !textValue) return fail("'store set' expects --int N or --text T");
        request.intValue = intValue;
        // A value given with any other verb is refused rather than ignored; if both options are
        // there, the message names --int.
        request.textValue = std::move(textValue);
    } else if (intValue || textValue) {
        return fail(std::string(intValue ? "--int" : "--text") + " is only for 'store set'");
    }
    return parse;
}

int runStoreCommand(const StoreRequest& request, const CommonOptions& options, std::ostream& out, std::ostream& err) {
    Log log;
    // The store's own messages go to `err` through this sink, which is why some paths below return
    // 1 without printing anything.
    log.setSink([&err](std::string_view line) { err << line << '\n'; });
    // A change waits for the folder as a session does. A read takes no lock and
    // makes nothing: it goes on beside a session, on a read-only or full disk, and
    // on a folder that holds no progress yet, through a connection that writes nothing.
    const bool changes = request.action == StoreRequest::Action::Set || request.action == StoreRequest::Action::Wipe;
    std::unique_ptr<SqliteStore> store;
    // Declared outside the branch so that the claim lasts through the switch, where the change is
    // made.
    DataFolderClaim claim;
    if (changes) {
        // Claimed before the store is opened, so a refusal ends the command with the claim's exit
        // code and the store untouched.
        claim = claimDataFolder(options.dataDir, kDataFolderWait);
        if (claim.refused()) {
            err << "colourflight: " << claim.refusal << '\n';
            return claim.exitCode;
        }
        std::unique_ptr<KeyValueStore> opened = SqliteStore::open(options.dataDir, log);
        // The store has logged why; a change on a memory-only store would change nothing that lasts.
        if (!opened->isPersistent()) return 1;
        // open() returns the general interface and may fall back to a store in memory. The
        // persistence check above has ruled that out, and the cast relies on it; release() hands
        // the ownership over.
        store.reset(static_cast<SqliteStore*>(opened.release()));
    } else {
        // The folder is checked first and the path length only if that passes, so one reason is
        // printed. Both end with code 2, while a store that fails to open gives 1.
        std::string why = whyNotAFolder(options.dataDir);
        if (why.empty()) why = SqliteStore::pathTooLong(options.dataDir);
        if (!why.empty()) {
            err << "colourflight: " << why << '\n';
            return 2;
        }
        store = SqliteStore::openForReading(options.dataDir / SqliteStore::kFileName, log);
        if (!store) return 1;  // it has said why
    }

    switch (request.action) {
        case StoreRequest::Action::Dump:
            for (const StoredEntry& entry : store->entries()) {
                // One line per entry: key, type and value separated by tabs. A key `coins` holding
                // 12 prints coins, int and 12. Keys and texts are escaped, numbers need no
                // escaping.
                out << replay::escapeText(entry.key) << '\t';
                if (entry.type == StoredType::Int) {
                    out << "int\t" << entry.intValue << '\n';
                } else {
                    out << "text\t" << replay::escapeText(entry.textValue) << '\n';
                }
            }
            return 0;
        case StoreRequest::Action::Get:
            // Searches the entries instead of asking for the key by type, because the request does
            // not say whether it holds a number or a text. The text is printed as stored, without
            // the escaping that dump applies.
            for (const StoredEntry& entry : store->entries()) {
                if (entry.key != request.key) continue;
                if (entry.type == StoredType::Int) {
                    out << entry.intValue << '\n';
                } else {
                    out << entry.textValue << '\n';
                }
                return 0;
            }
            err << "colourflight: no key '" << request.key << "' in the store\n";
            return 1;
        case StoreRequest::Action::Set:
            // The parser lets exactly one of the two values through, so no number means there is a
            // text.
            if (request.intValue) {
                store->setInt(request.key, *request.intValue);
            } else {
                store->setText(request.key, request.textValue.value_or(std::string()));
            }
            store->flush();
            // Asked again after the flush: a store that stopped being persistent while writing has
            // not kept the change, and the exit code has to say so.
            return store->isPersistent() ? 0 : 1;
        case StoreRequest::Action::Wipe:
            store->deleteAll();
            store->flush();
            return store->isPersistent() ? 0 : 1;
    }
    // Every action above returns by itself; this covers a value outside the enumeration.
    return 1;
}

}  // namespace cf::app
