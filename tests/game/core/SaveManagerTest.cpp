/*
 * Exercises the typed save store from its defaults through changes, saving and reopening, mostly
 * over an in-memory disk that outlives the store. Setters change values in memory and mark them as
 * changed; Save writes the marked ones, flushes, and raises the saved handlers if that worked. The
 * tests look at both ends, through the store's getters and directly in the disk's map, and reopen
 * the store to see what really arrived. Damaged JSON and failing writes are provoked on the disk,
 * with log capture counting the reports. The last tests repeat the round trip over a real SQLite
 * file, including one that another connection has locked.
 */
#include "game/core/SaveManager.h"

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

struct FormationRecord {
    int unitId = 0;
    int rank = 1;
    float offset = 0.0f;
};
// The order of the fields here is the order in the stored text, which the round-trip test compares
// character by character.
THORNVALE_JSON_TYPE(FormationRecord, unitId, rank, offset)

using Formation = std::vector<FormationRecord>;
using Army = std::map<std::string, std::vector<int>>;

// A store over an in-memory "disk" that can be opened again, as a new process would.
class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() { Reopen(); }

    // Replaces both the preferences and the store but keeps _disk, so whatever the old store had
    // not saved is lost and the new one sees just what is on the disk. The identifier source
    // returns a fixed text, which lets tests compare SaveGuid exactly.
    void Reopen() {
        _prefs = std::make_shared<engine::InMemoryPreferences>(_disk);
        _store = std::make_unique<SaveManager>(_prefs, [] { return std::string("0000aaaa-1111-4222-8333-444455556666"); });
    }

    // Plants a raw value under its full key, prefix included, going round the store's type checks.
    // The reopen matters: the test then reads through a store that has not yet handed out this
    // member.
    void Store(std::string_view key, engine::PreferenceValue value) {
        _disk->values.insert_or_assign(std::string(key), std::move(value));
        Reopen();
    }

    // Declared with its initializer so that it exists before the constructor body calls Reopen.
    // Tests also use it directly to plant or erase values, to make writes fail and to count
    // flushes.
    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::InMemoryPreferences> _prefs;
    std::unique_ptr<SaveManager> _store;
};

TEST_F(SaveManagerTest, ANewInstallReadsEveryDefault) {
    for (SavedValueName name : {SavedValueName::AnimalUnlockFrontingID, SavedValueName::FeaturedAnimalID,
                                SavedValueName::NewAnimalID, SavedValueName::LuckyBoostNormal,
                                SavedValueName::LuckyBoostEpic, SavedValueName::LuckyBoostLegendary,
                                SavedValueName::CurrentFppBundle, SavedValueName::CurrentEnergy,
                                SavedValueName::WhatsNewSeenVersion}) {
        // These members use -1 as their default, so 0 stays available as a real value. The
        // streamed name tells which member of the loop failed.
        EXPECT_EQ(_store->GetInt(name), -1) << engine::EnumName(name);
    }
    EXPECT_EQ(_store->GetInt(SavedValueName::AnimalsUnlocked), 1);
    EXPECT_EQ(_store->GetInt(SavedValueName::Coins), 0);
    for (SavedValueName name : {SavedValueName::HapticsEnabled, SavedValueName::SoundEnabled,
                                SavedValueName::MusicEnabled, SavedValueName::PrefsAcceptedLocalNotifications,
                                SavedValueName::AwaitingAug2023IapErrorHandling}) {
        EXPECT_TRUE(_store->GetBool(name)) << engine::EnumName(name);
    }
    EXPECT_FALSE(_store->GetBool(SavedValueName::NoAds));
    EXPECT_EQ(_store->GetString(SavedValueName::BasicChestEndTime), "");
    EXPECT_EQ(_store->GetSerializedObject(SavedValueName::ArmyInventory), "{}");
    EXPECT_EQ(_store->GetSerializedObject(SavedValueName::CurrentFormation), "[]");
    EXPECT_TRUE(_store->GetJson<Army>(SavedValueName::ArmyInventory)->empty());
    EXPECT_TRUE(_store->GetJson<Formation>(SavedValueName::CurrentFormation)->empty());
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        // SaveGuid is left out because a new store fills it with a generated identifier, so it
        // does not hold its default even on a new install.
        if (entry.value == SavedValueName::SaveGuid) continue;
        EXPECT_TRUE(_store->IsDefault(entry.value)) << entry.name;
    }
}

