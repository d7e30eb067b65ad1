#pragma once
// The ad-mediation service: interstitial, rewarded and banner units, their callbacks and impression
// revenue, and the consent-management service that decides whether ads may be requested. The stand-ins
// are scriptable: a load is answered only when a test or host says so, so with no network no ad loads.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"

namespace services::ads {

#define THORNVALE_AD_FORMATS(X) X(Interstitial, 0) X(Rewarded, 1) X(Banner, 2) X(MRec, 3)
THORNVALE_ENUM(AdFormat, int, THORNVALE_AD_FORMATS)

struct AdImpression {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

// Every callback of the service; the manager overrides those it needs. Called on the main thread.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnSdkInitialised() {}
    virtual void OnInterstitialLoaded() {}
    virtual void OnInterstitialLoadFailed() {}
    virtual void OnInterstitialDisplayed() {}
    virtual void OnInterstitialClicked() {}
    virtual void OnInterstitialDisplayFailed() {}
    virtual void OnInterstitialHidden() {}
    virtual void OnRewardedLoaded() {}
    virtual void OnRewardedLoadFailed() {}
    virtual void OnRewardedDisplayed() {}
    virtual void OnRewardedClicked() {}
    virtual void OnRewardedDisplayFailed() {}
    virtual void OnRewardedHidden() {}
    virtual void OnRewardedReceivedReward() {}
    virtual void OnRevenuePaid(AdFormat, const AdImpression&) {}
};

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;
    virtual void AddListener(IAdListener* listener) = 0;
    virtual void RemoveListener(IAdListener* listener) = 0;
    virtual void SetVerboseLogging(bool on) = 0;
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void Initialize() = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement) = 0;
    virtual void LoadRewarded(std::string_view adUnitId) = 0;
    virtual void ShowRewarded(std::string_view adUnitId, std::string_view placement) = 0;
    virtual void CreateBanner(std::string_view adUnitId) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    virtual void SetCreativeDebuggerEnabled(bool on) = 0;
};

// Records every call; the Fire... operations play the service's callbacks to the listeners.
class AdMediationStandIn final : public IAdMediationService {
public:
    void AddListener(IAdListener* listener) override { _listeners.push_back(listener); }
    void RemoveListener(IAdListener* listener) override { std::erase(_listeners, listener); }
    void SetVerboseLogging(bool on) override { Record(on ? "SetVerboseLogging true" : "SetVerboseLogging false"); }
    void SetSdkKey(std::string_view key) override { Record("SetSdkKey " + std::string(key.empty() ? "" : "(set)")); }
    void Initialize() override { Record("Initialize"); }
    void SetUserId(std::string_view id) override { userId = id; Record("SetUserId"); }
    void LoadInterstitial(std::string_view unit) override { Record("LoadInterstitial " + std::string(unit)); }
    void ShowInterstitial(std::string_view unit, std::string_view placement) override {
        Record("ShowInterstitial " + std::string(unit) + " " + std::string(placement));
    }
    void LoadRewarded(std::string_view unit) override { Record("LoadRewarded " + std::string(unit)); }
    void ShowRewarded(std::string_view unit, std::string_view placement) override {
        Record("ShowRewarded " + std::string(unit) + " " + std::string(placement));
    }
    void CreateBanner(std::string_view unit) override { Record("CreateBanner " + std::string(unit)); }
    void ShowBanner(std::string_view unit) override { Record("ShowBanner " + std::string(unit)); }
    void HideBanner(std::string_view unit) override { Record("HideBanner " + std::string(unit)); }
    void SetCreativeDebuggerEnabled(bool on) override { creativeDebugger = on; }

    template <typename F>
    void Fire(F&& call) {
        std::vector<IAdListener*> listeners = _listeners;
        for (IAdListener* listener : listeners) call(*listener);
    }
    [[nodiscard]] const std::vector<std::string>& Calls() const { return _calls; }
    [[nodiscard]] int CallCount(std::string_view prefix) const {
        return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [prefix](const std::string& c) {
            return c.starts_with(prefix);
        }));
    }
    void ClearCalls() { _calls.clear(); }
    [[nodiscard]] std::size_t ListenerCount() const { return _listeners.size(); }

    std::string userId;
    bool creativeDebugger = false;

private:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    std::vector<IAdListener*> _listeners;
    std::vector<std::string> _calls;
};

class IConsentService {
public:
    using Done = std::function<void(int errorCode, const std::string& errorMessage)>;  // code 0: no error
    virtual ~IConsentService() = default;
    [[nodiscard]] virtual bool CanRequestAds() const = 0;
    virtual void UpdateConsentInfo(Done done) = 0;
    virtual void LoadAndShowFormIfRequired(Done done) = 0;
};

// Asks nobody: ads may not be requested until the information is updated, which succeeds at once with
// no form to show. A test can make either step fail or stay unanswered.
class ConsentStandIn final : public IConsentService {
public:
    bool canRequestAds = false;
    int updateErrorCode = 0;
    int formErrorCode = 0;
    bool silent = false;

    [[nodiscard]] bool CanRequestAds() const override { return canRequestAds; }
    void UpdateConsentInfo(Done done) override {
        if (silent) return;
        if (done) done(updateErrorCode, updateErrorCode == 0 ? "" : "consent information unavailable");
    }
    void LoadAndShowFormIfRequired(Done done) override {
        if (silent) return;
        if (formErrorCode == 0) canRequestAds = true;
        if (done) done(formErrorCode, formErrorCode == 0 ? "" : "consent form failed");
    }
};

}  // namespace services::ads
