/*
 * Records the ship's path during a run and plays a stored one back as a see-through ship beside
 * the live one. The recorder takes a sample at each physics step and hands the encoded track to
 * the run statistics once, when an end panel shows. The flyer decodes a track from the same
 * statistics at its first frame and starts it as the countdown reaches 0, the condition the
 * recorder also starts on. Trial and practice runs neither record nor show a ghost.
 */
#include "gameplay/RunGhost.h"

#include "gameplay/PracticeRun.h"
#include "gameplay/RunProgress.h"
#include "gameplay/followplayer.h"
#include "gameplay/playerscript.h"
#include "platform/game_time.h"
#include "platform/player_settings.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

bool seenNow(const Ref<GameObject>& object) {
    const GameObject* target = object.get();
    return target && target->activeInHierarchy();
}

bool countsForNothing(const Runtime& runtime) {
    return session(runtime).isTrialLevel || PracticeRun::practising(runtime);
}

// The colour state of the ship's shown model.
bool greenState(playerscript& ship) {
    // A negative selectship turns into a huge index and fails the size test, so a bad choice or an
    // empty slot reads as not green.
    const auto index = static_cast<std::size_t>(ship.selectship);
    return index < ship.spaceship.size() && ship.spaceship[index] && ship.spaceship[index]->compareTag("green");
}

}  // namespace

void GhostRecorder::onFirstFrame() {
    level_ = session(*this).selectlevel;
    // Samples carry no time of their own; this step length is the track's only timing, so samples
    // must come from physics steps and not from frames.
    track_.stepSeconds = GameTime::kPhysicsStep;
}

void GhostRecorder::onPhysicsStep() {
    playerscript* player = ship.get();
    if (kept_ || countsForNothing(runtime()) || !player || !player->gameObject().activeInHierarchy()) return;
    // The countdown holds back only the start. Once recording_ is set, a later countdown no longer
    // interrupts the track.
    if (!recording_ && session(*this).countdown != 0.0f) return;
    recording_ = true;
    const Vec3 at = player->transform().position();
    track_.samples.push_back({at.y, at.z, greenState(*player)});
}

void GhostRecorder::onFrame() {
    if (kept_ || countsForNothing(runtime())) return;
    const bool cleared = seenNow(clearedPanel);
    if (!cleared && !seenNow(gameOverPanel)) return;
    // Ends the recording too: onPhysicsStep stops on it, and a panel that stays open does not hand
    // in the run again.
    kept_ = true;
    const RunProgress* run = progress.get();
    // A clear counts as 100 whatever the progress says; a crash without a progress object counts
    // as 0.
    runtime().runStats().flew(level_, cleared ? 100 : (run ? run->percent() : 0), track_.encode());
}

void GhostFlyer::onFirstFrame() {
    const int level = session(*this).selectlevel;
    wanted_ = !countsForNothing(runtime()) && runtime().settings().current().ghost;
    if (wanted_) track_ = GhostTrack::decode(runtime().runStats().ghost(level));
    // An empty track leaves nothing to fly, so it turns the ghost off for the whole run.
    wanted_ = wanted_ && !track_.samples.empty();
    if (MeshRenderer* renderer = look.get()) renderer->visible = false;
}

// The live ship's hull in the pair's two paints, see-through.
void GhostFlyer::dress() {
    dressed_ = true;
    playerscript* player = ship.get();
    MeshRenderer* renderer = look.get();
    if (!player || !renderer) return;
    const auto index = static_cast<std::size_t>(player->selectship);
    if (index >= player->spaceship.size() || !player->spaceship[index]) return;
    if (const MeshRenderer* hull = player->spaceship[index]->getComponent<MeshRenderer>()) renderer->mesh = hull->mesh;
    // The slots are positions in clrmaterial. The middle pair is in reverse order, with green at 3
    // and blue at 2; isredorange wins if both flags are set.
    const std::size_t greenSlot = player->isredorange ? 0 : player->isbluegreen ? 3 : 4;
    const std::size_t blueSlot = player->isredorange ? 1 : player->isbluegreen ? 2 : 5;
    const auto see = [&](std::size_t slot) {
        // Works on a copy, since changing the alpha of the ship's own material would make the live
        // ship see-through as well. An empty or absent slot falls back to a default Material.
        auto paint = std::make_shared<Material>(
            slot < player->clrmaterial.size() && player->clrmaterial[slot] ? *player->clrmaterial[slot] : Material{});
        paint->name = "Ghost " + paint->name;
        paint->color.a = opacity;
        // A floor, not a fixed value: 0.2 becomes 0.5, while 0.8 stays.
        paint->emission = std::max(paint->emission, 0.5f);
        paint->edgeWidth = 0.0f;
        return paint;
    };
    green_ = see(greenSlot);
    blue_ = see(blueSlot);
}

void GhostFlyer::onFrame() {
    MeshRenderer* renderer = look.get();
    if (!wanted_ || !renderer) return;
    if (!flying_) {
        if (session(*this).countdown != 0.0f) return;
        // The first frame adds no time, so playback begins on the track's first sample.
        flying_ = true;
        dress();
    } else {
        // Scaled game time, so a pause holds the ghost along with the ship.
        seconds_ += runtime().time().deltaTime();
    }
    bool ended = false;
    const GhostSample at = track_.at(seconds_, &ended);
    transform().setPosition({sideOffset, at.y, at.z});
    renderer->setMaterial(at.green ? green_ : blue_);
    // Hidden once the track has run out, and also when dress found no hull to copy a mesh from.
    renderer->visible = !ended && renderer->mesh != nullptr;
}

}  // namespace cf::game
