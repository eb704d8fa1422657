// SDL events, made by hand, through SdlInput into a headless game's input and UI;
// and the real window and loop on SDL's offscreen driver.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless/headless_game.h"
#include "engine/sdl/sdl_game_loop.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/driver.h"

namespace cf {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    // The state follows from the type, so a test cannot build a key-down event that says released.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The coordinates are window points with y growing downwards, as SDL reports them. `which` tells a
// real mouse from the one SDL makes out of touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The value is arbitrary, but it must differ from SDL_MOUSE_TOUCHID, which marks touches made from
// a mouse.
constexpr SDL_TouchID kScreen = 7;

// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards, and not
// in points like the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The instance id that the handmade controller events carry. No device is opened for it.
constexpr SDL_JoystickID kPad = 3;

SDL_Event padButton(Uint32 type, Uint8 button, SDL_JoystickID pad = kPad) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL's axis values run from -32768 to 32767, with 0 at rest.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = kPad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Three buttons in a row through the middle of a 1280 x 720 canvas, one above
// the left one, and a panel (inactive at first) that covers the middle one.
void buildPadScreen(Scene& scene) {
    GameObject& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>();
    // Offsets are from the canvas centre with y up, so on 1280 x 720 "Right" is centred at (640 +
    // 400, 360) = (1040, 360). The tests that click it rely on that number.
    const std::pair<const char*, Vec2> buttons[] = {
        {"Left", {-400, 0}}, {"Middle", {0, 0}}, {"Right", {400, 0}}, {"Top", {-400, 250}}};
    for (const auto& [name, position] : buttons) {
        GameObject& object = scene.createObject(name, &root);
        auto rect = object.addComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = {200, 100};
        object.addComponent<Image>();
        object.addComponent<Button>();
    }
    GameObject& panel = scene.createObject("Panel", &root);
    // 300 wide reaches 150 to either side of the centre. That covers all of "Middle" (100 to
    // either side) and stays clear of "Left" and "Right", whose near edges are 300 away.
    panel.addComponent<RectTransform>()->sizeDelta = {300, 200};
    panel.addComponent<Image>();
    panel.setActive(false);
}

// These must match the names in buildPadScreen: the rig looks them up there, and focusedNames()
// lists them in this order.
const char* const kPadButtons[] = {"Left", "Middle", "Right", "Top"};

// A headless game showing the pad screen, with an SdlInput that feeds it. Tests put events in with
// send(), let time pass with frame(), and read the results from the returned input, the probe's
// lines, the focus flags and the pause count.
struct Rig {
    Rig() : driver(game) {
        // The callback holds `this`, so a rig has to stay where it was built.
        sdl.onPauseRequest = [this] { ++pauses; };
        game.engine().scenes().registerScene("pad", 0, buildPadScreen);
        game.engine().scenes().loadScene("pad");
        // A loaded scene becomes active in the course of a step, so the buttons can be looked up
        // only after this one.
        game.step();
        for (const char* name : kPadButtons) probe.watch(button(name), name);
    }
    // Drops the WindowAction that handle() returns. Tests that check the action call sdl.handle()
    // themselves.
    void send(const SDL_Event& event) { sdl.handle(event); }
    // One frame as the windowed loop runs it.
    const Input& frame() {
        // The update comes before the step, so what it does, such as moving the focus or ending a
        // tap, is in place for the same frame. The result refers to the engine's own input: a test
        // that needs it beyond the next frame copies it into an Input.
        sdl.update(game.frameSeconds());
        game.step();
        return game.engine().input().current();
    }
    // Dereferences the component unchecked, so the name must belong to an object with a Button.
    Button& button(const char* name) { return *driver.get(name).getComponent<Button>(); }
    // The names of every button whose focus flag is set.
    std::vector<std::string> focusedNames() {
        // Reads the flags on the buttons themselves and not SdlInput's idea of the focus, so a
        // flag left behind on a former button shows up as a second name.
        std::vector<std::string> names;
        for (const char* name : kPadButtons)
            if (button(name).focused) names.push_back(name);
        return names;
    }

