// The three worlds' paints.
#include "scenes/run_worlds.h"

#include <algorithm>
#include <cctype>

namespace cf::game::look {

namespace {

SkyCloud cloud(Vec3 towards, float edge, Vec3 tint) { return {glm::normalize(towards), edge, tint}; }

}  // namespace

// The first world is the night the game always had, with its violet planet and
// gold ring; the others move the hue of the sky, the clouds and the planets round
// the wheel, away from each other and from the hazard's yellow.
const std::array<RunWorld, kWorldCount> kWorlds = {{
    {"Azure Drift",
     {0.02f, 0.02f, 0.06f, 1.0f},
     kDefaultSkyClouds,
     {{{0.55f, 0.35f, 0.85f, 1.0f}, 0.45f}, {{0.95f, 0.75f, 0.35f, 1.0f}, 0.6f}, {{0.6f, 0.55f, 0.5f, 1.0f}, 0.3f}},
     {{0.20f, 0.75f, 1.00f, 1.0f}, 1.2f},
     SceneryKind::Pylons,
     {{0.35f, 0.90f, 1.00f, 1.0f}, 1.4f},
     {{0.45f, 0.55f, 0.85f, 1.0f}, 0.35f}},
    {"Ember Reach",
     {0.07f, 0.02f, 0.03f, 1.0f},
     {{cloud({-0.7f, 0.45f, 0.6f}, 0.62f, {0.30f, 0.10f, 0.02f}),
       cloud({0.8f, 0.5f, 0.4f}, 0.7f, {0.16f, 0.03f, 0.12f})}},
     {{{0.95f, 0.48f, 0.16f, 1.0f}, 0.5f}, {{0.95f, 0.86f, 0.72f, 1.0f}, 0.55f}, {{0.50f, 0.32f, 0.26f, 1.0f}, 0.3f}},
     {{1.00f, 0.40f, 0.15f, 1.0f}, 1.2f},
     SceneryKind::Shards,
     {{1.00f, 0.45f, 0.20f, 1.0f}, 1.1f},
     {{0.62f, 0.36f, 0.22f, 1.0f}, 0.45f}},
    {"Jade Abyss",
     {0.008f, 0.035f, 0.04f, 1.0f},
     {{cloud({-0.3f, 0.6f, 0.8f}, 0.6f, {0.04f, 0.24f, 0.12f}),
       cloud({0.85f, 0.35f, 0.45f}, 0.7f, {0.02f, 0.07f, 0.22f})}},
     {{{0.72f, 0.95f, 0.90f, 1.0f}, 0.4f}, {{0.90f, 0.38f, 0.80f, 1.0f}, 0.6f}, {{0.40f, 0.55f, 0.50f, 1.0f}, 0.3f}},
     {{0.30f, 1.00f, 0.70f, 1.0f}, 1.2f},
     SceneryKind::Hoops,
     {{0.40f, 1.00f, 0.75f, 1.0f}, 1.3f},
     {{0.95f, 0.45f, 0.90f, 1.0f}, 0.9f}},
}};

int worldIndex(int level) { return std::clamp((level - 1) / kLevelsPerWorld, 0, kWorldCount - 1); }

const RunWorld& runWorld(int level) { return kWorlds[static_cast<std::size_t>(worldIndex(level))]; }

std::string worldsCaption(int first, int last) {
    std::string caption;
    for (int from = first; from <= last;) {
        const int world = worldIndex(from);
        const int to = std::max(from, std::min(last, (world + 1) * kLevelsPerWorld));  // past 30: one by one
        if (!caption.empty()) caption += "  \u00b7  ";
        for (const char* c = kWorlds[static_cast<std::size_t>(world)].name; *c; ++c)
            caption += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        caption += " " + std::to_string(from) + (to > from ? "-" + std::to_string(to) : "");
        from = to + 1;
    }
    return caption;
}

}  // namespace cf::game::look
