// Difficulty figures of a level.
#include "content/level_figures.h"

#include <algorithm>

namespace cf::game {

// Walks the pieces once, counting and collecting the z of each decision, then sorts those places
// and turns the distances between them into seconds. The walk relies on the surfaces coming in
// track order, since each is compared with the one before it. The length counts from the ship's
// centre, the pacing from its nose.
LevelFigures levelFigures(const LevelData& level, float forwardSpeed, float shipStartZ, float shipNose) {
    LevelFigures figures;
    figures.length = level.finishZ - shipStartZ;
    figures.seconds = forwardSpeed > 0.0f ? figures.length / forwardSpeed : 0.0f;
    std::vector<float> events;
    const TrackPiece* previous = nullptr;
    for (const TrackPiece& piece : level.pieces) {
        const float zMin = piece.center.z - piece.size.z / 2;
        if (zMin >= level.finishZ) continue;
        if (piece.kind == TrackPiece::Kind::Obstacle) {
            ++figures.obstacles;
            events.push_back(zMin);
        }
        if (piece.kind != TrackPiece::Kind::Surface) continue;
        if (previous) {
            const float previousEnd = previous->center.z + previous->size.z / 2;
            // Rounding to float can leave touching blocks slightly apart; 1 cm of slack keeps such
            // a seam from counting as a gap.
            if (zMin > previousEnd + 0.01f) {
                ++figures.gaps;
                events.push_back(previousEnd);
            }
            if (piece.built != previous->built) {
                ++figures.switches;
                events.push_back(zMin);
            }
        }
        previous = &piece;
    }
    // Without forward motion there are no times to work out, so only the length and counts are
    // filled.
    if (forwardSpeed <= 0.0f) return figures;
    if (figures.seconds > 0.0f) figures.switchesPerMinute = figures.switches * 60.0f / figures.seconds;
    // Obstacles follow the surfaces in `pieces`, so the places are not yet in order along the
    // track.
    std::sort(events.begin(), events.end());
    for (std::size_t i = 1; i < events.size(); ++i) {
        const float gap = (events[i] - events[i - 1]) / forwardSpeed;
        if (i == 1 || gap < figures.shortestReaction) figures.shortestReaction = gap;
    }
    // Pacing, in the nose's places: going live, every decision, the finish gate.
    const float noseStart = shipStartZ + shipNose;
    float lastDecision = noseStart;
    figures.firstAction = (events.empty() ? level.finishZ - noseStart : events.front() - noseStart) / forwardSpeed;
    for (const float z : events) {
        figures.longestIdle = std::max(figures.longestIdle, (z - lastDecision) / forwardSpeed);
        lastDecision = z;
    }
    figures.longestIdle = std::max(figures.longestIdle, (level.finishZ - lastDecision) / forwardSpeed);
    return figures;
}

}  // namespace cf::game
