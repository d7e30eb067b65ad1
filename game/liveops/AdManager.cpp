/*
 * Runs the game's ads from consent and SDK start-up to showing, rewarding and reporting. StartUp
 * initialises the mediation service, whose callbacks arrive at the nested Listener; it loads ads,
 * keeps the availability flags and reloads after each ad. Show requests check those flags and
 * leave their callbacks and placement in static fields, which the Listener reads when the ad
 * opens, fails or closes. One set of fields serves both ad kinds, so an interstitial can stand in
 * for a rewarded ad and still pay the reward. Event order matters, since reports read these fields
 * before they are cleared.
 */
#include "game/liveops/AdManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/FightArea.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/MasterManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AdIntegration.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "game/liveops/RateMe.h"
#include "game/progression/Level.h"
#include "game/progression/LevelManager.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/attribution/IAttributionService.h"
#include "services/remoteconfig/IRemoteConfigService.h"

using services::ads::AdFormat;
using services::ads::AdImpression;

namespace {

constexpr std::string_view Tag = "AdManager";
constexpr std::string_view InstanceIdKey = "remote_config_instance_id";
constexpr std::string_view AnalyticsUserIdKey = "event_analytics_user_id";

ISaveManager& Store() { return MasterManager::SaveManager(); }
// The one clock for cooldown and daily window: local time with its kind set to Unspecified. Take
// new ad times from here too, so that compared values are on the same footing.
engine::DateTime Now() { return engine::SystemClock::Current().LocalNow().SpecifyKind(engine::DateTimeKind::Unspecified); }
IRemoteConfig& Remote() { return AnalyticsManager::RemoteConfig(); }
// In seconds, and read from remote settings at each use, so a changed setting applies from the
// next time a cooldown is set.
float Cooldown() { return Remote().GetFloat(RemoteParameter::InterstitialAdsCooldown); }

// Without a level manager the index is 0, so callers need no null check.
int CampaignLevelIndex() {
    ::LevelManager* levels = MasterManager::LevelManager();
    return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
}

// The index of the level just fought, plus one.
int FoughtLevelNumber() {
    // A level with index 4 gives 5. If the master, the fight area or its level is missing, the
    // campaign level index is used instead, with nothing added.
    if (MasterManager* master = MasterManager::Instance()) {
        if (const ::FightArea* area = master->fightArea.Get()) {
            if (const Level* level = area->CurrentLevel()) return level->levelIndex + 1;
        }
    }
    return CampaignLevelIndex();
}

AdType Kind(bool rewarded) { return rewarded ? AdType::REWARDED : AdType::INTERSTITIAL; }

// The ad type sent is "RV" whatever ad played, so call this for rewarded views only, including an
// interstitial that replaced one.
void AppEvent(std::string_view name) {
    AnalyticsManager::LogAppEvent(name, 0.0f,
                                  {{"fb_level", std::to_string(CampaignLevelIndex())}, {"fb_ad_type", "RV"}});
}

// Reads the last placement at the moment of the call, so it has to run before that field is
// cleared.
void RewardedWatched(std::string_view placementType) {
    AnalyticsManager::SendDDNAEvent("rewardedAdWatched",
                                    engine::Json{{"adCompletionStatus", "COMPLETED"},
                                                 {"adProvider", services::LiveServices::Settings().adProviderName},
                                                 {"placementId", AdManager::LastPlacementShown()},
                                                 {"placementType", std::string(placementType)}},
                                    true);
}

// Undoes the pause made when an ad opened. The scale is set to 1 outright, not to the value it had
// before the ad.
void ResumeAfterAd() {
    engine::Time::SetTimeScale(1.0f);
    engine::Audio::Player().ResumeCategory("", 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- mediation callbacks

class AdManager::Listener final : public services::ads::IAdListener {
public:
    // The manager owns its listener through a unique_ptr, so the reference stays valid for as long
    // as the listener exists.
    explicit Listener(AdManager& owner) : _owner(owner) {}

    // Loading waits for this callback because the SDK must be ready first. Each load that follows
    // is triggered by an ad closing, failing to show or failing to load.
    void OnSdkInitialised() override {
        LoadInterstitial();
        LoadRewardedAd();
        services::ads::IAdMediationService& ads = services::LiveServices::Ads();
        ads.CreateBanner(BannerUnit());
        ads.SetCreativeDebuggerEnabled(false);
        (void)AdIntegration::Instance().Init(AdIntegration::BannerEventCallbacks::LOADED,
                                             AdIntegration::InterstitialEventCallbacks::DISPLAYED,
                                             AdIntegration::RewardEventCallbacks::RECEIVED_REWARD);
    }
    void OnInterstitialLoaded() override { InterstitialAdAvailable = true; }
    void OnInterstitialLoadFailed() override {
        InterstitialAdAvailable = false;
        // A failed load is tried again after a pause, and again after each further failure, with
        // no limit on the number of tries.
        _owner.StartRoutine(LoadAfter(&_owner, true, LoadRetrySeconds));
    }
    void OnInterstitialDisplayed() override {
        engine::Time::SetTimeScale(0.0f);
        // A waiting reward means that this interstitial replaces a rewarded ad, so it is reported
        // as REWARDED.
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, Kind(HasCachedReward()), AdCompletionStatus::STARTED);
    }
    void OnInterstitialClicked() override { Logger::DebugLog(Tag, "Interstitial clicked."); }
    void OnInterstitialDisplayFailed() override {
        // Sent before FailRewarded, which drops the cached callbacks; afterwards a replaced
        // rewarded ad would be reported as a plain interstitial.
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, Kind(HasCachedReward()), AdCompletionStatus::FAILED);
        InterstitialAdAvailable = false;
        if (HasCachedReward()) FailRewarded();
        LoadInterstitial();
    }
    // Closing an interstitial has two outcomes. With a reward waiting it counts as a completed
    // rewarded view, so the callback is scheduled and the rewarded events are sent; otherwise only
    // the end is reported. Either way the next interstitial is loaded.
    void OnInterstitialHidden() override {
        ResumeAfterAd();
        InterstitialAdAvailable = false;
        // Restarts the cooldown from the moment of closing, replacing the one set at showing. With
        // a 60 s cooldown, an ad shown at 12:00:00 and closed at 12:00:30 blocks the next until
        // 12:01:30.
        _nextInterstitial = Now().AddSeconds(Cooldown());
        if (HasCachedReward()) {
            // This only schedules the reward. The callbacks stay cached until the next frame, and
            // the reports below still find the placement.
            GiveRewardNextFrame();
            AnalyticsManager::AddToRVsWatched(1);
            AnalyticsManager::SendConfigServiceEvent("AdImpression");
            RewardedWatched("Interstitial");
            AppEvent("AdImpression");
            AnalyticsManager::OnRewardedAdWatch(services::LiveServices::Settings().substituteRewardedLabel);
            AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::ENDED);
            AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::REWARDED);
            // Cleared last, since the reports above carry the placement.
            _lastPlacementShown.clear();
        } else {
            AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::INTERSTITIAL, AdCompletionStatus::ENDED);
        }
        LoadInterstitial();
    }
    void OnRewardedLoaded() override { RewardedAdAvailable = true; }
    void OnRewardedLoadFailed() override {
        RewardedAdAvailable = false;
        _owner.StartRoutine(LoadAfter(&_owner, false, LoadRetrySeconds));
    }
    void OnRewardedDisplayed() override {
        engine::Time::SetTimeScale(0.0f);
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::STARTED);
        AnalyticsManager::SendConfigServiceEvent("AdImpression");
    }
    void OnRewardedClicked() override {
        AppEvent("AdClick");
        AnalyticsManager::SendConfigServiceEvent("AdClick");
    }
    void OnRewardedDisplayFailed() override {
        RewardedAdAvailable = false;
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::FAILED);
        // Runs the caller's failure callback before the reload, so a caller that asks again at
        // once finds the rewarded flag still false.
        FailRewarded();
        LoadRewardedAd();
    }
    // Gives no reward: closing the ad does not prove that it was watched. The reward comes from
    // OnRewardedReceivedReward.
    void OnRewardedHidden() override {
        ResumeAfterAd();
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::ENDED);
        LoadRewardedAd();
    }
    void OnRewardedReceivedReward() override {
        // With nobody waiting there is no callback to run, and counting the view would add to the
        // player's total and the analytics for no request.
        if (!HasCachedReward()) {
            Logger::DebugLog(Tag, "A reward was reported with no rewarded request waiting; ignored.");
            return;
        }
        // A remote switch lets a watched rewarded ad also push back the next interstitial by a
        // full cooldown.
        if (Remote().GetBool(RemoteParameter::RefreshInterstitialOnRW)) _nextInterstitial = Now().AddSeconds(Cooldown());
        RewardedWatched("RV");
        AnalyticsManager::SendAdWatchEvent(_lastPlacementShown, AdType::REWARDED, AdCompletionStatus::REWARDED);
        AnalyticsManager::AddToRVsWatched(1);
        AppEvent("AdImpression");
        AnalyticsManager::OnRewardedAdWatch(RewardedUnit());
        GiveRewardNextFrame();
    }
    // Every format is passed on to analytics and attribution; only the log line is limited to
    // rewarded ads. The currency is sent as USD in both reports.
    void OnRevenuePaid(AdFormat format, const AdImpression& impression) override {
        if (format == AdFormat::Rewarded) {
            Logger::DebugLog(Tag, fmt::format("Rewarded ad revenue paid: {}", impression.revenue));
        }
        const services::ServiceSettings& settings = services::LiveServices::Settings();
        services::LiveServices::Recorder().Record(
            services::analytics::AnalyticsChannel::ConfigService, "ad_impression",
            engine::Json{{"ad_platform", settings.adProviderName},
                         {"ad_source", impression.networkName},
                         {"ad_unit_name", impression.adUnitId},
                         {"ad_format", std::string(engine::EnumName(format))},
                         {"value", impression.revenue},
                         {"currency", "USD"}});
        services::LiveServices::Attribution().TrackAdRevenue(settings.adRevenueSourceName, impression.revenue, "USD",
                                                             impression.networkName, impression.adUnitId,
                                                             impression.placement);
    }

