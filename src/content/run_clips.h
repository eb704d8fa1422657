#pragma once
// The sounds of what the ship does in a run and of its ends (the sound library
// lists them by name):
//
//   "jump"         rising whoosh with a tone gliding up an octave, 0.4 s
//   "switch"       two-note glassy blip, up a fourth, 0.2 s
//   "land"         soft metallic thud on touching the track, 0.25 s
//   "fall"         whistle gliding down with wind, fading away, 1.8 s
//   "crash"        metal crunch and ringing debris, over the explosion, 1.0 s: an obstacle
//   "zap"          buzzing electric short sliding down a tritone, 0.8 s: the wrong colour
//   "celebration"  brass fanfare with sparkles for a cleared level, 2.6 s
//   "ambience"     quiet airy pad for the end panels, seamless loop of 16 s
//
// One-shots fade in and out at their edges; the loop begins near silence.
#include "content/sound_library.h"

namespace cf::game {

Pcm makeJump();
Pcm makeSwitch();
Pcm makeLand();
Pcm makeFall();
Pcm makeCrash();
Pcm makeZap();
Pcm makeCelebration();
Pcm makeAmbience();

}  // namespace cf::game
