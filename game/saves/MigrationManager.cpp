/*
 * Brings saved data of an older version up to the current one at start. CheckAndRunMigrations
 * compares the stored version with the current one, builds the whole chain of single-version steps
 * and only then runs it, finishing by storing the new version. CloudSaveMigration, the step
 * registered here, copies values from the older preferences into the save manager by tables,
 * converts the irregular ones in ConvertSpecials and saves once at the end. Tables A to C read
 * through OldSaveManager, a copy of the older values held in memory, while table D and the
 * specials read the preferences directly.
 */
#include "game/saves/MigrationManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/DeviceInfo.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/progression/ChallengeLevel.h"
#include "game/progression/Currency.h"
#include "game/saves/LegacySpecialisedSaving.h"

namespace {

constexpr std::string_view kMigrationTag = "CloudSaveMigration";

// The older store's readers throw on a value of another kind; the migration then takes the fallback.
int OldInt(std::string_view key, int fallback) {
    try {
        return ExtendedPlayerPrefs::GetInt(key, fallback);
    } catch (const std::exception& error) {
        Logger::DebugLogError(kMigrationTag, fmt::format("Older value {0} is not a whole number: {1}", key, error.what()));
        return fallback;
    }
}

// A value of another kind becomes an empty text, so callers cannot tell it from a missing one;
// only the log shows the difference.
std::string OldString(std::string_view key) {
    try {
        return ExtendedPlayerPrefs::GetString(key, "");
    } catch (const std::exception& error) {
        Logger::DebugLogError(kMigrationTag, fmt::format("Older value {0} is not a text: {1}", key, error.what()));
        return {};
    }
}

// The default is written when the older store lacks the key. AnimalUnlockFrontingID, for example,
// then becomes -1 and not 0, which would read as a real number.
struct IntRow {
    SavedInts member;
    int defaultValue;
};

// Table A: older ints copied to the int saved value of the same name.
constexpr std::array kTableA{
    IntRow{SavedInts::Coins, 0},
    IntRow{SavedInts::Gems, 0},
    IntRow{SavedInts::BasicChests, 0},
    IntRow{SavedInts::EpicChests, 0},
    IntRow{SavedInts::CurrentCampaignLevel, 0},
    IntRow{SavedInts::CurrentCampaignLevelContainer, 0},
    IntRow{SavedInts::TotalCardPurchases, 0},
    IntRow{SavedInts::AnimalUnlockFrontingID, -1},
    IntRow{SavedInts::CurrentCoinCoffiers, 0},
    IntRow{SavedInts::CurrentGemCoffiers, 0},
    IntRow{SavedInts::CurrentDamageNerf, 0},
    IntRow{SavedInts::StoreAdsWatched, 0},
    IntRow{SavedInts::FeaturedAnimalID, -1},
    IntRow{SavedInts::TotalCardRerolls, -1},
    IntRow{SavedInts::LuckyBoostProgress, 0},
    IntRow{SavedInts::LuckyBoostNormal, -1},
    IntRow{SavedInts::LuckyBoostEpic, -1},
    IntRow{SavedInts::LuckyBoostLegendary, -1},
    IntRow{SavedInts::OfferwallRewardsQueue, 0},
    IntRow{SavedInts::StableExpansion, 0},
    IntRow{SavedInts::CardsBoughtSinceLastUnlock, 0},
    IntRow{SavedInts::OnboardingRewardIndexBasic, 0},
    IntRow{SavedInts::OnboardingRewardIndexEpic, 0},
    IntRow{SavedInts::SpinWheelSpinsToday, 0},
    IntRow{SavedInts::CurrentFppBundle, -1},
    IntRow{SavedInts::BossesDefeatedPostPurchase, 0},
    IntRow{SavedInts::MissionRewardsClaimed, 0},
};

// Table B: older ints holding flags; true exactly when the int is 1.
constexpr std::array kTableB{
    std::pair{SavedInts::MovingNerfClaimed, false},
    std::pair{SavedInts::HapticsEnabled, true},
    std::pair{SavedInts::SoundEnabled, true},
    std::pair{SavedInts::UnviewedMissions, false},
    std::pair{SavedInts::MusicEnabled, true},
    std::pair{SavedInts::PrefsAcceptedLocalNotifications, true},
    std::pair{SavedInts::HasSeenFppBundlePopup, false},
    std::pair{SavedInts::HasReceivedFtueChestUnit, false},
    std::pair{SavedInts::BarracksNotification, false},
};

// Table C: older texts copied to the text saved value of the same name.
constexpr std::array kTableC{
    SavedStrings::BasicChestEndTime, SavedStrings::EpicChestEndTime,   SavedStrings::DailyMissionsEndTime,
    SavedStrings::PreviousIdleTimer, SavedStrings::StoreAdStartTime,   SavedStrings::NewAnimalQueue,
    SavedStrings::NextVIPRewardTime, SavedStrings::LastStoreRefreshDate, SavedStrings::SpinWheelRefreshTime,
    SavedStrings::FppBundleEndTime,  SavedStrings::SeenFppBundles,     SavedStrings::RemoteConfigLastFetchTime,
    SavedStrings::SplitTestName,
};

// Says how a loose value is read and which setter stores it. A Flag is an older int that counts as
// true only when it is exactly 1.
enum class LooseKind { Int, String, Flag };
// Loose keys are spelled differently from their saved values in many rows, so each row names both
// sides; tables A to C can instead match the two by name.
struct LooseRow {
    std::string_view key;
    LooseKind kind;
    SavedValueName value;
};

// Table D: loose keys, converted only when present.
constexpr std::array kTableD{
    LooseRow{"InterstitialsShownToday", LooseKind::Int, SavedValueName::InterstitialsShownToday},
    LooseRow{"BasicChestsOpened", LooseKind::Int, SavedValueName::BasicChestsOpened},
    LooseRow{"EpicChestsOpened", LooseKind::Int, SavedValueName::EpicChestsOpened},
    LooseRow{"AnimalsUnlocked", LooseKind::Int, SavedValueName::AnimalsUnlocked},
    LooseRow{"CardsBought", LooseKind::Int, SavedValueName::CardsBought},
    LooseRow{"RewardedVideosWatched", LooseKind::Int, SavedValueName::RewardedVideosWatched},
    LooseRow{"LifetimeCoins", LooseKind::Int, SavedValueName::LifetimeCoins},
    LooseRow{"LifetimeGems", LooseKind::Int, SavedValueName::LifetimeGems},
    LooseRow{"DynamicDifficulty_MaxRecordsCount", LooseKind::Int, SavedValueName::DifficultyMaxRecords},
    LooseRow{"EnergySystem_CurrentEnergy", LooseKind::Int, SavedValueName::CurrentEnergy},
    LooseRow{"NumTimesSentBugReport", LooseKind::Int, SavedValueName::TimesSentBugReport},
    LooseRow{"Offerwall_Total_Credits", LooseKind::Int, SavedValueName::OfferwallTotalCredits},
    LooseRow{"WhatsNew_SeenVersion", LooseKind::Int, SavedValueName::WhatsNewSeenVersion},
    LooseRow{"FirstInterstitialToday", LooseKind::String, SavedValueName::FirstInterstitialToday},
    LooseRow{"EnergySystem_LastEnergyChange", LooseKind::String, SavedValueName::LastEnergyChange},
    LooseRow{"TimeOfLastBugReport", LooseKind::String, SavedValueName::TimeOfLastBugReportPrefKey},
    LooseRow{"Locale", LooseKind::String, SavedValueName::Locale},
    LooseRow{"firstPlayDateTime", LooseKind::String, SavedValueName::FirstPlayDateTime},
    LooseRow{"ErrorCompensationVersion", LooseKind::String, SavedValueName::ErrorCompensationVersion},
    LooseRow{"WhatsNew_SeenAppVersion", LooseKind::String, SavedValueName::WhatsNewSeenAppVersion},
    LooseRow{"LastSeenVersionPopup", LooseKind::String, SavedValueName::LastSeenVersionPopup},
    LooseRow{"NoAds", LooseKind::Flag, SavedValueName::NoAds},
    LooseRow{"Has_Seen_Rate_Me", LooseKind::Flag, SavedValueName::HasSeenRateMe},
    LooseRow{"Has_Seen_Ad_Warning", LooseKind::Flag, SavedValueName::HasSeenAdWarning},
    LooseRow{"HasMadeAPurchase", LooseKind::Flag, SavedValueName::HasMadeAPurchase},
    LooseRow{"DamageToggleOn", LooseKind::Flag, SavedValueName::DamageToggleOn},
    LooseRow{"LevelToggleOn", LooseKind::Flag, SavedValueName::LevelToggleOn},
    LooseRow{"remote_properties_was_setup", LooseKind::Flag, SavedValueName::FirebasePropertiesWasSetup2},
    LooseRow{"Has_Purchased_Something", LooseKind::Flag, SavedValueName::HasPurchasedSomething},
    LooseRow{"Has_Seen_Cutscene_FTUE", LooseKind::Flag, SavedValueName::HasSeenCutsceneFTUE},
    LooseRow{"Has_Seen_Buying_FTUE", LooseKind::Flag, SavedValueName::HasSeenBuyingFTUE},
    LooseRow{"Has_Seen_Merging_FTUE", LooseKind::Flag, SavedValueName::HasSeenMergingFTUE},
    LooseRow{"Has_Seen_Chest_FTUE", LooseKind::Flag, SavedValueName::HasSeenChestFTUE},
    LooseRow{"Has_Seen_FoodThrow_FTUE", LooseKind::Flag, SavedValueName::HasSeenFoodThrowFTUE},
    LooseRow{"S_PurchasesRestored", LooseKind::Flag, SavedValueName::HavePurchasesBeenRestored},
    LooseRow{"AwaitingErrorCompensation", LooseKind::Flag, SavedValueName::AwaitingErrorCompensation},
    LooseRow{"InDebugMode", LooseKind::Flag, SavedValueName::InDebugMode},
    LooseRow{"Has_Been_Asked_For_Local_Notifs", LooseKind::Flag, SavedValueName::HasBeenAskedForLocalNotifs},
    LooseRow{"HasSeenFppOffering", LooseKind::Flag, SavedValueName::HasSeenFppOffering},
    LooseRow{"HasSeenPremiumOffering", LooseKind::Flag, SavedValueName::HasSeenPremiumOffering},
    LooseRow{"Has_Seen_Spin_Wheel_FTUE", LooseKind::Flag, SavedValueName::HasSeenSpinWheelFTUE},
};

// The purchase keys and their product numbers (the store's PurchaseTypes), in table order.
constexpr std::array<std::pair<std::string_view, int>, 10> kPurchaseKeys{{
    {"Store_FPP_Bought", 1},                  // FPPStarterPack
    {"Store_PremiumPack_1_Bought", 2},        // PremiumPack_1
    {"Store_UltimatePack_Bought", 19},        // UltimatePack
    {"fpp_bundle_01_spartan_bought", 15},     // FppBundleSpartan
    {"fpp_bundle_02_military_bought", 16},    // FppBundleMilitary
    {"fpp_bundle_03_space_bought", 17},       // FppBundleSpace
    {"qor_sub_vip_01_weekly_bought", 12},     // VIPSubscriptionWeekly
    {"qor_sub_vip_02_monthly_bought", 13},    // VIPSubscriptionMonthly
    {"qor_sub_vip_03_yearly_bought", 14},     // VIPSubscriptionYearly
    {"qor_sub_vip_03_yearly__bought", 14},    // VIPSubscriptionYearly, the older key with two underscores
}};

// Product numbers 3 to 8 are the gem packs. The older keys count from 0, so the key's suffix is
// the product number minus 3.
constexpr int kFirstGemPack = 3;  // TinyGemPack
constexpr int kLastGemPack = 8;   // MassiveGemPack
// The least length of the lifetime arrays. ConvertSpecials lengthens them when a placement has a
// number of 21 or more, so an index taken from the enum always fits.
constexpr std::size_t kCurrencyPlacementSlots = 21;

// Holds the one older store of the process. It stays null until GetOldSaveManager fills it, and
// ResetOldSaveManager makes it null again.
std::unique_ptr<OldSaveManager>& OldStore() {
    static std::unique_ptr<OldSaveManager> store;
    return store;
}

// Converts the values that need more than a plain copy. All five parts write their result even
// when no older key exists, as empty lists, zeros or default texts, so running this again replaces
// what those saved values held.
void ConvertSpecials(ISaveManager& save) {
    // 1. Difficulty records.
    engine::Json records = engine::Json::array();
    if (ExtendedPlayerPrefs::HasKey("DynamicDifficulty_RecordsList")) {
        const std::string text = OldString("DynamicDifficulty_RecordsList");
        // With exceptions turned off, unreadable text gives a discarded value. That value is not
        // an object, so it falls to the error branch and an empty list is saved.
        const engine::Json container = engine::Json::parse(text, nullptr, false);
        // The order of the tests matters: container is const, and reading a missing key of a const
        // Json object with [] is not allowed, so contains has to come first.
        if (container.is_object() && container.contains("List") && container["List"].is_array()) {
            for (const auto& record : container["List"]) {
                // Entries that are not whole numbers are left out and the rest keep their order:
                // {"List":[3,"x",5]} is saved as [3,5].
                if (record.is_number_integer()) records.push_back(record.get<int>());
            }
        } else {
            Logger::DebugLogError(kMigrationTag, "Older difficulty records are not readable: " + text);
        }
    }
    save.SetSerializedObject(SavedValueName::DifficultyEventRecordsList, engine::ToJsonText(records));

    // 2. Lifetime currency arrays, one slot per placement.
    std::size_t slots = kCurrencyPlacementSlots;
    for (const auto& entry : engine::EnumEntries<CurrencyPlacement>()) {
        // The array is indexed by the placement's number, so it needs the highest number plus one.
        // A placement numbered 24 would give 25 slots; with none above 20 the length stays 21.
        slots = std::max(slots, static_cast<std::size_t>(engine::ToUnderlying(entry.value)) + 1);
    }
    const std::array<std::pair<std::string_view, SavedValueName>, 4> lifetime{{
        {"LifetimeGemsSpent_", SavedValueName::LifetimeGemsSpentArray},
        {"LifetimeGemsEarned_", SavedValueName::LifetimeGemsEarnedArray},
        {"LifetimeCoinsSpent_", SavedValueName::LifetimeCoinsSpentArray},
        {"LifetimeCoinsEarned_", SavedValueName::LifetimeCoinsEarnedArray},
    }};
    for (const auto& [prefix, value] : lifetime) {
        std::vector<int> array(slots, 0);
        for (const auto& entry : engine::EnumEntries<CurrencyPlacement>()) {
            // The older store kept one key per placement, made of the prefix and the enum name, so
            // renaming a CurrencyPlacement member would lose its older total. Slots whose number
            // belongs to no placement stay 0.
            array[static_cast<std::size_t>(engine::ToUnderlying(entry.value))] =
                OldInt(std::string(prefix) + std::string(entry.name), 0);
        }
        save.SetSerializedObject(value, engine::ToJsonText(engine::Json(array)));
    }

    // 3. Gem packs bought once, in pack order.
    engine::Json packs = engine::Json::array();
    std::set<std::string> seenPacks;
    for (int type = kFirstGemPack; type <= kLastGemPack; ++type) {
        // Type 3 reads IsGemsPackPurchasedOnce_0 and type 8 reads IsGemsPackPurchasedOnce_5. The
        // key text itself, not the product number, goes into the saved list.
        const std::string key = fmt::format("IsGemsPackPurchasedOnce_{0}", type - kFirstGemPack);
        if (OldInt(key, 0) == 1 && seenPacks.insert(key).second) packs.push_back(key);
    }
    save.SetSerializedObject(SavedValueName::IsGemsPackPurchasedOnce, engine::ToJsonText(packs));

    // 4. Purchases: a new record of the owned products, each once.
    engine::Json purchased = engine::Json::array();
    std::set<int> seenTypes;
    for (const auto& [key, type] : kPurchaseKeys) {
        // Both yearly subscription keys stand for product 14, so the set keeps it from being
        // listed twice. The list follows the table's order: with the starter pack, the ultimate
        // pack and both yearly keys at 1 it is [1,19,14].
        if (OldInt(key, 0) == 1 && seenTypes.insert(type).second) purchased.push_back(type);
    }
    // The older keys hold only whether a product was bought, so SubscriptionsInfo starts as an
    // empty object.
    save.SetSerializedObject(SavedValueName::AccountPurchases,
                             engine::ToJsonText(engine::Json{{"Purchased", purchased},
                                                             {"SubscriptionsInfo", engine::Json::object()}}));

    // 5. Challenges: five values per challenge, None included.
    engine::Json challenges = engine::Json::object();
    // All five values are stored as texts, numbers and flags included: 3 attempts become "3", and
    // a flag becomes "true" only when the older int is 1. Without older keys a challenge gets an
    // empty reset time, "0" twice and "false" twice.
    for (const auto& entry : engine::EnumEntries<ChallengeLevel>()) {
        const std::string name(entry.name);
        challenges[name + "_resetTime"] = OldString(name + "_resetTime");
        challenges[name + "_timesAttempted"] = std::to_string(OldInt(name + "_timesAttempted", 0));
        challenges[name + "_currentIndex"] = std::to_string(OldInt(name + "_currentIndex", 0));
        challenges[name + "_hasBeenFronted"] = OldInt(name + "_hasBeenFronted", 0) == 1 ? "true" : "false";
        challenges[name + "_hasBeenViewed"] = OldInt(name + "_hasBeenViewed", 0) == 1 ? "true" : "false";
    }
    save.SetSerializedObject(SavedValueName::ChallengeValues, engine::ToJsonText(challenges));
}

// Links an older member to its saved value by spelling alone. A row of tables A to C whose name is
// missing from SavedValueName throws here at run time, which ends Run before its Save, so a member
// must be renamed in both enums together.
SavedValueName SavedValueOf(std::string_view memberName) {
    for (const auto& entry : engine::EnumEntries<SavedValueName>()) {
        if (entry.name == memberName) return entry.value;
    }
    throw std::logic_error("No saved value named " + std::string(memberName));
}

}  // namespace

