/*
 * Keeps typed tables of named settings, each with a built-in default and a current value, and
 * refreshes the current values from the remote settings service. Awake builds the tables and
 * subscribes to the service; Initialise requests a fetch and starts a timeout. The completed and
 * updated callbacks reread the tables and then mark the component initialised, which the timeout
 * does in their place when no answer comes. The getters read only the tables, so they never wait
 * for the service. The tables are one static object shared by all callers, and a setting must be
 * registered in BuildDefaults before a getter can find it.
 */
#include "game/liveops/RemoteSettingsManager.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/DeviceInfo.h"
#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "services/remotesettings/IRemoteSettingsService.h"

namespace {

// One single-valued setting. The default is kept apart from the current value because it is handed
// to the service again on each refresh.
template <typename T>
struct Setting {
    std::string key;
    T defaultValue;
    T currentValue;
};

// A list of values sent as one comma-separated text under one key. Bool and int lists share this
// form, with the elements held as ints.
struct CompositeSetting {
    std::string key;
    // Handed to the service as the fallback text, so the defaults pass through the same parser as
    // remote text.
    std::string defaultInputString;
    std::string currentInputString;
    int defaultValue = 0;  // returned for an index past the end; a bool list holds 0 and 1
    // Empty until the first RefreshList, which leaves at least one element in it.
    std::vector<int> currentValues;
    CompositeType type = CompositeType::Int;
};

// One table per value type. A key is looked up only in the table of the getter's type, so asking
// GetInt for a bool setting counts as an unknown key.
struct Tables {
    std::vector<Setting<bool>> remoteBools;
    std::vector<Setting<std::string>> remoteStrings;
    std::vector<Setting<engine::DateTime>> remoteDates;
    std::vector<Setting<int>> remoteInts;
    std::vector<Setting<float>> remoteFloats;
    std::vector<CompositeSetting> remoteCompositeBools;
    std::vector<CompositeSetting> remoteCompositeInts;
};

// Joins count copies with commas and no trailing one: "false" and 3 give "false,false,false", and
// a count of 0 gives an empty text.
std::string Repeat(std::string_view element, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + std::string(element);
    return text;
}

// The result is a view into the caller's text and lives no longer than that text. The casts to
// unsigned char matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())) != 0) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())) != 0) t.remove_suffix(1);
    return t;
}

// Reads one list element and never fails: a text that is not a whole valid number counts as 0, and
// any word but "true", in whatever case, counts as false. For an int list " -1" gives -1, while
// "12x" gives 0 because the parse has to reach the end of the part.
int ParseListPart(std::string_view part, CompositeType type) {
    part = Trim(part);
    if (type == CompositeType::Bool) {
        std::string lower;
        for (char c : part) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower == "true" ? 1 : 0;
    }
    // from_chars does not accept a leading plus sign, so it is dropped first and "+5" reads as 5.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (type == CompositeType::Float) {
        double value = 0.0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() ? static_cast<int>(value) : 0;
    }
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

