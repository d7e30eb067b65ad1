#include "game/liveops/AnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

#include "engine/core/Preferences.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "game/core/DeviceInfo.h"
#include "game/core/ISaveManager.h"
#include "game/core/MasterManager.h"
#include "game/battle/ArmyManager.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "game/liveops/DevStatusHandler.h"
#include "game/liveops/LenientJson.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/attribution/IAttributionService.h"
#include "services/device/IDeviceInfo.h"
#include "services/http/AwaitReply.h"
#include "services/http/IHttpClient.h"
#include "services/remoteconfig/IRemoteConfigService.h"

using services::analytics::AnalyticsChannel;

namespace {

constexpr std::string_view Tag = "AnalyticsManager";
constexpr std::string_view NoAdvertisingId = "00000000-0000-0000-0000-000000000000";
constexpr std::string_view ReleaseVersionsPath = "/thornvaleFront/releaseVersions.json";
constexpr int PlacementCount = static_cast<int>(engine::EnumCount<CurrencyPlacement>());

void Channel(AnalyticsChannel channel, std::string_view name, const engine::Json& parameters) {
    services::LiveServices::Recorder().Record(channel, name, parameters);
}

ISaveManager& Store() { return MasterManager::SaveManager(); }

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
    return std::string(text);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<double> DecimalOf(std::string_view text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The event-analytics service's own id for a device without an advertising id: made once per install.
std::string GeneratedUserId() {
    constexpr std::string_view Key = "AnalyticsGeneratedUserId";
    engine::IPreferences& prefs = engine::PlayerPrefs::Get();
    std::string id = prefs.GetString(Key, "");
    if (!id.empty()) return id;
    static constexpr char Hex[] = "0123456789abcdef";
    // Its own generator: the game's seeded draws stay as they are.
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int i = 0; i < 32; ++i) id += Hex[draw() % 16];
    prefs.SetString(Key, id);
    return id;
}

int CampaignLevelIndex() {
    ::LevelManager* levels = MasterManager::LevelManager();
    return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void AnalyticsManager::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(StartUp(this));
}

void AnalyticsManager::ResetForNewBoot() {
    _installer.reset();
    _initialised = false;
    _analyticsStarted = false;
    _analyticsUserId.clear();
    _locale.clear();
    _basicChestsOpened = _epicChestsOpened = _animalCardsBought = _rvsWatched = 0;
    _animalsUnlocked = 1;
    _lifetimeCoins = _lifetimeGems = 0;
    _hasMadeAPurchase = false;
    _gemsSpent.clear();
    _gemsEarned.clear();
    _coinsSpent.clear();
    _coinsEarned.clear();
    _firstPlayTime = engine::DateTime::MinValue();
    _levelEvents.clear();
    _levelEventsSet = false;
    _pendingIdRequests.clear();
    _levelDataCSVFilename.clear();
}

std::string AnalyticsManager::MaskIdentifier(std::string_view id) {
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.size() - 4, '*') + std::string(id.substr(id.size() - 4));
}