    // The order of these members matters: the driver and the SdlInput are built from the game, so
    // it has to be constructed first and destroyed last.
    HeadlessGame game;
    test::Driver driver;
    test::ButtonProbe probe;
    SdlInput sdl{game.engine().input(), game.engine().scenes(), game.engine().ui().focus()};
    int pauses = 0;
};

TEST(SdlInput, KeyboardKeysBecomeGameKeysAndGoUpAgain) {
    // F12 belongs here although it also asks for a screenshot: the window action does not keep the
    // key from the game.
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_a, Key::A},           {SDLK_c, Key::C},
        {SDLK_z, Key::Z},           {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return}, {SDLK_ESCAPE, Key::Escape},
        {SDLK_TAB, Key::Tab},       {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
        {SDLK_F1, Key::F1},         {SDLK_F7, Key::F7},
        {SDLK_F12, Key::F12},       {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_LALT, Key::LeftAlt},
    };
    Rig rig;
    for (const auto& [sdlKey, key] : table) {
        SCOPED_TRACE(SDL_GetKeyName(sdlKey));
        rig.send(keyEvent(SDL_KEYDOWN, sdlKey));
        const Input& down = rig.frame();
        // keyDown() and keyUp() hold for the frame of the change, key() for as long as the key is
        // held.
        EXPECT_TRUE(down.keyDown(key));
        EXPECT_TRUE(down.key(key));
        rig.send(keyEvent(SDL_KEYUP, sdlKey));
        const Input& up = rig.frame();
        EXPECT_TRUE(up.keyUp(key));
        EXPECT_FALSE(up.key(key));
    }
}

TEST(SdlInput, KeyRepeatsAndUnnamedKeysAreDropped) {
    Rig rig;
    // A repeat whose first press we never saw (the key was down before the focus came).
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_c, KMOD_NONE, 1));
    // Taking the repeat for a press would start a colour switch that the player did not ask for in
    // this window.
    EXPECT_FALSE(rig.frame().key(Key::C));
    // A key without a counterpart in Key gives an empty optional, and no neighbour stands in for
    // it: the right Shift is not reported as LeftShift.
    EXPECT_FALSE(keyFromSdl(SDLK_RSHIFT).has_value());
    EXPECT_FALSE(keyFromSdl(SDLK_KP_5).has_value());
}

TEST(SdlInput, WindowActions) {
    struct Case {
        const char* name;
        SDL_Event event;
        WindowAction action;
    };
    const Case cases[] = {
        {"quit", quitEvent(), WindowAction::Quit},
        {"window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), WindowAction::Quit},
        {"F11", keyEvent(SDL_KEYDOWN, SDLK_F11), WindowAction::ToggleFullscreen},
        {"Alt+Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), WindowAction::ToggleFullscreen},
        {"F12", keyEvent(SDL_KEYDOWN, SDLK_F12), WindowAction::Screenshot},
        {"F12 held", keyEvent(SDL_KEYDOWN, SDLK_F12, KMOD_NONE, 1), WindowAction::None},
        {"F3", keyEvent(SDL_KEYDOWN, SDLK_F3), WindowAction::ToggleFrameTimes},
        {"plain Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN), WindowAction::None},
        {"window resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowAction::None},
    };
    for (const Case& c : cases) {
        // A new rig per case, so that a key left down by one case cannot affect the next.
        Rig rig;
        EXPECT_EQ(rig.sdl.handle(c.event), c.action) << c.name;
    }
}

// The player's keys: W jumps and K switches colour (the game still reads Space and
// C), F9 takes screenshots, F8 toggles fullscreen, Q pauses; the old keys of those
// actions do nothing.
TEST(SdlInput, RemappedKeysStandInForTheGamesKeysAndActions) {
    // Actions not set here keep their default keys.
    KeyBindings keys;
    keys.jump = Key::W;
    keys.colour = Key::K;
    keys.pause = Key::Q;
    keys.screenshot = Key::F9;
    keys.fullscreen = Key::F8;
    Rig rig;
    rig.sdl.setKeyBindings(keys);

    rig.send(keyEvent(SDL_KEYDOWN, SDLK_w));
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_k));
    Input in = rig.frame();
    // The game sees the key it has always read, not the one that was pressed.
    EXPECT_TRUE(in.key(Key::Space));
    EXPECT_TRUE(in.keyDown(Key::C));
    // A key bound to an action is not passed on under its own name as well, or one press would
    // count twice.
    EXPECT_FALSE(in.key(Key::W) || in.key(Key::K));
    rig.send(keyEvent(SDL_KEYUP, SDLK_w));
    in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Space));

    rig.send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_c));
    in = rig.frame();
    EXPECT_FALSE(in.keyDown(Key::Space) || in.keyDown(Key::C)) << "the old keys are bound to nothing";

    // These go to handle() directly because the action is its return value. F12 and F11 below now
    // give None, since their actions have moved to other keys.
    EXPECT_EQ(rig.sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_F9)), WindowAction::Screenshot);
    EXPECT_EQ(rig.sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_F8)), WindowAction::ToggleFullscreen);
    EXPECT_EQ(rig.sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_F12)), WindowAction::None);
    EXPECT_EQ(rig.sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_F11)), WindowAction::None);
    // Alt+Enter stays the window's whatever the keys.
    EXPECT_EQ(rig.sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)), WindowAction::ToggleFullscreen);
    EXPECT_EQ(rig.pauses, 0);
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_q));
    // No frame has run since the press: the pause request is made while the event is handled.
    EXPECT_EQ(rig.pauses, 1);
}

