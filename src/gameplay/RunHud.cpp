// The live progress bar, the level's title and the colour button's colours.
#include "gameplay/RunHud.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "gameplay/KeyCaption.h"
#include "gameplay/followplayer.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/player_settings.h"
#include "platform/rendering.h"
#include "platform/run_stats.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace cf::game {

namespace {

// The other colour of the ship's pair: material slots pair up as 0-1, 2-3, 4-5.
std::size_t partnerSlot(std::size_t slot) { return slot ^ 1u; }

// The assist colour is used only when the setting is on and the material carries one; otherwise
// the plain colour stands.
Color shownColour(const Material& m, bool assist) { return assist && m.assist ? m.assist->color : m.color; }

// The lambda takes an unsigned char because std::toupper is undefined for most negative values,
// which a plain char can hold for bytes outside ASCII.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Callers run this every frame, so setActive is called only when the state really changes.
void show(GameObject& object, bool shown) {
    if (object.activeSelf() != shown) object.setActive(shown);
}

}  // namespace

void placeProgress(ProgressBarParts& parts, float share, int bestPercent, bool ended) {
    share = std::clamp(share, 0.0f, 1.0f);
    if (Image* fill = parts.fill.get()) fill->fillAmount = share;
    // Offsets count from the bar's middle: with a width of 400, a share of 0.25 lands at x = -100
    // and a share of 1 at x = 200.
    const auto at = [&](RectTransform* mark, float s) {
        if (mark) mark->anchoredPosition.x = (s - 0.5f) * parts.width;
    };
    if (RectTransform* best = parts.bestMark.get()) {
        show(best->gameObject(), bestPercent > 0);
        at(best, static_cast<float>(bestPercent) / 100.0f);
    }
    if (RectTransform* end = parts.endMark.get()) {
        show(end->gameObject(), ended);
        at(end, share);
    }
    at(parts.shipMark.get(), share);
}

void RunHud::onFirstFrame() {
    level_ = session(*this).selectlevel;
    // Read once, so a new best recorded when this run ends does not move the mark.
    best_ = runtime().runStats().record(level_).bestPercent;
    if (Label* t = title.get()) {
        // Level 0 would wrap to a huge index here, so the bound check below leaves the title
        // without a name.
        const auto index = static_cast<std::size_t>(level_ - 1);
        t->text = "LEVEL " + std::to_string(level_);
        if (index < levelNames.size() && !levelNames[index].empty()) t->text += "   " + upper(levelNames[index]);
    }
    placeProgress(bar, 0.0f, best_, false);
    placeProgress(endBar, 0.0f, best_, false);
}

void RunHud::onFrame() {
    const RunProgress* p = progress.get();
    const float share = p ? static_cast<float>(p->percent()) / 100.0f : 0.0f;
    const bool ended = ship->endCause != RunEndCause::None;
    placeProgress(bar, share, best_, ended);
    placeProgress(endBar, share, best_, ended);
    // Time adds up only while the countdown is exactly zero, and unscaled, so a changed time scale
    // does not stretch the title's stay.
    if (session(*this).countdown == 0.0f) liveFor_ += runtime().time().unscaledDeltaTime();
    if (Label* t = title.get()) show(t->gameObject(), liveFor_ < kTitleSeconds && !ended);
    showColours();
    showKeys();
}

// The window's input turns the player's jump and colour keys into Space and C. A
// touch screen's buttons name no key.
void RunHud::showKeys() {
    if (runtime().controls() == ControlProfile::Touch) return;
    const Input& input = runtime().input();
    // A reference into the session, so the flag is kept there and not in this component; nothing
    // here clears it again.
    bool& byKeys = session(*this).flownByKeys;
    if (input.keyDown(Key::Space) || input.keyDown(Key::C)) byKeys = true;
    const KeyBindings& keys = runtime().settings().current().keys;
    const auto tag = [&](const Ref<Label>& label, Key key) {
        if (Label* l = label.get()) {
            // Written anew each frame, so a key changed in the settings shows on the tag at once.
            l->text = keyCaption(key);
            show(l->gameObject(), byKeys);
        }
    };
    tag(jumpKey, keys.jump);
    tag(colourKey, keys.colour);
}

// Finds the ship's slot by comparing material names, then paints the button from the slots' own
// materials. With no match both colours stay as they were.
void RunHud::showColours() {
    const GameObject* model = ship->shipselected.get();
    const MeshRenderer* renderer = model ? model->getComponent<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial() || !colourNow || !colourNext) return;
    const std::string& name = renderer->sharedMaterial()->name;
    const bool assist = runtime().settings().current().colourAssist;
    for (std::size_t slot = 0; slot < ship->clrmaterial.size(); ++slot) {
        const std::string& slotName = ship->clrmaterial[slot]->name;
        if (name != slotName && !name.starts_with(slotName + " ")) continue;  // or its "(Instance)" copy
        colourNow->color = shownColour(*ship->clrmaterial[slot], assist);
        // Slot 2 gives 3 and slot 3 gives 2. If the partner lies past the end of the list, the
        // next colour is left alone.
        const std::size_t next = partnerSlot(slot);
        if (next < ship->clrmaterial.size()) colourNext->color = shownColour(*ship->clrmaterial[next], assist);
        return;
    }
}

}  // namespace cf::game
