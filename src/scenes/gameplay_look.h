#pragma once
// How a run looks, in one place: materials of the ship and the track, flame
// colours, meshes, and the colours and layout of the run's interface. Motion values
// live in gameplay_tuning.h.
//
// Material names are rules, not labels: the menu derives the colour pair from the
// ship material's name, the run paints blocks by the words "SpaceshipGreen" and
// "SpaceshipBluea" in their names, and a landing is safe when the block's name
// contains the first word of the ship's. Colour slots: 0 red, 1 orange, 2 blue,
// 3 green, 4 black, 5 purple; the pairs are slots {0, 1}, {2, 3} and {4, 5}.
#include <array>
#include <memory>
#include <vector>

#include "content/track_builder.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace cf::game::look {

inline constexpr int kColourSlots = 6;

// clrmaterial, by colour slot.
inline constexpr std::array<const char*, kColourSlots> kShipMaterialNames = {
    "SpaceshipRed", "SpaceshipOrange", "SpaceshipBluea", "SpaceshipGreen", "SpaceshipBlack", "SpaceshipRPuprle"};
// groundmaterial, by colour slot.
inline constexpr std::array<const char*, kColourSlots> kTrackMaterialNames = {
    "TrackSpaceshipRed",   "TrackSpaceshipOrange", "TrackSpaceshipBluea",
    "TrackSpaceshipGreen", "TrackSpaceshipBlack",  "TrackSpaceshipRPuprle"};

// The paint of each colour slot; the ship and the track of a slot share it.
struct Paint {
    Color color;
    float emission;          // 0 lit only .. 1 glowing
    SurfacePattern pattern;  // marks the second colour of each pair apart from the hue
};
extern const std::array<Paint, kColourSlots> kPaints;
// The black ship's hull, darker than the black track's slate (which must stand out
// from the sky): its light outline keeps it apart from the blocks it lands on.
inline constexpr Color kShipBlack{0.09f, 0.09f, 0.12f, 1.0f};

// The paint of each colour slot while the player's colour assist is on: every
// state has a pattern of its own (the first colour of each pair dots, the second
// stripes, as the colour button's symbol shows), and the two colours of each pair
// are set further apart in lightness, so that no state needs its hue to be seen.
// Emission stays the slot's own.
struct AssistPaint {
    Color color;
    SurfacePattern pattern;
};
extern const std::array<AssistPaint, kColourSlots> kAssistPaints;

// The glowing lines along the edges of track pieces and across their tops, m wide.
inline constexpr float kTrackEdgeWidth = 0.09f;

// The ship's outline, a dark shell round a light hull and a light one round a dark
// hull (the black state), so it stands out from blocks of its own colour.
inline constexpr Color kOutlineDark{0.02f, 0.02f, 0.05f, 1.0f};
inline constexpr Color kOutlineLight{0.85f, 0.92f, 1.0f, 1.0f};
// A hull darker than this (luminance) takes the light outline.
inline constexpr float kOutlineSwitchLuminance = 0.2f;

// Each hull's trim (canopy and fins), by ship index 0..12.
extern const std::array<Color, 13> kTrimColours;

// particlecolor, by flame slot: 0 blue, 1 green, 2 orange, 3 red, 4 grey-black, 5 purple.
extern const std::array<Color, kColourSlots> kFlameColours;

// What the materials of one Gameplay scene are. Built fresh for each scene: the run
// swaps materials on renderers but never edits one, so sharing would also be safe.
struct GameplayLook {
    std::vector<std::shared_ptr<Material>> shipMaterials;   // kShipMaterialNames order
    std::vector<std::shared_ptr<Material>> trackMaterials;  // kTrackMaterialNames order
    std::vector<Color> flameColours;                        // kFlameColours
    TrackLook track;  // what blocks wear until the run paints them, and the block mesh
};
GameplayLook makeGameplayLook();

// Particle emitters of the ship (metres, seconds) and the crash.
struct EmitterLook {
    Color color;
    float lifetime;  // s; the jump flames' lifetimes are then set by the run
    float speed;     // m/s
    float size;      // m
    float rate;      // particles per second; 0 for a burst only
    float spread;    // degrees
    int burst;       // particles at once when playing starts
    bool looping;
};
extern const EmitterLook kFlame;       // the steady engine flame; its colour comes from the pair
extern const EmitterLook kBigFlame;    // the jump flame of the blue/green and black/purple pairs
extern const EmitterLook kWhiteFlame;  // the jump flame of the red/orange pair
extern const EmitterLook kExplosion;
inline constexpr Vec3 kFlameOffset{0.0f, 0.0f, -1.05f};  // m behind the ship's centre

// The chase camera's opening sweep: from above the start down to the follow pose.
// It lasts as long as the opening keeps the screen black (followplayer's Check waits
// 0.6 s before it places the camera and fades in): a longer clip would still be
// moving when the camera is placed, and the frame after, pull it back mid-sweep.
inline constexpr float kIntroSeconds = 0.6f;
inline constexpr Vec3 kIntroStartOffset{0.0f, 11.5f, 2.0f};  // m from the ship's start
inline constexpr Vec3 kIntroStartAngles{80.0f, 0.0f, 0.0f};  // Euler degrees: looking almost straight down
inline constexpr Vec3 kFollowAngles{15.0f, 0.0f, 0.0f};      // pitched down at the track ahead

