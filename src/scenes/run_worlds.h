#pragma once
// The three worlds a run flies through, ten levels each: the sky (the horizon
// colour the fog fades to, and its clouds), the planets and rocks far off, the
// trim under the track and the scenery that passes beside and above it. Each world
// keeps the loop of music of its ten levels (content/run_music.h). Fixed for a
// level: the scene builder reads the flown level's world once.
//
//   levels  1-10  Azure Drift   blue night, violet and teal clouds, lamp pylons, pale spires
//   levels 11-20  Ember Reach   maroon dusk, orange and rose clouds, glowing shards, bronze arches
//   levels 21-30  Jade Abyss    deep teal, green aurora, floating beacons, hoops round the track
//
// The horizons are all dark: every pair's track, lit as it is in flight, stands out
// from them at 3:1 or more in luminance with colour assist on and off
// (tests/sdl/world_contrast_test.cpp measures it from drawn frames).
#include <array>
#include <string>

#include "platform/camera.h"
#include "platform/math.h"

namespace cf::game::look {

inline constexpr int kLevelsPerWorld = 10;
inline constexpr int kWorldCount = 3;

// A glowing paint: its colour and how much it glows (0 lit only .. 1 glowing).
struct Glow {
    Color color;
    float emission;
};

// The planets, rings and rocks far off the track (props.h).
struct PropPaints {
    Glow planet, ring, asteroid;
};

// What stands beside and above the track, one kind each world.
enum class SceneryKind {
    Pylons,  // lamp posts on alternating sides, tall spires further out
    Shards,  // leaning crystals on alternating sides, arches across the track
    Hoops,   // floating beacons on alternating sides, hoops round the track
};

struct RunWorld {
    const char* name;
    Color horizon;     // the camera's clear colour: the sky at eye level, and the fog
    SkyClouds clouds;  // over the sky's gradient
    PropPaints props;
    Glow trim;  // the rails along under the track
    SceneryKind scenery;
    Glow near;  // the small pieces on alternating sides
    Glow far;   // the big pieces (spires, arches, hoops)
};

extern const std::array<RunWorld, kWorldCount> kWorlds;

// The world of `level` (1-based): levels 1-10 the first; outside 1..30 the nearest.
int worldIndex(int level);
const RunWorld& runWorld(int level);

// The worlds that levels first..last (1-based, within 1..30) fly through, by name
// in capitals with their levels among these, as the level grid captions a page:
// "AZURE DRIFT 1-10 · EMBER REACH 11-15".
std::string worldsCaption(int first, int last);

}  // namespace cf::game::look
