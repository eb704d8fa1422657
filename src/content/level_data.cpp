// The level file loader: JSON text to track pieces, with every check a designer's
// typo needs to become one clear line instead of a strange track.
#include "content/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "content/embedded_levels.h"
#include "platform/json_nesting.h"

namespace cf::game {
namespace {

using Json = nlohmann::json;

constexpr double kDefaultStart = -10.0;  // m: where the first segment begins
constexpr double kEarliestStart = -100.0;
// With the default start of -10, the first block must therefore be at least 13 m long.
constexpr double kShipFrontZ = 3.0;  // m: the ship body spans z 1..3 at the start
constexpr double kMaxObstacleHeight = 5.0;
constexpr double kFinishWidth = 4.0;  // the gate: 4 wide, 4 high, 1 deep, standing on its surface
constexpr double kFinishHeight = 4.0;
constexpr double kFinishDepth = 1.0;
// Three digits at most, which is also the longest number numberInFileName reads.
constexpr int kMaxLevelNumber = 999;
// Counted in characters, not bytes; see Fields::text.
constexpr std::size_t kMaxNameLength = 60;

// Internal early exit; parseLevel turns it into the error line.
struct LevelError {
    std::string message;
};

// Being noreturn, it lets callers such as parseJson and colour end on a failing branch without a
// return value.
[[noreturn]] void fail(std::string message) { throw LevelError{std::move(message)}; }

// %g drops trailing zeros, so 3.0 reads "3" and 1.5 reads "1.5" in an error line.
std::string show(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A JSON value as a designer would recognise it in an error line.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= 40) return Json(text).dump();
            return Json(text.substr(0, 40)).dump() + "...";
        }
        case Json::value_t::number_float:
            return show(value.get<double>());
        case Json::value_t::boolean:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::null:
            return value.dump();
        default:
            return "nothing";
    }
}

// The fields of one JSON object, read by name; `where` prefixes the errors
// ("segment 4: "). Unknown fields are errors: a misspelt name must not be ignored.
class Fields {
public:
    // Checks the field names at once, before a value is read, so a misspelt optional field is
    // reported rather than silently replaced by its default.
    Fields(const Json& object, std::string where, std::initializer_list<std::string_view> known)
        : object_(object), where_(std::move(where)) {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (std::string_view name : known) isKnown = isKnown || key == name;
            if (!isKnown) fail(where_ + "unknown field " + describe(Json(key)));
        }
    }

    // A field set to null counts as present, so it goes on to the type checks and does not take a
    // fallback.
    bool has(const char* key) const { return object_.contains(key); }
    const Json& get(const char* key) const {
        if (!has(key)) fail(where_ + "missing field \"" + key + "\"");
        return object_.at(key);
    }

    // A finite number in [low, high]; `rule` says that range in the error line.
    double number(const char* key, double low, double high, const std::string& rule) const {
        // Both bounds are inclusive, and whole numbers are accepted as well as fractions. If low
        // is above high, no value passes.
        const Json& value = get(key);
        // Strings such as "NaN" or "1e999" are not numbers, and JSON has no NaN or infinity.
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < low ||
            value.get<double>() > high)
            fail(where_ + key + " must be " + rule + ", got " + describe(value));
        return value.get<double>();
    }
    // The optional form: the fallback is returned as it is, without the range check, so callers
    // must pass one that is already valid.
    double number(const char* key, double fallback, double low, double high, const std::string& rule) const {
        return has(key) ? number(key, low, high, rule) : fallback;
    }
    // Zero is refused, while `high` itself is allowed. The two failures have separate messages, so
    // a designer sees which end was missed.
    double positive(const char* key, double high) const {
        const Json& value = get(key);
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0.0)
            fail(where_ + key + " must be a positive number, got " + describe(value));
        if (value.get<double>() > high)
            fail(where_ + key + " must be at most " + show(high) + ", got " + describe(value));
        return value.get<double>();
    }
    TrackPiece::Built colour(const char* key) const {
        const Json& value = get(key);
        // The match is exact and case-sensitive; a value that is not a string equals neither word
        // and ends in the error.
        if (value == "green") return TrackPiece::Built::Green;
        if (value == "blue") return TrackPiece::Built::Blue;
        fail(where_ + key + " must be \"green\" or \"blue\", got " + describe(value));
    }
    // One line of 1 to maxLength characters (UTF-8).
    const std::string& text(const char* key, std::size_t maxLength) const {
        const Json& value = get(key);
        std::size_t characters = 0;
        bool oneLine = value.is_string();
        if (value.is_string())
            for (const char c : value.get_ref<const std::string&>()) {
                const auto byte = static_cast<unsigned char>(c);
                // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte
                // letter such as C3 A9 counts once.
                if ((byte & 0xC0u) != 0x80u) ++characters;
                // Bytes below 0x20 are control characters; this refuses newlines and tabs that
                // JSON escapes put into the string.
                if (byte < 0x20u) oneLine = false;
            }
        if (!oneLine || characters == 0 || characters > maxLength)
            fail(where_ + key + " must be one line of 1 to " + std::to_string(maxLength) + " characters, got " +
                 describe(value));
        // A reference into the parsed JSON, valid only while that tree lives; parseChecked copies
        // it into the level.
        return value.get_ref<const std::string&>();
    }
    const Json& list(const char* key) const {
        const Json& value = get(key);
        if (!value.is_array()) fail(where_ + key + " must be a list, got " + describe(value));
        return value;
    }
    const Json& object(const char* key) const {
        const Json& value = get(key);
        if (!value.is_object()) fail(where_ + key + " must be an object, got " + describe(value));
        return value;
    }

