// The chest timer on a button of its own, and the wait's arithmetic it shares with
// the menu's chest and `times`.
#include "rewards/timeruff.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace cf::game {

namespace chest {

namespace {

// Truncation toward zero into 32 bits; a value out of range (the wrapped wait of a
// stored time in the future) saturates instead of being undefined, which keeps its sign.
std::int32_t truncate32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// At least two digits, the sign in front: -3 reads "-03".
std::string twoDigits(long long value) {
    const std::string digits = std::to_string(std::llabs(value));
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

}  // namespace

std::uint64_t parseTicks(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return 0;
    return value;
}

std::shared_ptr<Label> firstLabel(const GameObject& object) {
    Label* label = object.getComponentInChildren<Label>();
    if (!label) return nullptr;
    return std::static_pointer_cast<Label>(label->shared_from_this());
}

void showCountdown(const Countdown& wait, bool neverCollected, const char* readyText, Label& label, Button& button) {
    const bool ready = wait.rest < 0.0f || neverCollected;
    label.text = ready ? readyText : wait.text;
    button.interactable = ready;
}

Countdown countdown(std::int64_t nowTicks, std::uint64_t lastChestOpen, float msToWait) {
    const std::uint64_t elapsedMs = (static_cast<std::uint64_t>(nowTicks) - lastChestOpen) / 10000u;
    const float elapsed = static_cast<float>(static_cast<double>(elapsedMs));
    const float left = (msToWait - elapsed) / 1000.0f;
    const std::int32_t hours = truncate32(left) / 3600;
    const float rest = left - static_cast<float>(hours * 3600);
    const std::int32_t minutes = truncate32(rest) / 60;
    const float seconds = std::fmod(rest, 60.0f);
    const long long shownSeconds = std::llround(static_cast<double>(seconds));  // halves away from zero
    std::string text = std::to_string(hours) + "h" + twoDigits(minutes) + "m" + twoDigits(shownSeconds) + "s";
    return {left, rest, std::move(text)};
}

}  // namespace chest

const OperationTable& timeruff::operations() const {
    static const auto table = OperationTable::of<timeruff>({{"ChestClick", &timeruff::ChestClick}});
    return table;
}

void timeruff::ChestClick() {
    KeyValueStore& store = runtime().store();
    store.setInt("startvalue", 1);
    lastChestOpen = static_cast<std::uint64_t>(runtime().clock().nowTicks());
    store.setText("LastChestOpen", std::to_string(lastChestOpen));
}

// Before the chest was ever collected it is ready; the start written here keeps
// "LastChestOpen" a number for every later read.
void timeruff::onEnabled() {
    chestTimer = chest::firstLabel(gameObject());
    KeyValueStore& store = runtime().store();
    runtime().log().write("playerprefab value : " + std::to_string(store.getInt("startvalue")));
    if (store.getInt("startvalue") != 0) return;
    chestTimer->text = "ready";
    lastChestOpen = static_cast<std::uint64_t>(runtime().clock().nowTicks());
    store.setText("LastChestOpen", std::to_string(lastChestOpen));
}

void timeruff::onFirstFrame() {
    chestbutton = gameObject().getComponentShared<Button>();
    lastChestOpen = chest::parseTicks(runtime().store().getText("LastChestOpen"));
    chestTimer = chest::firstLabel(gameObject());
}

void timeruff::onFrame() {
    chest::showCountdown(chest::countdown(runtime().clock().nowTicks(), lastChestOpen, msToWait),
                         runtime().store().getInt("startvalue") == 0, "ready", *chestTimer, *chestbutton);
}

}  // namespace cf::game