// Fetches the list's text and parses it anew. The number of elements follows the text, not the
// default, so a remote text can make the list shorter or longer. An empty text still gives one
// element, 0 or false, and "1,2," gives three: 1, 2 and 0.
void RefreshList(CompositeSetting& list, const services::remotesettings::IRemoteSettingsService& service) {
    list.currentInputString = service.GetString(list.key, list.defaultInputString);
    // Without this, each refresh would append to the values of the one before.
    list.currentValues.clear();
    // The view looks at the string stored in the list, which is not changed while the loop runs.
    std::string_view text = list.currentInputString;
    while (true) {
        const size_t comma = text.find(',');
        // With no comma left, the count is npos and substr takes the whole rest, so the last
        // element is parsed before the loop ends.
        list.currentValues.push_back(ParseListPart(text.substr(0, comma), list.type));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

// Registers each setting with its current value equal to its default. The lists get their texts
// only; their parsed values are filled by a later RefreshList, so a caller must refresh before the
// lists are read.
Tables BuildDefaults() {
    Tables t;
    const char* offers[] = {"FPP", "Premium", "Arctic", "DailyDeal", "FeatureDeal"};
    // The tag settings spell one offer differently: FeatureDeal has "FeatureDealBannerIsOn" but
    // "FeaturedDealTagIsOn". These keys are the contract with the service, so the two spellings
    // must not be merged.
    auto tagPrefix = [](std::string_view offer) {
        return offer == "FeatureDeal" ? std::string("FeaturedDeal") : std::string(offer);
    };
    // Adds "Sale" unless the name ends in "Deal": "FPP" leads to "FPPSaleBannerIsOn", "DailyDeal"
    // to "DailyDealBannerIsOn".
    auto sale = [](std::string_view offer) {
        return offer.ends_with("Deal") ? std::string(offer) : std::string(offer) + "Sale";
    };
    for (const char* offer : offers) {
        t.remoteBools.push_back({sale(offer) + "BannerIsOn", false, false});
        t.remoteBools.push_back({sale(offer) + "StarIsOn", false, false});
        t.remoteBools.push_back({sale(tagPrefix(offer)) + "TagIsOn", false, false});
    }
    for (const char* key : {"SalePopupIsShown"}) t.remoteBools.push_back({key, true, true});
    for (const char* key : {"WhatsNewEnabled", "SendLifetimeGemsEarnedEvent", "SendLifetimeCoinsEarnedEvent"}) {
        t.remoteBools.push_back({key, false, false});
    }
    t.remoteBools.push_back({"SendDeltaCustomEvents", true, true});
    for (const char* key : {"SendAttributionReceipts", "ArcticPackOn", "ArcticPackTimeOn", "ChristmasAssetsOn"}) {
        t.remoteBools.push_back({key, false, false});
    }

    t.remoteStrings.push_back({"SendDeltaInclusionList", "AU,US,UK,GB", "AU,US,UK,GB"});
    // With the running version as its default, this setting names the installed version itself
    // until the service supplies another.
    const std::string version(AppInfo::Version());
    t.remoteStrings.push_back({"LatestGameVersion", version, version});

    // MinValue stands for no date; UpdateSettings also falls back to it for a text it cannot read.
    t.remoteDates.push_back({"SalePopupDateTimeEnd", engine::DateTime::MinValue(), engine::DateTime::MinValue()});
    t.remoteDates.push_back({"ArcticDateTimeEnd", engine::DateTime::MinValue(), engine::DateTime::MinValue()});

    for (const char* offer : offers) {
        t.remoteInts.push_back({sale(offer) + "BannerLocID", 0, 0});
        t.remoteInts.push_back({sale(offer) + "StarLocID", 0, 0});
        t.remoteInts.push_back({sale(offer) + "StarValue", 0, 0});
        t.remoteInts.push_back({sale(tagPrefix(offer)) + "TagPercentage", 50, 50});
    }
    for (const char* key : {"FPPCoins", "FPPGems", "FPPCommonCards", "FPPSuperCards", "FPPNormalCards", "FPPEpicCards",
                            "FPPLegendaryCards", "PremiumCoins", "PremiumGems", "PremiumCommonCards",
                            "PremiumSuperCards", "PremiumNormalCards", "PremiumEpicCards", "PremiumLegendaryCards",
                            "ArcticCoins", "ArcticGems"}) {
        t.remoteInts.push_back({key, -1, -1});
    }
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {"StoreAdRewardBase", 2500}, {"BossCoinReward", 1500}, {"FppBundlesStartLevel", 6},
             {"FppBundlesResetHours", 48}, {"PremiumPackBonusStartLevel", -1}, {"PremiumPackBonusEndLevel", -1}}) {
        t.remoteInts.push_back({key, value, value});
    }
    for (const char* key : {"SalePopupTitleLocID", "SalePopupBody1LocID", "SalePopupBody2LocID", "SalePopupAssetSet",
                            "SalePopupVersion", "WhatsNewVersion"}) {
        t.remoteInts.push_back({key, 0, 0});
    }

    // Each count sets only the length of the default text. Chest with 5 registers "ChestStarIsOn"
    // as five times "false".
    const std::pair<const char*, int> kinds[] = {{"CoinPack", 3}, {"GemPack", 3}, {"Chest", 5}, {"CardPack", 2}};
    for (const char* suffix : {"BannerIsOn", "StarIsOn", "TagIsOn"}) {
        for (const auto& [kind, count] : kinds) {
            const std::string text = Repeat("false", count);
            t.remoteCompositeBools.push_back({std::string(kind) + suffix, text, text, 0, {}, CompositeType::Bool});
        }
    }
    for (const auto& [suffix, element] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BannerLocID", "121"}, {"StarLocID", "121"}, {"StarValue", "0"}, {"TagPercentage", "50"}}) {
        for (const auto& [kind, count] : kinds) {
            const std::string text = Repeat(element, count);
            t.remoteCompositeInts.push_back({std::string(kind) + suffix, text, text, 0, {}, CompositeType::Int});
        }
    }
    // These lists use -1 for an index past the end, where the ones above use 0. The space in "-1,
    // -1" does no harm, as each part is trimmed before it is parsed.
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CardPackCosts", "-1, -1"}, {"GemPackAmountsGiven", "-1,-1,-1,-1,-1,-1"}, {"CoinPackCosts", "-1,-1,-1"},
             {"CoinPackAmountsGiven", "-1,-1,-1"}, {"DailyAnimalPrice", "-1,-1,-1"}, {"FeatureAnimalPrice", "-1,-1,-1"},
             {"NewStoreAnimalsList", "-1,-1,-1"}, {"ChestCommonCards", "-1,-1,-1,-1,-1"},
             {"ChestRareCards", "-1,-1,-1,-1,-1"}, {"ChestLegendaryCards", "-1,-1,-1,-1,-1"}}) {
        t.remoteCompositeInts.push_back({key, text, text, -1, {}, CompositeType::Int});
    }
    return t;
}