private:
    // Not owned: the JSON object must outlive this reader. The callers pass parts of the root that
    // parseChecked holds until it returns.
    const Json& object_;
    std::string where_;
};

const Json& objectAt(const Json& list, std::size_t index, const std::string& where) {
    // `index` must be below the list's size; the callers loop over that size. The result refers
    // into the list and is not a copy.
    const Json& value = list[index];
    if (!value.is_object()) fail(where + "must be an object, got " + describe(value));
    return value;
}

// The level number a file name like "level07.json" promises; 0 for other names.
int numberInFileName(const std::string& sourceName) {
    // Only the last path component counts, so a file loaded by its full path gets the same number
    // check as an embedded one.
    const std::string file = std::filesystem::path(sourceName).filename().string();
    constexpr std::string_view prefix = "level";
    constexpr std::string_view suffix = ".json";
    // The size must exceed prefix plus suffix (10), so "level.json", which has no digits between
    // them, gives 0.
    if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) return 0;
    // For "level07.json" this takes 12 - 5 - 5 = 2 characters, "07", which the loop turns into 7.
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    // Stopping at three digits also keeps the sum below far from overflowing an int.
    if (digits.size() > 3) return 0;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Turns the library's exceptions into LevelError lines. The parse_error handler must come first,
// because that type derives from Json::exception and would otherwise lose its position.
Json parseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // error.byte is the 1-based position of the last character read.
        const std::size_t at = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        // The library's own text repeats its position before the reason; keep the reason.
        std::string reason = error.what();
        // Searching for ": " only after "column " skips earlier colons in the message; without
        // that word the search starts at the beginning.
        const std::size_t column = reason.find("column ");
        const std::size_t colon = reason.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        fail("not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
             ": " + reason);
    } catch (const Json::exception& error) {
        // A number too large for a double, say; the library tells no position for it.
        std::string reason = error.what();
        // Drops the library's bracketed identifier in front of the message; a text without one is
        // kept whole.
        if (const std::size_t tag = reason.find("] "); tag != std::string::npos) reason = reason.substr(tag + 2);
        fail("not valid JSON: " + reason);
    }
}

// The stars of a segment that starts at `z`, `length` long, at `height` (a gap's:
// the block's before it), added to `stars`.
void readStars(const Fields& fields, const std::string& where, double z, double length, double height,
               std::vector<Vec3>& stars) {
    // Stars are optional, and a segment without them leaves the list as it was.
    if (!fields.has("stars")) return;
    const Json& list = fields.list("stars");
    for (std::size_t j = 0; j < list.size(); ++j) {
        const std::string at = where + "star " + std::to_string(j + 1) + ": ";
        // `stars` collects for the whole level, not for this segment, so a fourth star fails
        // wherever it stands.
        if (stars.size() >= kStarsPerLevel)
            fail(at + "a level holds at most " + std::to_string(kStarsPerLevel) + " stars");
        const Fields star(objectAt(list, j, at), at, {"at", "height", "x", "note"});
        // Measured from the segment's near end, with both ends allowed; unlike an obstacle, a
        // star's centre may sit right on the edge.
        const double along = star.number("at", 0.0, length, "within the segment (0 to " + show(length) + " m)");
        const double rise = star.number("height", kMinStarHeight, kMaxStarHeight,
                                        "a number from " + show(kMinStarHeight) + " to " + show(kMaxStarHeight));
        // Tests the cube's top, not its centre: on a block at height 5, a star at 4.5 tops out at
        // 10.1 and is refused, while one at 4 reaches 9.6 and passes. A segment at height 9 can
        // hold no star, since even the lowest one reaches 10.1.
        if (height + rise + kStarSize / 2 > kMaxTrackHeight + 1.0)
            fail(at + "the star would stand above the ceiling at height " + show(kMaxTrackHeight + 1.0));
        // Half the track less half the star: 2 - 0.6 = 1.4 m to either side of the middle.
        const double reach = kTrackWidth / 2 - kStarSize / 2;
        const double x =
            star.number("x", 0.0, -reach, reach,
                        "within -" + show(reach) + " to " + show(reach) + " so the star stays over the track");
        stars.push_back(Vec3(static_cast<float>(x), static_cast<float>(height + rise), static_cast<float>(z + along)));
    }
}

