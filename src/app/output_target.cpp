/*
 * Decides whether a path may be written as an output, by comparing it with the files the game owns
 * and with the data folder. Paths are compared after their links are resolved, and existing files
 * also by device and inode. The two checks return a sentence for the player, or an empty string
 * when nothing is wrong, and they only look at the file system without changing it.
 */
#include "app/output_target.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

#include "app/log_file.h"
#include "engine/store/folder_lock.h"
#include "engine/store/sqlite_store.h"

namespace cf::app {
namespace fs = std::filesystem;
namespace {

std::string inQuotes(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// The file's identity after every link; none when nothing is there.
std::optional<std::pair<dev_t, ino_t>> identity(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// `path` with every link of its existing part resolved, absolute.
fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    // A path that cannot be resolved is still compared in its plain normalized form.
    if (ec) return path.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

// Compares whole path parts, not characters: /d/game2 is not within /d/game, though /d/game itself
// is.
bool within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last part of "a/b/"
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Which owned file `target` is, by name once links are resolved or by identity.
std::optional<fs::path> ownedFileAt(const fs::path& target, const std::vector<fs::path>& owned) {
    const fs::path where = resolved(target);
    const auto targetIdentity = identity(target);
    for (const fs::path& file : owned) {
        if (file.empty()) continue;
        // The comparison by name also catches a file that does not exist yet and so has no
        // identity.
        if (where == resolved(file)) return file;
        // Catches hard links, whose resolved names differ. The first test is needed because two
        // empty optionals compare equal, which would make two missing files look like the same
        // one.
        if (targetIdentity && targetIdentity == identity(file)) return file;
    }
    return std::nullopt;
}

}  // namespace

std::vector<fs::path> ownedFiles(const fs::path& dataDir, const fs::path& settingsFile) {
    std::vector<fs::path> files;
    if (!dataDir.empty()) {
        const std::string progress = (dataDir / SqliteStore::kFileName).string();
        // The empty suffix is the database itself; the others are the files SQLite may keep beside
        // it.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) files.emplace_back(progress + suffix);
        files.push_back(dataDir / FolderLock::kFileName);
        files.push_back(dataDir / LogFile::kFileName);
        files.push_back(dataDir / (std::string(LogFile::kFileName) + ".1"));
    }
    files.push_back(settingsFile);
    return files;
}

std::string whyNotAnOutput(const fs::path& target, const fs::path& dataDir, const fs::path& settingsFile) {
    if (const std::optional<fs::path> file = ownedFileAt(target, ownedFiles(dataDir, settingsFile))) {
        std::error_code ec;
        // Links are not followed here, so D/x/../log counts as the file itself, and only a
        // different name is called a link.
        const bool same = fs::absolute(target, ec).lexically_normal() == fs::absolute(*file, ec).lexically_normal();
        return inQuotes(target) + (same ? " is " : " is a link to ") + "the game's own file " + inQuotes(*file) +
               "; name another file to write";
    }
    // Without a data folder only the settings file is protected.
    if (dataDir.empty()) return {};
    const fs::path folder = resolved(dataDir);
    const fs::path where = resolved(target);
    // Both sides are resolved, so a link elsewhere that leads into the data folder is refused too.
    if (within(where, folder) && !within(where, folder / "screenshots")) {
        return inQuotes(target) + " lies in the data folder " + inQuotes(dataDir) +
               ", which holds the game's own files; name a file outside it";
    }
    return {};
}

std::string whyLogIsNotOurs(const fs::path& dataDir, const fs::path& settingsFile) {
    std::vector<fs::path> owned = ownedFiles(dataDir, settingsFile);
    for (const fs::path& log : {dataDir / LogFile::kFileName, dataDir / (std::string(LogFile::kFileName) + ".1")}) {
        struct stat status {};
        // Looks at the entry itself rather than what it points to, so a link whose target is
        // missing is still checked.
        if (::lstat(log.c_str(), &status) != 0) continue;
        std::vector<fs::path> others;
        // The log would always match its own entry. The other log stays in the list, so a log
        // linked to its predecessor is refused.
        for (const fs::path& file : owned)
            if (file != log) others.push_back(file);
        if (const std::optional<fs::path> file = ownedFileAt(log, others)) {
            return "the log " + inQuotes(log) + " is a link to the game's own file " + inQuotes(*file) +
                   "; remove the link";
        }
    }
    return {};
}

}  // namespace cf::app