TEST_F(SaveManagerTest, ANewSaveGetsAnIdentifierThatIsWrittenWithTheFirstSave) {
    const std::string guid = SaveManager::NewGuid();
    // The pattern is that of a random version 4 UUID in lower case: the third group starts with 4
    // and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_NE(SaveManager::NewGuid(), guid);

    EXPECT_EQ(_store->GetString(SavedValueName::SaveGuid), "0000aaaa-1111-4222-8333-444455556666");
    // Reading the identifier does not store it. Until the first Save it lives in this store alone,
    // and a process that ended here would leave none behind.
    EXPECT_FALSE(_disk->values.contains("SavedValue_SaveGuid"));
    _store->Save();
    EXPECT_EQ(std::get<std::string>(_disk->values.at("SavedValue_SaveGuid")), "0000aaaa-1111-4222-8333-444455556666");

    // A save that already has an identifier keeps it.
    _disk->values["SavedValue_SaveGuid"] = std::string("kept");
    // The disk was edited behind the live store, which already holds its own identifier, so a
    // fresh store is needed to pick up the new text.
    Reopen();
    EXPECT_EQ(_store->GetString(SavedValueName::SaveGuid), "kept");
    // An identifier that came from the disk is not marked as changed, unlike a generated one,
    // which has to be marked for the first Save to write it.
    EXPECT_FALSE(_store->IsDirty(SavedValueName::SaveGuid));
}

