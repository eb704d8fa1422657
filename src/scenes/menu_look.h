#pragma once
// How the menu looks, in one place: the showroom's camera and ship pose, the lock
// marker, the screens' colours and layout on the 1280 x 720 reference canvas
// (units, y up). The ship materials and the shared interface colours and fonts are
// the run's, from gameplay_look.h, so a colour index means the same in both scenes.
#include <array>

#include "platform/math.h"
#include "scenes/gameplay_look.h"
#include "scenes/ui_style.h"

namespace cf::game::look {

// Showroom, metres and Euler degrees. The ships stand at the origin with their nose
// towards +z; the camera looks at them from -z, a little above, pitched down.
inline constexpr Vec3 kShowroomCameraPosition{0.0f, 0.6f, -3.6f};
inline constexpr Vec3 kShowroomCameraAngles{10.0f, 0.0f, 0.0f};
inline constexpr Color kShowroomSky{0.03f, 0.04f, 0.10f, 1.0f};
inline constexpr Vec3 kShipRestAngles{0.0f, 210.0f, 0.0f};  // nose turned three quarters to the camera
inline constexpr float kWaitingShipX = 100.0f;              // ships not shown stand out of view at +x
inline constexpr Vec3 kLockMarkerOffset{0.0f, 0.8f, 0.0f};  // padlock hovering over a locked ship
inline constexpr float kLockMarkerScale = 0.6f;
inline constexpr Paint kPadlockPaint{{0.14f, 0.14f, 0.17f, 1.0f}, 0.35f, SurfacePattern::None};

// Screen transitions: the screen that becomes current slides in from the right.
inline constexpr float kScreenSlideSeconds = 0.25f;
inline constexpr float kScreenSlideOffset = 160.0f;  // canvas units

// Colours.
// The look is deep space at night: navy screens, amber for what to press next,
// and the track's own six colours as the accent (the title's stripe, the tiles).
inline constexpr Color kMenuBackdrop{0.03f, 0.04f, 0.10f, 1.0f};  // start screen and level grid cover the showroom
inline constexpr Color kTitleColour{1.0f, 0.78f, 0.25f, 1.0f};
inline constexpr Color kTitleShadowColour{0.30f, 0.08f, 0.32f, 1.0f};
inline constexpr Color kPickerButtonColour{0.12f, 0.50f, 0.72f, 1.0f};  // the showroom's colour buttons
inline constexpr Color kLevelOpenColour{0.13f, 0.40f, 0.76f, 1.0f};
inline constexpr Color kLevelOpenEdge{0.45f, 0.70f, 1.0f, 1.0f};
inline constexpr Color kLevelPlayedColour{0.12f, 0.24f, 0.46f, 1.0f};
inline constexpr Color kLevelPlayedEdge{0.95f, 0.76f, 0.30f, 1.0f};  // gold, as the cleared star
inline constexpr Color kLevelLockedColour{0.10f, 0.11f, 0.18f, 1.0f};
inline constexpr Color kLevelLockedEdge{0.20f, 0.23f, 0.34f, 1.0f};
inline constexpr float kLevelEdgeWidth = 3.0f;
inline constexpr Color kLevelClearedColour{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr Color kLockedTextColour{0.55f, 0.58f, 0.68f, 1.0f};
inline constexpr Color kLevelGridCard{0.06f, 0.08f, 0.17f, 1.0f};
inline constexpr Color kLevelGridEdge{0.16f, 0.22f, 0.42f, 1.0f};
inline constexpr Color kLoadingBackdrop{0.0f, 0.0f, 0.0f, 1.0f};
// A planet low on the right: its lit side, and the night side over it a little up and left.
inline constexpr Color kPlanetLit{0.45f, 0.26f, 0.66f, 1.0f};
inline constexpr Color kPlanetNight{0.10f, 0.06f, 0.18f, 1.0f};
inline constexpr Vec2 kPlanetNightOffset{-22.0f, 16.0f};
inline constexpr Color kPairNameColour{1.0f, 0.86f, 0.45f, 1.0f};

// Start screen. The title logo: the name in amber over a dark shadow, on a stripe
// of the six track colours that a ship flies along.
inline constexpr Placement kGameTitle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 200.0f}, {1000.0f, 120.0f}};
inline constexpr Vec2 kTitleShadowOffset{5.0f, -5.0f};
inline constexpr Vec2 kTitleStripeBlock{96.0f, 16.0f};
inline constexpr float kTitleStripeY = 138.0f;  // block centres, from the screen's centre
inline constexpr float kTitleStripePitch = 104.0f;
inline constexpr Placement kTitleShip{{0.5f, 0.5f}, {0.5f, 0.5f}, {350.0f, 152.0f}, {56.0f, 56.0f}};
// Light versions of the six paints, so black reads on navy.
inline constexpr std::array<Color, 6> kTitleStripeColours{{{0.92f, 0.22f, 0.22f, 1.0f},
                                                           {1.0f, 0.58f, 0.16f, 1.0f},
                                                           {0.22f, 0.52f, 1.0f, 1.0f},
                                                           {0.24f, 0.82f, 0.36f, 1.0f},
                                                           {0.55f, 0.57f, 0.64f, 1.0f},
                                                           {0.66f, 0.32f, 0.92f, 1.0f}}};