engine::Routine AnalyticsManager::StartUp(AnalyticsManager* self) {
    // 1. The advertising id.
    std::string error;
    std::string advertisingId;
    try {
        advertisingId = services::LiveServices::Device().AdvertisingId(error);
    } catch (const std::exception& e) {
        error = e.what();
        advertisingId.clear();
    }
    if (!advertisingId.empty()) {
        Logger::DebugLog(*self, "Recieved Advertising ID: " + MaskIdentifier(advertisingId));
    } else {
        // A device without one (a desktop, a player who opted out) is an ordinary case: a warning, no error.
        Logger::DebugLogWarning(*self, "No advertising id: " + (error.empty() ? std::string("unknown reason") : error));
    }

    // 2. The services.
    ISaveManager& save = Store();
    _locale = save.GetString(SavedValueName::Locale);
    if (_locale.empty()) {
        _locale = services::LiveServices::Device().Locale();
        save.SetString(SavedValueName::Locale, _locale);
    }
    Logger::DebugLog(*self, "Initialised locale to " + _locale + ".");
    _levelEvents = self->levelEventsData;
    _levelEventsSet = true;
    const bool noUserId = advertisingId.empty() || advertisingId == NoAdvertisingId;
    _analyticsUserId = noUserId ? GeneratedUserId() : advertisingId;
    _analyticsStarted = true;
    std::vector<std::function<void(const std::string&)>> pending;
    pending.swap(_pendingIdRequests);
    for (auto& request : pending) {
        if (request) request(_analyticsUserId);
    }
    co_await LaunchPurchaseAnalytics(self, _analyticsUserId);

    // 3. The counters, play time and the remote configuration.
    _basicChestsOpened = save.GetInt(SavedValueName::BasicChestsOpened);
    _epicChestsOpened = save.GetInt(SavedValueName::EpicChestsOpened);
    _animalsUnlocked = save.GetInt(SavedValueName::AnimalsUnlocked);
    _animalCardsBought = save.GetInt(SavedValueName::CardsBought);
    _rvsWatched = save.GetInt(SavedValueName::RewardedVideosWatched);
    _lifetimeCoins = save.GetInt(SavedValueName::LifetimeCoins);
    _lifetimeGems = save.GetInt(SavedValueName::LifetimeGems);
    _hasMadeAPurchase = save.GetBool(SavedValueName::HasMadeAPurchase);
    auto load = [&save](SavedValueName name, std::vector<int>& into) {
        into.assign(PlacementCount, 0);
        std::shared_ptr<std::vector<int>> saved = save.GetJson<std::vector<int>>(name);
        if (!saved) return;
        for (std::size_t i = 0; i < saved->size() && i < into.size(); ++i) into[i] = (*saved)[i];
    };
    load(SavedValueName::LifetimeGemsSpentArray, _gemsSpent);
    load(SavedValueName::LifetimeGemsEarnedArray, _gemsEarned);
    load(SavedValueName::LifetimeCoinsSpentArray, _coinsSpent);
    load(SavedValueName::LifetimeCoinsEarnedArray, _coinsEarned);
    const std::string firstPlay = save.GetString(SavedValueName::FirstPlayDateTime);
    if (firstPlay.empty()) {
        _firstPlayTime = engine::SystemClock::Current().LocalNow();
        save.SetString(SavedValueName::FirstPlayDateTime, _firstPlayTime.ToString());
    } else {
        _firstPlayTime = engine::DateTime::TryParse(firstPlay).value_or(engine::DateTime::MinValue());
    }
    _installer = std::make_unique<ConfigServiceInstaller>(*self, services::LiveServices::RemoteConfigShared());
    co_await _installer->InitRoutine();

    // 4. The tracking ids.
    std::shared_ptr<std::vector<std::string>> ids = save.GetJson<std::vector<std::string>>(SavedValueName::UserTrackingIds);
    if (!ids) ids = std::make_shared<std::vector<std::string>>();
    if (std::find(ids->begin(), ids->end(), _analyticsUserId) == ids->end()) ids->push_back(_analyticsUserId);
    save.SetJson(SavedValueName::UserTrackingIds, ids);
    Logger::DebugLog(*self, "Setting initialised.");
    _initialised = true;
    self->SetInitialised();
}

engine::Routine AnalyticsManager::LaunchPurchaseAnalytics(AnalyticsManager* self, std::string userId) {
    Logger::DebugLog(*self, "Launching purchase analytics for user " + MaskIdentifier(userId));
    std::shared_ptr<AsyncResult<bool>> live = IsLiveApp(*self);
    while (!live->IsCompleted()) co_await engine::NextFrame();
    engine::Json parameters = engine::Json::object();
    parameters["launchMode"] = "analyticsOnly";
    parameters["environment"] = "production";
    parameters["projectKeySet"] = !services::LiveServices::Settings().purchaseAnalyticsProjectKey.empty();
    if (!userId.empty()) parameters["customUserId"] = userId;
    Channel(AnalyticsChannel::PurchaseAnalytics, "start", parameters);
    Logger::DebugLog(*self, "Launched purchase analytics for user " + MaskIdentifier(userId));
}

