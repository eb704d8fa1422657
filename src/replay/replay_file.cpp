// Writing and reading replay files.
#include "replay/replay_file.h"
#include "engine/ui/input_collector.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <system_error>

#include "engine/store/atomic_file.h"
#include "engine/store/regular_file.h"
#include "platform/exact_float.h"

namespace cf::replay {

namespace {

// Turns a recorded session into line-based text and back. writeReplay emits a header, the starting
// point, the frames with their events, and the result; parseReplay walks the same sequence through
// readStart, readFrames and readResult, so a change to one side needs the matching change on the
// other. One Reader passes through the read functions, holding the position, the line number and
// the first problem, and they return false to stop the chain. saveReplay and loadReplay put file
// access around these two, and prepareReplayTarget checks a path before anything is recorded.
constexpr std::string_view kMagic = "colourflight-replay";
// The reader tests these limits before it stores the next item, so a damaged or oversized count
// ends in an error line instead of unbounded growth.
constexpr std::size_t kMaxFrames = 50'000'000;
constexpr std::size_t kMaxEventsPerFrame = 100'000;
constexpr std::size_t kMaxStoreEntries = 1'000'000;
// "<file>.part-<pid>-XXXXXX" while a replay is being written.
constexpr std::string_view kTemporaryStem = "part";

// The position of a name is the numeric value of its InputEvent::Kind: the writer indexes with the
// kind and the reader casts the found index back. "pointer-down" at index 3 is kind 3. A new or
// reordered kind must change this table in the same way.
constexpr std::array<std::string_view, 12> kEventNames = {"key-down",     "key-up",      "pointer-move", "pointer-down",
                                                          "pointer-up",   "touch-begin", "touch-move",   "touch-end",
                                                          "touch-cancel", "screen",      "release-all",  "pixel-ratio"};

// Doubles and floats as hexadecimal floating point: exact both ways.
template <typename Number>
std::string exact(Number value) {
    return exact_float::hexText(value);
}

// The count comes first because the entries have no end marker. Tabs separate the three fields,
// and escaping removes tabs and line breaks from keys and texts, so each entry stays on one line.
void writeStore(std::ostream& out, const char* heading, const std::vector<StoredEntry>& entries) {
    out << heading << ' ' << entries.size() << '\n';
    for (const StoredEntry& entry : entries) {
        out << escapeText(entry.key) << '\t';
        if (entry.type == StoredType::Int)
            out << "int\t" << entry.intValue << '\n';
        else
            out << "text\t" << escapeText(entry.textValue) << '\n';
    }
}

// Reads the text line by line; every problem names the line.
class Reader {
public:
    // The source name is copied but the text is only viewed, so the text must outlive the reader
    // and every view taken from it.
    Reader(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    // The first problem is kept and later ones are dropped, so a caller may add a general message
    // after a specific one without hiding it. Returning false lets callers write `return
    // reader.fail(...)`.
    bool fail(const std::string& problem) {
        if (error_.empty()) error_ = source_ + ": line " + std::to_string(line_) + ": " + problem;
        return false;
    }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ >= text_.size(); }

    // The next line split at spaces; false at the end of the text.
    bool next(std::string_view& whole) {
        if (atEnd()) return false;
        const std::size_t stop = text_.find('\n', at_);
        const std::size_t end = stop == std::string_view::npos ? text_.size() : stop;
        whole = text_.substr(at_, end - at_);
        // A file that passed through an editor or a mail may end its lines with CR LF;
        // a CR of our own is always written escaped, so a bare one is the line's end.
        if (whole.ends_with('\r')) whole.remove_suffix(1);
        // Without a final newline this lands one past the size, which is why atEnd() compares with
        // >=. With a final newline it lands exactly on the size, so no extra empty line is
        // produced.
        at_ = end + 1;
        ++line_;
        return true;
    }
    // Whether the next line begins with `word` and a space (it is not read).
    bool nextIs(std::string_view word) const {
        // The position can be one past the end after an unterminated last line, and substr would
        // throw there without the clamp.
        const std::string_view rest = text_.substr(std::min(at_, text_.size()));
        return rest.starts_with(word) && rest.size() > word.size() && rest[word.size()] == ' ';
    }
    // Turns running out of text into a recorded error; next() alone returns false silently.
    bool expectLine(std::string_view& whole, std::string_view what) {
        return next(whole) || fail("the file ends where " + std::string(what) + " should be");
    }