// Builds the tables on first use, so getters work even before Awake. The lists are refreshed here
// because BuildDefaults leaves their values empty; single settings already hold their defaults and
// need no refresh.
Tables& TheTables() {
    static Tables tables = [] {
        Tables t = BuildDefaults();
        for (auto& list : t.remoteCompositeBools) RefreshList(list, services::LiveServices::RemoteSettings());
        for (auto& list : t.remoteCompositeInts) RefreshList(list, services::LiveServices::RemoteSettings());
        return t;
    }();
    return tables;
}

// Scans from the front and returns the first match, or null for an unknown key. The pointer leads
// into the vector and is invalid once RebuildTables replaces the tables, so use it at once and do
// not store it.
template <typename T>
Setting<T>* Find(std::vector<Setting<T>>& table, std::string_view key) {
    for (auto& entry : table) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

CompositeSetting* FindList(std::vector<CompositeSetting>& table, std::string_view key) {
    for (auto& entry : table) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

void Error(std::string_view text) { engine::EngineLog::Error(text); }

}  // namespace

// Both steps belong together: after the assignment the single settings are back at their defaults
// and the lists hold no values, until UpdateSettings reads the service.
void RemoteSettingsManager::RebuildTables() {
    TheTables() = BuildDefaults();
    UpdateSettings();
}

// A list counts as one key, whatever its length.
int RemoteSettingsManager::KeyCount() {
    const Tables& t = TheTables();
    return static_cast<int>(t.remoteBools.size() + t.remoteStrings.size() + t.remoteDates.size() +
                            t.remoteInts.size() + t.remoteFloats.size() + t.remoteCompositeBools.size() +
                            t.remoteCompositeInts.size());
}

// The tables are rebuilt before the callbacks are registered, so a callback finds them complete.
// After a restart the component counts as initialised at once, with the values the service holds
// at that moment.
void RemoteSettingsManager::Awake() {
    RebuildTables();
    Subscribe();
    if (MasterManager::Restarted) MarkInitialisedOnce();
}

// The callbacks capture this, so they have to be removed before the object goes away.
void RemoteSettingsManager::OnDestroy() { Unsubscribe(); }

void RemoteSettingsManager::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    // Awake has normally subscribed already. A second registration would overwrite the stored ids,
    // and the first pair of callbacks could no longer be removed.
    if (!_subscribed) Subscribe();
    // After a restart, or when an answer has already come in, neither the timeout nor another
    // fetch is started.
    if (HasInitialised()) return;
    StartRoutine(TimeOutFirstAnswer(this));
    services::LiveServices::RemoteSettings().RequestFetch();
}

// Checks once per frame and ends quietly as soon as a callback has marked the component
// initialised. The timeout only ends the waiting: a later answer still updates the tables through
// the callbacks.
engine::Routine RemoteSettingsManager::TimeOutFirstAnswer(RemoteSettingsManager* self) {
    float waited = 0.0f;
    while (!self->HasInitialised()) {
        if (waited >= FirstAnswerTimeoutSeconds) {
            Logger::DebugLogWarning(*self, fmt::format("The remote settings did not answer within {:g} s; going on "
                                                       "with the values at hand.",
                                                       FirstAnswerTimeoutSeconds));
            self->MarkInitialisedOnce();
            co_return;
        }
        co_await engine::NextFrame();
        // Unscaled time keeps the timeout running while the game's time scale is zero.
        waited += engine::Time::UnscaledDeltaTime();
    }
}

void RemoteSettingsManager::Subscribe() {
    auto& service = services::LiveServices::RemoteSettings();
    _completedId = service.AddCompleted([this](bool server, bool changed, int code) { OnCompleted(server, changed, code); });
    _updatedId = service.AddUpdated([this] { OnUpdated(); });
    _subscribed = true;
}