TEST_F(SaveManagerTest, ASetterOfTheWrongKindThrowsAndChangesNothing) {
    struct Case {
        // Each call is wrapped in a lambda so that it runs inside the try block of the loop below,
        // not while the table is being built.
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { _store->SetInt(SavedValueName::SoundEnabled, 0); }, "SoundEnabled is not Int type, it is Bool"},
        {[&] { _store->SetString(SavedValueName::Coins, "5"); }, "Coins is not String type, it is Int"},
        {[&] { _store->SetFloat(SavedValueName::Gems, 1.0f); }, "Gems is not Float type, it is Int"},
        {[&] { _store->SetBool(SavedValueName::ArmyInventory, true); }, "ArmyInventory is not Bool type, it is Json"},
        {[&] { _store->SetJson(SavedValueName::Locale, std::make_shared<Army>()); },
         "Locale is not Json type, it is String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            // Reached only if the setter returned normally. ADD_FAILURE records this and lets the
            // loop go on, so one bad case does not hide the others.
            ADD_FAILURE() << "no error";
        } catch (const SavedValueTypeError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_TRUE(_store->GetBool(SavedValueName::SoundEnabled));
    // The kind check comes before any change: a refused setter leaves both the value and the
    // changed mark as they were, so a later Save has nothing to write for it.
    EXPECT_FALSE(_store->IsDirty(SavedValueName::SoundEnabled));
    EXPECT_FALSE(_store->IsDirty(SavedValueName::Locale));
}

TEST_F(SaveManagerTest, GettersOfAnotherKindFindNoEntryExceptTextOfJson) {
    // Getters report a wrong kind differently from setters: the value is looked up among those of
    // the requested kind, and not being there gives SavedValueMissingError, not
    // SavedValueTypeError.
    EXPECT_THROW((void)_store->GetInt(SavedValueName::SoundEnabled), SavedValueMissingError);
    EXPECT_THROW((void)_store->GetBool(SavedValueName::Coins), SavedValueMissingError);
    EXPECT_THROW((void)_store->GetFloat(SavedValueName::Coins), SavedValueMissingError);
    // The one crossing that works: asking a Json member for its string gives the serialized text.
    EXPECT_EQ(_store->GetString(SavedValueName::ArmyInventory), "{}");
}

TEST_F(SaveManagerTest, EveryKindRoundTripsThroughAReopenedStore) {
    _store->SetInt(SavedValueName::Coins, 1234);
    _store->SetBool(SavedValueName::SoundEnabled, false);
    _store->SetBool(SavedValueName::NoAds, true);
    _store->SetString(SavedValueName::NewAnimalQueue, "3,4,5");
    // 0.5 and 2.0 have exact binary forms, so the stored text and the equality check after reading
    // back need no tolerance.
    auto formation = std::make_shared<Formation>(Formation{{7, 2, 0.5f}, {9, 1, 2.0f}});
    _store->SetJson(SavedValueName::CurrentFormation, formation);
    _store->Save();
    _store->SetInt(SavedValueName::Gems, 50);  // never saved

    // Bools go to the disk as the integers 0 and 1, which is why they are fetched as int here.
    // Fetching them as bool from the variant would throw.
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_SoundEnabled")), 0);
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_NoAds")), 1);
    // The text is compact, with no spaces, and a whole float keeps its fraction, 2.0 and not 2. A
    // serializer that formats differently fails here even if it could read its own output back.
    EXPECT_EQ(std::get<std::string>(_disk->values.at("SavedValue_CurrentFormation")),
              R"([{"unitId":7,"rank":2,"offset":0.5},{"unitId":9,"rank":1,"offset":2.0}])");

    Reopen();
    EXPECT_EQ(_store->GetInt(SavedValueName::Coins), 1234);
    EXPECT_FALSE(_store->GetBool(SavedValueName::SoundEnabled));
    EXPECT_TRUE(_store->GetBool(SavedValueName::NoAds));
    EXPECT_EQ(_store->GetString(SavedValueName::NewAnimalQueue), "3,4,5");
    // Gems was set to 50 after the Save, so the change died with the old store and the default 0
    // is read.
    EXPECT_EQ(_store->GetInt(SavedValueName::Gems), 0);
    const std::shared_ptr<Formation> back = _store->GetJson<Formation>(SavedValueName::CurrentFormation);
    // Fatal on purpose: the next lines index the second record, which must exist.
    ASSERT_EQ(back->size(), 2U);
    EXPECT_EQ((*back)[1].unitId, 9);
    EXPECT_EQ((*back)[1].offset, 2.0f);
}

TEST_F(SaveManagerTest, AStoredBoolIsTrueOnlyWhenItIsOne) {
    Store("SavedValue_NoAds", 2);
    // Stored integers are compared with 1, not tested for being non-zero, so 2 reads as false.
    EXPECT_FALSE(_store->GetBool(SavedValueName::NoAds));
    Store("SavedValue_NoAds", 1);
    EXPECT_TRUE(_store->GetBool(SavedValueName::NoAds));
    // A stored value of another kind reads as the default.
    Store("SavedValue_SoundEnabled", std::string("1"));
    EXPECT_TRUE(_store->GetBool(SavedValueName::SoundEnabled));
}

TEST_F(SaveManagerTest, SaveWritesOnlyChangedValuesAndRaisesOnSavedOnlyThen) {
    int saved = 0;
    _store->AddOnSaved([&] { ++saved; });
    // A new store already has one changed value, its generated identifier. Saving it first clears
    // that mark, so the counts below come from the values this test sets.
    _store->Save();  // the new identifier
    EXPECT_EQ(saved, 1);
    // Taken after the first Save as the baseline, so later checks measure differences and do not
    // depend on how many flushes came before.
    const int flushes = _disk->flushCount;

    // Setting an equal value leaves the member unmarked. The Save that follows finds nothing to
    // write, so it neither flushes nor calls the handler.
    _store->SetInt(SavedValueName::Coins, 0);  // already 0
    _store->Save();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(_disk->flushCount, flushes);

    _store->SetInt(SavedValueName::Coins, 10);
    // The mark records that a set changed something; it is not worked out by comparing with the
    // disk. Going 0, 10, 0 leaves the member marked, and the 0 is written out.
    _store->SetInt(SavedValueName::Coins, 0);  // changed and changed back: still written
    _store->SetBool(SavedValueName::NoAds, true);
    _disk->values.erase("SavedValue_SaveGuid");  // would come back only if everything were rewritten
    _store->Save();
    EXPECT_EQ(saved, 2);
    // Coins and NoAds both changed, yet the count rises by one: a Save flushes once for the whole
    // batch.
    EXPECT_EQ(_disk->flushCount, flushes + 1);
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_Coins")), 0);
    EXPECT_FALSE(_disk->values.contains("SavedValue_SaveGuid"));
    EXPECT_FALSE(_store->IsDirty(SavedValueName::Coins));
}

TEST_F(SaveManagerTest, AFailedFlushKeepsValuesChangedAndReportsNoSave) {
    int saved = 0;
    const ISaveManager::HandlerId id = _store->AddOnSaved([&] { ++saved; });
    _store->SetInt(SavedValueName::Coins, 77);
    // The switch sits on the disk, so the setter above still succeeds in memory and the trouble
    // first shows when Save tries to write.
    _disk->failWrites = true;
    {
        // Kept to its own block so that the counts cover the failing Save alone. That Save logs
        // one error and files one crash report, and it returns normally instead of throwing.
        engine::ScopedLogCapture capture;
        _store->Save();
        ASSERT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
        EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error)[0].starts_with("[SaveManager] Could not write"));
        EXPECT_EQ(capture.Crashes().Reports().size(), 1U);
    }
    EXPECT_EQ(saved, 0);
    // Marks are cleared only after a successful write. Coins is still marked here, so the next
    // Save writes 77 without anyone setting it again.
    EXPECT_TRUE(_store->IsDirty(SavedValueName::Coins));

    _disk->failWrites = false;
    _store->Save();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(std::get<int>(_disk->values.at("SavedValue_Coins")), 77);

    // The id returned by AddOnSaved is what removes the handler. The Save below has a change to
    // write, 78, and the counter still stays at 1.
    _store->RemoveOnSaved(id);
    _store->SetInt(SavedValueName::Coins, 78);
    _store->Save();
    EXPECT_EQ(saved, 1);
}

