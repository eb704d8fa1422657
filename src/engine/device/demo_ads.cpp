// The simulated phone's ad network and its screens.
#include "engine/device/demo_ads.h"

#include "engine/device/overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

// Creates a child object with its rectangle set. syncScreens() later finds the screens by the
// names given here, so both places must agree.
GameObject& widget(Scene& scene, GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 position, Vec2 size) {
    GameObject& object = scene.createObject(name, &parent);
    auto rect = object.addComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

std::shared_ptr<Label> text(Scene& scene, GameObject& parent, const char* name, Vec2 position, const char* words,
                            float size) {
    GameObject& object = widget(scene, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1100, 80});
    auto label = object.addComponent<Label>();
    label->text = words;
    label->fontSize = size;
    return label;
}

// A full-screen page that swallows every press under it, with a close button.
GameObject& page(Scene& scene, GameObject& root, const char* name, Color colour, const char* title,
                 const char* closeName, DemoAdNetwork& network) {
    GameObject& object = overlayFullView(scene, root, name, colour);
    text(scene, object, "title", {0, 120}, title, 64);
    GameObject& close = widget(scene, object, closeName, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {200, 90});
    close.addComponent<Image>()->color = {0.9f, 0.9f, 0.95f, 1.0f};
    // The button keeps a reference to the network, so the network must outlive the page.
    close.addComponent<Button>()->onClick.add([&network] { network.closeScreen(); });
    auto closeText = text(scene, close, "close text", {0, 0}, "CLOSE", 34);
    closeText->color = {0.1f, 0.1f, 0.15f, 1.0f};
    // Pages start hidden; syncScreens() turns on the one that matches showing_.
    object.setActive(false);
    return object;
}

}  // namespace

// One random sequence serves both kinds of ad, so the same seed and the same order of finished
// loads give the same successes and failures within a build.
DemoAdNetwork::DemoAdNetwork(DemoAdSettings settings) : settings_(settings), random_(settings.seed) {}

DemoAdNetwork::~DemoAdNetwork() = default;

// The arguments are not used, and loading or showing does not wait for this call.
void DemoAdNetwork::start(const std::string&, const AdProperties&) { started_ = true; }

void DemoAdNetwork::addBannerListener(AdListenerKey key, AdListener l) {
    banner_.emplace_back(std::move(key), std::move(l));
}

void DemoAdNetwork::addInterstitialListener(AdListenerKey key, AdListener l) {
    interstitialListeners_.emplace_back(std::move(key), std::move(l));
}

void DemoAdNetwork::addRewardedVideoListener(AdListenerKey key, AdListener l) {
    rewardedListeners_.emplace_back(std::move(key), std::move(l));
}

