#include "content/practice_checkpoints.h"

#include <algorithm>

namespace cf::game {

namespace {

constexpr float kStep = 0.5f;           // m between the places tried
constexpr float kFooting = 1.5f;        // m of block the ship needs behind and ahead of its centre
constexpr float kObstacleClear = 3.0f;  // m between a checkpoint and an obstacle behind it

// The decisions' places along z (a gap's near edge, an obstacle's near face, the
// start of a block in the other colour), sorted.
std::vector<float> decisionPlaces(const LevelData& level) {
    std::vector<float> places;
    const TrackPiece* previous = nullptr;
    for (const TrackPiece& piece : level.pieces) {
        const float zMin = piece.center.z - piece.size.z / 2;
        if (piece.kind == TrackPiece::Kind::Obstacle) places.push_back(zMin);
        if (piece.kind != TrackPiece::Kind::Surface) continue;
        if (previous) {
            const float previousEnd = previous->center.z + previous->size.z / 2;
            if (zMin > previousEnd + 0.01f) places.push_back(previousEnd);
            if (piece.built != previous->built) places.push_back(zMin);
        }
        previous = &piece;
    }
    std::sort(places.begin(), places.end());
    return places;
}

const TrackPiece* blockUnder(const LevelData& level, float z) {
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Surface && piece.center.z - piece.size.z / 2 <= z - kFooting &&
            piece.center.z + piece.size.z / 2 >= z + kFooting)
            return &piece;
    return nullptr;
}

bool obstacleNear(const LevelData& level, float z) {
    for (const TrackPiece& piece : level.pieces)
        if (piece.kind == TrackPiece::Kind::Obstacle && piece.center.z + piece.size.z / 2 > z - kObstacleClear &&
            piece.center.z - piece.size.z / 2 < z + kFooting)
            return true;
    return false;
}

}  // namespace

std::vector<Checkpoint> practiceCheckpoints(const LevelData& level, float forwardSpeed, float shipStartZ,
                                            float shipNose) {
    std::vector<Checkpoint> checkpoints;
    const TrackPiece* first = blockUnder(level, shipStartZ);
    checkpoints.push_back({shipStartZ, first ? first->center.y + first->size.y / 2 : 0.0f,
                           first ? first->built : TrackPiece::Built::Green});
    if (forwardSpeed <= 0.0f) return checkpoints;
    const std::vector<float> decisions = decisionPlaces(level);
    const float lastPlace = level.finishZ - kCheckpointMinSeconds * forwardSpeed;
    // The quiet ahead of a place: seconds from the nose there to the next decision.
    const auto quiet = [&](float z) {
        const auto next = std::upper_bound(decisions.begin(), decisions.end(), z + shipNose);
        return ((next == decisions.end() ? level.finishZ : *next) - (z + shipNose)) / forwardSpeed;
    };
    // A place a checkpoint can stand: on one block, clear of obstacles, some quiet ahead.
    const auto fits = [&](float z) {
        return blockUnder(level, z) && !obstacleNear(level, z) && quiet(z) >= kCheckpointQuietSeconds;
    };
    float last = shipStartZ;
    while (true) {
        const float from = last + kCheckpointMinSeconds * forwardSpeed;
        const float to = last + kCheckpointMaxSeconds * forwardSpeed;
        if (from > lastPlace) break;
        // The most quiet before the next decision in the window: the place before a cluster.
        float best = -1.0f, bestQuiet = 0.0f;
        for (float z = from; z <= std::min(to, lastPlace); z += kStep)
            if (fits(z) && quiet(z) > bestQuiet) best = z, bestQuiet = quiet(z);
        // None there: the first place that fits after it.
        for (float z = to; best < 0.0f && z <= lastPlace; z += kStep)
            if (fits(z)) best = z;
        if (best < 0.0f) break;
        const TrackPiece& block = *blockUnder(level, best);
        checkpoints.push_back({best, block.center.y + block.size.y / 2, block.built});
        last = best;
    }
    return checkpoints;
}

}  // namespace cf::game