// Interface colours.
inline constexpr Color kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kButtonColour{0.16f, 0.20f, 0.32f, 0.92f};
// The two big buttons are neutral slate, no track paint: the colour button's
// swatches carry the colours.
inline constexpr Color kJumpButtonColour{0.30f, 0.34f, 0.44f, 0.88f};
inline constexpr Color kColourButtonColour{0.22f, 0.25f, 0.34f, 0.88f};
inline constexpr Color kShadowColour{0.01f, 0.01f, 0.02f, 1.0f};
// The progress bars: the track, the share flown, the best run's mark, this run's end.
inline constexpr Color kProgressTrack{0.30f, 0.34f, 0.46f, 0.6f};
inline constexpr Color kProgressFill{0.55f, 0.80f, 1.0f, 0.95f};
inline constexpr Color kProgressBest{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr Color kProgressEnd{1.0f, 0.25f, 0.20f, 1.0f};
inline constexpr Color kEndCauseColour{1.0f, 0.42f, 0.32f, 1.0f};
inline constexpr Color kPointsColour{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr int kCelebrationStars = 40;
inline constexpr Color kPanelBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
inline constexpr Color kPanelCard{0.08f, 0.10f, 0.18f, 0.96f};
inline constexpr Color kFadeColour{0.0f, 0.0f, 0.0f, 1.0f};

// Interface layout on the 1280 x 720 reference canvas (units, y up).
inline constexpr Vec2 kCanvasSize{1280.0f, 720.0f};
struct Placement {
    Vec2 anchor;  // the same point for min and max: a fixed-size widget
    Vec2 pivot;
    Vec2 position;  // from the anchor
    Vec2 size;
};
inline constexpr Placement kJumpButton{{1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 40.0f}, {240.0f, 240.0f}};
inline constexpr Placement kColourButton{{0.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 40.0f}, {200.0f, 200.0f}};
// The key tag above the jump and colour buttons (desktop, once a key is used).
inline constexpr Placement kButtonKeyTag{{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {240.0f, 34.0f}};
inline constexpr Placement kPauseButton{{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {90.0f, 90.0f}};
inline constexpr Placement kScoreLabel{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {300.0f, 70.0f}};
inline constexpr Placement kLevelLabel{{0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f}, {300.0f, 50.0f}};
inline constexpr Placement kGetReadyLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 110.0f}, {600.0f, 70.0f}};
inline constexpr Placement kCountdownLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {400.0f, 200.0f}};
inline constexpr Placement kPanelCardPlace{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 440.0f}};
inline constexpr Placement kPanelTitle{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {680.0f, 70.0f}};
inline constexpr Placement kPanelBody{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {660.0f, 180.0f}};
// The settings button on both pause panels' cards, between the title and the button row.
inline constexpr Placement kPauseSettingsButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {260.0f, 70.0f}};
// The colour-assist symbol on the colour button: dots for the first colour of the pair, stripes for the second.
inline constexpr Placement kStateSymbol{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {60.0f, 44.0f}};
// How far the run got and its attempt number, on the end panels' cards above the buttons.
inline constexpr Placement kRunProgressLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -50.0f}, {660.0f, 44.0f}};
// The level's number and name while the run opens, above "GET READY", low enough
// that the world's name over it clears the progress bar.
inline constexpr Placement kLevelTitle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 180.0f}, {900.0f, 60.0f}};
// The world's name, just over the level's title (a child of it).
inline constexpr Placement kWorldTitle{{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 2.0f}, {900.0f, 34.0f}};
inline constexpr Placement kProgressBar{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -100.0f}, {560.0f, 12.0f}};
// On the colour button: the colour now, an arrow, the colour a press switches to.
inline constexpr Placement kColourNow{{0.5f, 0.5f}, {0.5f, 0.5f}, {-48.0f, 8.0f}, {66.0f, 66.0f}};
inline constexpr Placement kColourArrow{{0.5f, 0.5f}, {0.5f, 0.5f}, {4.0f, 8.0f}, {40.0f, 50.0f}};
inline constexpr Placement kColourNext{{0.5f, 0.5f}, {0.5f, 0.5f}, {54.0f, 8.0f}, {44.0f, 44.0f}};
// The game-over card: the cause under the title, a hint, where the run ended.
inline constexpr Placement kEndCauseLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 88.0f}, {660.0f, 56.0f}};
inline constexpr Placement kEndHintLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 42.0f}, {660.0f, 36.0f}};
inline constexpr Placement kEndProgressBar{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -4.0f}, {560.0f, 14.0f}};
// The cleared card: the points counted up, under the title.
inline constexpr Placement kPointsLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 100.0f}, {660.0f, 56.0f}};
inline constexpr Vec2 kPanelButtonSize{200.0f, 80.0f};
inline constexpr float kPanelButtonY = 50.0f;    // button centres above the card's bottom edge
inline constexpr float kPanelButtonGap = 24.0f;  // between buttons in a row

// Volumes of the ship's engine hum, the failure and finish jingles and the star's
// chime (the sources' own, 0..1): a jingle tells the end, no louder than the run
// was; the chime rings just over the run, bright rather than loud.
inline constexpr float kEngineVolume = 0.4f;
inline constexpr float kFailJingleVolume = 0.25f;
inline constexpr float kFinishJingleVolume = 0.45f;
inline constexpr float kStarChimeVolume = 0.55f;

inline constexpr float kScoreFont = 48.0f;
inline constexpr float kLevelFont = 30.0f;
inline constexpr float kGetReadyFont = 44.0f;
inline constexpr float kCountdownFont = 150.0f;
inline constexpr float kTitleFont = 46.0f;
inline constexpr float kBodyFont = 26.0f;
inline constexpr float kButtonFont = 30.0f;
inline constexpr float kBigButtonFont = 40.0f;
inline constexpr float kLevelTitleFont = 44.0f;
inline constexpr float kWorldTitleFont = 26.0f;
inline constexpr float kEndCauseFont = 40.0f;
inline constexpr float kHintFont = 22.0f;

}  // namespace cf::game::look