std::shared_ptr<AsyncResult<bool>> AnalyticsManager::IsLiveApp(engine::Component& runner) {
    auto result = std::make_shared<AsyncResult<bool>>();
    runner.StartRoutine(LiveAppCheck(result));
    return result;
}

engine::Routine AnalyticsManager::LiveAppCheck(std::shared_ptr<AsyncResult<bool>> result) {
    const std::string base = services::LiveServices::Settings().releaseVersionsBaseUrl;
    if (base.empty()) {
        Logger::DebugLog(Tag, "No release-versions host is configured; the app is not checked as live.");
        result->Complete(false);
        co_return;
    }
    services::http::HttpRequest request;
    request.url = base + std::string(ReleaseVersionsPath);
    request.timeoutSeconds = services::LiveServices::Settings().requestTimeoutSeconds;
    auto handle = services::http::HttpClients::Current().Send(request);
    co_await services::http::AwaitReply(handle);
    if (!handle->IsDone()) {
        Logger::DebugLogError(Tag, "Could not check the live app: the request timed out.");
        result->Complete(false);
        co_return;
    }
    const services::http::HttpResponse& response = handle->Response();
    if (!response.Succeeded()) {
        Logger::DebugLogError(Tag, fmt::format("Could not check the live app: {} (status {})", response.error,
                                               response.status));
        result->Complete(false);
        co_return;
    }
    try {
        const engine::Json body = engine::Json::parse(response.body);
        const engine::Json& versions = body.at("releaseVersionsArray");
        bool live = false;
        for (const engine::Json& v : versions) {
            if (v.is_string() && v.get<std::string>() == CurrentBundleVersion::Version) live = true;
        }
        result->Complete(live);
    } catch (const std::exception& e) {
        Logger::DebugLogError(Tag, std::string("Could not check the live app: ") + e.what());
        result->Complete(false);
    }
}

// ---------------------------------------------------------------- remote configuration

IRemoteConfig& AnalyticsManager::RemoteConfig() {
    if (_installer && _installer->GetRemoteConfig() != nullptr) return *_installer->GetRemoteConfig();
    return ::RemoteConfig::Fallback();
}

bool AnalyticsManager::ConfigServiceInitialised() { return _installer && _installer->ConfigServiceInitialised(); }

void AnalyticsManager::SendConfigServiceEvent(const std::string& name) {
    if (_installer) _installer->SendConfigServiceEvent(name);
}

void AnalyticsManager::ResetConfigService() { _installer.reset(); }

// ---------------------------------------------------------------- event-analytics events

bool AnalyticsManager::CanSendAnalyticsEvent() {
    if (!_initialised) return false;
    const std::string list = RemoteSettingsManager::GetString("SendDeltaInclusionList");
    Logger::DebugLog(Tag, "Checking country code " + _locale + " against inclusion list " + list);
    bool answer = false;
    if (!list.empty() && !_locale.empty()) {
        std::string_view rest = list;
        while (true) {
            const std::size_t comma = rest.find(',');
            if (EqualsIgnoringCase(Trimmed(rest.substr(0, comma)), _locale)) answer = true;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    Logger::DebugLog(Tag, fmt::format("Comparison returns {}", answer ? "True" : "False"));
    return answer;
}

engine::Json AnalyticsManager::GetEventWithDefaultParameters(std::string_view) {
    engine::Json p = engine::Json::object();
    ::InventoryManager* inventory = MasterManager::InventoryManager();
    ::ArmyManager* army = MasterManager::ArmyManager();
    p["currentCampaignLevel"] = CampaignLevelIndex();
    p["animalsOwned"] = army != nullptr ? army->ArmySize() : 0;
    p["totalCoins"] = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Coins) : 0;
    p["totalGems"] = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Gems) : 0;
    p["currentBasicChests"] = inventory != nullptr ? inventory->GetAmountOfChests(ChestTypes::BasicChest) : 0;
    p["currentEpicChests"] = inventory != nullptr ? inventory->GetAmountOfChests(ChestTypes::EpicChest) : 0;
    p["basicChestsOpened"] = _basicChestsOpened;
    p["epicChestsOpened"] = _epicChestsOpened;
    p["animalsUnlocked"] = _animalsUnlocked;
    p["totalCardsBought"] = _animalCardsBought;
    p["isSpender"] = _hasMadeAPurchase;
    p["rewardedAdsWatched"] = _rvsWatched;
    p["lifetimeCoins"] = _lifetimeCoins;
    p["lifetimeGems"] = _lifetimeGems;
    p["deviceLocale"] = Store().GetString(SavedValueName::Locale);
    p["splitTestName"] = RemoteConfig().GetString(RemoteParameter::SplitTestName);
    return p;
}

