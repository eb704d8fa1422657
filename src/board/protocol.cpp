// Reading and writing the protocol's bodies with nlohmann::json.
#include "board/protocol.h"

#include <nlohmann/json.hpp>

#include "board/display_name.h"
#include "board/report_id.h"
#include "platform/json_nesting.h"

namespace cf::board {

using nlohmann::json;

namespace {

// Bodies of the protocol nest two deep at most.
constexpr std::size_t kMaxBodyNesting = 8;

// Fills in the status and code at once, so each failure below adds just its message. After a
// success `problem` still holds bad-json, so callers go by the returned value and not by
// `problem`.
std::optional<json> objectOf(std::string_view body, Problem& problem) {
    problem = {400, "bad-json", ""};
    // Has to run before the parse, so that deeply nested text is turned away without a tree being
    // built from it.
    if (!jsonNestingWithin(body, kMaxBodyNesting)) {
        problem.message = "the body nests too deep";
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        problem.message = "the body is not JSON";
        return std::nullopt;
    }
    if (!value.is_object()) {
        problem.message = "the body is not a JSON object";
        return std::nullopt;
    }
    return value;
}

Problem badField(const std::string& field, const std::string& why) { return {400, "bad-field", field + ": " + why}; }

// An integer field within [low, high]; sets `problem` when it is missing or out of range.
bool intField(const json& object, const char* field, std::int64_t low, std::int64_t high, std::int64_t& out,
              Problem& problem) {
    const auto it = object.find(field);
    // True for signed and unsigned whole numbers alike; 3.0 is a float to the parser and is
    // refused.
    if (it == object.end() || !it->is_number_integer()) {
        problem = badField(field, "an integer is needed");
        return false;
    }
    // A number above INT64_MAX would wrap to a negative one in the conversion:
    // 18446744073709551615 would read as -1. Held at INT64_MAX, it fails the upper bound, as it
    // should for the limits used below.
    const std::int64_t v =
        it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX ? INT64_MAX : it->get<std::int64_t>();
    if (v < low || v > high) {
        problem = badField(field, "must lie in " + std::to_string(low) + ".." + std::to_string(high));
        return false;
    }
    out = v;
    return true;
}

bool textField(const json& object, const char* field, std::string& out, Problem& problem) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_string()) {
        problem = badField(field, "a string is needed");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool idField(const json& object, std::string& out, Problem& problem) {
    if (!textField(object, "id", out, problem)) return false;
    if (!isReportId(out)) {
        problem = badField("id", "32 lowercase hex characters are needed");
        return false;
    }
    return true;
}

json entryJson(const BoardEntry& e) {
    return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

// The explicit json on both sides gives the conditional one type. No rank is written as null,
// which optionalInt reads back as no rank.
json rankJson(const std::optional<std::int64_t>& rank) { return rank ? json(*rank) : json(nullptr); }

std::optional<json> anyObject(std::string_view body) {
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// Null, text and fractions all count as no rank.
std::optional<std::int64_t> optionalInt(const json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

std::string errorBody(const Problem& problem) {
    return json{{"error", problem.code}, {"message", problem.message}}.dump();
}

bool isOutcomeWord(std::string_view word) {
    return word == "cleared" || word == "wrong-colour" || word == "obstacle" || word == "fell";
}

// The value is set only after the last check, so a present value means the whole body passed. A
// missing name is a 400 from textField; a name that breaks the naming rules is a 422.
Parsed<SignIn> parseSignIn(std::string_view body) {
    Parsed<SignIn> parsed;
    const std::optional<json> object = objectOf(body, parsed.problem);
    if (!object) return parsed;
    SignIn value;
    if (!textField(*object, "name", value.name, parsed.problem)) return parsed;
    if (const std::string why = nameProblem(value.name); !why.empty()) {
        parsed.problem = {422, "bad-name", why};
        return parsed;
    }
    parsed.value = std::move(value);
    return parsed;
}

Parsed<RunReport> parseRunReport(std::string_view body) {
    Parsed<RunReport> parsed;
    const std::optional<json> object = objectOf(body, parsed.problem);
    if (!object) return parsed;
    RunReport value;
    // intField writes 64-bit integers, so the int members go through these locals. The casts
    // further down lose nothing, because the ranges have been checked by then.
    std::int64_t level = 0, ship = 0, colour = 0;
    // The chain stops at the first field that fails, so `problem` describes that one, in this
    // order, whatever else is wrong.
    if (!idField(*object, value.id, parsed.problem) || !intField(*object, "level", 1, kLevels, level, parsed.problem) ||
        !intField(*object, "ship", 0, kShips - 1, ship, parsed.problem) ||
        !intField(*object, "colour", 0, kColours - 1, colour, parsed.problem) ||
        !intField(*object, "points", 0, INT32_MAX, value.points, parsed.problem) ||
        !textField(*object, "outcome", value.outcome, parsed.problem) ||
        !textField(*object, "replay", value.replay, parsed.problem))
        return parsed;
    if (!isOutcomeWord(value.outcome)) {
        parsed.problem = badField("outcome", "cleared, wrong-colour, obstacle or fell");
        return parsed;
    }
    // Only an empty recording is refused here; its base64 is not decoded at this point.
    if (value.replay.empty()) {
        parsed.problem = badField("replay", "the recording is missing");
        return parsed;
    }
    value.level = static_cast<int>(level);
    value.ship = static_cast<int>(ship);
    value.colour = static_cast<int>(colour);
    parsed.value = std::move(value);
    return parsed;
}

Parsed<ChestReport> parseChestReport(std::string_view body) {
    Parsed<ChestReport> parsed;
    const std::optional<json> object = objectOf(body, parsed.problem);
    if (!object) return parsed;
    ChestReport value;
    std::int64_t points = 0;
    if (!idField(*object, value.id, parsed.problem) ||
        !intField(*object, "points", kMinChestPoints, kMaxChestPoints, points, parsed.problem))
        return parsed;
    value.points = static_cast<int>(points);
    parsed.value = std::move(value);
    return parsed;
}

std::string toJson(const SignIn& value) { return json{{"name", value.name}}.dump(); }

std::string toJson(const RunReport& v) {
    return json{{"id", v.id},         {"level", v.level},     {"ship", v.ship},    {"colour", v.colour},
                {"points", v.points}, {"outcome", v.outcome}, {"replay", v.replay}}
        .dump();
}

std::string toJson(const ChestReport& v) { return json{{"id", v.id}, {"points", v.points}}.dump(); }

std::string toJson(const ReportStatus& v) {
    json out{{"id", v.id}, {"status", v.status}, {"points", v.points}};
    // The key is left out when there is no reason, and parseReportStatus turns its absence back
    // into "".
    if (!v.reason.empty()) out["reason"] = v.reason;
    return out.dump();
}

std::optional<ReportStatus> parseReportStatus(std::string_view body) {
    const std::optional<json> o = anyObject(body);
    if (!o || !o->contains("id") || !o->contains("status")) return std::nullopt;
    ReportStatus v;
    v.id = o->value("id", "");
    v.status = o->value("status", "");
    // The default's type decides the type that is read; a plain 0 would read the points as int.
    v.points = o->value("points", std::int64_t{0});
    v.reason = o->value("reason", "");
    return v;
}

std::string toJson(const BoardPage& v) {
    json entries = json::array();
    for (const BoardEntry& e : v.entries) entries.push_back(entryJson(e));
    json out{{"board", v.board}, {"period", v.period}, {"entries", std::move(entries)}};
    // withRank keeps two cases apart: a page without the key, and a page whose rank is null
    // because the player is not on the board.
    if (v.withRank) out["rank"] = rankJson(v.rank);
    return out.dump();
}

std::optional<BoardPage> parseBoardPage(std::string_view body) {
    const std::optional<json> o = anyObject(body);
    // The contains test must come first: indexing a const json with a missing key is undefined.
    if (!o || !o->contains("entries") || !(*o)["entries"].is_array()) return std::nullopt;
    BoardPage v;
    v.board = o->value("board", "");
    v.period = o->value("period", "");
    if (o->contains("rank")) {
        v.withRank = true;
        v.rank = optionalInt((*o)["rank"]);
    }
    for (const json& e : (*o)["entries"]) {
        // One entry that is not an object rejects the whole page; keys missing from an entry get
        // the defaults.
        if (!e.is_object()) return std::nullopt;
        v.entries.push_back({e.value("rank", std::int64_t{0}), e.value("player", ""), e.value("name", ""),
                             e.value("score", std::int64_t{0})});
    }
    return v;
}

std::string toJson(const PlayerEntry& v) {
    return json{{"player", v.player},
                {"name", v.name},
                {"alltime", {{"score", v.alltimeScore}, {"rank", rankJson(v.alltimeRank)}}},
                {"weekly", {{"score", v.weeklyScore}, {"rank", rankJson(v.weeklyRank)}}},
                {"pending", v.pending}}
        .dump();
}

std::optional<PlayerEntry> parsePlayerEntry(std::string_view body) {
    const std::optional<json> o = anyObject(body);
    if (!o || !o->contains("player")) return std::nullopt;
    PlayerEntry v;
    v.player = o->value("player", "");
    v.name = o->value("name", "");
    // A missing section is no error: the score stays 0 and the rank empty.
    if (o->contains("alltime") && (*o)["alltime"].is_object()) {
        v.alltimeScore = (*o)["alltime"].value("score", std::int64_t{0});
        // A json default lets a number or a null through unchanged, and optionalInt then sorts
        // them out.
        v.alltimeRank = optionalInt((*o)["alltime"].value("rank", json(nullptr)));
    }
    if (o->contains("weekly") && (*o)["weekly"].is_object()) {
        v.weeklyScore = (*o)["weekly"].value("score", std::int64_t{0});
        v.weeklyRank = optionalInt((*o)["weekly"].value("rank", json(nullptr)));
    }
    v.pending = o->value("pending", std::int64_t{0});
    return v;
}

// Finds the Thursday of the week, then its year, then counts weeks from that year's 1 January. For
// Friday 2027-01-01, day 20819, the Thursday is 20818, 2026-12-31. 1 January 2026 is day 20454, so
// the week is 364 / 7 + 1 = 53 and the result "2026-W53".
std::string isoWeek(std::int64_t unixSeconds) {
    // Days since 1970-01-01 (a Thursday), floored for times before it.
    std::int64_t days = unixSeconds / 86400;
    // Division truncates towards zero, so second -1 would land on day 0; it belongs to day -1.
    if (unixSeconds % 86400 < 0) --days;
    // Day 0 gives 3, a Thursday. The second + 7 mends negative remainders: day -4 gives -1, then
    // 6, a Sunday.
    const std::int64_t weekday = ((days + 3) % 7 + 7) % 7;  // 0 = Monday
    // The ISO year is the year of this week's Thursday.
    const std::int64_t thursday = days - weekday + 3;
    // Civil year of `thursday` (Howard Hinnant's days-to-civil).
    const std::int64_t z = thursday + 719468;
    // An era is 400 years, 146097 days. Subtracting 146096 first makes the division round down for
    // negative z.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe, so that dividing by 365 gives the year within the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, which puts the leap day at the end of the year. January and
    // February are therefore 10 and 11, and the year below gains 1 for them.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // Days from 1970-01-01 to 1 January of that year (days-from-civil with m = d = 1).
    const std::int64_t y = year - 1;  // January counts in the previous year's era
    const std::int64_t era2 = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe2 = y - era2 * 400;
    // 306 is the number of days from 1 March to 1 January.
    const std::int64_t jan1 = era2 * 146097 + yoe2 * 365 + yoe2 / 4 - yoe2 / 100 + 306 - 719468;
    // The Thursday lies in that same year, so the difference is never negative, and the year's
    // first Thursday falls in week 1.
    const std::int64_t week = (thursday - jan1) / 7 + 1;
    return std::to_string(year) + (week < 10 ? "-W0" : "-W") + std::to_string(week);
}

}  // namespace cf::board