// ---------------------------------------------------------------- OldSaveManager

void OldSaveManager::Initialise() {
    // Clearing first lets a repeated call start from the stored preferences and drops any defaults
    // the getters have added.
    _runtimeInts.clear();
    _runtimeStrings.clear();
    for (const auto& entry : engine::EnumEntries<SavedInts>()) {
        // Absent keys are left out of the map on purpose: GetInt can then apply the default of its
        // caller. Storing 0 for them would turn a default of -1 into 0 and switch off flags that
        // default to true.
        if (ExtendedPlayerPrefs::HasKey(entry.name)) _runtimeInts[entry.value] = OldInt(entry.name, 0);
    }
    for (const auto& entry : engine::EnumEntries<SavedStrings>()) {
        if (ExtendedPlayerPrefs::HasKey(entry.name)) _runtimeStrings[entry.value] = OldString(entry.name);
    }
}

// An existing value wins over the default. A missing one is added with the default and stays, so
// the first default asked for holds: GetInt(member, -1) followed by GetInt(member, 0) gives -1
// both times.
int OldSaveManager::GetInt(SavedInts member, int defaultValue) {
    return _runtimeInts.try_emplace(member, defaultValue).first->second;
}

// Works as GetInt does, so asking for a missing text leaves an entry with the default in the map.
// Being present in the map therefore doesn't prove that the older store had the key.
std::string OldSaveManager::GetString(SavedStrings member, std::string_view defaultValue) {
    return _runtimeStrings.try_emplace(member, std::string(defaultValue)).first->second;
}