    // The whole field has to be the number. For integers "12x" fails because parsing stops early,
    // and an empty field, a leading space or '+', a value too large for the type and a minus sign
    // for an unsigned type fail too.
    template <typename Number>
    bool number(std::string_view field, Number& value, std::string_view what) {
        const char* end = field.data() + field.size();
        bool read = false;
        if constexpr (std::is_floating_point_v<Number>) {
            read = exact_float::readHexText(field, value);
        } else {
            const std::from_chars_result result = std::from_chars(field.data(), end, value);
            read = !field.empty() && result.ec == std::errc() && result.ptr == end;
        }
        // At most 40 characters of the field are quoted, to keep the error line short.
        if (!read) return fail(std::string(what) + " is not a number: '" + std::string(field.substr(0, 40)) + "'");
        return true;
    }

private:
    std::string_view text_;
    std::string source_;
    std::size_t at_ = 0;
    int line_ = 0;
    std::string error_;
};

// Splits at every single space, so two spaces in a row give an empty word and "a " gives "a" and
// "". An empty line gives one empty word; the result therefore has at least one element and
// callers may read element 0 unchecked.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t stop = line.find(' ', at);
        const std::size_t end = stop == std::string_view::npos ? line.size() : stop;
        out.push_back(line.substr(at, end - at));
        if (stop == std::string_view::npos) break;
        at = stop + 1;
    }
    return out;
}

// "<word> <value>": the value after the expected word.
bool keyed(Reader& reader, std::string_view word, std::string_view& value) {
    std::string_view line;
    if (!reader.expectLine(line, "'" + std::string(word) + "'")) return false;
    // The length is tested before the character after the word is read. "seed 42" gives "42",
    // "seeds 42" is refused, and "build " with nothing after the space is accepted as an empty
    // value.
    if (!line.starts_with(word) || line.size() < word.size() + 1 || line[word.size()] != ' ')
        return reader.fail("expected '" + std::string(word) + " ...'");
    value = line.substr(word.size() + 1);
    return true;
}