engine::Json AnalyticsManager::GenerateProduct(std::string_view eventName, const ItemMap& items) {
    engine::Json product = engine::Json::object();
    engine::Json itemList = engine::Json::array();
    engine::Json virtualCurrencies = engine::Json::array();
    std::optional<engine::Json> realCurrency;
    for (const auto& [key, text] : items) {
        const std::string start = fmt::format("Invalid format of reward product {} in event {}", key, eventName);
        std::vector<std::string> fields;
        std::string_view rest = text;
        while (true) {
            const std::size_t colon = rest.find(':');
            fields.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        if (fields.size() != 3) {
            Logger::DebugLogError(Tag, start + ". Incorrect amount of parameters.");
            continue;
        }
        std::optional<AnalyticsProductType> type = engine::EnumFromName<AnalyticsProductType>(fields[0]);
        if (!type) {
            int number = 0;
            auto [end, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), number);
            if (error == std::errc() && end == fields[0].data() + fields[0].size()) {
                if (number < 0 || number > 4) continue;  // a numeric type outside the enumeration
                type = static_cast<AnalyticsProductType>(number);
            } else {
                Logger::DebugLogError(Tag, start + ". The first field is not a product type.");
                continue;
            }
        }
        std::optional<double> amount = DecimalOf(fields[2]);
        if (!amount) {
            Logger::DebugLogError(Tag, start + ". Doesn't end with amount.");
            continue;
        }
        switch (*type) {
            case AnalyticsProductType::Animal:
            case AnalyticsProductType::Chest:
                itemList.push_back({{"itemName", key}, {"itemType", fields[1]},
                                    {"itemAmount", static_cast<int>(std::trunc(*amount))}});
                break;
            case AnalyticsProductType::RealMoney:
                realCurrency = engine::Json{{"realCurrencyType", fields[1]},
                                            {"realCurrencyAmount", static_cast<std::int64_t>(std::llround(*amount * 100.0))}};
                break;
            case AnalyticsProductType::Currency:
            case AnalyticsProductType::RV:
                virtualCurrencies.push_back({{"virtualCurrencyName", key}, {"virtualCurrencyType", fields[1]},
                                             {"virtualCurrencyAmount", static_cast<std::int64_t>(std::trunc(*amount))}});
                break;
        }
    }
    if (realCurrency) product["realCurrency"] = *realCurrency;
    if (!virtualCurrencies.empty()) product["virtualCurrencies"] = virtualCurrencies;
    if (!itemList.empty()) product["items"] = itemList;
    return product;
}

void AnalyticsManager::Emit(engine::Json event) {
    const std::string name = event["name"].get<std::string>();
    Channel(AnalyticsChannel::EventAnalytics, name, event["parameters"]);
}

