#pragma once
// Save-data versions and their migrations. Version 1 is the typed save store; version 0 is the older
// store of SavedInts and SavedStrings with its loose keys, all inside ExtendedPlayerPrefs. The boot loader
// calls CheckAndRunMigrations once per start, before any service manager starts.
//
// A stored version the app does not know (a save of a newer app) is never touched and never stops the
// start-up for good: the check logs the error, keeps both version keys and every value as they are, and
// raises HasUnknownDataVersion so the game asks the player to update.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/core/Services.h"

class ISaveManager;

namespace engine {
class IPreferences;
}

#define THORNVALE_SAVED_INTS(X)                                                                                   \
    X(Coins, 0) X(Gems, 1) X(BasicChests, 2) X(EpicChests, 3) X(CurrentCampaignLevel, 4)                          \
    X(CurrentCampaignLevelContainer, 5) X(TotalCardPurchases, 6) X(AnimalUnlockFrontingID, 7)                     \
    X(CurrentCoinCoffiers, 8) X(CurrentGemCoffiers, 9) X(CurrentDamageNerf, 10) X(MovingNerfClaimed, 11)          \
    X(StoreAdsWatched, 12) X(HapticsEnabled, 13) X(SoundEnabled, 14) X(UnviewedMissions, 15) X(MusicEnabled, 16)  \
    X(PrefsAcceptedLocalNotifications, 17) X(FeaturedAnimalID, 18) X(NewAnimalID, 19) X(TotalCardRerolls, 20)     \
    X(LuckyBoostProgress, 21) X(LuckyBoostNormal, 22) X(LuckyBoostEpic, 23) X(LuckyBoostLegendary, 24)            \
    X(Food, 25) X(OfferwallRewardsQueue, 26) X(StableExpansion, 27) X(CardsBoughtSinceLastUnlock, 28)             \
    X(OnboardingRewardIndexBasic, 29) X(OnboardingRewardIndexEpic, 30) X(SpinWheelSpinsToday, 31)                 \
    X(CurrentFppBundle, 32) X(HasSeenFppBundlePopup, 33) X(BossesDefeatedPostPurchase, 34)                        \
    X(HasReceivedFtueChestUnit, 35) X(MissionRewardsClaimed, 36) X(BarracksNotification, 37)
THORNVALE_ENUM(SavedInts, int, THORNVALE_SAVED_INTS)

#define THORNVALE_SAVED_STRINGS(X)                                                                                \
    X(PlayerName, 0) X(CurrentFormation, 1) X(BasicChestEndTime, 2) X(EpicChestEndTime, 3) X(ArmyInventory, 4)    \
    X(UnlockedAnimals, 5) X(UnlockQueue, 6) X(DailyMissions, 7) X(DailyMissionsEndTime, 8) X(PreviousIdleTimer, 9) \
    X(StoreAdStartTime, 10) X(NewAnimalQueue, 11) X(NextVIPRewardTime, 12) X(LastStoreRefreshDate, 13)            \
    X(SpinWheelRefreshTime, 14) X(FppBundleEndTime, 15) X(SeenFppBundles, 16) X(RemoteConfigLastFetchTime, 17)    \
    X(SplitTestName, 18)
THORNVALE_ENUM(SavedStrings, int, THORNVALE_SAVED_STRINGS)

// The older store as the migration sees it; read only.
class OldSaveManager final {
public:
    static constexpr int intCount = 38;
    static constexpr int stringCount = 19;

    // Loads every member present in ExtendedPlayerPrefs.
    void Initialise();
    int GetInt(SavedInts member, int defaultValue);
    std::string GetString(SavedStrings member, std::string_view defaultValue);
    [[nodiscard]] bool HasString(SavedStrings member) const { return _runtimeStrings.contains(member); }
    [[nodiscard]] const std::map<SavedStrings, std::string>& RuntimeStrings() const { return _runtimeStrings; }

private:
    std::map<SavedInts, int> _runtimeInts;
    std::map<SavedStrings, std::string> _runtimeStrings;
};

class IMigration {
public:
    virtual ~IMigration() = default;
    [[nodiscard]] virtual int FromDataVersion() const = 0;
    [[nodiscard]] virtual int ToDataVersion() const = 0;
    virtual void Run() = 0;
};

// Version 0 to 1: the older store, the loose keys and the special conversions into the typed store,
// the four older texts (army, formation, missions, unlock queue) included, then one Save.
class CloudSaveMigration final : public IMigration {
public:
    CloudSaveMigration(std::function<ISaveManager&()> save, std::function<engine::IPreferences&()> preferences)
        : _save(std::move(save)), _preferences(std::move(preferences)) {}

    [[nodiscard]] int FromDataVersion() const override { return 0; }
    [[nodiscard]] int ToDataVersion() const override { return 1; }
    void Run() override;

    // The older store view, made and loaded on first use and kept for the life of the process.
    static OldSaveManager& GetOldSaveManager();
    // Forgets it, for tests that start a new process.
    static void ResetOldSaveManager();

private:
    std::function<ISaveManager&()> _save;
    std::function<engine::IPreferences&()> _preferences;
};

class MigrationManager final : public IMigrationManager {
public:
    static constexpr int CurrentDataVersion = 1;
    static constexpr std::string_view LastDataVersionPrefsKey = "Migrations_LastDataVersion";
    static constexpr std::string_view LastDataAppVersionPrefsKey = "Migrations_LastDataAppVersion";

    // `save` and `appVersion` are read when a check runs, so the registry can set its store up later.
    MigrationManager(std::function<ISaveManager&()> save, std::function<engine::IPreferences&()> preferences,
                     std::function<std::string()> appVersion);
    // The registry's store, the process-wide stored preferences and the build's version.
    MigrationManager();

    void CheckAndRunMigrations() override;
    // True after a check found a stored version no migration leads on from.
    [[nodiscard]] bool HasUnknownDataVersion() const override { return _unknownDataVersion; }

    // "Unknown save data version: {0}, current data version: 1, app version: <version>", as an error with a
    // crash report under the caller's tag.
    static void LogInvalidDataVersion(std::string_view callerTag, int dataVersion, std::string_view appVersion);

private:
    std::vector<std::unique_ptr<IMigration>> _migrations;
    std::function<engine::IPreferences&()> _preferences;
    std::function<std::string()> _appVersion;
    bool _unknownDataVersion = false;
};