private:
    AdManager& _owner;
};

// ---------------------------------------------------------------- life cycle

AdManager::AdManager() : _listener(std::make_unique<Listener>(*this)) {}
// The mediation service was given a raw pointer to the listener. It must be withdrawn before the
// unique_ptr frees the listener, or the service would call into freed memory.
AdManager::~AdManager() {
    if (_listening) services::LiveServices::Ads().RemoveListener(_listener.get());
}

// Static fields outlive the manager object, so a restarted game would otherwise begin with the old
// flags, callbacks and cooldown. Add any new static state here as well.
void AdManager::ResetForNewBoot() {
    NoAds = HasSeenRateMe = HasSeenAdWarning = false;
    RewardedAdAvailable = InterstitialAdAvailable = BannerAdShowing = false;
    ignoreAdStops = false;
    _cachedSuccess = nullptr;
    _cachedFailure = nullptr;
    _lastPlacementShown.clear();
    _nextInterstitial = engine::DateTime::MinValue();
    _firstInterstitialToday = engine::DateTime::MinValue();
    _onBannerToggled.Clear();
    _rateMe = nullptr;
    RewardedRequests().clear();
}

void AdManager::Awake() {
    const services::ServiceSettings& settings = services::LiveServices::Settings();
    // Values already set on the component win; settings fill only the empty ones.
    if (adSdkKey.empty()) adSdkKey = settings.adSdkKey;
    if (InterstitialAdUnitId.empty()) InterstitialAdUnitId = settings.interstitialAdUnitId;
    if (RewardedAdUnitId.empty()) RewardedAdUnitId = settings.rewardedAdUnitId;
    if (BannerAdUnitId.empty()) BannerAdUnitId = settings.bannerAdUnitId;
    const std::string saved = Store().GetString(SavedValueName::FirstInterstitialToday);
    std::optional<engine::DateTime> start = saved.empty() ? std::nullopt : engine::DateTime::TryParse(saved);
    // A missing or unreadable date becomes exactly one day ago. That makes the 24-hour window
    // count as over, so the daily limit does not apply and the first ad shown opens a new window.
    _firstInterstitialToday = start ? *start : Now().AddDays(-1.0);
}