namespace {

// The start of an event, or nothing when it may not be sent.
std::optional<engine::Json> StartEvent(std::string_view name, bool useDefaults) {
    if (!AnalyticsManager::CanSendAnalyticsEvent()) return std::nullopt;
    engine::Json event = engine::Json::object();
    event["name"] = std::string(name);
    if (useDefaults) {
        if (!MasterManager::Initialized()) return std::nullopt;
        event["parameters"] = AnalyticsManager::GetEventWithDefaultParameters(name);
    } else {
        event["parameters"] = engine::Json::object();
    }
    return event;
}

void AddParameters(engine::Json& event, const engine::Json& parameters) {
    if (!parameters.is_object()) return;
    for (const auto& [key, value] : parameters.items()) event["parameters"][key] = value;
}

bool RefuseNull(std::string_view name, const engine::Json& parameters) {
    if (!parameters.is_null()) return false;
    Logger::DebugLogError(Tag, "Tried to send event '" + std::string(name) + "' with null parameters.");
    return true;
}

}  // namespace

void AnalyticsManager::SendAnalyticsEvent(std::string_view name, bool useDefaults) {
    recordedEvents.emplace_back(name);
    if (auto event = StartEvent(name, useDefaults)) Emit(std::move(*event));
}

void AnalyticsManager::SendAnalyticsEvent(std::string_view name, const engine::Json& parameters, bool useDefaults) {
    if (RefuseNull(name, parameters)) return;
    auto event = StartEvent(name, useDefaults);
    if (!event) return;
    AddParameters(*event, parameters);
    Emit(std::move(*event));
}

void AnalyticsManager::SendAnalyticsEvent(std::string_view name, const ItemMap& received,
                                          const engine::Json& parameters, bool useDefaults) {
    recordedEvents.push_back(fmt::format("{} REWARD {} {}", name, engine::Json(received).dump(), parameters.dump()));
    if (RefuseNull(name, parameters)) return;
    auto event = StartEvent(name, useDefaults);
    if (!event) return;
    (*event)["parameters"]["transactionType"] = "REWARD";
    AddParameters(*event, parameters);
    (*event)["parameters"]["productsReceived"] = GenerateProduct(name, received);
    (*event)["parameters"]["productsSpent"] = engine::Json::object();
    Emit(std::move(*event));
}

void AnalyticsManager::SendAnalyticsEvent(std::string_view name, std::string_view transactionType,
                                          const ItemMap& received, const ItemMap& spent,
                                          const engine::Json& parameters, bool useDefaults) {
    recordedEvents.push_back(fmt::format("{} {} {} {} {}", name, transactionType, engine::Json(received).dump(),
                                         engine::Json(spent).dump(), parameters.dump()));
    if (RefuseNull(name, parameters)) return;
    auto event = StartEvent(name, useDefaults);
    if (!event) return;
    (*event)["parameters"]["transactionType"] = std::string(transactionType);
    AddParameters(*event, parameters);
    (*event)["parameters"]["productsReceived"] = GenerateProduct(name, received);
    (*event)["parameters"]["productsSpent"] = GenerateProduct(name, spent);
    Emit(std::move(*event));
}

void AnalyticsManager::SendDDNAEvent(std::string_view name, const engine::Json& parameters, bool useDefaultVals,
                                     AnalyticsManager* target) {
    recordedEvents.push_back(std::string(name) + " " + engine::ToJsonText(parameters) +
                             (useDefaultVals ? " defaults" : ""));
    if (AnalyticsManager* to = Target(target)) {
        to->Record(fmt::format("{} {}{}", name, parameters.dump(), useDefaultVals ? " defaults" : ""));
    }
    SendAnalyticsEvent(name, parameters, useDefaultVals);
}

void AnalyticsManager::SendDDNAEvent(const std::string& name, const ItemMap& rewardItems,
                                     const engine::Json& parameters, bool useDefaultVals) {
    Record(fmt::format("{} {} {}{}", name, engine::Json(rewardItems).dump(), parameters.dump(),
                       useDefaultVals ? " defaults" : ""));
    SendAnalyticsEvent(name, rewardItems, parameters, useDefaultVals);
}

// ---------------------------------------------------------------- other channels

namespace {
void DesignEvent(std::string_view id) {
    if (!AnalyticsManager::CanSendAnalytics()) return;
    Channel(AnalyticsChannel::Design, id, engine::Json::object());
}
}  // namespace