// Once jump has moved to J, Space is bound to nothing, so its later key-up could no longer end the
// jump. The change of bindings therefore has to release what is held, and the game sees an
// ordinary keyUp.
TEST(SdlInput, ChangedBindingsLetGoOfHeldKeys) {
    Rig rig;
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    ASSERT_TRUE(rig.frame().key(Key::Space));
    KeyBindings keys;
    keys.jump = Key::J;
    rig.sdl.setKeyBindings(keys);
    const Input& in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
}

TEST(SdlInput, AltEnterIsTheWindowsNotTheGames) {
    Rig rig;
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    // The game must not get Return as well, or toggling fullscreen would also press Enter in it.
    EXPECT_FALSE(rig.frame().key(Key::Return));
}

TEST(SdlInput, MouseIsThePrimaryPointerInDrawablePixelsWithYUp) {
    Rig rig;
    // A HiDPI screen: a 640 x 360 point window drawn at 1280 x 720 pixels.
    rig.sdl.setSizes({640, 360}, {1280, 720});
    rig.send(mouseMotion(100, 50));
    Input in = rig.frame();
    // Points are scaled by 1280 / 640 = 2, giving (200, 100) from the top. Flipping y then gives
    // 720 - 100 = 620.
    EXPECT_EQ(in.pointerPosition(), Vec2(200, 620));
    EXPECT_FALSE(in.pointerHeld());

    rig.send(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 180));
    in = rig.frame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vec2(640, 360));

    rig.send(mouseButton(SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_RIGHT));  // not the primary button
    // Releasing another button must not end the primary button's hold, nor move the pointer to
    // that event's position.
    EXPECT_TRUE(rig.frame().pointerHeld());

    rig.send(mouseButton(SDL_MOUSEBUTTONUP, 0, 0));
    in = rig.frame();
    EXPECT_TRUE(in.pointerUp());
    // An ordinary release is an up without a cancel; the loss of focus further down gives both.
    EXPECT_FALSE(in.pointerCanceled());
    // The window's top left corner, (0, 0) in SDL's terms, is the top of the drawable once y
    // points up.
    EXPECT_EQ(in.pointerPosition(), Vec2(0, 720));
}

TEST(SdlInput, MouseClickReachesTheButtonUnderIt) {
    Rig rig;
    rig.sdl.setSizes({640, 360}, {1280, 720});
    // "Right" is centred at (1040, 360) pixels: (520, 180) in window points.
    rig.send(mouseButton(SDL_MOUSEBUTTONDOWN, 520, 180));
    rig.frame();
    rig.send(mouseButton(SDL_MOUSEBUTTONUP, 520, 180));
    rig.frame();
    // The press comes from the first event; the release and the click both come from the second,
    // as it ends over the same button.
    EXPECT_EQ(rig.probe.lines(), (std::vector<std::string>{"Right:press", "Right:release", "Right:click"}));
}