void AdManager::OnEnable() {
    // Keeps the listener from being added twice, which matters because OnDisable removes it once.
    if (_listening) return;
    services::LiveServices::Ads().AddListener(_listener.get());
    _listening = true;
}

void AdManager::OnDisable() {
    if (!_listening) return;
    services::LiveServices::Ads().RemoveListener(_listener.get());
    _listening = false;
}

// Tells StartUp that the game's frame loop has reached this object.
void AdManager::Update() { _updatedOnce = true; }

void AdManager::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(StartUp(this));
}

// Restores the saved flags, waits for the first Update, asks for consent if it is needed and then
// starts the SDK. The order counts: ads are not requested until the consent step has answered or
// timed out.
engine::Routine AdManager::StartUp(AdManager* self) {
    ISaveManager& save = Store();
    NoAds = save.GetBool(SavedValueName::NoAds);
    // Starts a cooldown at boot, so no interstitial passes HasAdStop during the first cooldown
    // period unless the stops are ignored.
    _nextInterstitial = Now().AddSeconds(Cooldown());
    HasSeenRateMe = save.GetBool(SavedValueName::HasSeenRateMe);
    HasSeenAdWarning = save.GetBool(SavedValueName::HasSeenAdWarning);
    _rateMe = self->GetGameObject().GetComponent<RateMe>();
    if (_rateMe != nullptr) {
        _rateMe->InitRateMe();
    } else {
        Logger::DebugLogError(*self, "You need to add a RateMe component to the same object as AdManager.");
    }
    while (!self->_updatedOnce) co_await engine::WaitForSecondsRealtime(0.1f);

    services::ads::IConsentService& consent = services::LiveServices::Consent();
    if (!consent.CanRequestAds()) {
        // Shared with the callback, because an answer may come after the timeout, when this
        // routine has moved on and its locals may be gone.
        auto done = std::make_shared<bool>(false);
        UpdateConsentManagement([done] { *done = true; });
        float waited = 0.0f;
        while (!*done) {
            // Counts 0.1 s per wait instead of measuring the clock, so on slow frames the real
            // wait can be somewhat longer than the limit.
            if (waited >= ConsentTimeoutSeconds) {
                Logger::DebugLogWarning(*self, fmt::format("The consent service did not answer within {:g} s; "
                                                           "going on without its answer.", ConsentTimeoutSeconds));
                break;
            }
            co_await engine::WaitForSecondsRealtime(0.1f);
            waited += 0.1f;
        }
    }

    services::ads::IAdMediationService& ads = services::LiveServices::Ads();
    // Marks the manager ready before the SDK is. Code that waits for the manager can go on, but
    // must still check the availability flags before counting on an ad.
    self->SetInitialised();
    ads.SetVerboseLogging(true);
    ads.SetSdkKey(self->adSdkKey);
    // The key must be set before this call. The outcome arrives later, in the listener's
    // OnSdkInitialised.
    ads.Initialize();
    self->StartRoutine(AdUserIdRoutine(self));
    services::LiveServices::Attribution().SetMeasurementConsent(true);
}

