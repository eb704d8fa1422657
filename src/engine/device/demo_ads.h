#pragma once
// The demo ad network of the simulated phone: ads load after a short delay and
// sometimes fail (the fill rate), so "not ready" happens for real. Its screens are
// drawn by the game's own UI on a canvas above everything, kept alive across
// scene loads: a banner strip at the bottom centre, a full-screen interstitial
// with a close button, and a rewarded video with a visible countdown that pays
// ("onRewarded", "1") once it has run out; closing it raises ("onAdClosed",
// "defaultVideo"). Nothing here touches the game's time scale: the screens run on
// real time, and the run stays frozen or paused as the game left it.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_service.h"

namespace cf {

class Runtime;
class GameObject;
class Label;

struct DemoAdSettings {
    double loadSeconds = 1.0;   // from a load request to ready (or failed)
    double fillRate = 1.0;      // chance that a load succeeds, 0..1
    double videoSeconds = 5.0;  // rewarded-video countdown
    std::uint64_t seed = 7;
};

class DemoAdNetwork final : public AdService {
public:
    explicit DemoAdNetwork(DemoAdSettings settings = {});
    ~DemoAdNetwork() override;

    // The engine whose scenes show the ad screens; without it ads still load,
    // show and raise their events, only nothing is drawn.
    void attach(Runtime& runtime) { runtime_ = &runtime; }

    void start(const std::string& applicationId, const AdProperties& properties) override;
    void addBannerListener(AdListenerKey key, AdListener listener) override;
    void addInterstitialListener(AdListenerKey key, AdListener listener) override;
    void addRewardedVideoListener(AdListenerKey key, AdListener listener) override;
    void removeRewardedVideoListener(const AdListenerKey& key) override;
    void loadInterstitial(const std::string& unitId) override;
    bool isInterstitialReady() const override { return interstitial_.ready; }
    void showInterstitial() override;
    void loadRewardedVideo(const std::string& unitId) override;
    bool isRewardedVideoReady() const override { return rewarded_.ready; }
    void showRewardedVideo() override;
    void showBanner(const std::string& unitId, BannerSize size, BannerPosition position, int verticalMargin,
                    const std::string& instanceName) override;
    void advance(double realSeconds) override;

    enum class Screen { None, Interstitial, RewardedVideo };
    Screen showing() const { return showing_; }
    double videoSecondsLeft() const { return videoLeft_; }
    bool bannerShown() const { return bannerShown_; }
    bool started() const { return started_; }
    void closeScreen();  // the close button of the screen on top

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        double dueIn = 0.0;
        std::string unit;
    };
    using Listeners = std::vector<std::pair<AdListenerKey, AdListener>>;
    void raise(const Listeners& listeners, const std::string& event, const std::string& message);
    void load(Slot& slot, const std::string& unit);
    void finishLoad(Slot& slot, const Listeners& listeners, const char* kind);
    void syncScreens();

    DemoAdSettings settings_;
    std::mt19937_64 random_;
    Runtime* runtime_ = nullptr;
    bool started_ = false;
    Listeners banner_, interstitialListeners_, rewardedListeners_;
    Slot interstitial_, rewarded_;
    Screen showing_ = Screen::None;
    double videoLeft_ = 0.0;
    bool rewardPaid_ = false;
    bool bannerShown_ = false;
    std::weak_ptr<GameObject> overlay_;  // the kept-alive canvas of the screens
    std::weak_ptr<Label> countdownLabel_;
};

}  // namespace cf
