// The pilot's input as page touches.
#include "web/host/touch_pilot.h"

#include <emscripten.h>

#include "app/autoplay.h"
#include "engine/loop/engine.h"
#include "pilot/pilot.h"
#include "pilot/scene_view.h"

namespace cf::web {

namespace {

constexpr int kPointerFinger = 0;
constexpr int kJumpFinger = 1;
constexpr int kColourFinger = 2;

}  // namespace

TouchPilot::TouchPilot(Engine& engine, const app::AutoplayRequest& request, pilot::FlightFeel feel) : engine_(engine) {
    hands_.setEventListener([this](const InputEvent& event) { relay(event); });
    autoplay_ = std::make_unique<app::Autoplay>(engine, request, feel, &hands_);
    autoplay_->begin();
}

TouchPilot::~TouchPilot() = default;

void TouchPilot::act(const app::RunWatch& watch) {
    if (!result_.empty()) return;
    if (!autoplay_->beforeFrame()) result_ = autoplay_->line(watch);
    hands_.beginFrame();  // the detached collector keeps nothing between frames
}

std::string TouchPilot::state() const {
    const pilot::Pilot& pilot = autoplay_->pilot();
    switch (pilot.state()) {
        case pilot::PilotState::Working:
            return "working";
        case pilot::PilotState::RunEnded:
            return "run-ended";
        case pilot::PilotState::GaveUp:
            return "gave-up: " + pilot.problem();
    }
    return "working";
}

// Window pixels with y up, as the pilot sees the screen, to the page's share of
// the canvas (0..1 from its top left).
void TouchPilot::touch(const char* phase, int finger, Vec2 point) {
    const bool start = phase[0] == 's';
    if (start == down_[finger].has_value()) return;  // a finger goes down once and up once
    if (start)
        down_[finger] = point;
    else
        point = *down_[finger], down_[finger].reset();  // it lifts where it went down
    const Vec2 screen = engine_.input().screenSize();
    const double x = screen.x > 0 ? point.x / screen.x : 0.5;
    const double y = screen.y > 0 ? 1.0 - point.y / screen.y : 0.5;
    EM_ASM(
        {
            if (Module.cfPilotTouch) Module.cfPilotTouch(UTF8ToString($0), $1, $2, $3);
        },
        phase, finger, x, y);
}

void TouchPilot::relay(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::PointerPressed:
            touch("start", kPointerFinger, event.position);
            break;
        case Kind::PointerReleased:
            touch("end", kPointerFinger, event.position);
            break;
        case Kind::KeyPressed:
        case Kind::KeyReleased: {
            const bool jump = static_cast<Key>(event.code) == Key::Space;
            const char* button = jump ? "btnjump" : "btncolor";
            const int finger = jump ? kJumpFinger : kColourFinger;
            if (event.kind == Kind::KeyReleased) {
                touch("end", finger, Vec2{0.0f});
            } else if (const std::optional<Vec2> point =
                           pilot::pressablePoint(engine_, pilot::findLive(engine_.scenes(), button))) {
                touch("start", finger, *point);
            }
            break;
        }
        default:
            break;  // the pointer's moves are not needed for a tap
    }
}

}  // namespace cf::web
