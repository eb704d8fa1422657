#pragma once
// Level files written in a line, for tests: a header around segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_data.h"

namespace cf::game::test {

inline std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// `more` goes inside the segment's braces, e.g. R"("height": 2)".
inline std::string surface(double length, const std::string& colour, const std::string& more = "") {
    return R"({"kind": "surface", "length": )" + number(length) + R"(, "colour": ")" + colour + '"' +
           (more.empty() ? "" : ", " + more) + "}";
}
inline std::string gap(double length) { return R"({"kind": "gap", "length": )" + number(length) + "}"; }
inline std::string finishAt(double at) { return R"("finish": {"at": )" + number(at) + "}"; }

// `fields` are extra top-level fields, each followed by a comma.
inline std::string levelText(const std::vector<std::string>& segments, int levelNumber = 1,
                             const std::string& fields = "") {
    std::string text =
        R"({"level": )" + std::to_string(levelNumber) + R"(, "name": "Test", )" + fields + R"("track": [)";
    for (std::size_t i = 0; i < segments.size(); ++i) text += (i ? ", " : "") + segments[i];
    return text + "]}";
}

// Parses a level the test means to be valid; a parse error fails the test.
inline LevelData levelOf(const std::vector<std::string>& segments, const std::string& fields = "") {
    LevelLoad load = parseLevel(levelText(segments, 1, fields), "test.json");
    EXPECT_EQ(load.error, "");
    return load.level ? *load.level : LevelData{};
}

}  // namespace cf::game::test
