#pragma once
// The run's music: one seamless loop per group of ten levels, each 16 bars of
// drums, bass, chords, arpeggio and (in its second half) a lead tune. Made to be
// heard on small speakers: most of the energy lies between 200 Hz and 4 kHz.
//
//   group 1 (levels 1-10)   A minor, 118 beats a minute, light and open
//   group 2 (levels 11-20)  D minor, 126 beats a minute, busier bass
//   group 3 (levels 21-30)  E minor, 136 beats a minute, driving sixteenths
#include "content/sound_library.h"

namespace cf::game {

constexpr int kRunMusicGroups = 3;

// The clip name of the music for `level` (1-based), "runmusic1".."runmusic3";
// levels outside 1..30 take the nearest group.
const char* runMusicClip(int level);

// The loop of group `group` (1..kRunMusicGroups), peak at -6 dBFS, beginning near
// silence. The same on every call.
Pcm makeRunMusic(int group);

}  // namespace cf::game