void DemoAdNetwork::removeRewardedVideoListener(const AdListenerKey& key) {
    auto it = std::find_if(rewardedListeners_.begin(), rewardedListeners_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    // Only the first entry with the key goes; a listener added twice under it stays once.
    if (it != rewardedListeners_.end()) rewardedListeners_.erase(it);
}

void DemoAdNetwork::raise(const Listeners& listeners, const std::string& event, const std::string& message) {
    // Because of the copy, a listener removed during the round still hears this event, and one
    // added during it waits for the next.
    const Listeners copy = listeners;  // a listener may add or remove listeners
    for (const auto& entry : copy) entry.second(event, message);
}

void DemoAdNetwork::load(Slot& slot, const std::string& unit) {
    // A repeated request is dropped without an event and does not restart the wait. While an ad is
    // on screen its slot is no longer ready, so the next one can load behind it.
    if (slot.loading || slot.ready) return;  // one ad of a kind at a time
    slot.loading = true;
    slot.dueIn = settings_.loadSeconds;
    slot.unit = unit;
}

void DemoAdNetwork::finishLoad(Slot& slot, const Listeners& listeners, const char* kind) {
    // Cleared before the event goes out, so a listener that hears of a failure can request a new
    // load at once.
    slot.loading = false;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Messages name the kind of ad, never the unit: the game logs every event it hears.
    if (chance(random_) < settings_.fillRate) {
        // Set before the event, so a listener can show the ad straight from onAdLoaded. The draw
        // lies in [0, 1): a fill rate of 1 succeeds each time, 0 never does.
        slot.ready = true;
        raise(listeners, "onAdLoaded", kind);
    } else {
        raise(listeners, "onAdFailedToLoad", kind);
    }
}

void DemoAdNetwork::loadInterstitial(const std::string& unitId) { load(interstitial_, unitId); }

void DemoAdNetwork::loadRewardedVideo(const std::string& unitId) { load(rewarded_, unitId); }

void DemoAdNetwork::showInterstitial() {
    // A refused call raises no event and leaves a loaded ad ready for later.
    if (!interstitial_.ready || showing_ != Screen::None) return;
    interstitial_.ready = false;
    showing_ = Screen::Interstitial;
    raise(interstitialListeners_, "onAdOpened", "interstitial");
    syncScreens();
}

void DemoAdNetwork::showRewardedVideo() {
    if (!rewarded_.ready || showing_ != Screen::None) return;
    // Showing uses up the ad, so another needs a new load.
    rewarded_.ready = false;
    showing_ = Screen::RewardedVideo;
    videoLeft_ = settings_.videoSeconds;
    // Every showing starts its own countdown and can pay its own reward.
    rewardPaid_ = false;
    raise(rewardedListeners_, "onAdOpened", "rewarded");
    syncScreens();
}

// The banner skips the load delay and the fill rate, and the arguments are not used. Each call
// raises onAdLoaded again, even if the strip is already up.
void DemoAdNetwork::showBanner(const std::string&, BannerSize, BannerPosition, int, const std::string&) {
    bannerShown_ = true;
    raise(banner_, "onAdLoaded", "banner");
    syncScreens();
}

void DemoAdNetwork::closeScreen() {
    const Screen closing = showing_;
    // The state is cleared before the closing event, so a listener can open the next screen from
    // it. With no screen open, no event is raised.
    showing_ = Screen::None;
    syncScreens();
    if (closing == Screen::Interstitial) raise(interstitialListeners_, "onAdClosed", "interstitial");
    // Closing early raises this event too; only an earlier onRewarded tells that the video ran to
    // its end.
    if (closing == Screen::RewardedVideo) raise(rewardedListeners_, "onAdClosed", "defaultVideo");
}

void DemoAdNetwork::advance(double realSeconds) {
    struct Kind {
        Slot* slot;
        const Listeners* listeners;
        const char* name;
    };
    // The wait counts down only in slots that are loading, and the result comes in the first call
    // that brings it to zero or below.
    for (const Kind& kind : {Kind{&interstitial_, &interstitialListeners_, "interstitial"},
                             Kind{&rewarded_, &rewardedListeners_, "rewarded"}}) {
        if (!kind.slot->loading) continue;
        kind.slot->dueIn -= realSeconds;
        if (kind.slot->dueIn <= 0.0) finishLoad(*kind.slot, *kind.listeners, kind.name);
    }
    if (showing_ == Screen::RewardedVideo && !rewardPaid_) {
        // Clamping makes the test for exactly zero reliable: 0.3 s left and a step of 0.5 s give
        // 0, not -0.2.
        videoLeft_ = std::max(0.0, videoLeft_ - realSeconds);
        if (videoLeft_ == 0.0) {
            // Set before the event, so the reward is paid once per showing. The screen stays open
            // until closeScreen().
            rewardPaid_ = true;
            raise(rewardedListeners_, "onRewarded", "1");
        }
    }
    syncScreens();
}

// Brings the drawn screens in line with the state, building them on first need. It runs on every
// advance(), so an overlay that could not be made or was destroyed is tried again.
void DemoAdNetwork::syncScreens() {
    if (!runtime_) return;
    auto overlay = overlay_.lock();
    if (!overlay || overlay->isDestroyed()) {
        GameObject* made = makeOverlayRoot(*runtime_, "Demo ads", 1000);  // above every screen of the game
        if (!made) return;                                                // drawn from the first scene on
        GameObject& root = *made;
        Scene* scene = root.scene();
        GameObject& strip = widget(*scene, root, "demo banner", {0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 0}, {0, 48});
        auto stripImage = strip.addComponent<Image>();
        stripImage->color = {0.95f, 0.85f, 0.25f, 0.92f};
        stripImage->raycastTarget = false;  // a demo: it never takes the player's presses
        auto stripText = text(*scene, strip, "banner text", {0, 0}, "DEMO AD  -  Colour Flight", 26);
        stripText->color = {0.1f, 0.1f, 0.1f, 1.0f};
        strip.setActive(false);
        page(*scene, root, "demo interstitial", {0.12f, 0.1f, 0.3f, 1.0f}, "DEMO INTERSTITIAL", "btnCloseAd", *this);
        GameObject& video =
            page(*scene, root, "demo video", {0.05f, 0.2f, 0.25f, 1.0f}, "DEMO VIDEO", "btnCloseVideo", *this);
        // Held weakly, since the label belongs to the overlay and goes with it.
        countdownLabel_ = text(*scene, video, "countdown", {0, -20}, "", 40);
        runtime_->scenes().keepAlive(root);
        overlay = root.shared();
        overlay_ = overlay;
    }
    overlay->findChild("demo banner")->setActive(bannerShown_);
    overlay->findChild("demo interstitial")->setActive(showing_ == Screen::Interstitial);
    overlay->findChild("demo video")->setActive(showing_ == Screen::RewardedVideo);
    // Seconds are rounded up: 4.2 left shows 5, and the text does not reach 0 before the reward is
    // paid.
    if (auto label = countdownLabel_.lock()) {
        label->text = rewardPaid_ ? "Reward earned - close to collect"
                                  : "Reward in " + std::to_string(static_cast<int>(std::ceil(videoLeft_))) + " s";
    }
}

}  // namespace cf