TEST(SdlInput, FingerEventsAreTouchesWithSmallIds) {
    Rig rig;
    // SDL's finger ids can be any number, so they are mapped to the lowest free small id: 900001
    // becomes 0 and 42 becomes 1.
    rig.send(finger(SDL_FINGERDOWN, 900001, 0.25f, 0.25f));
    rig.send(finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    Input in = rig.frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    // x is 0.25 * 1280 = 320 and y is 720 - 0.25 * 720 = 540. No sizes were set, so this also
    // relies on the 1280 x 720 default.
    EXPECT_EQ(in.touches()[0].position, Vec2(320, 540));
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_EQ(in.touches()[1].position, Vec2(960, 360));
    // The first finger also drives the primary pointer, as on a phone; the second does not.
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), Vec2(320, 540));

    rig.send(finger(SDL_FINGERMOTION, 900001, 0.5f, 0.5f));
    in = rig.frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].position, Vec2(640, 360));
    // The change since the last frame, with y up: (640 - 320, 360 - 540).
    EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(320, -180));
    // A finger without an event in this frame is still listed, as Stationary.
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.pointerPosition(), Vec2(640, 360));

    rig.send(finger(SDL_FINGERUP, 900001, 0.5f, 0.5f));
    in = rig.frame();
    // The lifted finger stays in the list for this frame so that the game can see its Ended phase;
    // it is gone in the next.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerUp());

    // The lifted finger's id is free again; the one still down keeps its own.
    rig.send(finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f));
    in = rig.frame();
    ASSERT_EQ(in.touchCount(), 2);
    // The list puts the finger that stayed down first and the new one after it, so an index into
    // touches() is not a finger id.
    EXPECT_EQ(in.touches()[0].fingerId, 1);
    EXPECT_EQ(in.touches()[1].fingerId, 0);
    EXPECT_EQ(in.touches()[1].position, Vec2(0, 0));
    EXPECT_TRUE(in.pointerDown()) << "the new first finger is the pointer again";
}

TEST(SdlInput, AFingerTapClicksAButtonOnce) {
    Rig rig;
    // "Right" is centred at (1040, 360) pixels of the 1280 x 720 drawable.
    rig.send(finger(SDL_FINGERDOWN, 5, 1040.0f / 1280.0f, 0.5f));
    rig.frame();
    rig.send(finger(SDL_FINGERUP, 5, 1040.0f / 1280.0f, 0.5f));
    rig.frame();
    // The finger arrives both as a touch and as the primary pointer, yet the button must report a
    // single click.
    EXPECT_EQ(rig.probe.lines(), (std::vector<std::string>{"Right:press", "Right:release", "Right:click"}));
}

TEST(SdlInput, MouseMadeFromATouchAndTouchMadeFromAMouseAreIgnored) {
    Rig rig;
    // SDL can send a second, synthetic event for one touch or click. Taking both would count the
    // same contact twice, so events carrying these marker ids are dropped.
    rig.send(mouseMotion(10, 10, SDL_TOUCH_MOUSEID));
    rig.send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    rig.send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    const Input& in = rig.frame();
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_FALSE(in.pointerDown());
    // Still the starting position: even the synthetic motion to (10, 10) has left no trace.
    EXPECT_EQ(in.pointerPosition(), Vec2(0, 0));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(SdlInput, FocusLossReleasesEverythingAndAsksOnceToPause) {
    Rig rig;
    // One hold from every kind of source: keyboard, controller, mouse and finger. The matching
    // releases may never reach a window without focus, so all four have to be let go together.
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    rig.send(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    rig.send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    Input in = rig.frame();
    // Key::Space is the controller's A here, which jumps because no button has the focus.
    ASSERT_TRUE(in.key(Key::Left) && in.key(Key::Space) && in.pointerHeld());

    rig.send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Left));
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Left) || in.key(Key::Space));
    EXPECT_TRUE(in.pointerUp());
    // The cancel tells this up from a real release of the button, which must not be mistaken for a
    // click.
    EXPECT_TRUE(in.pointerCanceled());
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    // One request for the one loss of focus, however many things were held.
    EXPECT_EQ(rig.pauses, 1);

    // Releases that arrive after the focus came back change nothing.
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    rig.send(keyEvent(SDL_KEYUP, SDLK_LEFT));
    in = rig.frame();
    // The keys already went up when the focus was lost, so a second keyUp would be an edge without
    // a press before it.
    EXPECT_FALSE(in.keyUp(Key::Space) || in.keyUp(Key::Left));
    EXPECT_EQ(rig.pauses, 1);
}