// Reads exactly as many lines as the heading announces. If the count is too high, the line after
// the store is taken for an entry and fails for lack of tabs; if it is too low, the next section
// finds an entry where its keyword should be.
bool readStore(Reader& reader, std::string_view heading, std::vector<StoredEntry>& entries) {
    std::string_view count;
    std::size_t n = 0;
    if (!keyed(reader, heading, count) || !reader.number(count, n, "the entry count")) return false;
    // Checked before the loop, and no memory is reserved from the count: the list grows only with
    // lines that are really there.
    if (n > kMaxStoreEntries) return reader.fail("more than " + std::to_string(kMaxStoreEntries) + " entries");
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view line;
        if (!reader.expectLine(line, "a stored entry")) return false;
        const std::size_t tab1 = line.find('\t');
        // Passing npos on when the first tab is absent keeps tab1 + 1 from wrapping round to 0, so
        // the one test below covers both missing tabs.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) return reader.fail("a stored entry is not KEY<TAB>TYPE<TAB>VALUE");
        StoredEntry entry;
        const std::optional<std::string> key = unescapeText(line.substr(0, tab1));
        if (!key) return reader.fail("a stored key has a bad escape");
        entry.key = *key;
        const std::string_view type = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view value = line.substr(tab2 + 1);
        if (type == "int") {
            entry.type = StoredType::Int;
            if (!reader.number(value, entry.intValue, "a stored integer")) return false;
        } else if (type == "text") {
            entry.type = StoredType::Text;
            const std::optional<std::string> text = unescapeText(value);
            if (!text) return reader.fail("a stored text has a bad escape");
            entry.textValue = *text;
        } else {
            return reader.fail("a stored entry's type is neither int nor text");
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool readEvent(Reader& reader, const std::vector<std::string_view>& fields, InputEvent& event) {
    if (fields.size() != 5) return reader.fail("an event is 'e KIND CODE X Y'");
    // A linear search whose final index doubles as the enum value; reaching the table's size means
    // the name is unknown.
    std::size_t kind = 0;
    while (kind < kEventNames.size() && kEventNames[kind] != fields[1]) ++kind;
    if (kind == kEventNames.size()) return reader.fail("unknown event '" + std::string(fields[1].substr(0, 40)) + "'");
    event.kind = static_cast<InputEvent::Kind>(kind);
    return reader.number(fields[2], event.code, "an event's code") &&
           reader.number(fields[3], event.position.x, "an event's x") &&
           reader.number(fields[4], event.position.y, "an event's y");
}

// The lines must come in exactly this order. On failure `start` may be partly filled, so callers
// must discard it.
bool readStart(Reader& reader, StartingPoint& start) {
    std::string_view value;
    if (!keyed(reader, "build", value)) return false;
    start.build = std::string(value);
    if (!keyed(reader, "seed", value) || !reader.number(value, start.seed, "the seed")) return false;
    if (!keyed(reader, "platform", value)) return false;
    const std::optional<PlatformProfile> platform = parsePlatformProfile(value);
    if (!platform) return reader.fail("unknown platform '" + std::string(value.substr(0, 40)) + "'");
    start.platform = *platform;
    // The line is optional, so it is only peeked at; when absent, `controls` stays empty and the
    // next line is left for "dev".
    if (reader.nextIs("controls")) {  // only where the session did not play with the platform's own
        if (!keyed(reader, "controls", value)) return false;
        const std::optional<ControlProfile> controls = parseControlProfile(value);
        if (!controls) return reader.fail("unknown controls '" + std::string(value.substr(0, 40)) + "'");
        start.controls = *controls;
    }
    int dev = 0;
    if (!keyed(reader, "dev", value) || !reader.number(value, dev, "dev")) return false;
    // Any nonzero number counts as on, though the writer only produces 0 or 1.
    start.developerMode = dev != 0;
    if (!keyed(reader, "chest-wait-ms", value) || !reader.number(value, start.chestWaitMs, "the chest wait"))
        return false;
    if (!keyed(reader, "start", value)) return false;
    const std::vector<std::string_view> how = words(value);
    // For a menu start the level, ship and colour keep their defaults, as the file carries none.
    if (how.size() == 1 && how[0] == "menu") {
        start.startsInRun = false;
    } else if (how.size() == 4 && how[0] == "run") {
        start.startsInRun = true;
        if (!reader.number(how[1], start.level, "the level") || !reader.number(how[2], start.ship, "the ship") ||
            !reader.number(how[3], start.colour, "the colour"))
            return false;
        // Both ends are included: level 1 to 30, ship 0 to 12, colour 0 to 5.
        if (start.level < 1 || start.level > 30 || start.ship < 0 || start.ship > 12 || start.colour < 0 ||
            start.colour > 5)
            return reader.fail("the run's level, ship or colour is out of range");
    } else {
        return reader.fail("start is 'menu' or 'run LEVEL SHIP COLOUR'");
    }
    if (!keyed(reader, "screen", value)) return false;
    // The pixels per point follow the size where they are not 1 (a browser's).
    const std::vector<std::string_view> size = words(value);
    // This message appears only when the number of fields is wrong. If a number fails to parse,
    // number() has already recorded its own message and that one stays.
    if ((size.size() != 2 && size.size() != 3) || !reader.number(size[0], start.screenSize.x, "the screen width") ||
        !reader.number(size[1], start.screenSize.y, "the screen height"))
        return reader.fail("screen is 'WIDTH HEIGHT [PIXELS-PER-POINT]'");
    start.pixelsPerPoint = 1.0f;
    if (size.size() == 3) {
        if (!reader.number(size[2], start.pixelsPerPoint, "the pixels per point")) return false;
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // as well.
        if (!(start.pixelsPerPoint > 0.0f && start.pixelsPerPoint <= 16.0f))
            return reader.fail("the pixels per point are out of range (more than 0, at most 16)");
    }
    return readStore(reader, "store", start.store);
}

// Reads until the result line, which has then been consumed; it is handed back as a view so that
// readResult can still take the outcome from it.
bool readFrames(Reader& reader, std::vector<RecordedFrame>& frames, std::string_view& resultLine) {
    std::string_view line;
    if (!reader.expectLine(line, "'frames'")) return false;
    if (line != "frames") return reader.fail("expected 'frames'");
    while (reader.expectLine(line, "the result")) {
        const std::vector<std::string_view> fields = words(line);
        if (fields[0] == "f") {
            if (frames.size() >= kMaxFrames) return reader.fail("more than " + std::to_string(kMaxFrames) + " frames");
            RecordedFrame frame;
            if (fields.size() != 3 || !reader.number(fields[1], frame.realSeconds, "a frame's seconds") ||
                !reader.number(fields[2], frame.wallTicks, "a frame's clock"))
                return reader.fail("a frame is 'f SECONDS TICKS'");
            // The negated form also refuses NaN; 0 and 3600 themselves are accepted.
            if (!(frame.realSeconds >= 0.0 && frame.realSeconds <= 3600.0))
                return reader.fail("a frame's seconds are out of range");
            frames.push_back(std::move(frame));
        } else if (fields[0] == "e") {
            // Events belong to the last "f" line above them, so one that precedes every frame has
            // no owner.
            if (frames.empty()) return reader.fail("an event before the first frame");
            if (frames.back().events.size() >= kMaxEventsPerFrame) return reader.fail("too many events in one frame");
            InputEvent event;
            if (!readEvent(reader, fields, event)) return false;
            frames.back().events.push_back(event);
        } else if (fields[0] == "result") {
            resultLine = line;
            return true;
        } else {
            return reader.fail("expected a frame, an event or the result");
        }
    }
    // Reached only when the text ran out before a result line; expectLine has already recorded the
    // error.
    return false;
}

bool readResult(Reader& reader, std::string_view resultLine, Result& result) {
    // Skips the 7 characters of "result ", so "result cleared" gives "cleared". A bare "result"
    // has only 6, and the clamp makes that an empty outcome instead of an exception from substr.
    const std::string_view outcome = resultLine.substr(std::min<std::size_t>(resultLine.size(), 7));
    // "-" stands for an empty outcome in the file.
    result.outcome = outcome == "-" ? "" : std::string(outcome);
    std::string_view value;
    if (!keyed(reader, "points", value) || !reader.number(value, result.points, "the points")) return false;
    if (!keyed(reader, "log", value)) return false;
    const std::vector<std::string_view> log = words(value);
    if (log.size() != 2) return reader.fail("log is 'COUNT DIGEST'");
    if (!reader.number(log[0], result.logCount, "the log line count")) return false;
    const char* end = log[1].data() + log[1].size();
    // Base 16 without a prefix: "ff" reads as 255, while "0xff" stops at the x and is refused by
    // the end check.
    const auto digest = std::from_chars(log[1].data(), end, result.logDigest, 16);
    if (digest.ec != std::errc() || digest.ptr != end) return reader.fail("the log digest is not hexadecimal");
    if (!readStore(reader, "store-after", result.store)) return false;
    std::string_view line;
    if (!reader.expectLine(line, "'end'")) return false;
    // The closing word shows that the text was not cut short after the last store entry. Lines
    // after it are not read.
    if (line != "end") return reader.fail("expected 'end'");
    return true;
}

}  // namespace

// The exclusive-or comes before the multiplication, which wraps modulo 2^64. Feeding a result back
// in as `hash` continues it, so hashing "ab" equals hashing "a" and then "b" from that result.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7f would otherwise be sign-extended and flip the
        // upper bits, giving a different hash on different platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string escapeText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // The backslash needs escaping too: otherwise a text holding a backslash followed by
            // the letter t would read back as a tab.
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Characters outside an escape are copied as they are. An unknown escape gives nullopt, so damage
// is reported instead of being guessed at.
std::optional<std::string> unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // is an error.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

void writeReplay(std::ostream& out, const Replay& replay) {
    const StartingPoint& start = replay.start;
    out << kMagic << ' ' << kFormatVersion << '\n'
        << "build " << start.build << '\n'
        << "seed " << start.seed << '\n'
        << "platform " << platformProfileName(start.platform) << '\n';
    // Written only when it differs from the platform's default, so controls equal to the default
    // read back as none.
    if (start.controls && *start.controls != defaultControls(start.platform))
        out << "controls " << controlProfileName(*start.controls) << '\n';
    out << "dev " << (start.developerMode ? 1 : 0) << '\n' << "chest-wait-ms " << exact(start.chestWaitMs) << '\n';
    if (start.startsInRun)
        out << "start run " << start.level << ' ' << start.ship << ' ' << start.colour << '\n';
    else
        out << "start menu\n";
    out << "screen " << exact(start.screenSize.x) << ' ' << exact(start.screenSize.y);
    // Left out at exactly 1, the value the reader assumes when the third number is absent.
    if (start.pixelsPerPoint != 1.0f) out << ' ' << exact(start.pixelsPerPoint);
    out << '\n';
    writeStore(out, "store", start.store);
    out << "frames\n";
    for (const RecordedFrame& frame : replay.frames) {
        out << "f " << exact(frame.realSeconds) << ' ' << frame.wallTicks << '\n';
        for (const InputEvent& event : frame.events) {
            // The kind indexes the table without a check, so it must be one of the twelve named
            // kinds.
            out << "e " << kEventNames[static_cast<std::size_t>(event.kind)] << ' ' << event.code << ' '
                << exact(event.position.x) << ' ' << exact(event.position.y) << '\n';
        }
    }
    const Result& result = replay.result;
    out << "result " << (result.outcome.empty() ? "-" : result.outcome) << '\n' << "points " << result.points << '\n';
    // A 64-bit value needs at most 16 hexadecimal digits, so to_chars cannot run out of room. It
    // adds no terminating zero, hence the explicit length below: 255 is written as "ff" with
    // length 2.
    char digest[17];
    const auto written = std::to_chars(digest, digest + sizeof digest, result.logDigest, 16);
    out << "log " << result.logCount << ' ' << std::string_view(digest, static_cast<std::size_t>(written.ptr - digest))
        << '\n';
    writeStore(out, "store-after", result.store);
    out << "end\n";
}

// The whole text is built in memory before the target is touched. The stem must be the one
// prepareReplayTarget cleans up, or leftovers would stay.
std::string saveReplay(const std::filesystem::path& path, const Replay& replay) {
    std::ostringstream text;
    writeReplay(text, replay);
    std::string error;
    if (!replaceFileAtomically(path, text.str(), kTemporaryStem, error)) return error;
    return {};
}

std::string prepareReplayTarget(const std::filesystem::path& path) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing; it is reported like a missing
    // folder.
    if (!std::filesystem::is_directory(folder, ec)) return path.string() + ": " + folder.string() + " is not a folder";
    if (const std::string why = whyNotWritableFile(path); !why.empty()) return path.string() + ": " + why;
    // Runs only after both checks pass, so a refused target leaves the folder untouched.
    removeStaleTemporaries(path, kTemporaryStem);
    return {};
}

