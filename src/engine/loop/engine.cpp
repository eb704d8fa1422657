/*
 * Owns the services of a running game and drives them one frame at a time. The constructor takes
 * the services from the config, fills optional gaps with defaults, and publishes plain pointers to
 * them through runtime_, which scenes and the renderer receive. frame() then turns real seconds
 * into scaled time and a number of physics steps, and runs input, hooks, timers, tweens, drawing
 * and scene loads in a fixed order. Later stages rely on the clock values set at its start.
 */
#include "engine/loop/engine.h"

#include "engine/loop/drawn_poses.h"

#include "engine/loop/frame_trace.h"

#include <stdexcept>

#include "engine/loop/offline_services.h"

namespace cf {

namespace {

// Each part the config left empty is the offline machine's.
NativeServices withOfflineDefaults(NativeServices native) {
    if (!native.leaderboard) native.leaderboard = std::make_shared<OfflineLeaderboard>();
    if (!native.share) native.share = std::make_shared<OfflineShare>();
    if (!native.rating) native.rating = std::make_shared<OfflineRating>();
    return native;
}

}  // namespace

// A missing clock, ad service, settings or run records object gets a default here. A missing
// renderer is accepted too: frame() then skips drawing.
Engine::Engine(EngineConfig config)
    : random_(config.seed),
      store_(std::move(config.store)),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<SystemClock>()),
      audio_(std::move(config.audio)),
      physics_(std::move(config.physics)),
      renderer_(std::move(config.renderer)),
      ads_(config.ads ? std::move(config.ads) : std::make_unique<NoAdService>()),
      native_(withOfflineDefaults(std::move(config.native))),
      settings_(config.settings ? std::move(config.settings) : std::make_unique<MemorySettings>()),
      runStats_(config.runStats ? std::move(config.runStats) : std::make_unique<MemoryRunStats>()) {
    if (!store_ || !audio_ || !physics_)
        throw std::invalid_argument("engine needs a store, an audio output and a physics world");
    runtime_.time_ = &time_;
    runtime_.input_ = &input_.current();
    runtime_.tweens_ = &tweens_;
    runtime_.physics_ = physics_.get();
    runtime_.audio_ = audio_.get();
    runtime_.store_ = store_.get();
    runtime_.log_ = &log_;
    runtime_.clock_ = clock_.get();
    runtime_.random_ = &random_;
    runtime_.platform_ = config.platform;
    runtime_.controls_ = config.controls.value_or(defaultControls(config.platform));
    runtime_.ads_ = ads_.get();
    runtime_.leaderboard_ = native_.leaderboard.get();
    runtime_.share_ = native_.share.get();
    runtime_.rating_ = native_.rating.get();
    runtime_.settings_ = settings_.get();
    runtime_.runStats_ = runStats_.get();
    runtime_.engineParts_ = &parts_;
    // Built last because it takes runtime_, whose other pointers are filled by now; its own
    // pointer can only be added afterwards.
    scenes_ = std::make_unique<SceneManager>(runtime_, lifecycle_);
    runtime_.scenes_ = scenes_.get();
}

Engine::~Engine() = default;

// The assignment destroys the old records, so runtime_ must be pointed at the new ones straight
// away. Null is refused before anything changes.
void Engine::setRunStats(std::unique_ptr<RunStats> stats) {
    if (!stats) throw std::invalid_argument("engine needs run records");
    runStats_ = std::move(stats);
    runtime_.runStats_ = runStats_.get();
}

void Engine::runPhysicsStep() {
    // Hooks go first, so what they do to bodies is there for the step that follows.
    lifecycle_.runPhysicsStepHooks();
    physics_->step(GameTime::kPhysicsStep, lifecycle_);  // the step's contact events go to the components
}

void Engine::frame(double realSeconds) {
    if (frameListener_) frameListener_(realSeconds);
    const PlayerSettings& settings = settings_->current();  // 0
    audio_->setGroupVolume(SoundGroup::Music, settings.musicVolume);
    audio_->setGroupVolume(SoundGroup::Effects, settings.effectsVolume);
    // Must precede advance(), so that a limit changed during the last frame already holds for this
    // one.
    frameClock_.setMaximumFrameTime(time_.maximumFrameTime());
    const FramePlan plan = frameClock_.advance(realSeconds, time_.timeScale());
    time_.deltaTime_ = plan.frameTime;
    time_.unscaledDeltaTime_ = plan.unscaledFrameTime;
    time_.time_ += plan.frameTime;
    time_.unscaledTime_ += plan.unscaledFrameTime;
    ++time_.frameCount_;
    sequences_.setClock(time_.time_, time_.frameCount_);

    const Input& input = input_.beginFrame();  // 1
    lifecycle_.runFirstFrames();               // 2
    ui_.dispatch(input, *scenes_);             // 3
    // Raised only around the step loop, which may run zero times or several in one frame.
    time_.inPhysicsStep_ = true;               // 4
    for (int i = 0; i < plan.physicsSteps; ++i) runPhysicsStep();
    time_.inPhysicsStep_ = false;
    lifecycle_.runFrameHooks();                                   // 5
    scheduler_.runDue(time_.time_);                               // 6
    sequences_.resumeDue(time_.time_, time_.frameCount_);         // 7
    tweens_.advance(time_.deltaTime_, time_.unscaledDeltaTime_);  // 8
    // Given unscaled time, unlike the scheduler and sequences, which follow the game's scaled
    // time.
    ads_->advance(plan.unscaledFrameTime);
    if (renderer_) {  // 9
        const std::int64_t cpuBefore = timeRender_ ? FrameTrace::threadCpuNanoseconds() : 0;
        // Lives until the end of this block, so positions are back before scenes change. With a
        // pending share of 0.25, a body that moved 4 units in the last step is drawn 3 units
        // behind its place.
        const DrawnPoses between(*physics_, frameClock_.pendingStepShare());
        renderer_->render(*scenes_, runtime_);
        if (timeRender_) renderCpuNanoseconds_ = FrameTrace::threadCpuNanoseconds() - cpuBefore;
    }
    // Comes after the hooks and the draw, so loads requested during the frame wait until those
    // have finished with the current scenes.
    scenes_->applyPendingLoads();  // 10
}

}  // namespace cf