TEST(SdlInput, ControllerAHoldsJumpForTheFramesItIsHeld) {
    Rig rig;
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    for (int frame = 0; frame < 3; ++frame) {
        const Input& in = rig.frame();
        EXPECT_TRUE(in.key(Key::Space)) << frame;
        // Holding the button keeps key() true, but the press itself is reported in the first frame
        // alone.
        EXPECT_EQ(in.keyDown(Key::Space), frame == 0) << frame;
    }
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    const Input& in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
    // No button had the focus, so A was a jump and clicked nothing.
    EXPECT_TRUE(rig.probe.lines().empty());
}

// A key can be held by several sources at once. It goes up when the last of them lets go, so the
// controller's release leaves the keyboard's hold alone.
TEST(SdlInput, JumpHeldByKeyboardAndControllerEndsWithTheLastOfThem) {
    Rig rig;
    rig.send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    rig.frame();
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(rig.frame().key(Key::Space));
    rig.send(keyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(rig.frame().keyUp(Key::Space));
}

// X is a tap and not a hold: the key goes down in the frame of the press and up in the next one,
// whether X is still held or not. The real release then has nothing left to end.
TEST(SdlInput, ControllerXTapsColourForOneFrameHoweverLongItIsHeld) {
    Rig rig;
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    Input in = rig.frame();
    EXPECT_TRUE(in.keyDown(Key::C));
    EXPECT_TRUE(in.key(Key::C));
    in = rig.frame();  // X still held
    EXPECT_TRUE(in.keyUp(Key::C));
    EXPECT_FALSE(in.key(Key::C));
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X));
    in = rig.frame();
    EXPECT_FALSE(in.keyDown(Key::C) || in.keyUp(Key::C) || in.key(Key::C));
}

// Unplugged mid-jump, a controller lets go of what it held; the keyboard's hold of
// the same key stays.
TEST(SdlInput, AnUnpluggedControllerLetsGoOfWhatItHeld) {
    Rig rig;
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    ASSERT_TRUE(rig.frame().key(Key::Space));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same id that the button events carry. That
    // is how the holds to drop are found.
    removed.cdevice.which = kPad;
    rig.send(removed);
    Input in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));

    rig.send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    ASSERT_TRUE(rig.frame().key(Key::Space));
    rig.send(removed);
    in = rig.frame();
    // Just the controller's share of the hold is gone, so there is neither a keyUp nor a gap in
    // the jump.
    EXPECT_TRUE(in.key(Key::Space)) << "the keyboard still holds it";
    // Its late release changes nothing.
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(rig.frame().key(Key::Space));
}

// Real hot-plug through SDL: a virtual controller plugged in while the game runs is
// opened from SDL's own events and drives jump; unplugged, it lets go.
TEST(SdlInput, AControllerPluggedInWhileRunningIsOpenedAndUnpluggedAgain) {
    // The rig opens no SDL subsystem, so the test starts the ones it needs and stops them again at
    // the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    Rig rig;
    // Has SDL read the devices, then empties its queue into the SdlInput, as a window's loop
    // would.
    const auto pump = [&rig] {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) rig.sdl.handle(event);
    };
    // Clears away events for devices that were there already, so that the next pump is about the
    // virtual one.
    pump();
    // Declares a full set of axes and buttons and no hats. The result is a device index, not an
    // instance id, and is negative on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test's own handle, needed to set the virtual button. SdlInput opens the device for
    // itself.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // This must come before the button is set: SDL reports a controller's buttons only once it has
    // been opened, and handling the added event is what opens it.
    pump();  // the added device
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    EXPECT_TRUE(rig.frame().key(Key::Space)) << "the plugged-in controller's A does not jump";

    SDL_JoystickClose(joystick);
    // Detaching makes SDL queue the removal, which the next pump delivers while A is still down.
    SDL_JoystickDetachVirtual(device);
    pump();
    const Input& in = rig.frame();
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

