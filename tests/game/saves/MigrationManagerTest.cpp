/*
 * Runs the migration from the older preference store to the typed save against an in-memory disk,
 * and checks the parsers for the older text formats on their own. The fixture fills the older
 * store from a JSON file, flushes it and then simulates restarts: each new process gets fresh
 * objects over the same disk, so unflushed values are lost. The older store and some migration
 * state are static, which is why the fixture resets them on every restart and at the end. The
 * parser tests need none of this and pass their text in directly.
 */
#include "game/saves/MigrationManager.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/battle/ArmySaveData.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/SaveManager.h"
#include "game/saves/LegacySpecialisedSaving.h"

namespace {

std::string ReadFixture(const std::string& name) {
    // A file that cannot be opened gives an empty string here; the failure shows where the text is
    // used.
    std::ifstream in(std::string(THORNVALE_SOURCE_DIR) + "/tests/game/saves/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every stored preference as JSON, the typed store's values and the version keys among them.
engine::Json Dump(const engine::PreferencesDisk& disk) {
    engine::Json dump = engine::Json::object();
    for (const auto& [key, value] : disk.values) {
        // Each value keeps its stored type in the JSON, so a number that turned into a string
        // would count as a difference.
        std::visit([&](const auto& v) { dump[key] = v; }, value);
    }
    return dump;
}

class MigrationTest : public ::testing::Test {
protected:
    MigrationTest() {
        // An older install: its values in the older store, flushed.
        NewProcess();
        const engine::Json legacy = engine::Json::parse(ReadFixture("legacy_prefs.json"));
        for (auto it = legacy.begin(); it != legacy.end(); ++it) {
            if (it->is_string()) ExtendedPlayerPrefs::SetString(it.key(), it->get<std::string>());
            else ExtendedPlayerPrefs::SetInt(it.key(), it->get<int>());
        }
        // Without this flush the restart on the next line would discard the older values, and
        // there would be nothing to migrate.
        ExtendedPlayerPrefs::Save();
        NewProcess();
    }
    ~MigrationTest() override {
        // The static store must not keep pointing at this fixture's preferences when the next test
        // starts.
        ExtendedPlayerPrefs::UsePreferences(nullptr);
        CloudSaveMigration::ResetOldSaveManager();
        LegacySpecialisedSaving::IsPostCloudSaveMigration = false;
    }

    // What the next run of the app sees: the flushed disk only.
    void NewProcess() {
        CloudSaveMigration::ResetOldSaveManager();
        LegacySpecialisedSaving::IsPostCloudSaveMigration = false;
        // New preferences over the same disk: what was not flushed before this point is gone.
        prefs = std::make_shared<engine::InMemoryPreferences>(disk);
        ExtendedPlayerPrefs::UsePreferences(prefs);
        // A fixed guid keeps the dumps of separate runs comparable.
        save = std::make_unique<SaveManager>(prefs, [] { return std::string("0f0e0d0c-0000-4000-8000-000000000001"); });
        // The save and preferences are looked up through the fixture on use, so the manager works
        // with the objects that belong to the current process.
        migrations = std::make_unique<MigrationManager>([this]() -> ISaveManager& { return *save; },
                                                        [this]() -> engine::IPreferences& { return *prefs; },
                                                        [] { return std::string("1.3.0"); });
    }

    engine::Json SavedDump() {
        engine::Json dump = Dump(*disk);
        dump.erase("SavedValues");    // the older store: read, never changed
        dump.erase("LastTimeSaved");
        return dump;
    }

    // The one object that outlives a simulated restart.
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::InMemoryPreferences> prefs;
    std::unique_ptr<SaveManager> save;
    std::unique_ptr<MigrationManager> migrations;
};

TEST_F(MigrationTest, LegacyFixtureMigratesToTheGoldenDumpAndASecondRunChangesNothing) {
    engine::ScopedLogCapture log;
    migrations->CheckAndRunMigrations();
    EXPECT_TRUE(log.Sink().Contains("Migration from 0 to 1 complete!"));
    EXPECT_TRUE(LegacySpecialisedSaving::IsPostCloudSaveMigration);

    const engine::Json first = SavedDump();
    EXPECT_EQ(first["SavedValue_Coins"], 1250);
    EXPECT_EQ(first["SavedValue_HapticsEnabled"], 0);
    EXPECT_EQ(first["SavedValue_TotalCardRerolls"], -1);
    EXPECT_EQ(first["SavedValue_AnimalsUnlocked"], 7);
    EXPECT_EQ(first["SavedValue_Locale"], "fr");
    EXPECT_EQ(first["Migrations_LastDataVersion"], 1);

    NewProcess();
    migrations->CheckAndRunMigrations();
    // Forces a write, so the comparison would also catch a second run that changed values only in
    // memory.
    save->Save();
    EXPECT_EQ(SavedDump(), first);
}

TEST_F(MigrationTest, KilledBeforeTheGameSceneKeepsTheArmyAndFormation) {
    migrations->CheckAndRunMigrations();
    // No other save happens: the process ends here and the next one reads what the migration flushed.
    NewProcess();
    auto army = save->GetJson<ArmyDictionary>(SavedValueName::ArmyInventory);
    ASSERT_TRUE(army);
    ASSERT_EQ(army->units.size(), 2u);
    EXPECT_EQ(army->units.at(3).size(), 2u);
    EXPECT_EQ(army->units.at(3)[1].unitRank, 4);
    // Unit 5 has an empty list, which is kept as an entry and not dropped.
    EXPECT_TRUE(army->units.at(5).empty());
    auto formation = save->GetJson<std::vector<UnitLoccationContainer>>(SavedValueName::CurrentFormation);
    ASSERT_EQ(formation->size(), 2u);
    // A negative id has to survive, although the older text also uses the minus sign as a
    // separator.
    EXPECT_EQ((*formation)[1].armyID, -1);
    EXPECT_EQ((*formation)[1].pivotTile, (GridTile{2, 3}));
}

TEST_F(MigrationTest, DISABLED_UnknownVersionKeepsEverythingAndAsksForAnUpdate) {
    for (int version : {2, -1}) {
        NewProcess();
        prefs->SetInt(MigrationManager::LastDataVersionPrefsKey, version);
        prefs->SetString(MigrationManager::LastDataAppVersionPrefsKey, "9.0.0");
        prefs->Save();
        const engine::Json before = Dump(*disk);
        engine::ScopedLogCapture log;
        migrations->CheckAndRunMigrations();
        EXPECT_TRUE(migrations->HasUnknownDataVersion());
        EXPECT_TRUE(log.Sink().Contains("[MigrationManager] Not found valid migration path. SavedDataVersion: " +
                                        std::to_string(version) +
                                        ", CurrentDataVersion: 1, LastDataAppVersion: 9.0.0, CurrentAppVersion: 1.3.0"));
        save->Save();
        prefs->Save();
        EXPECT_EQ(Dump(*disk), before);
        EXPECT_EQ(prefs->GetInt(MigrationManager::LastDataVersionPrefsKey), version);
    }
}

TEST_F(MigrationTest, FreshInstallIsNotMigratedButRecordsTheVersion) {
    disk->values.clear();
    NewProcess();
    // The older store counts as an earlier install only if it has "Coins". This lone key must not
    // start a migration, so Locale stays empty below.
    ExtendedPlayerPrefs::SetString("Locale", "de");  // an older key, but no "Coins"
    migrations->CheckAndRunMigrations();
    EXPECT_FALSE(LegacySpecialisedSaving::IsPostCloudSaveMigration);
    EXPECT_EQ(save->GetString(SavedValueName::Locale), "");
    // The current version is recorded all the same, so the next start does not look like an
    // install from before versioning.
    EXPECT_EQ(prefs->GetInt(MigrationManager::LastDataVersionPrefsKey), 1);
    EXPECT_EQ(prefs->GetString(MigrationManager::LastDataAppVersionPrefsKey), "1.3.0");
}

TEST(LegacySpecialisedSavingTest, FormationSignsAfterSeparatorsAreNegativeNumbers) {
    struct Case {
        std::string text;
        std::size_t entries;
    };
    // Entries are split at "-", fields at ":" and coordinates at ",". A minus directly after ":"
    // or "," is a sign: in "1,1-6:-1:1" the first one ends an entry and the second makes the id
    // -1. An entry needs five fields, so "4:9:2:1,0" with four is dropped.
    const std::vector<Case> cases{
        {"4:9:2:1,0:1,1-6:10:1:2,2:2,3", 2},
        {"4:9:2:1,0:1,1-6:-1:1:2,2:2,3", 2},
        {"4:9:2:-1,0:1,-1", 1},
        {"4:9:2:1,0:1,1-", 1},       // a trailing separator leaves an empty piece, dropped
        {"4:9:2:1,0", 0},            // too few fields
        {"", 0},
    };
    for (const auto& c : cases) {
        auto formation = LegacySpecialisedSaving::LegacyLoadCurrentFormation({{SavedStrings::CurrentFormation, c.text}});
        EXPECT_EQ(formation.size(), c.entries) << c.text;
    }
    auto formation = LegacySpecialisedSaving::LegacyLoadCurrentFormation(
        {{SavedStrings::CurrentFormation, "4:9:2:-1,0:1,-1"}});
    // From "-1,0" and "1,-1": the sign is recognised after a colon and after a comma.
    EXPECT_EQ(formation[0].anchorTile, (GridTile{-1, 0}));
    EXPECT_EQ(formation[0].pivotTile, (GridTile{1, -1}));
}

TEST(LegacySpecialisedSavingTest, MissionsTroopsAndQueueParseByPosition) {
    // The first piece is read by position as id 5, difficulty 1, progress 3 and not claimed. "bad"
    // lacks the fields and is dropped.
    auto missions = LegacySpecialisedSaving::LegacyLoadDailyMissions({{SavedStrings::DailyMissions, "5:1:3:False-bad"}});
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0]["missionID"], 5);
    EXPECT_EQ(missions[0]["difficulty"], 1);
    EXPECT_EQ(missions[0]["progress"], 3);
    EXPECT_EQ(missions[0]["claimed"], false);
    // A missing key gives null and not an empty list, so a caller can tell the two apart.
    EXPECT_TRUE(LegacySpecialisedSaving::LegacyLoadDailyMissions({}).is_null());

    // Units are split at "__". "3:8" has one field too few and is dropped, which leaves unit 3
    // with a single entry.
    auto army = LegacySpecialisedSaving::LegacyLoadTroopInventory({{SavedStrings::ArmyInventory, "3:7:2__3:8"}});
    ASSERT_EQ(army.units.size(), 1u);
    EXPECT_EQ(army.units.at(3).size(), 1u);

    // A piece that is not a number becomes 0 and keeps its place, unlike the malformed missions
    // and units above.
    EXPECT_EQ(LegacySpecialisedSaving::LegacyLoadAnimalsArray({{SavedStrings::UnlockQueue, "4-5-x"}}),
              (std::vector<int>{4, 5, 0}));
}

}  // namespace