void AdManager::UpdateConsentManagement(Callback onComplete) {
    // The nested callbacks share one copy of the completion. It runs once on each path: after an
    // info error, a form error or a finished form. An empty completion is allowed and skipped.
    auto complete = std::make_shared<Callback>(std::move(onComplete));
    services::ads::IConsentService& consent = services::LiveServices::Consent();
    consent.UpdateConsentInfo([complete](int code, const std::string& message) {
        if (code != 0) {
            Logger::DebugLogError(Tag, fmt::format("Consent error received in {}: [Error {}] {}", "OnConsentInfoUpdated",
                                                   code, message));
            if (*complete) (*complete)();
            return;
        }
        services::LiveServices::Consent().LoadAndShowFormIfRequired([complete](int formCode, const std::string& text) {
            if (formCode != 0) {
                Logger::DebugLogError(Tag, fmt::format("Consent gathering error received during {}: [Error {}] {}",
                                                       "LoadAndShowConsentFormIfRequired", formCode, text));
            } else {
                Logger::DebugLog(Tag, "Consent has been gathered.");
            }
            if (*complete) (*complete)();
        });
    });
}

// Builds the user id for the ad service from two ids that arrive separately. Instance "abc" and
// user "42" give "abc__42"; without an instance id the marker from the settings takes the first
// place. A failed lookup is logged and does not stop the rest.
engine::Routine AdManager::AdUserIdRoutine(AdManager* self) {
    while (!AnalyticsManager::ConfigServiceInitialised()) co_await engine::NextFrame();
    std::string instanceId;
    try {
        std::string error;
        std::optional<std::string> id = services::LiveServices::RemoteConfig().AnalyticsInstanceId(error);
        if (id) {
            instanceId = *id;
        } else {
            Logger::DebugLogWarning(*self, "Could not read the analytics instance id: " + error);
        }
    } catch (const std::exception& e) {
        Logger::DebugLogError(*self, std::string("Could not read the analytics instance id: ") + e.what());
        instanceId.clear();
    }
    // Captures the instance id by value, since the answer may come after this routine has ended.
    AnalyticsManager::FetchAnalyticsUserId([instanceId](const std::string& userId) {
        services::attribution::IAttributionService& attribution = services::LiveServices::Attribution();
        std::string adUserId;
        if (!instanceId.empty()) {
            attribution.AddCallbackParameter(InstanceIdKey, instanceId);
            adUserId = instanceId + "__" + userId;
        } else {
            adUserId = services::LiveServices::Settings().adUserIdMarker + "__" + userId;
        }
        // The separator keeps the joined text from ever being empty, so the case with neither id
        // has to be cleared by hand for the check below to catch it.
        if (userId.empty() && instanceId.empty()) adUserId.clear();
        if (adUserId.empty()) {
            Logger::DebugLogError(Tag, "The ad user id is empty; it is not set.");
        } else {
            services::LiveServices::Ads().SetUserId(adUserId);
        }
        attribution.AddCallbackParameter(AnalyticsUserIdKey, userId);
    });
}