TEST(SdlInput, ControllerStartAsksToPause) {
    Rig rig;
    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
    rig.frame();
    // The press asks and the release does not, so a full push of Start counts once.
    EXPECT_EQ(rig.pauses, 1);
}

TEST(SdlInput, DpadMovesTheFocusAndAClicksTheFocusedButton) {
    struct Move {
        Uint8 button;
        const char* focused;
    };
    // A single walk in which every step starts from the focus the last one left. From "Top", down
    // finds "Left" straight below it and not "Middle", which lies off to the side.
    const Move moves[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Middle"},  // the first move: the button nearest the middle
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},  // nothing further right
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Middle"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Top"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Middle"},
    };
    Rig rig;
    for (const Move& move : moves) {
        rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, move.button));
        // Released before the frame runs, so a held direction cannot repeat and add a second move.
        rig.send(padButton(SDL_CONTROLLERBUTTONUP, move.button));
        rig.frame();
        // Comparing the whole list shows that the old button lost its flag as well as that the new
        // one got it.
        EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{move.focused});
        EXPECT_EQ(rig.sdl.focusedButton(), &rig.button(move.focused));
    }

    rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    const Input& pressed = rig.frame();
    // With a focus, A belongs to the UI. The walk ended on "Middle", so that is the button pressed
    // here.
    EXPECT_FALSE(pressed.key(Key::Space)) << "A clicks instead of jumping";
    rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    rig.frame();
    // One more frame before the probe is read, so a click that came twice would be in its list.
    rig.frame();
    EXPECT_EQ(rig.probe.lines(), (std::vector<std::string>{"Middle:press", "Middle:release", "Middle:click"}));
}

TEST(SdlInput, StickMovesPastItsDeadZoneAndRepeatsWhileHeld) {
    Rig rig;
    rig.send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 9000));  // about 0.27 of its travel
    rig.frame();
    // Inside the dead zone a drifting stick must not give anything the focus.
    EXPECT_TRUE(rig.focusedNames().empty());

    rig.send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -26000));
    rig.frame();
    // About 0.79 of the travel to the left. With no focus yet, the first push picks the button
    // nearest the middle whatever its direction, so it does not go to "Left".
    EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{"Middle"});
    rig.sdl.update(0.3);  // before the first repeat (0.4 s)
    EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{"Middle"});
    // The waits add up: 0.3 s and the frame before it fall short of 0.4 s, and another 0.2 s goes
    // past it, which gives the first repeat.
    rig.sdl.update(0.2);
    EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{"Left"});

    // The stick is brought back to the centre on x first, so that the push upwards is a new move
    // along one axis.
    rig.send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    rig.send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // pushed up: SDL's y grows downwards
    // No update or frame has run since the push: a fresh move happens while the event is handled,
    // and only repeats wait for time to pass.
    EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{"Top"});
    rig.send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    rig.sdl.update(1.0);  // released: no repeat
    EXPECT_EQ(rig.focusedNames(), std::vector<std::string>{"Top"});
}

