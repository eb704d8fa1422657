/*
 * Turns start, load and show requests into text lines in one list, so a test can compare what was
 * asked for and in which order. Loading does not touch the ready flags: the test sets them, and
 * showing a full-screen ad clears its flag, so it must be set again before the next one. Listeners
 * are kept apart by ad kind and run only inside the raise methods, in the order they were added.
 */
#pragma once
// An ad service for tests: records every call, and has an ad ready only when the
// test says so. Raising events calls the registered listeners like a real network.
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_service.h"

namespace cf::test {

class ScriptedAds final : public AdService {
public:
    std::vector<std::string> calls;  // "start appId", "loadInterstitial unit", "showBanner unit ...", ...
    bool interstitialReady = false;
    bool rewardedReady = false;

    void start(const std::string& appId, const AdProperties& p) override {
        calls.push_back("start " + appId + (p.testMode ? " test" : ""));
    }
    void addBannerListener(AdListenerKey key, AdListener l) override {
        banner.emplace_back(std::move(key), std::move(l));
    }
    void addInterstitialListener(AdListenerKey key, AdListener l) override {
        interstitial.emplace_back(std::move(key), std::move(l));
    }
    void addRewardedVideoListener(AdListenerKey key, AdListener l) override {
        rewarded.emplace_back(std::move(key), std::move(l));
    }
    void removeRewardedVideoListener(const AdListenerKey& key) override {
        // Drops only the first registration under the key; a second one under the same key stays.
        // Erasing invalidates the iterator, so the loop has to end there. An unknown key changes
        // nothing.
        for (auto it = rewarded.begin(); it != rewarded.end(); ++it)
            if (it->first == key) {
                rewarded.erase(it);
                return;
            }
    }
    void loadInterstitial(const std::string& unit) override { calls.push_back("loadInterstitial " + unit); }
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override {
        calls.push_back("showInterstitial");
        interstitialReady = false;
    }
    void loadRewardedVideo(const std::string& unit) override { calls.push_back("loadRewardedVideo " + unit); }
    bool isRewardedVideoReady() const override { return rewardedReady; }
    void showRewardedVideo() override {
        calls.push_back("showRewardedVideo");
        rewardedReady = false;
    }
    void showBanner(const std::string& unit, BannerSize, BannerPosition, int margin, const std::string& name) override {
        calls.push_back("showBanner " + unit + " bottom-centre margin " + std::to_string(margin) + " " + name);
    }

    // Compares whole lines, so a load is counted only when its unit is given too.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    void raiseInterstitial(const std::string& event, const std::string& message) {
        // Runs over a copy, because a listener may add or remove listeners while it is called,
        // which would invalidate the loop's iterators. One removed meanwhile still gets this
        // event.
        const auto copy = interstitial;
        for (auto& [key, l] : copy) l(event, message);
    }
    void raiseRewarded(const std::string& event, const std::string& message) {
        const auto copy = rewarded;
        for (auto& [key, l] : copy) l(event, message);
    }
    void raiseBanner(const std::string& event, const std::string& message) {
        const auto copy = banner;
        for (auto& [key, l] : copy) l(event, message);
    }

    std::vector<std::pair<AdListenerKey, AdListener>> banner, interstitial, rewarded;
};

}  // namespace cf::test