// ---------------------------------------------------------------- units and loading

std::string AdManager::InterstitialUnit() {
    // Static callers may run before an instance exists; the unit from the settings is used then.
    return HasInstance() ? Instance()->InterstitialAdUnitId : services::LiveServices::Settings().interstitialAdUnitId;
}
std::string AdManager::RewardedUnit() {
    return HasInstance() ? Instance()->RewardedAdUnitId : services::LiveServices::Settings().rewardedAdUnitId;
}
std::string AdManager::BannerUnit() {
    return HasInstance() ? Instance()->BannerAdUnitId : services::LiveServices::Settings().bannerAdUnitId;
}

void AdManager::LoadInterstitial() {
    // Cleared before the request, so that a loaded callback arriving during the call is not
    // overwritten.
    InterstitialAdAvailable = false;
    services::LiveServices::Ads().LoadInterstitial(InterstitialUnit());
}

void AdManager::LoadRewardedAd() {
    RewardedAdAvailable = false;
    services::LiveServices::Ads().LoadRewarded(RewardedUnit());
}

engine::Routine AdManager::LoadAfter(AdManager*, bool interstitial, float seconds) {
    // Waits in real time because an ad sets the game's time scale to 0, which would hold up a
    // scaled wait.
    co_await engine::WaitForSecondsRealtime(seconds);
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardedAd();
    }
}

// ---------------------------------------------------------------- interstitials

