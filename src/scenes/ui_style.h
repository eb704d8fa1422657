#pragma once
// The widget kit's look, shared by the menu and the run: opaque cards over a dimmed
// screen, one button style in three roles (the safe default, the action a panel
// invites, a destructive one in red), each with a lighter edge. Canvas units.
#include "platform/math.h"

namespace cf::game::look {

enum class ButtonRole { Normal, Primary, Destructive };

struct ButtonStyle {
    Color fill;
    Color edge;
};

inline constexpr ButtonStyle kNormalButton{{0.17f, 0.22f, 0.38f, 1.0f}, {0.42f, 0.52f, 0.80f, 1.0f}};
inline constexpr ButtonStyle kPrimaryButton{{0.93f, 0.52f, 0.12f, 1.0f}, {1.0f, 0.80f, 0.45f, 1.0f}};
inline constexpr ButtonStyle kDestructiveButton{{0.74f, 0.13f, 0.16f, 1.0f}, {1.0f, 0.50f, 0.50f, 1.0f}};
inline constexpr float kButtonEdge = 3.0f;

constexpr const ButtonStyle& buttonStyle(ButtonRole role) {
    return role == ButtonRole::Primary       ? kPrimaryButton
           : role == ButtonRole::Destructive ? kDestructiveButton
                                             : kNormalButton;
}

// A panel: the screen behind dimmed (still readable as where you are, never
// competing with the card), the card itself opaque.
inline constexpr Color kPanelDimmer{0.0f, 0.01f, 0.04f, 0.80f};
inline constexpr Color kPanelCardFill{0.09f, 0.11f, 0.22f, 1.0f};
inline constexpr Color kPanelCardEdge{0.30f, 0.45f, 0.85f, 1.0f};
inline constexpr float kPanelCardEdgeWidth = 3.0f;
inline constexpr Color kPanelTitleColour{1.0f, 0.80f, 0.30f, 1.0f};

}  // namespace cf::game::look