// Reads the level in one pass, walking `z` along the track, and leaves by fail() at the first
// problem, so a partly filled level never gets out. Size and nesting are tested on the raw text
// before the parser builds a tree from it.
LevelData parseChecked(std::string_view text, const std::string& sourceName) {
    if (text.size() > kMaxLevelTextBytes)
        fail("the text is " + std::to_string(text.size()) + " bytes, more than a level can be (" +
             std::to_string(kMaxLevelTextBytes) + ")");
    if (!jsonNestingWithin(text))
        fail("nested deeper than " + std::to_string(kMaxJsonNesting) + " levels, more than a level can be");
    const Json root = parseJson(text);
    if (!root.is_object()) fail("a level must be a JSON object, got " + describe(root));
    // `top` and the readers below refer into `root`, which must stay alive and unchanged until the
    // level is returned.
    const Fields top(root, "", {"level", "name", "start", "track", "note"});

    LevelData level;
    const Json& numberValue = top.get("level");
    // A fraction is refused even when it is whole in value, such as 7.0. An unsigned number too
    // big for long long turns negative in the conversion and fails the lower bound.
    if (!numberValue.is_number_integer() || numberValue.get<long long>() < 1 ||
        numberValue.get<long long>() > kMaxLevelNumber)
        fail("level must be a whole number from 1 to " + std::to_string(kMaxLevelNumber) + ", got " +
             describe(numberValue));
    level.number = static_cast<int>(numberValue.get<long long>());
    // 0 means the name promises no number, so sources with other names skip this check.
    if (const int expected = numberInFileName(sourceName); expected != 0 && expected != level.number)
        fail("level is " + std::to_string(level.number) + " but the file name says " + std::to_string(expected));
    level.name = top.text("name", kMaxNameLength);
    const double start = top.number("start", kDefaultStart, kEarliestStart, 0.0, "a number from -100 to 0");

    const Json& track = top.list("track");
    if (track.empty()) fail("track must hold at least one segment");
    // An early bound on the loop below. It counts gaps too, although they add no piece.
    if (track.size() > kMaxLevelPieces)
        fail("track has " + std::to_string(track.size()) + " segments; a level holds at most " +
             std::to_string(kMaxLevelPieces) + " pieces");

    // Obstacles are gathered apart from level.pieces because they must follow the surfaces,
    // including those of later segments.
    std::vector<TrackPiece> obstacles;
    std::optional<TrackPiece> finish;
    std::size_t finishSegment = 0;
    double z = start;  // the near end of the segment being read
    // Top of the latest surface. It carries over: a surface without a height stays level with the
    // one before, and stars over a gap are measured from it.
    double height = 0.0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        const std::string where = "segment " + std::to_string(i + 1) + ": ";
        const Json& segment = objectAt(track, i, where);
        // The kind is read directly, before a Fields exists, because it decides which field names
        // are allowed.
        if (!segment.contains("kind")) fail(where + "missing field \"kind\"");
        const Json& kind = segment.at("kind");
        const bool isSurface = kind == "surface";
        if (!isSurface && kind != "gap") fail(where + "kind must be \"surface\" or \"gap\", got " + describe(kind));
        const Fields fields =
            isSurface
                ? Fields(segment, where, {"kind", "length", "colour", "height", "obstacles", "finish", "stars", "note"})
                : Fields(segment, where, {"kind", "length", "stars", "note"});
        if (i == 0 && !isSurface) fail(where + "the first block must be a green surface under the start, got a gap");
        const double length = fields.positive("length", kMaxTrackLength);
        // Measured from `start`, gaps included: with the default start of -10 the track may end at
        // z 4990 at most.
        if (z + length - start > kMaxTrackLength)
            fail(where + "the track grows longer than " + show(kMaxTrackLength) + " m");
        // A gap adds no piece; it only moves `z` on, which leaves the hole before the next
        // surface.
        if (!isSurface) {
            readStars(fields, where, z, length, height, level.stars);
            z += length;
            continue;
        }

        const TrackPiece::Built built = fields.colour("colour");
        // Must be set before the obstacles, stars and finish are read, since they stand on this
        // height.
        height = fields.number("height", height, kMinTrackHeight, kMaxTrackHeight, "a number from -1 to 9");
        // The ship starts on this block, so its colour, height and reach are fixed more tightly
        // than those of later ones.
        if (i == 0) {
            if (built != TrackPiece::Built::Green) fail(where + "the first block must be green, got blue");
            if (height != 0.0) fail(where + "the first block must be at height 0 under the start, got " + show(height));
            if (z + length < kShipFrontZ)
                fail(where + "the first block must reach z " + show(kShipFrontZ) +
                     " to be under the ship, it ends at z " + show(z + length));
        }
        // The box hangs below its height so that its top is the surface: z -10, length 20 and
        // height 0 give centre (0, -0.5, 0) and size (4, 1, 20).
        level.pieces.push_back(
            {TrackPiece::Kind::Surface, built,
             Vec3(0.0f, static_cast<float>(height - kBlockThickness / 2), static_cast<float>(z + length / 2)),
             Vec3(static_cast<float>(kTrackWidth), static_cast<float>(kBlockThickness), static_cast<float>(length))});

        if (fields.has("obstacles")) {
            const Json& list = fields.list("obstacles");
            // Counts the whole list before reading it, so an oversized one stops early. The finish
            // is not in this sum; the check after the loop includes it.
            if (level.pieces.size() + obstacles.size() + list.size() > kMaxLevelPieces)
                fail(where + "more than " + std::to_string(kMaxLevelPieces) + " pieces in the level");
            for (std::size_t j = 0; j < list.size(); ++j) {
                const std::string at = where + "obstacle " + std::to_string(j + 1) + ": ";
                const Fields obstacle(objectAt(list, j, at), at,
                                      {"at", "height", "colour", "x", "width", "length", "note"});
                // Defaults to 1 m deep; on a segment shorter than that, an obstacle needs its own
                // length to fit.
                const double depth = obstacle.has("length") ? obstacle.positive("length", length) : 1.0;
                const double width = obstacle.has("width") ? obstacle.positive("width", kTrackWidth) : kTrackWidth;
                const double rise = obstacle.positive("height", kMaxObstacleHeight);
                // A full-width obstacle gets a reach of 0 and so must stay at x 0; one 1 m wide
                // can move 1.5 m to either side.
                const double reach = kTrackWidth / 2 - width / 2;
                const double x = obstacle.number(
                    "x", 0.0, -reach, reach,
                    "within -" + show(reach) + " to " + show(reach) + " so the obstacle stays on the track");
                // `at` places the obstacle's middle, so half its depth is kept from either end: 2
                // m deep on a 10 m segment allows 1 to 9.
                const double along = obstacle.number(
                    "at", depth / 2, length - depth / 2,
                    "within the segment (" + show(depth / 2) + " to " + show(length - depth / 2) + " m)");
                // Without its own colour an obstacle takes that of the block it stands on.
                const TrackPiece::Built colour = obstacle.has("colour") ? obstacle.colour("colour") : built;
                // Raising the centre by half the rise puts the obstacle's base on the surface top.
                obstacles.push_back(
                    {TrackPiece::Kind::Obstacle, colour,
                     Vec3(static_cast<float>(x), static_cast<float>(height + rise / 2), static_cast<float>(z + along)),
                     Vec3(static_cast<float>(width), static_cast<float>(rise), static_cast<float>(depth))});
            }
        }
        readStars(fields, where, z, length, height, level.stars);
        // Only surfaces get here, so a finish cannot stand over a gap. It need not be on the last
        // segment.
        if (fields.has("finish")) {
            if (finish) fail(where + "a second finish; the first is on segment " + std::to_string(finishSegment));
            const Fields gate(fields.object("finish"), where + "finish: ", {"at", "note"});
            const double along = gate.number(
                "at", kFinishDepth / 2, length - kFinishDepth / 2,
                "within the segment (" + show(kFinishDepth / 2) + " to " + show(length - kFinishDepth / 2) + " m)");
            finish =
                TrackPiece{TrackPiece::Kind::Finish, TrackPiece::Built::Green,
                           Vec3(0.0f, static_cast<float>(height + kFinishHeight / 2), static_cast<float>(z + along)),
                           Vec3(static_cast<float>(kFinishWidth), static_cast<float>(kFinishHeight),
                                static_cast<float>(kFinishDepth))};
            // Counted from 1, like the segment numbers in the error lines.
            finishSegment = i + 1;
            // The near face, half the gate's depth before its centre: a gate 5 m into a segment
            // that starts at z 100 gives 104.5.
            level.finishZ = static_cast<float>(z + along - kFinishDepth / 2);
        }
        z += length;
    }
    if (!finish) fail("the track has no finish: give one surface a \"finish\"");
    // The file may list a segment's obstacles in any order. The stable sort keeps file order for
    // equal z, so the same file gives the same piece order.
    std::stable_sort(obstacles.begin(), obstacles.end(),
                     [](const TrackPiece& a, const TrackPiece& b) { return a.center.z < b.center.z; });
    // The obstacles go in before the finish is appended, which gives the order LevelData
    // documents: surfaces, obstacles, finish.
    level.pieces.insert(level.pieces.end(), obstacles.begin(), obstacles.end());
    std::stable_sort(level.stars.begin(), level.stars.end(), [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    level.pieces.push_back(*finish);
    // The final count, now with the finish: 2000 surfaces and obstacles pass the earlier check but
    // fail here at 2001.
    if (level.pieces.size() > kMaxLevelPieces)
        fail("the level has " + std::to_string(level.pieces.size()) + " pieces, more than " +
             std::to_string(kMaxLevelPieces));
    return level;
}

}  // namespace