int AdManager::InterstitialsShownToday() { return Store().GetInt(SavedValueName::InterstitialsShownToday); }

// Returns true at the first reason not to show an interstitial and logs that reason. It changes no
// state, so it can be asked repeatedly. The debug override skips every check, including the
// cooldown and the daily limit.
bool AdManager::HasAdStop() {
    if (ignoreAdStops) return false;
    auto stop = [](std::string_view why) {
        Logger::DebugLog(Tag, "Skipping Showing Interstitials due to " + std::string(why));
        return true;
    };
    IRemoteConfig& remote = Remote();
    if (!CanShowInterstitials()) return stop("CanShowInterstitials being False.");
    if (!remote.GetBool(RemoteParameter::InterstitialAdsOn)) return stop("being turned off by remote settings.");
    if (!ABTestingManager::InterstitialOn()) return stop("being turned off via ABTesting.");
    // The unlock level itself passes: with a setting of 5, index 4 is stopped and index 5 is not.
    if (CampaignLevelIndex() < remote.GetInt(RemoteParameter::InterstitialAdsLevelUnlock)) {
        return stop("campaign not high enough.");
    }
    if (remote.GetBool(RemoteParameter::InterstitialDisableOnPurchase) && Global::HasPurchasedAnything(Store())) {
        return stop("user purchasing something.");
    }
    const engine::DateTime now = Now();
    if (_nextInterstitial > now) return stop("a cooldown.");
    // The window runs 24 hours from its first ad, not from midnight. With a limit of 3 and a
    // window opened at 10:00, a fourth ad is stopped at 09:00 the next day but passes at 10:00,
    // although the stored count is still 3.
    const bool windowRunning = now - _firstInterstitialToday < engine::TimeSpan::FromHours(24.0);
    if (windowRunning && InterstitialsShownToday() >= remote.GetInt(RemoteParameter::InterstitialAdsPerDay)) {
        return stop("showing the days amount of them.");
    }
    return false;
}

void AdManager::TryShowInterstitial(const std::string& placement) {
    // Recorded before any check, so this list holds requests and not ads shown.
    interstitials.push_back(placement);
    IRemoteConfig& remote = Remote();
    if (remote.GetBool(RemoteParameter::WouldYouRather)) {
        const std::vector<int> levels = remote.GetJson<std::vector<int>>(RemoteParameter::WouldYouRather_ShowAfterLevels);
        // The popup replaces the direct ad only after the levels listed in remote settings; after
        // other levels the ad is shown at once.
        if (std::find(levels.begin(), levels.end(), FoughtLevelNumber()) != levels.end()) {
            ShowWouldYouRather(placement);
            return;
        }
    }
    ShowInterstitial(placement);
}

void AdManager::ShowWouldYouRather(const std::string& placement) {
    // Checked before offering the choice, so a player who would get no ad is not asked.
    // ShowInterstitial checks again later, as conditions may change while the popup is open.
    if (HasAdStop()) return;
    const bool starterPack = Remote().GetBool(RemoteParameter::WouldYouRather_StarterPack);
    PopupInfo info(PopupIDs::WouldYouRather, LocIDs::WouldYouRather_Title, LocIDs::None,
                   std::optional<std::string>(starterPack ? "StarterPackButton" : "VipButton"));
    info.buttonTexts = std::vector<LocIDs>{LocIDs::WouldYouRather_SeeAds, starterPack
                                                                               ? LocIDs::WouldYouRather_GetStarterPack
                                                                               : LocIDs::WouldYouRather_TryOneMonth};
    // Holds its own copy of the placement, because the popup runs it after this function has
    // returned.
    Callback show = [placement] { ShowInterstitial(placement); };
    Callback second;
    if (starterPack) {
        second = [show] {
            PopupInfo pack(PopupIDs::BeginnerPack);
            // The ad follows when the pack popup closes, so looking at the offer postpones the ad.
            // If the player bought something there, the checks in ShowInterstitial can still stop
            // it.
            pack.closePopupCallback = show;
            PopupManager::ShowOrEnqueuePopup(std::move(pack), false);
        };
    } else {
        second = [show] {
            // The screen is handed the ad callback to run when it is done. If no screen has been
            // hooked up, the ad is shown directly so that the button still leads somewhere.
            if (openVipScreen) {
                openVipScreen(show);
            } else {
                show();
            }
        };
    }
    // Three actions for two button texts: the first and third show the ad, the second opens the
    // offer. Keep the order in step with the texts.
    info.buttonCallbacks = std::vector<PopupInfo::Action>{show, second, show};
    PopupManager::ShowOrEnqueuePopup(std::move(info), true);
}