void AnalyticsManager::SendDesignEvent(std::string_view id) {
    recordedEvents.push_back(fmt::format("design {}", id));
    if (!CanSendAnalytics()) return;
    Channel(AnalyticsChannel::Design, id, engine::Json::object());
}

void AnalyticsManager::SendDesignEvent(std::string_view id, float value) {
    if (!CanSendAnalytics()) return;
    Channel(AnalyticsChannel::Design, id, engine::Json{{"value", value}});
}

void AnalyticsManager::SendGameAnalyticEvent(std::string_view name, AnalyticsManager* target) {
    recordedEvents.emplace_back(name);
    if (AnalyticsManager* to = Target(target)) to->Record("design " + std::string(name));
    DesignEvent(name);
}

void AnalyticsManager::LogAppEvent(std::string_view name) { LogAppEvent(name, std::nullopt, {}); }

void AnalyticsManager::LogAppEvent(std::string_view name, std::optional<float> value) {
    LogAppEvent(name, value, {});
}

void AnalyticsManager::LogAppEvent(std::string_view name, std::optional<float> value, const ItemMap& parameters) {
    recordedEvents.push_back(fmt::format("appEvent {} {} {}", name, value.value_or(0.0f), engine::Json(parameters).dump()));
    engine::Json p = engine::Json::object();
    if (value) p["value"] = *value;
    for (const auto& [key, v] : parameters) p[key] = v;
    Channel(AnalyticsChannel::AppEvents, name, p);
}

void AnalyticsManager::SendAttributionEvent(std::string_view eventId) {
    services::attribution::IAttributionService& attribution = services::LiveServices::Attribution();
    if (!attribution.IsEnabled()) return;
    attribution.TrackEvent(eventId);
}

void AnalyticsManager::SendLevelCompleteEvent(int levelNumber) {
    if (!_levelEventsSet) {
        Logger::DebugLog(Tag, "There is no level event table; no level-complete event is sent.");
        return;
    }
    auto it = std::find_if(_levelEvents.begin(), _levelEvents.end(),
                           [levelNumber](const LevelEventData& e) { return e.Level == levelNumber; });
    if (it == _levelEvents.end()) return;
    SendConfigServiceEvent(fmt::format("LevelComplete_{}", levelNumber));
    const std::string& id = DeveloperStatusManager::HasStatus() ? it->TestEventId : it->RealEventId;
    if (!id.empty()) SendAttributionEvent(id);
    if (DeviceAspect::GetDeviceType() != DeviceAspect::DeviceAspectType::Tablet) {
        SendConfigServiceEvent(fmt::format("LevelCompleteNoTablet_{}", levelNumber));
    }
}

void AnalyticsManager::SyncPurchases() {
    recordedEvents.emplace_back("syncPurchases");
    Channel(AnalyticsChannel::PurchaseAnalytics, "syncPurchases", engine::Json::object());
}

void AnalyticsManager::LogStoreItemPurchased(std::string_view productId, std::string_view transactionId) {
    recordedEvents.push_back(fmt::format("storeItemPurchased {} {}", productId, transactionId));
    Channel(AnalyticsChannel::EngineAnalytics, "purchase",
            engine::Json{{"product", std::string(productId)}, {"purchases_made", 1}, {"play_time", 0.0}});
}

void AnalyticsManager::LogScreenVisitEvent(std::string_view panelName) {
    DesignEvent("screen_visit:" + std::string(panelName));
}

void AnalyticsManager::OnRewardedAdWatch(std::string_view adKind) { DesignEvent("rewarded_ad_watched:" + std::string(adKind)); }

// ---------------------------------------------------------------- events built here