// ---------------------------------------------------------------- CloudSaveMigration

OldSaveManager& CloudSaveMigration::GetOldSaveManager() {
    // The older values are read once, on the first call. Later changes to the preferences are not
    // seen until ResetOldSaveManager has been called.
    auto& store = OldStore();
    if (!store) {
        store = std::make_unique<OldSaveManager>();
        store->Initialise();
    }
    return *store;
}

// Destroys the store, so references from an earlier GetOldSaveManager call must not be used
// afterwards. The next call reads the preferences again.
void CloudSaveMigration::ResetOldSaveManager() { OldStore().reset(); }

// The setters fill the save manager step by step and a single Save follows at the end. An
// exception on the way leaves before that Save and reaches the caller of CheckAndRunMigrations,
// since neither method catches it.
void CloudSaveMigration::Run() {
    ISaveManager& save = _save();
    OldSaveManager& old = GetOldSaveManager();

    // These three loops write every row, present or not, so a missing older value replaces the
    // saved one with the row's default.
    for (const auto& row : kTableA) {
        save.SetInt(SavedValueOf(engine::EnumName(row.member)), old.GetInt(row.member, row.defaultValue));
    }
    for (const auto& [member, defaultValue] : kTableB) {
        // The flag's default is turned into 1 or 0 so that it passes through the same test as a
        // stored int. A missing SoundEnabled gives 1 and so true; a stored 2 gives false.
        save.SetBool(SavedValueOf(engine::EnumName(member)), old.GetInt(member, defaultValue ? 1 : 0) == 1);
    }
    for (SavedStrings member : kTableC) {
        save.SetString(SavedValueOf(engine::EnumName(member)), old.GetString(member, ""));
    }

    for (const auto& row : kTableD) {
        // A missing loose key leaves the saved value untouched, unlike the tables above, so the
        // save manager's own default for it still applies.
        if (!ExtendedPlayerPrefs::HasKey(row.key)) continue;
        switch (row.kind) {
            case LooseKind::Int: {
                // The key is known to exist here, so the fallback matters when its value is of
                // another kind and OldInt catches the error: AnimalsUnlocked then becomes 1,
                // WhatsNew_SeenVersion -1 and the others 0.
                int fallback = row.key == "AnimalsUnlocked" ? 1 : row.key == "WhatsNew_SeenVersion" ? -1 : 0;
                save.SetInt(row.value, OldInt(row.key, fallback));
                break;
            }
            case LooseKind::String: save.SetString(row.value, OldString(row.key)); break;
            case LooseKind::Flag: save.SetBool(row.value, OldInt(row.key, 0) == 1); break;
        }
    }

    ConvertSpecials(save);

    // The four older texts are converted here, inside the migration, and saved with the rest.
    LegacySpecialisedSaving::ConvertLegacyTexts(old.RuntimeStrings(), save, _preferences());
    // Set only once the conversions have finished without throwing. It lives in memory as a
    // static, so it is false again at the next start.
    LegacySpecialisedSaving::IsPostCloudSaveMigration = true;
    save.Save();
}

