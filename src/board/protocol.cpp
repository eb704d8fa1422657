// The protocol's bodies as JSON: what the game sends and the board pages it reads.
#include "board/protocol.h"

#include <nlohmann/json.hpp>

namespace cf::board {

namespace {

using nlohmann::json;

std::optional<std::int64_t> integer(const json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_number_integer()) return std::nullopt;
    return object[key].get<std::int64_t>();
}

std::optional<std::string> text(const json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_string()) return std::nullopt;
    return object[key].get<std::string>();
}

std::optional<BoardEntry> entryOf(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto rank = integer(value, "rank");
    const auto player = text(value, "player");
    const auto name = text(value, "name");
    const auto score = integer(value, "score");
    if (!rank || !player || !name || !score) return std::nullopt;
    return BoardEntry{*rank, *player, *name, *score};
}

}  // namespace

std::string toJson(const SignIn& value) { return json{{"name", value.name}}.dump(); }

std::string toJson(const RunReport& value) {
    return json{{"id", value.id},         {"level", value.level},     {"ship", value.ship},    {"colour", value.colour},
                {"points", value.points}, {"outcome", value.outcome}, {"replay", value.replay}}
        .dump();
}

std::string toJson(const ChestReport& value) { return json{{"id", value.id}, {"points", value.points}}.dump(); }

std::optional<BoardPage> parseBoardPage(std::string_view body) {
    const json value = json::parse(body, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    BoardPage page;
    const auto board = text(value, "board");
    if (!board || !value.contains("entries") || !value["entries"].is_array()) return std::nullopt;
    page.board = *board;
    page.period = text(value, "period").value_or("");
    if (value.contains("rank")) {
        page.withRank = true;
        if (!value["rank"].is_null()) {
            page.rank = integer(value, "rank");
            if (!page.rank) return std::nullopt;
        }
    }
    for (const json& item : value["entries"]) {
        auto entry = entryOf(item);
        if (!entry) return std::nullopt;
        page.entries.push_back(std::move(*entry));
    }
    return page;
}

std::optional<PlayerEntry> parsePlayerEntry(std::string_view body) {
    const json value = json::parse(body, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    PlayerEntry entry;
    const auto player = text(value, "player");
    const auto name = text(value, "name");
    if (!player || !name) return std::nullopt;
    entry.player = *player;
    entry.name = *name;
    for (const auto& [key, score, rank] : {std::tuple{"alltime", &entry.alltimeScore, &entry.alltimeRank},
                                           std::tuple{"weekly", &entry.weeklyScore, &entry.weeklyRank}}) {
        if (!value.contains(key) || !value[key].is_object()) return std::nullopt;
        *score = integer(value[key], "score").value_or(0);
        *rank = integer(value[key], "rank");
    }
    entry.pending = integer(value, "pending").value_or(0);
    return entry;
}

}  // namespace cf::board