void AnalyticsManager::SendIAPEvent(std::string_view id, int amount, float price, std::string_view currencyCode,
                                    bool completed, std::string_view name) {
    engine::Json p = engine::Json::object();
    p["iapProductID"] = std::string(id);
    p["iapProductName"] = std::string(name.empty() ? id : name);
    p["iapProductAmount"] = amount;
    p["iapProductPrice"] = price;
    p["iapProductUnit"] = std::string(currencyCode);
    p["iapStatus"] = completed ? engine::Json("1") : engine::Json();
    recordedEvents.push_back(fmt::format("iap {} {} {} {} {} {}", id, amount, price, currencyCode, completed, name));
    if (auto event = StartEvent("iapEvent", true)) {
        AddParameters(*event, p);
        Emit(std::move(*event));
    }
}

void AnalyticsManager::SendInGamePurchaseEvent(std::string_view id, int amount, int price, Currency currency,
                                               bool completed, std::string_view name) {
    engine::Json p = engine::Json::object();
    p["inGameProductID"] = std::string(id);
    p["inGameProductName"] = std::string(name.empty() ? id : name);
    p["inGameProductAmount"] = amount;
    p["inGameProductPrice"] = price;
    p["inGameProductUnit"] = engine::ToUnderlying(currency);
    p["inGameStatus"] = completed ? engine::Json("1") : engine::Json();
    recordedEvents.push_back("inGamePurchaseEvent " + p.dump());
    if (auto event = StartEvent("inGamePurchaseEvent", true)) {
        AddParameters(*event, p);
        Emit(std::move(*event));
    }
}

void AnalyticsManager::SendItemReceivedEvent(AnalyticsRewardType kind, int amount, std::string_view source,
                                             std::string_view) {
    recordedEvents.push_back(fmt::format("itemReceivedEvent {} {} {}", static_cast<int>(kind), amount, source));
    if (auto event = StartEvent("itemReceivedEvent", true)) {
        AddParameters(*event, engine::Json{{"itemID", static_cast<int>(kind)}, {"itemAmount", amount},
                                           {"itemSource", std::string(source)}});
        Emit(std::move(*event));
    }
}

void AnalyticsManager::SendAdWatchEvent(std::string_view adName, AdType type, AdCompletionStatus status) {
    const std::string name = adName.empty() ? std::string("default") : std::string(adName);
    recordedEvents.push_back(fmt::format("adEvent {} {} {}", name, engine::EnumName(type), engine::EnumName(status)));
    if (auto event = StartEvent("adEvent", true)) {
        AddParameters(*event, engine::Json{{"adStatus", std::string(engine::EnumName(status))},
                                           {"adName", name},
                                           {"adType", std::string(engine::EnumName(type))}});
        Emit(std::move(*event));
    }
}

void AnalyticsManager::SetLevelDataCSV(const std::string& fileName) {
    _levelDataCSVFilename = fileName.empty() ? "base_csv" : fileName;
    engine::Json parameters = engine::Json::object();
    parameters["fileName"] = _levelDataCSVFilename;
    SendDDNAEvent("levelDataCsvSet", parameters, true);
}

void AnalyticsManager::SetPurchaseMade() {
    recordedEvents.emplace_back("purchaseMade");
    if (_hasMadeAPurchase) return;
    _hasMadeAPurchase = true;
    Store().SetBool(SavedValueName::HasMadeAPurchase, true);
    Logger::DebugLog(Tag, "HasMadeAPurchase set to true.");
}

// ---------------------------------------------------------------- counters

namespace {
void AddAndSave(int& counter, SavedValueName name, int amount, const char* label) {
    AnalyticsManager::recordedEvents.push_back(fmt::format("{} {}", label, amount));
    counter += amount;
    Store().SetInt(name, counter);
}
}  // namespace