// ---------------------------------------------------------------- MigrationManager

MigrationManager::MigrationManager(std::function<ISaveManager&()> save,
                                   std::function<engine::IPreferences&()> preferences,
                                   std::function<std::string()> appVersion)
    : _preferences(std::move(preferences)), _appVersion(std::move(appVersion)) {
    // Passes the member _preferences, because the parameter was already moved from in the
    // initialiser list. A further step is added here; its place in the list doesn't matter, since
    // the chain is looked up by version, but it must lead from one version to the next.
    _migrations.push_back(std::make_unique<CloudSaveMigration>(std::move(save), _preferences));
}

// The three sources are passed as functions, so the save manager, preferences and app version are
// looked up when a check needs them and not while this object is being built.
MigrationManager::MigrationManager()
    : MigrationManager([]() -> ISaveManager& { return MasterManager::SaveManager(); },
                       []() -> engine::IPreferences& { return engine::PlayerPrefs::Get(); },
                       [] { return std::string(AppInfo::Version()); }) {}

// Only writes the log entry; neither the stored version nor any saved value is changed.
void MigrationManager::LogInvalidDataVersion(std::string_view callerTag, int dataVersion, std::string_view appVersion) {
    Logger::DebugLogError(callerTag,
                          fmt::format("Unknown save data version: {0}, ", dataVersion) +
                              fmt::format("current data version: {0}, ", CurrentDataVersion) + "app version: " +
                              std::string(appVersion),
                          true);
}