ReplayRead parseReplay(std::string_view text, const std::string& sourceName) {
    ReplayRead read;
    Reader reader(text, sourceName);
    std::string_view line;
    Replay replay;
    std::string_view resultLine;
    if (!reader.next(line)) {
        // No line has been read yet, so the message is built here without a line number.
        read.error = sourceName + ": the file is empty, not a replay";
        return read;
    }
    const std::vector<std::string_view> magic = words(line);
    if (magic.size() != 2 || magic[0] != kMagic) {
        reader.fail("not a colourflight replay");
    } else if (magic[1] != std::to_string(kFormatVersion)) {
        reader.fail("replay format " + std::string(magic[1].substr(0, 20)) + ", this build reads format " +
                    std::to_string(kFormatVersion));
    } else if (readStart(reader, replay.start) && readFrames(reader, replay.frames, resultLine) &&
               readResult(reader, resultLine, replay.result)) {
        // The replay is handed over only after every part was read, so a caller sees either a
        // complete replay or an error, not a partial one.
        read.replay = std::move(replay);
        return read;
    }
    read.error = reader.error();
    return read;
}

ReplayRead loadReplay(const std::filesystem::path& path) {
    ReplayRead read;
    const RegularFileRead file = readRegularFile(path, kMaxReplayBytes);
    if (!file.bytes) {
        read.error = path.string() + ": " + file.problem + ", not a replay";
        return read;
    }
    // The parser works on views into the file's bytes, which live until this returns; the replay
    // holds its own strings and does not depend on them.
    return parseReplay(*file.bytes, path.string());
}

}  // namespace cf::replay
