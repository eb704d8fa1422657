#pragma once
// Streaks of light hang in the air beside and above the track, dashes laid down at
// even distances along it; the ship flies past them, so they stream by the camera
// at its speed. Each emitter rides ahead of the ship and leaves its specks where
// they were made; it plays while it is over the first dashMetres of every
// periodMetres of the track (by its own distance along it), so the specks lie in
// dashes, fixed in the world. They play only while the run is live: before it,
// behind level 1's panels and after its end nothing new is made, and under a
// pause (game time stopped) nothing moves, so a still screen stays still.
#include <vector>

#include "platform/component.h"
#include "platform/particles.h"
#include "platform/ref.h"

namespace cf::game {

class SpeedDust : public Component {
public:
    std::vector<Ref<ParticleEmitter>> emitters;  // scene values
    float periodMetres = 6.0f;
    float dashMetres = 1.0f;

protected:
    void onFrame() override;
};

}  // namespace cf::game