void MigrationManager::CheckAndRunMigrations() {
    Logger::DebugLog(*this, "CheckAndRunMigrations");
    engine::IPreferences& preferences = _preferences();
    // A missing version key reads as 0, the same as data from before versions were stored, so 0
    // alone doesn't show whether there is anything to migrate.
    const int stored = preferences.GetInt(LastDataVersionPrefsKey, 0);
    // With version 0 the older "Coins" key decides. A new install has neither, so nothing is due
    // and only the version is stored below. Version 0 with "Coins" present is migrated, as is any
    // other version that differs from the current one.
    const bool due = stored != CurrentDataVersion && (stored != 0 || ExtendedPlayerPrefs::HasKey("Coins"));
    // Cleared on every check, so the flag describes the latest one and not an earlier failure.
    _unknownDataVersion = false;

    if (due) {
        // The chain is completed before any step runs. If a later step is missing, the earlier
        // ones have not changed anything yet.
        std::vector<IMigration*> chain;
        int version = stored;
        // The version only climbs, by one per step. A stored version above the current one can
        // never reach it, so the loop ends when no step starts from the version it has got to.
        while (version != CurrentDataVersion) {
            auto next = std::find_if(_migrations.begin(), _migrations.end(), [version](const auto& migration) {
                return migration->FromDataVersion() == version && migration->ToDataVersion() == version + 1;
            });
            if (next == _migrations.end()) {
                // A save of a newer app, or a damaged version key: nothing is touched and the start goes on;
                // the player is asked to update.
                Logger::DebugLogError("MigrationManager",
                                      "Not found valid migration path. " +
                                          fmt::format("SavedDataVersion: {0}, ", stored) +
                                          fmt::format("CurrentDataVersion: {0}, ", CurrentDataVersion) +
                                          "LastDataAppVersion: " + preferences.GetString(LastDataAppVersionPrefsKey, "") +
                                          ", CurrentAppVersion: " + _appVersion(),
                                      true);
                // Returning here also skips the writes at the end. The stored version stays as it
                // was, and the next start makes the same check again.
                _unknownDataVersion = true;
                return;
            }
            chain.push_back(next->get());
            version = (*next)->ToDataVersion();
        }
        // Runs oldest first, since each step expects the data as the one before left it. If a step
        // throws, the version below is not written and the chain is due again at the next start.
        for (IMigration* migration : chain) {
            migration->Run();
            engine::EngineLog::Info(
                fmt::format("Migration from {0} to {1} complete!", migration->FromDataVersion(), migration->ToDataVersion()));
        }
    }
    // Reached without a migration too, so a new install is stamped with the current version and
    // isn't taken for older data once it has saved values. The app version is kept for the error
    // report above.
    preferences.SetString(LastDataAppVersionPrefsKey, _appVersion());
    preferences.SetInt(LastDataVersionPrefsKey, CurrentDataVersion);
    // After a migration the new version is flushed at once, so a crash before the next save cannot run the
    // migration a second time over values saved since.
    if (due) preferences.Save();
}