void RemoteSettingsManager::Unsubscribe() {
    // Makes a second call harmless, and a call without a subscription too.
    if (!_subscribed) return;
    auto& service = services::LiveServices::RemoteSettings();
    service.RemoveCompleted(_completedId);
    service.RemoveUpdated(_updatedId);
    _subscribed = false;
}

// Any completion marks the component initialised, whether or not the data came from the server;
// the two flags are only logged and the code is ignored.
void RemoteSettingsManager::OnCompleted(bool fromServer, bool settingsChanged, int) {
    // The values are refreshed before the component is marked, so code that waits for
    // initialisation reads the new ones.
    UpdateSettings();
    engine::EngineLog::Info(fmt::format("Remote Settings Completed. Was updated from server: {}, Settings Changed: {}, \n{}",
                                        fromServer ? "True" : "False", settingsChanged ? "True" : "False", DebugString()));
    MarkInitialisedOnce();
}

void RemoteSettingsManager::OnUpdated() {
    UpdateSettings();
    engine::EngineLog::Info("Remote Settings Updated. " + DebugString());
    MarkInitialisedOnce();
}

// A restart, either callback and the timeout can all arrive here; the test lets only the first of
// them call SetInitialised.
void RemoteSettingsManager::MarkInitialisedOnce() {
    if (!HasInitialised()) SetInitialised();
}

// Rereads every setting on each call. The fallback passed is the built-in default, not the last
// current value, so an earlier remote value is not carried over.
void RemoteSettingsManager::UpdateSettings() {
    Tables& t = TheTables();
    const auto& service = services::LiveServices::RemoteSettings();
    for (auto& e : t.remoteBools) e.currentValue = service.GetBool(e.key, e.defaultValue);
    for (auto& e : t.remoteFloats) e.currentValue = service.GetFloat(e.key, e.defaultValue);
    for (auto& e : t.remoteInts) e.currentValue = service.GetInt(e.key, e.defaultValue);
    for (auto& e : t.remoteStrings) e.currentValue = service.GetString(e.key, e.defaultValue);
    for (auto& e : t.remoteDates) {
        // Dates travel as text, so the default is turned into text too and parsed back like a
        // remote one.
        const std::string text = service.GetString(e.key, e.defaultValue.ToString());
        e.currentValue = ParseRemoteDate(text).value_or(engine::DateTime::MinValue());
    }
    for (auto& list : t.remoteCompositeBools) RefreshList(list, service);
    for (auto& list : t.remoteCompositeInts) RefreshList(list, service);
}

// Reads a date text with an optional "Z" or "+hh:mm" ending and converts it to UTC when that
// ending is present. A time of 12:00 with "+02:30" has an offset of 150 minutes and becomes 09:30
// UTC. Returns nullopt when the remaining text is not a date.
std::optional<engine::DateTime> RemoteSettingsManager::ParseRemoteDate(std::string_view text) {
    text = Trim(text);
    int offsetMinutes = 0;
    bool hasOffset = false;
    if (text.ends_with('Z')) {
        text.remove_suffix(1);
        hasOffset = true;
    } else if (text.size() > 6 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-') &&
               text[text.size() - 3] == ':') {
        // Both the sign and the colon were tested at fixed places from the end, so the hyphens of
        // a plain date are not mistaken for an offset. In "+02:30" the hours start at index 1 and
        // the minutes at index 4.
        const std::string_view zone = text.substr(text.size() - 6);
        const int hours = std::atoi(std::string(zone.substr(1, 2)).c_str());
        const int minutes = std::atoi(std::string(zone.substr(4, 2)).c_str());
        offsetMinutes = (hours * 60 + minutes) * (zone[0] == '-' ? -1 : 1);
        text.remove_suffix(6);
        // Allows a space between the time and the offset.
        text = Trim(text);
        hasOffset = true;
    }
    std::optional<engine::DateTime> parsed = engine::DateTime::TryParse(text);
    if (!parsed) return std::nullopt;
    // Without an ending, the value is passed on just as TryParse returned it, with no shift.
    if (!hasOffset) return parsed;
    // A positive offset means local time is ahead of UTC, hence the subtraction. The cast has the
    // product computed in 64 bits.
    return engine::DateTime(parsed->Ticks() - static_cast<std::int64_t>(offsetMinutes) * engine::TimeSpan::TicksPerMinute,
                            engine::DateTimeKind::Utc);
}

bool RemoteSettingsManager::GetBool(std::string_view key) {
    if (auto* e = Find(TheTables().remoteBools, key)) return e->currentValue;
    Error("[RemoteSettingsManager] Could not find bool value for " + std::string(key));
    return false;
}

