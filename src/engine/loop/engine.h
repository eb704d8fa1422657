#pragma once
// The engine: owns every subsystem and runs frames. One frame, in this order:
//   0. settings   - the player's sound volumes reach the audio output
//   1. input      - the backend's events become this frame's input snapshot
//   2. first frame- onFirstFrame of every enabled component that has not started
//   3. UI         - pointer presses, releases and clicks go to the widgets hit
//   4. physics    - for each fixed step the frame clock plans:
//                   onPhysicsStep hooks, world step, contact events
//   5. frame      - onFrame hooks
//   6. delayed    - delayed calls whose game time has come
//   7. sequences  - timed sequences whose wait is over
//   8. tweens     - game-time tweens, real-time fades, the ad service's own clock
//   9. render     - the render backend draws the live scene, bodies between their
//                   last two step poses (drawn_poses.h)
//  10. loads      - pending scene loads switch scenes
// Objects and components created during a stage take part from the next stage
// that walks them; a component's first-frame hook always precedes its first
// physics step and frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/engine_parts.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scheduler.h"
#include "engine/core/sequence_runner.h"
#include "engine/loop/render_backend.h"
#include "engine/ui/input_collector.h"
#include "engine/ui/ui_input.h"
#include "platform/ad_service.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/frame_clock.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/native_services.h"
#include "platform/physics.h"
#include "platform/player_settings.h"
#include "platform/random.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "platform/tweens.h"

namespace cf {

struct EngineConfig {
    PlatformProfile platform = PlatformProfile::Desktop;
    std::optional<ControlProfile> controls;  // none: the platform's default
    std::uint64_t seed = 1;
    std::unique_ptr<KeyValueStore> store;             // required
    std::unique_ptr<WallClock> clock;                 // default: SystemClock
    std::unique_ptr<AudioOutput> audio;               // required
    std::unique_ptr<PhysicsWorld> physics;            // required
    std::unique_ptr<RenderBackend> renderer;          // may be empty: nothing drawn
    std::unique_ptr<AdService> ads;                   // default: NoAdService
    NativeServices native;                            // each part empty: the offline machine's
    std::unique_ptr<PlayerSettingsService> settings;  // default: MemorySettings with the defaults
    std::unique_ptr<RunStats> runStats;               // default: MemoryRunStats
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of `realSeconds` of real time (see the order above).
    void frame(double realSeconds);
    // Told at the start of every frame, before its input snapshot is taken, with the
    // frame's real time (a recorder); empty: nobody.
    void setFrameListener(std::function<void(double realSeconds)> listener) { frameListener_ = std::move(listener); }

    Runtime& runtime() { return runtime_; }
    // Game seconds the last frame left for the next one's physics steps.
    double physicsTimePending() const { return frameClock_.pending(); }
    SceneManager& scenes() { return *scenes_; }
    InputCollector& input() { return input_; }
    GameTime& time() { return time_; }
    Log& log() { return log_; }
    Tweens& tweens() { return tweens_; }
    KeyValueStore& store() { return *store_; }
    PhysicsWorld& physics() { return *physics_; }
    AudioOutput& audio() { return *audio_; }
    AdService& ads() { return *ads_; }
    LeaderboardService& leaderboard() { return *native_.leaderboard; }
    ShareService& share() { return *native_.share; }
    RatingService& rating() { return *native_.rating; }
    PlayerSettingsService& settings() { return *settings_; }
    RunStats& runStats() { return *runStats_; }
    // Before the first scene loads: the run records of a data folder opened after the engine.
    void setRunStats(std::unique_ptr<RunStats> stats);
    Lifecycle& lifecycle() { return lifecycle_; }
    UiInput& ui() { return ui_; }
    void setRenderer(std::unique_ptr<RenderBackend> renderer) { renderer_ = std::move(renderer); }

    // For bench/run's frame notes: when on, each frame measures the calling thread's
    // CPU time in the render stage (off by default: the clock costs a system call).
    void setRenderTiming(bool on) { timeRender_ = on; }
    std::int64_t lastRenderCpuNanoseconds() const { return renderCpuNanoseconds_; }

private:
    void runPhysicsStep();

    Log log_;
    GameTime time_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<AdService> ads_;
    NativeServices native_;
    std::unique_ptr<PlayerSettingsService> settings_;
    std::unique_ptr<RunStats> runStats_;
    InputCollector input_;
    Tweens tweens_;
    Scheduler scheduler_;
    SequenceRunner sequences_;
    Runtime runtime_;
    Lifecycle lifecycle_{runtime_};
    EngineParts parts_{lifecycle_, sequences_, scheduler_};
    std::unique_ptr<SceneManager> scenes_;
    UiInput ui_;
    FrameClock frameClock_{GameTime::kPhysicsStep, GameTime::kDefaultMaximumFrameTime};
    std::function<void(double)> frameListener_;
    bool timeRender_ = false;
    std::int64_t renderCpuNanoseconds_ = 0;
};

}  // namespace cf
