#pragma once
// The advertising service behind the game's ad calls: banner, interstitial and
// rewarded video, with event listeners per kind. Events are (name, message) pairs;
// the game compares "onAdClosed", "onRewarded" with "1", and "defaultVideo".
// Implementations: the demo network of the simulated phone, a service that never
// has an ad (desktop), and scripted doubles in tests.
#include <functional>
#include <string>

namespace cf {

using AdListener = std::function<void(const std::string& event, const std::string& message)>;

// Who registered a listener, so that an equal one can be removed later: the
// target object (nullptr for class-wide handlers) and the operation's name.
struct AdListenerKey {
    const void* target = nullptr;
    std::string operation;
    bool operator==(const AdListenerKey&) const = default;
};

struct AdProperties {
    bool testMode = false;
};

enum class BannerSize { Smart };
enum class BannerPosition { BottomCenter };

class AdService {
public:
    virtual ~AdService() = default;

    virtual void start(const std::string& applicationId, const AdProperties& properties) = 0;

    virtual void addBannerListener(AdListenerKey key, AdListener listener) = 0;
    virtual void addInterstitialListener(AdListenerKey key, AdListener listener) = 0;
    virtual void addRewardedVideoListener(AdListenerKey key, AdListener listener) = 0;
    virtual void removeRewardedVideoListener(const AdListenerKey& key) = 0;

    // Loads run in the background; readiness shows in the matching query.
    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;  // "onAdClosed" follows when the player closes it

    virtual void loadRewardedVideo(const std::string& unitId) = 0;
    virtual bool isRewardedVideoReady() const = 0;
    // ("onRewarded", "1") once the reward is earned, ("onAdClosed", "defaultVideo") at the close.
    virtual void showRewardedVideo() = 0;

    virtual void showBanner(const std::string& unitId, BannerSize size, BannerPosition position, int verticalMargin,
                            const std::string& instanceName) = 0;

    // Engine side: called once a frame with the real time passed, for services whose
    // loads and screens run on a clock of their own.
    virtual void advance(double /*realSeconds*/) {}
};

// No ad network: every load leaves the ads "not ready", so nothing is ever shown.
class NoAdService final : public AdService {
public:
    void start(const std::string&, const AdProperties&) override {}
    void addBannerListener(AdListenerKey, AdListener) override {}
    void addInterstitialListener(AdListenerKey, AdListener) override {}
    void addRewardedVideoListener(AdListenerKey, AdListener) override {}
    void removeRewardedVideoListener(const AdListenerKey&) override {}
    void loadInterstitial(const std::string&) override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override {}
    void loadRewardedVideo(const std::string&) override {}
    bool isRewardedVideoReady() const override { return false; }
    void showRewardedVideo() override {}
    void showBanner(const std::string&, BannerSize, BannerPosition, int, const std::string&) override {}
};

}  // namespace cf