// Puts the source name before the problem and turns exceptions into an error result. LevelError
// needs its own handler because it does not derive from std::exception, and bad_alloc must be
// caught before that base class.
LevelLoad parseLevel(std::string_view json, const std::string& sourceName) {
    try {
        return {parseChecked(json, sourceName), {}};
    } catch (const LevelError& error) {
        return {std::nullopt, sourceName + ": " + error.message};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, sourceName + ": out of memory while reading the level"};
    } catch (const std::exception& error) {
        // Catches what the checks did not turn into a LevelError themselves, such as an exception
        // from the standard library or the JSON library.
        return {std::nullopt, sourceName + ": cannot read the level: " + error.what()};
    }
}

LevelLoad loadLevelFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code code;
    // The error_code overloads report failure through `code` instead of throwing, which matters
    // because this function has no try block.
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    // Tested before `code`, since a missing file may set that too and would then get the system's
    // wording instead of this one.
    if (status.type() == std::filesystem::file_type::not_found)
        return {std::nullopt, source + ": cannot read the file: no such file"};
    if (code) return {std::nullopt, source + ": cannot read the file: " + code.message()};
    // A directory or a device has no usable size to hold against the limit below.
    if (!std::filesystem::is_regular_file(status))
        return {std::nullopt, source + ": cannot read the file: not a regular file"};
    const auto size = std::filesystem::file_size(path, code);
    if (code) return {std::nullopt, source + ": cannot read the file: " + code.message()};
    // Refuses an oversized file before its bytes are read into memory.
    if (size > kMaxLevelTextBytes)
        return {std::nullopt, source + ": the file is " + std::to_string(size) + " bytes, more than a level can be (" +
                                  std::to_string(kMaxLevelTextBytes) + ")"};
    // Binary mode keeps the bytes as they are stored, without newline translation on platforms
    // that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return {std::nullopt, source + ": cannot open the file"};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {std::nullopt, source + ": cannot read the file"};
    // parseLevel measures the text again, which covers a file that grew after its size was taken.
    return parseLevel(text, source);
}

std::vector<LevelData> parseShippedLevels(std::span<const EmbeddedLevel> embedded) {
    std::vector<LevelData> parsed;
    for (const EmbeddedLevel& level : embedded) {
        LevelLoad load = parseLevel(level.json, std::string(level.fileName));
        // load.error already begins with the file name, so the exception names the level. Levels
        // parsed before it are dropped with the vector.
        if (!load.level) throw std::logic_error("a built-in level does not parse: " + load.error);
        parsed.push_back(std::move(*load.level));
    }
    return parsed;
}

const std::vector<LevelData>& builtInLevels() {
    // A function-local static is initialised once, even with several threads calling. If parsing
    // throws, it stays uninitialised and the next call tries again.
    static const std::vector<LevelData> levels = parseShippedLevels(embeddedLevels());
    return levels;
}

}  // namespace cf::game