TEST_F(SaveManagerTest, AJsonValueIsOneSharedObjectChangedInPlace) {
    const std::shared_ptr<Army> army = _store->GetJson<Army>(SavedValueName::ArmyInventory);
    // Compares pointers, not contents: repeated reads hand out the same object, so all its holders
    // see one another's edits.
    EXPECT_EQ(_store->GetJson<Army>(SavedValueName::ArmyInventory), army);
    (*army)["12"] = {0, 1};
    // Read as text, the object shows the change at once; it reaches the device only once handed back.
    EXPECT_EQ(_store->GetSerializedObject(SavedValueName::ArmyInventory), R"({"12":[0,1]})");
    // Editing through the pointer goes past the setters, so nothing marks the member as changed.
    // Code that edits in place must finish with SetJson, or Save will pass the edit over.
    EXPECT_FALSE(_store->IsDirty(SavedValueName::ArmyInventory));
    // Handing back the very same pointer must count as a change. Treating an equal pointer as
    // unchanged, the way SetInt treats an equal number, would lose in-place edits.
    _store->SetJson(SavedValueName::ArmyInventory, army);
    _store->Save();
    Reopen();
    EXPECT_EQ(_store->GetJson<Army>(SavedValueName::ArmyInventory)->at("12"), (std::vector<int>{0, 1}));

    // The member already holds an Army from the read above, and asking for it as another type
    // throws instead of converting it.
    EXPECT_THROW((void)_store->GetJson<Formation>(SavedValueName::ArmyInventory), SavedValueCastError);
}

TEST_F(SaveManagerTest, DefaultsOfJsonValuesCompareByTheirText) {
    auto formation = _store->GetJson<Formation>(SavedValueName::CurrentFormation);
    EXPECT_TRUE(_store->IsDefault(SavedValueName::CurrentFormation));
    formation->push_back({1, 1, 0.0f});
    // The default check serializes the current object, so the in-place push is noticed: the text
    // is no longer []. This is separate from the changed mark, which such an edit does not set.
    EXPECT_FALSE(_store->IsDefault(SavedValueName::CurrentFormation));

    _store->SetDefault(SavedValueName::CurrentFormation);
    EXPECT_TRUE(_store->IsDefault(SavedValueName::CurrentFormation));
    EXPECT_TRUE(_store->IsDirty(SavedValueName::CurrentFormation));
    // SetDefault installs a new object instead of emptying the old one. The formation pointer
    // still holds the pushed record but is now cut off from the store, so callers must fetch
    // again.
    EXPECT_NE(_store->GetJson<Formation>(SavedValueName::CurrentFormation), formation);

    _store->Save();
    // The Save before this cleared the mark, so the mark checked next comes from this call alone.
    // Setting JSON text marks the member even if the text equals the current one, unlike SetInt
    // with an equal number.
    _store->SetSerializedObject(SavedValueName::CurrentFormation, "[]");
    EXPECT_TRUE(_store->IsDirty(SavedValueName::CurrentFormation));

    _store->SetInt(SavedValueName::CurrentEnergy, 5);
    EXPECT_FALSE(_store->IsDefault(SavedValueName::CurrentEnergy));
    _store->SetDefault(SavedValueName::CurrentEnergy);
    // Back to the member's own default of -1, not to the zero of its kind.
    EXPECT_EQ(_store->GetInt(SavedValueName::CurrentEnergy), -1);
}