TEST(SdlInput, FocusIsDroppedWhenItsButtonCanNoLongerBeClicked) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // rig as an argument.
        void (*change)(Rig&);
    };
    const Case cases[] = {
        {"hidden", [](Rig& r) { r.driver.get("Middle").setActive(false); }},
        {"switched off", [](Rig& r) { r.button("Middle").interactable = false; }},
        {"covered by a panel", [](Rig& r) { r.driver.get("Panel").setActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The first move lands on "Middle" from any direction, and that is the button which all
        // three changes affect.
        rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        rig.frame();
        ASSERT_EQ(rig.focusedNames(), std::vector<std::string>{"Middle"});

        c.change(rig);
        // The change itself tells SdlInput nothing; the focus is checked again as the frame runs.
        rig.frame();
        EXPECT_TRUE(rig.focusedNames().empty());
        EXPECT_EQ(rig.sdl.focusedButton(), nullptr);

        rig.send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
        EXPECT_TRUE(rig.frame().key(Key::Space)) << "without a focus A jumps";
        rig.send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
        rig.frame();
        // Neither losing the focus nor the jump that followed may have pressed a button.
        EXPECT_TRUE(rig.probe.lines().empty());
    }
}

// Sets (or, for nullptr, removes) an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied into a string, because the memory getenv() points to may change with
    // the setenv() below. The name is kept as a pointer and has to outlive the object, as the
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset is removed again and not set to an empty string, which programs
    // can tell apart.
    ~ScopedEnv() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set at all.
    std::optional<std::string> before_;
};

// Draws one flat colour and reads a pixel straight back, which shows that the loop calls the
// renderer with a working GL context current.
class ClearingRenderer final : public RenderBackend {
public:
    void render(const SceneManager&, const Runtime&) override {
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        ++frames;
    }
    int frames = 0;
    std::array<unsigned char, 4> pixel{};
};

TEST(SdlWindow, OffscreenWindowRunsTheLoopForItsFrameLimit) {
    // This has to be in place before the window is created, because SDL reads the variable when
    // its video part starts.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    WindowOptions options;
    options.hidden = true;
    WindowResult created = SdlWindow::create(options);
    ASSERT_TRUE(created.window) << created.error;
    EXPECT_EQ(created.window->drawableSize(), (PixelSize{1280, 720}));

    HeadlessGame game;
    auto renderer = std::make_unique<ClearingRenderer>();
    // The engine takes ownership below, so this reference is taken first. It is good for as long
    // as the engine keeps the renderer.
    ClearingRenderer& drawn = *renderer;
    game.engine().setRenderer(std::move(renderer));
    std::vector<std::pair<int, int>> resizes;
    int afterFrames = 0;
    LoopOptions loop;
    loop.maxFrames = 5;
    loop.onResize = [&](int w, int h) { resizes.emplace_back(w, h); };
    loop.afterFrame = [&] { ++afterFrames; };
    std::vector<std::array<unsigned char, 4>> shots;
    loop.onScreenshot = [&] {
        shots.emplace_back();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shots.back().data());
    };
    SDL_Event f12 = keyEvent(SDL_KEYDOWN, SDLK_F12);
    SDL_Event f11 = keyEvent(SDL_KEYDOWN, SDLK_F11);
    // Queued before the loop starts, so that its first pass finds both requests. SDL_PushEvent()
    // copies the event and returns 1 once it is queued.
    ASSERT_EQ(SDL_PushEvent(&f12), 1);
    ASSERT_EQ(SDL_PushEvent(&f11), 1);

    // The frame limit is a normal end, so the result is 0.
    EXPECT_EQ(runWindowed(game.engine(), *created.window, loop), 0);
    EXPECT_EQ(drawn.frames, 5);
    EXPECT_EQ(afterFrames, 5);
    EXPECT_TRUE(created.window->fullscreen());
    // Taken once, from the drawn frame before it was swapped away.
    EXPECT_EQ(shots, (std::vector<std::array<unsigned char, 4>>{{51, 102, 153, 255}}));
    // Told the drawable before the first frame; fullscreen may change it later.
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.front(), std::make_pair(1280, 720));
    // The size is asked for again after the run, since the switch to fullscreen may have changed
    // it. The last resize callback and the input's screen size must both agree with it.
    const PixelSize last = created.window->drawableSize();
    EXPECT_EQ(resizes.back(), std::make_pair(last.width, last.height));
    EXPECT_EQ(game.engine().input().current().screenSize(), Vec2(last.width, last.height));
    // The clear reached a real framebuffer: 0.2, 0.4, 0.6 in bytes.
    EXPECT_EQ(drawn.pixel, (std::array<unsigned char, 4>{51, 102, 153, 255}));
}

