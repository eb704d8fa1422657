#pragma once
// Everything a component can reach of the engine and the platform. The engine owns
// it; components get it through runtime(). Each service lives as long as the engine.
#include <memory>
#include <utility>

#include "platform/platform_profile.h"

namespace cf {

// What the game keeps for one engine across scene loads (its class-wide values).
// The engine only holds it, so that every component of that engine reaches the same
// values and two engines in one process never share them; its type is the game's.
class GameState {
public:
    virtual ~GameState() = default;
};

class AdService;
class AudioOutput;
class LeaderboardService;
class RatingService;
class ShareService;
class PlayerSettingsService;
class RunStats;
class GameTime;
class Input;
class KeyValueStore;
class Log;
class PhysicsWorld;
class Random;
class SceneManager;
class Tweens;
class WallClock;
struct EngineParts;

class Runtime {
public:
    GameTime& time() const { return *time_; }
    SceneManager& scenes() const { return *scenes_; }
    const Input& input() const { return *input_; }
    Tweens& tweens() const { return *tweens_; }
    PhysicsWorld& physics() const { return *physics_; }
    AudioOutput& audio() const { return *audio_; }
    KeyValueStore& store() const { return *store_; }
    Log& log() const { return *log_; }
    const WallClock& clock() const { return *clock_; }
    Random& random() const { return *random_; }
    PlatformProfile platform() const { return platform_; }
    ControlProfile controls() const { return controls_; }  // fixed for the engine's life
    AdService& ads() const { return *ads_; }
    LeaderboardService& leaderboard() const { return *leaderboard_; }
    ShareService& share() const { return *share_; }
    RatingService& rating() const { return *rating_; }
    PlayerSettingsService& settings() const { return *settings_; }
    RunStats& runStats() const { return *runStats_; }

    // The game's state for this engine: empty until the game installs it, replaced
    // when the game is installed again (a fresh start of the program).
    GameState* gameState() const { return gameState_.get(); }
    void setGameState(std::shared_ptr<GameState> state) { gameState_ = std::move(state); }

    // The engine's own parts, for the object model's implementation; opaque here
    // (their definition is engine code, which game code does not include).
    EngineParts& engineParts() const { return *engineParts_; }

private:
    friend class Engine;
    GameTime* time_ = nullptr;
    SceneManager* scenes_ = nullptr;
    const Input* input_ = nullptr;
    Tweens* tweens_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    AudioOutput* audio_ = nullptr;
    KeyValueStore* store_ = nullptr;
    Log* log_ = nullptr;
    const WallClock* clock_ = nullptr;
    Random* random_ = nullptr;
    PlatformProfile platform_ = PlatformProfile::Desktop;
    ControlProfile controls_ = ControlProfile::Keys;
    AdService* ads_ = nullptr;
    LeaderboardService* leaderboard_ = nullptr;
    ShareService* share_ = nullptr;
    RatingService* rating_ = nullptr;
    PlayerSettingsService* settings_ = nullptr;
    RunStats* runStats_ = nullptr;
    EngineParts* engineParts_ = nullptr;
    std::shared_ptr<GameState> gameState_;
};

}  // namespace cf