TEST_F(SaveManagerTest, SetSerializedObjectReplacesTheObject) {
    auto army = _store->GetJson<Army>(SavedValueName::ArmyInventory);
    _store->SetSerializedObject(SavedValueName::ArmyInventory, R"({"4":[2]})");
    const auto restored = _store->GetJson<Army>(SavedValueName::ArmyInventory);
    // The old army pointer is still held, so its address cannot be reused and differing pointers
    // really mean a new object. Holders of the old one do not see the restored data.
    EXPECT_NE(restored, army);
    EXPECT_EQ(restored->at("4"), std::vector<int>{2});
}

TEST_F(SaveManagerTest, UnreadableStoredJsonIsKeptAsideAndTheMemberStartsFromItsDefault) {
    // Pins the time because the recovery key ends in it, written as year, month, day, hour, minute
    // and second with leading zeros: 2024-03-05 07:08:09 becomes 20240305070809.
    auto clock = std::make_shared<engine::FakeSystemClock>(engine::DateTime(2024, 3, 5, 7, 8, 9));
    engine::ScopedSystemClock clockScope(clock);
    const std::string recoveryKey = "SavedValue_CurrentFormation_Unreadable_20240305070809";
    // Not JSON at all, JSON of the wrong form, and a null where readers expect a list.
    for (const char* stored : {"[{oops", R"({"not":"a list"})", "null"}) {
        SCOPED_TRACE(stored);
        // Each round starts from an empty disk, so a copy kept in the previous round cannot be
        // counted in this one.
        _disk->values.clear();
        Store("SavedValue_CurrentFormation", std::string(stored));
        {
            engine::ScopedLogCapture capture;
            const std::shared_ptr<Formation> formation = _store->GetJson<Formation>(SavedValueName::CurrentFormation);
            ASSERT_NE(formation, nullptr);
            EXPECT_TRUE(formation->empty());
            // The second read returns the object made by the first. The bad text is not parsed
            // again, which is why just one error and one crash report are expected below.
            EXPECT_EQ(_store->GetJson<Formation>(SavedValueName::CurrentFormation), formation);
            ASSERT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
            EXPECT_NE(capture.Sink().Lines(engine::LogLevel::Error)[0].find(recoveryKey), std::string::npos);
            EXPECT_EQ(capture.Crashes().Reports().size(), 1U);
        }
        // The bad text is on the device at once, beside the value it came from.
        EXPECT_EQ(std::get<std::string>(_disk->values.at(recoveryKey)), stored);
        // The member equals its default and is marked as changed all the same. Without the mark,
        // Save would leave the bad text in place and the next start would stumble over it again.
        EXPECT_TRUE(_store->IsDirty(SavedValueName::CurrentFormation));
        EXPECT_TRUE(_store->IsDefault(SavedValueName::CurrentFormation));

        // A start that meets the same text again, before anything was saved, keeps no second copy.
        Reopen();
        (void)_store->GetJson<Formation>(SavedValueName::CurrentFormation);
        int copies = 0;
        for (const auto& [key, value] : _disk->values) {
            // The underscore after the member name keeps the member's own key out of the count, so
            // just the copies set aside are counted.
            copies += key.starts_with("SavedValue_CurrentFormation_") ? 1 : 0;
        }
        EXPECT_EQ(copies, 1);

        _store->Save();
        EXPECT_EQ(std::get<std::string>(_disk->values.at("SavedValue_CurrentFormation")), "[]");
        Reopen();
        // Starts after the reopen, so it listens to this read alone: the text is now [] and parses
        // without an error.
        engine::ScopedLogCapture quiet;
        EXPECT_TRUE(_store->GetJson<Formation>(SavedValueName::CurrentFormation)->empty());
        EXPECT_TRUE(quiet.Sink().Lines(engine::LogLevel::Error).empty());
        // Saving the repaired member leaves the recovery copy as it was, so the original text can
        // still be found after the member has moved on.
        EXPECT_EQ(std::get<std::string>(_disk->values.at(recoveryKey)), stored);
    }
}