// The caller's defaultValue serves only for a key missing from the table. A registered key returns
// its current value, which may be its own built-in default.
int RemoteSettingsManager::GetInt(std::string_view key, int defaultValue) {
    if (auto* e = Find(TheTables().remoteInts, key)) return e->currentValue;
    Error("[RemoteSettingsManager] Could not find int value for " + std::string(key));
    return defaultValue;
}

float RemoteSettingsManager::GetFloat(std::string_view key) {
    if (auto* e = Find(TheTables().remoteFloats, key)) return e->currentValue;
    Error("[RemoteSettingsManager] Could not find float value for " + std::string(key));
    return 0.0f;
}

std::string RemoteSettingsManager::GetString(std::string_view key) {
    if (auto* e = Find(TheTables().remoteStrings, key)) return e->currentValue;
    Error("[RemoteSettingsManager] Could not find string value for " + std::string(key));
    return {};
}

engine::DateTime RemoteSettingsManager::GetDateTime(std::string_view key) {
    if (auto* e = Find(TheTables().remoteDates, key)) return e->currentValue;
    Error("[RemoteSettingsManager] Could not find date value for " + std::string(key));
    return engine::DateTime::MinValue();
}

// An unknown key gives 0, an index outside the list gives the list's own default.
// "CoinPackBannerLocID" has three elements of 121 by default, so index 2 gives 121 and index 3
// gives 0; "CoinPackCosts" gives -1 there.
int RemoteSettingsManager::GetCompositeInt(std::string_view key, int index) {
    CompositeSetting* list = FindList(TheTables().remoteCompositeInts, key);
    if (list == nullptr) {
        Error("[RemoteSettingsManager] Could not find int composite value for " + std::string(key));
        return 0;
    }
    // The length can change with each refresh, so the index is tested on every call; negative ones
    // are caught before the cast to size_t would make them huge.
    if (index < 0 || index >= static_cast<int>(list->currentValues.size())) {
        Error("[RemoteSettingsManager] Index not in composite value " + std::string(key) + ", returning default");
        return list->defaultValue;
    }
    return list->currentValues[static_cast<size_t>(index)];
}

bool RemoteSettingsManager::GetCompositeBool(std::string_view key, int index) {
    CompositeSetting* list = FindList(TheTables().remoteCompositeBools, key);
    if (list == nullptr) {
        Error("[RemoteSettingsManager] Could not find bool composite value for " + std::string(key));
        return false;
    }
    if (index < 0 || index >= static_cast<int>(list->currentValues.size())) {
        Error("[RemoteSettingsManager] Index not in composite value " + std::string(key));
        return list->defaultValue != 0;
    }
    return list->currentValues[static_cast<size_t>(index)] != 0;
}

// Returns a copy that later refreshes do not touch. Int lists are searched first, then bool lists,
// whose elements come back as 0 and 1. Only an unknown key gives nullopt.
std::optional<std::vector<int>> RemoteSettingsManager::GetCompositeValues(std::string_view key) {
    if (CompositeSetting* list = FindList(TheTables().remoteCompositeInts, key)) return list->currentValues;
    if (CompositeSetting* list = FindList(TheTables().remoteCompositeBools, key)) return list->currentValues;
    Error("[RemoteSettingsManager] Could not find composite values for " + std::string(key));
    return std::nullopt;
}

std::string RemoteSettingsManager::DebugString() {
    const Tables& t = TheTables();
    std::string text = "\n\n RemoteBools \n";
    for (const auto& e : t.remoteBools) text += fmt::format("{}:{}\n", e.key, e.currentValue ? "True" : "False");
    text += "\n\n RemoteFloats \n";
    for (const auto& e : t.remoteFloats) text += fmt::format("{}:{}\n", e.key, e.currentValue);
    text += "\n\n RemoteInts \n";
    for (const auto& e : t.remoteInts) text += fmt::format("{}:{}\n", e.key, e.currentValue);
    text += "\n\n RemoteStrings \n";
    for (const auto& e : t.remoteStrings) text += fmt::format("{}:{}\n", e.key, e.currentValue);
    text += "\n\n RemoteCompositeBools";
    // Lists are printed as the text received, not as parsed, so an element that was read as 0 can
    // still be recognised in the log.
    for (const auto& e : t.remoteCompositeBools) text += e.key + ":" + e.currentInputString + "\n";
    text += "\n\n RemoteCompositeInts";
    for (const auto& e : t.remoteCompositeInts) text += e.key + ":" + e.currentInputString + "\n";
    return text;
}