// Nothing is shown before the first scene is active (the frame would be blank),
// and the controllers' device scan waits for the first frame that is shown.
TEST(SdlWindow, TheFirstShownFrameIsTheFirstSceneAndStartsTheControllers) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    WindowResult created = SdlWindow::create({.hidden = true});
    ASSERT_TRUE(created.window) << created.error;
    // The state of the controller subsystem stands in for "a frame was shown" throughout this
    // test, so it has to be off at the start.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the window started the controllers itself";
    HeadlessGame game;
    game.engine().scenes().registerScene("pad", 0, buildPadScreen);
    SdlFrameLoop loop(game.engine(), *created.window, LoopOptions{});
    // The scene is registered but not loaded yet, so this frame runs without one. A true result
    // means that the loop wants to go on.
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "a frame without a scene was shown";
    game.engine().scenes().loadScene("pad");
    ASSERT_TRUE(loop.frame());  // the load takes effect at the end of this frame
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "a frame drawn before its scene was shown";
    ASSERT_TRUE(loop.frame());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the first frame of the scene was not shown";
}

TEST(SdlWindow, TheLoopEndsOnCloseAndOnCtrlC) {
    struct Case {
        const char* name;
        // Makes the request to close, by an event or by a signal.
        void (*ask)();
    };
    const Case cases[] = {
        {"window closed",
         [] {
             SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
             // The event is copied into SDL's queue, so the local variable may go out of scope.
             SDL_PushEvent(&close);
         }},
        // SDL turns the terminal's interrupt into SDL_QUIT.
        {"Ctrl+C", [] { std::raise(SIGINT); }},
    };
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowResult created = SdlWindow::create({.hidden = true});
        ASSERT_TRUE(created.window) << created.error;
        HeadlessGame game;
        int frames = 0;
        LoopOptions loop;
        loop.maxFrames = 100;  // a guard only: the request must end it before any frame
        loop.afterFrame = [&] { ++frames; };
        // Asked only after the window exists: starting SDL is what installs its handler for
        // SIGINT, and without that the signal would end the test program.
        c.ask();
        EXPECT_EQ(runWindowed(game.engine(), *created.window, loop), 0);
        // The loop looks at its events before it draws, so a request that is already waiting
        // leaves no frame to finish.
        EXPECT_EQ(frames, 0);
    }
}

TEST(SdlWindow, WithoutADisplayCreationSaysSoInOneLine) {
    ScopedEnv driver("SDL_VIDEODRIVER", "nonexistent");
    const WindowResult created = SdlWindow::create({.hidden = true});
    EXPECT_FALSE(created.window);
    // rfind() with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(created.error.rfind("colourflight: no display: ", 0), 0u) << created.error;
    EXPECT_NE(created.error.find("xvfb-run"), std::string::npos) << created.error;
    EXPECT_EQ(created.error.find('\n'), std::string::npos) << created.error;
}

TEST(SdlWindow, AVisibleWindowWithOnlyTheOffscreenFallbackIsNoDisplay) {
    ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
    // With the X and Wayland variables gone SDL finds no desktop to connect to. XDG_RUNTIME_DIR
    // goes too, as Wayland's default socket is looked up there.
    ScopedEnv noX("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv noWaylandDir("XDG_RUNTIME_DIR", nullptr);
    // A trial start to learn which driver SDL falls back to on this machine. The name is copied
    // before the video part is shut down, and the shutdown lets create() make its own choice from
    // the start.
    ASSERT_EQ(SDL_VideoInit(nullptr), 0) << SDL_GetError();
    const std::string fallback = SDL_GetCurrentVideoDriver();
    SDL_VideoQuit();
    if (fallback != "offscreen") GTEST_SKIP() << "this machine has a display driver without X: " << fallback;

    // The default options ask for a visible window, which the offscreen driver could create but
    // nobody would see. So it has to count as having no display.
    const WindowResult created = SdlWindow::create();
    EXPECT_FALSE(created.window);
    EXPECT_EQ(created.error,
              "colourflight: no display: SDL found only its offscreen driver; try --headless, or run under xvfb-run");
    EXPECT_TRUE(SdlWindow::create({.hidden = true}).window) << "a hidden window may draw offscreen";
}

}  // namespace
}  // namespace cf