TEST_F(SaveManagerTest, AnUnreadableValueWhoseCopyCannotBeFlushedKeepsItForTheNextSave) {
    Store("SavedValue_ArmyInventory", std::string("{\"12\":[0,"));
    // Set before the first read, because it is the read that finds the bad text and tries to flush
    // a copy of it.
    _disk->failWrites = true;
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(_store->GetJson<Army>(SavedValueName::ArmyInventory)->empty());
    _store->Save();  // fails too
    _disk->failWrites = false;
    // The first Save that can write brings out both the copy and the member's new value. Had the
    // failed attempts dropped the copy, {} would now replace the only text there was.
    _store->Save();
    int copies = 0;
    for (const auto& [key, value] : _disk->values) {
        // This test runs on the real clock, so the time at the end of the key is not known and the
        // copy is found by its prefix.
        if (!key.starts_with("SavedValue_ArmyInventory_Unreadable_")) continue;
        ++copies;
        EXPECT_EQ(std::get<std::string>(value), "{\"12\":[0,");
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(std::get<std::string>(_disk->values.at("SavedValue_ArmyInventory")), "{}");
}

TEST_F(SaveManagerTest, PrefsKeysUseTheMemberNamesUnchanged) {
    // The key is the prefix SavedValue_ followed by the member name as spelled in the enum.
    // Renaming a member would therefore make its stored value unfindable under the new name.
    EXPECT_EQ(_store->GetPrefsKey(SavedValueName::TimeOfLastBugReportPrefKey), "SavedValue_TimeOfLastBugReportPrefKey");
    EXPECT_EQ(SaveManager::PrefsKeyOf(SavedValueName::CurrentCoinCoffiers), "SavedValue_CurrentCoinCoffiers");
}

TEST(SaveManagerOverSqlite, ValuesSurviveANewProcess) {
    engine::test_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "preferences.sqlite3";
    std::string guid;
    {
        // No identifier source is passed, so the identifier is not known beforehand and is kept in
        // guid for comparison. The inner block destroys this store and its preferences before the
        // file is opened again, as the end of a process would.
        SaveManager store(std::make_shared<engine::SqlitePreferences>(file));
        guid = store.GetString(SavedValueName::SaveGuid);
        store.SetInt(SavedValueName::Coins, 42);
        store.SetBool(SavedValueName::MusicEnabled, false);
        store.SetJson(SavedValueName::UnlockQueue, std::make_shared<std::vector<int>>(std::vector<int>{3, 8}));
        store.Save();
        store.SetInt(SavedValueName::Gems, 9);  // not saved
    }
    SaveManager store(std::make_shared<engine::SqlitePreferences>(file));
    EXPECT_EQ(store.GetString(SavedValueName::SaveGuid), guid);
    EXPECT_EQ(store.GetInt(SavedValueName::Coins), 42);
    EXPECT_FALSE(store.GetBool(SavedValueName::MusicEnabled));
    EXPECT_EQ(*store.GetJson<std::vector<int>>(SavedValueName::UnlockQueue), (std::vector<int>{3, 8}));
    EXPECT_EQ(store.GetInt(SavedValueName::Gems), 0);
}

// Another program holds the store locked for the whole of a start: the start runs on memory and saves nothing
// over the player's save, which is intact and in use at the next start once the lock is gone.
TEST(SaveManagerOverSqlite, AStoreLockedDuringAStartIsUntouchedAndUsedOnceTheLockIsGone) {
    engine::test_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "preferences.sqlite3";
    std::string guid;
    {
        SaveManager store(std::make_shared<engine::SqlitePreferences>(file));
        guid = store.GetString(SavedValueName::SaveGuid);
        store.SetInt(SavedValueName::Coins, 42);
        store.Save();
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading or writing the database until
    // it ends, so it has to be in place before the second store opens.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::ScopedLogCapture capture;
        // Short waits and two attempts let the open give up on the lock quickly, after some tens
        // of milliseconds.
        SaveManager store(std::make_shared<engine::SqlitePreferences>(
            file, engine::SqlitePreferences::OpenOptions{.busyTimeoutMs = 20, .attempts = 2, .retryPauseMs = 1}));
        // A value unlike the stored 42, so that a write slipping through to the file would show at
        // the end.
        store.SetInt(SavedValueName::Coins, 1);
        store.Save();
    }
    // Ends the transaction without changing anything. This has to happen before the last open,
    // which is meant to find the file free.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // No journal, renamed database or replacement may be left beside the original. A locked
        // file must not be handled like a damaged one and moved out of the way.
        EXPECT_EQ(entry.path().filename(), "preferences.sqlite3");
        ++files;
    }
    EXPECT_EQ(files, 1U);
    SaveManager store(std::make_shared<engine::SqlitePreferences>(file));
    EXPECT_EQ(store.GetString(SavedValueName::SaveGuid), guid);
    EXPECT_EQ(store.GetInt(SavedValueName::Coins), 42);
}

}  // namespace