void AdManager::ShowInterstitial(const std::string& placement) {
    if (HasAdStop()) return;
    if (_cachedSuccess) Logger::DebugLog(Tag, "Clearing the cached reward: an interstitial was asked for.");
    // A leftover reward would make the listener treat this plain interstitial as a rewarded one
    // and pay it out when it closes.
    _cachedSuccess = nullptr;
    _lastPlacementShown = placement;
    // With nothing loaded, neither the cooldown nor the daily count is touched, so a missed chance
    // costs no later ad.
    if (!InterstitialAdAvailable) return;
    services::LiveServices::Ads().ShowInterstitial(InterstitialUnit(), placement);
    const engine::DateTime now = Now();
    _nextInterstitial = now.AddSeconds(Cooldown());
    ISaveManager& save = Store();
    // The first ad after a window ends opens a new one and sets the count to 1; ads within the
    // window add to it.
    if (now - _firstInterstitialToday >= engine::TimeSpan::FromHours(24.0)) {
        _firstInterstitialToday = now;
        save.SetInt(SavedValueName::InterstitialsShownToday, 1);
    } else {
        save.SetInt(SavedValueName::InterstitialsShownToday, save.GetInt(SavedValueName::InterstitialsShownToday) + 1);
    }
    save.SetString(SavedValueName::FirstInterstitialToday, _firstInterstitialToday.ToString());
}

// ---------------------------------------------------------------- rewarded ads

void AdManager::ShowRewarded(const std::string& placement, Callback onSuccess, Callback onFailure) {
    // Copies are stored here before the originals are moved below; the other way round, the log
    // would hold empty callbacks.
    RewardedRequests().push_back({placement, onSuccess, onFailure});
    _cachedSuccess = std::move(onSuccess);
    _cachedFailure = std::move(onFailure);
    _lastPlacementShown = placement;
    Logger::DebugLog(Tag, "Rewarded ad requested for placement " + placement);
    services::ads::IAdMediationService& ads = services::LiveServices::Ads();
    if (RewardedAdAvailable) {
        ads.ShowRewarded(RewardedUnit(), placement);
        return;
    }
    // Second choice when no rewarded ad is loaded. The success callback stays cached, which is how
    // the listener knows to pay the reward when this interstitial closes. The interstitial stops
    // are not checked, since the player asked for the ad.
    if (InterstitialAdAvailable) {
        Logger::DebugLog(Tag, fmt::format("A rewarded ad was not available for display. Interstitial ad available "
                                          "for substitution: {}",
                                          "True"));
        ads.ShowInterstitial(InterstitialUnit(), placement);
        return;
    }
    Logger::DebugLog(Tag, "No rewarded ad and no interstitial is loaded for placement " + placement + ".");
    FailRewarded();
}

void AdManager::FailRewarded() {
    // Both fields are emptied before the callback runs. The callback may ask for another rewarded
    // ad, and clearing afterwards would wipe out that new request.
    Callback failure = std::move(_cachedFailure);
    _cachedFailure = nullptr;
    _cachedSuccess = nullptr;
    if (failure) failure();
}

void AdManager::GiveRewardNextFrame() {
    if (HasInstance()) {
        Instance()->StartRoutine(DelayedReward());
    }
}