inline constexpr Placement kPlanet{{1.0f, 0.0f}, {0.5f, 0.5f}, {-150.0f, 120.0f}, {240.0f, 240.0f}};
inline constexpr Placement kStartPoints{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 86.0f}, {600.0f, 50.0f}};
inline constexpr Placement kPlayButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {320.0f, 90.0f}};
inline constexpr Placement kLeaderboardButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -120.0f}, {320.0f, 70.0f}};
inline constexpr Placement kResetButton{
    {0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 72.0f}, {260.0f, 60.0f}};  // clear of a bottom banner
inline constexpr Placement kChestButton{{0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f}, {220.0f, 100.0f}};
inline constexpr Placement kChestCaption{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {200.0f, 44.0f}};
inline constexpr Placement kChestTimer{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {200.0f, 40.0f}};
inline constexpr Placement kSettingsButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -210.0f}, {320.0f, 64.0f}};
inline constexpr Placement kMenuPauseButton{{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {90.0f, 90.0f}};

// Showroom.
inline constexpr Placement kScreenTitle{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, 70.0f}};
inline constexpr Placement kShowroomPoints{{1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -40.0f}, {360.0f, 50.0f}};
inline constexpr Placement kSwipeLeft{{0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {110.0f, 110.0f}};
inline constexpr Placement kSwipeRight{{1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {110.0f, 110.0f}};
inline constexpr Placement kShipLockBadge{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -170.0f}, {280.0f, 70.0f}};
inline constexpr Placement kChangeColourButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -170.0f}, {280.0f, 70.0f}};
inline constexpr Placement kPreviousColour{{0.5f, 0.5f}, {0.5f, 0.5f}, {-150.0f, -170.0f}, {110.0f, 80.0f}};
inline constexpr Placement kNextColour{{0.5f, 0.5f}, {0.5f, 0.5f}, {150.0f, -170.0f}, {110.0f, 80.0f}};
inline constexpr Placement kPairName{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -96.0f}, {600.0f, 50.0f}};  // under the title
inline constexpr Placement kBackButton{{0.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 40.0f}, {200.0f, 80.0f}};
inline constexpr Placement kNextButton{{1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 40.0f}, {200.0f, 80.0f}};

// Level grid: two pages of 5 x 3 buttons; the page in view is centred.
inline constexpr int kLevelsPerPage = 15;
inline constexpr int kLevelColumns = 5;
inline constexpr Vec2 kLevelPageSize{1000.0f, 440.0f};
inline constexpr float kLevelPageOffset = 1200.0f;  // anchored x of the page waiting on the right
// A tile: the number in its upper part, its foot for the best mark or LOCKED, the
// cleared star in the top right corner.
inline constexpr Vec2 kLevelButtonSize{170.0f, 132.0f};
inline constexpr Vec2 kLevelButtonPitch{194.0f, 150.0f};  // centre to centre
inline constexpr Placement kLevelGridBackground{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1010.0f, 460.0f}};
inline constexpr Placement kLevelNumber{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 16.0f}, {150.0f, 70.0f}};
inline constexpr Placement kClearedBadge{{1.0f, 1.0f}, {0.5f, 0.5f}, {-20.0f, -20.0f}, {34.0f, 34.0f}};
inline constexpr Placement kLevelBest{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {156.0f, 30.0f}};
inline constexpr Color kLevelBestColour{0.88f, 0.95f, 1.0f, 1.0f};
inline constexpr Placement kLockedCaption{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {156.0f, 30.0f}};
// Over each page, just above the board: the worlds its levels fly through.
inline constexpr Placement kLevelPageWorlds{{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {1000.0f, 26.0f}};
inline constexpr float kLevelPageWorldsFont = 20.0f;
inline constexpr Color kLevelPageWorldsColour{0.62f, 0.78f, 1.0f, 1.0f};
// One page button shows at a time, in the same place.
inline constexpr Placement kPageButton{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 48.0f}, {260.0f, 64.0f}};

// Loading screen.
inline constexpr Placement kLoadingLabel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {600.0f, 70.0f}};
inline constexpr Placement kLoadingSlider{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -50.0f}, {640.0f, 28.0f}};

inline constexpr float kGameTitleFont = 84.0f;
inline constexpr float kPointsFont = 32.0f;
inline constexpr float kLevelNumberFont = 48.0f;
inline constexpr float kSmallFont = 20.0f;

}  // namespace cf::game::look