void AnalyticsManager::AddToBasicChestsOpened(int amount) {
    AddAndSave(_basicChestsOpened, SavedValueName::BasicChestsOpened, amount, "AddToBasicChestsOpened");
}
void AnalyticsManager::AddToEpicChestsOpened(int amount) {
    AddAndSave(_epicChestsOpened, SavedValueName::EpicChestsOpened, amount, "AddToEpicChestsOpened");
}
void AnalyticsManager::AddToAnimalsUnlocked(int amount) {
    AddAndSave(_animalsUnlocked, SavedValueName::AnimalsUnlocked, amount, "AddToAnimalsUnlocked");
}
void AnalyticsManager::AddToTotalCardsBought(int amount) {
    AddAndSave(_animalCardsBought, SavedValueName::CardsBought, amount, "AddToTotalCardsBought");
}
void AnalyticsManager::AddToRVsWatched(int amount) {
    AddAndSave(_rvsWatched, SavedValueName::RewardedVideosWatched, amount, "AddToRVsWatched");
}
void AnalyticsManager::AddToLifetimeCoins(int amount) {
    if (!_initialised) return;
    AddAndSave(_lifetimeCoins, SavedValueName::LifetimeCoins, amount, "AddToLifetimeCoins");
}
void AnalyticsManager::AddToLifetimeGems(int amount) {
    if (!_initialised) return;
    AddAndSave(_lifetimeGems, SavedValueName::LifetimeGems, amount, "AddToLifetimeGems");
}

std::vector<int>& AnalyticsManager::PlacementArray(Currency currency, bool earned) {
    if (currency == Currency::Gems) return earned ? _gemsEarned : _gemsSpent;
    return earned ? _coinsEarned : _coinsSpent;
}

const std::vector<int>& AnalyticsManager::LifetimePlacements(Currency currency, bool earned) {
    return PlacementArray(currency, earned);
}

void AnalyticsManager::SavePlacementArray(Currency currency, bool earned) {
    const SavedValueName name = currency == Currency::Gems
                                    ? (earned ? SavedValueName::LifetimeGemsEarnedArray : SavedValueName::LifetimeGemsSpentArray)
                                    : (earned ? SavedValueName::LifetimeCoinsEarnedArray : SavedValueName::LifetimeCoinsSpentArray);
    Store().SetJson(name, std::make_shared<std::vector<int>>(PlacementArray(currency, earned)));
}

namespace {
bool Tracked(Currency currency) { return currency == Currency::Coins || currency == Currency::Gems; }
}  // namespace

void AnalyticsManager::AddToLifetimeCurrencyPlacementEarned(Currency currency, CurrencyPlacement placement, int amount) {
    if (!_initialised || !Tracked(currency)) return;
    std::vector<int>& totals = PlacementArray(currency, true);
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(placement));
    if (at >= totals.size()) return;
    totals[at] += amount;
    SavePlacementArray(currency, true);
}

void AnalyticsManager::AddToLifetimeCurrencyPlacementSpent(Currency currency, CurrencyPlacement placement, int amount) {
    if (!_initialised || !Tracked(currency)) return;
    std::vector<int>& totals = PlacementArray(currency, false);
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(placement));
    if (at >= totals.size()) return;
    totals[at] += amount;
    SavePlacementArray(currency, false);
}

void AnalyticsManager::SendLifetimeCurrencyEarnedPlacementsEvent(Currency currency) {
    if (!_initialised) return;
    const bool gems = currency == Currency::Gems;
    const std::vector<int>& totals = PlacementArray(gems ? Currency::Gems : Currency::Coins, true);
    engine::Json p = engine::Json::object();
    for (std::size_t i = 0; i < totals.size(); ++i) {
        if (totals[i] > 0) p[GetCurrencyPlacementString(static_cast<CurrencyPlacement>(i))] = totals[i];
    }
    SendAnalyticsEvent(gems ? "lifetimeGemsEarned" : "lifetimeCoinsEarned", p, true);
}

std::string AnalyticsManager::GetCurrencyPlacementString(CurrencyPlacement placement) {
    std::string name(engine::EnumName(placement));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "currencyPlacement" + name;
}

// ---------------------------------------------------------------- ids and play time

void AnalyticsManager::FetchAnalyticsUserId(std::function<void(const std::string&)> callback) {
    if (_analyticsStarted) {
        if (callback) callback(_analyticsUserId);
        return;
    }
    _pendingIdRequests.push_back(std::move(callback));
}

engine::TimeSpan AnalyticsManager::GetPlayTime() {
    return engine::SystemClock::Current().LocalNow() - _firstPlayTime;
}