engine::Routine AdManager::DelayedReward() {
    // Waiting one frame takes the reward out of the SDK's callback and lets the listener finish
    // its reports first.
    co_await engine::NextFrame();
    // Taken out of the field before it is called, so it runs once and may itself request another
    // rewarded ad.
    Callback success = std::move(_cachedSuccess);
    _cachedSuccess = nullptr;
    _cachedFailure = nullptr;
    if (!success) {
        Logger::DebugLog(Tag, "Tried to give reward when success callback was empty.");
        co_return;
    }
    success();
}

// ---------------------------------------------------------------- banner, rating, notice, debug

void AdManager::ToggleBanner(bool on) {
    // Only switching on can be refused; a request to switch off always goes through. A refused
    // "on" becomes an "off", so a banner already showing is hidden.
    if (on && !ignoreAdStops && !CanShowBannerAds()) {
        Logger::DebugLog(Tag, "Forcibly toggling off Banner Ads due to CanShowBannerAds being False.");
        on = false;
    }
    Logger::DebugLog(Tag, fmt::format("Banner toggled: {}", on ? "True" : "False"));
    services::ads::IAdMediationService& ads = services::LiveServices::Ads();
    if (on) {
        ads.ShowBanner(BannerUnit());
    } else {
        ads.HideBanner(BannerUnit());
    }
    AnalyticsManager::SendAdWatchEvent("default", AdType::BANNER, on ? AdCompletionStatus::STARTED : AdCompletionStatus::ENDED);
    // Updated before the subscribers run, so they read the new state if they check the flag.
    BannerAdShowing = on;
    _onBannerToggled.Run(on);
}

void AdManager::ShowRateMe() {
    if (HasSeenRateMe) return;
    if (_rateMe != nullptr) (void)_rateMe->ShowRateMe();
    // Set as soon as the prompt has been asked for. The prompt's result is ignored, so the player
    // is not asked again, whatever they chose.
    HasSeenRateMe = true;
    Store().SetBool(SavedValueName::HasSeenRateMe, true);
}

void AdManager::OpenStorePage() {
    if (_rateMe != nullptr) _rateMe->OpenAppStore();
}

void AdManager::GetNoAds() {
    NoAds = true;
    Store().SetBool(SavedValueName::NoAds, true);
    // Written out at once, so the ad-free state does not depend on a later save.
    Store().Save();
}

void AdManager::ShowAdWarning() {
    if (HasSeenAdWarning) return;
    PopupInfo info(PopupIDs::AdWarning, LocIDs::Enjoying_The_Game, LocIDs::Popup_AdsEOR);
    info.subStrings = std::vector<std::string>{std::string(CurrentBundleVersion::ProductName)};
    info.buttonTexts = std::vector<LocIDs>{LocIDs::Confirm_No, LocIDs::Confirm_Ok};
    // In button order: the first does nothing, the second opens the starter pack purchase if one
    // is hooked up.
    info.buttonCallbacks = std::vector<PopupInfo::Action>{[] {}, [] {
                                                              if (buyStarterPack) buyStarterPack();
                                                          }};
    PopupManager::ShowOrEnqueuePopup(std::move(info), true);
    HasSeenAdWarning = true;
    Store().SetBool(SavedValueName::HasSeenAdWarning, true);
    Store().Save();
}

// Goes straight to the SDK, past the ad stops, the cooldown and the daily count. The rewarded case
// needs a loaded ad and caches no callback; All only writes a log line.
void AdManager::DebugAdSwitch(const std::string& name, AdSource source) {
    services::ads::IAdMediationService& ads = services::LiveServices::Ads();
    switch (source) {
        case AdSource::Interstitial:
            Logger::DebugLog(Tag, "Debug: showing the interstitial unit for " + name);
            ads.ShowInterstitial(InterstitialUnit(), name);
            break;
        case AdSource::Rewarded:
            Logger::DebugLog(Tag, "Debug: showing the rewarded unit for " + name);
            if (RewardedAdAvailable) ads.ShowRewarded(RewardedUnit(), name);
            break;
        case AdSource::All: Logger::DebugLog(Tag, "Debug: no ad source chosen."); break;
    }
}
