/*
 * Exercises a static key-value store that keeps its values in memory and writes them as one JSON
 * text under the key SavedValues when Save is called. The fixture stands in for the device with a
 * shared disk and a fixed clock, and a restart is imitated by putting fresh preferences over the
 * same disk. Tests therefore set values, save, call NewProcess and read back; whatever was not
 * saved is gone by then. The last test also runs typed stores over the same preferences to see
 * that a full delete reaches them.
 */
#include "game/core/ExtendedPlayerPrefs.h"

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "game/core/SaveManager.h"

namespace {

class ExtendedPlayerPrefsTest : public ::testing::Test {
protected:
    // The member initialisers have run before this body, so _disk already exists when NewProcess
    // uses it.
    ExtendedPlayerPrefsTest() { NewProcess(); }
    // The store is static and outlives the fixture; without this it would keep this test's
    // preferences into the next one.
    ~ExtendedPlayerPrefsTest() override { ExtendedPlayerPrefs::UsePreferences(nullptr); }

    // What a new run of the game would see: the flushed disk and no in-memory object.
    void NewProcess() {
        _prefs = std::make_shared<engine::InMemoryPreferences>(_disk);
        ExtendedPlayerPrefs::UsePreferences(_prefs);
    }

    // Throws if nothing has been saved yet, because at() needs the key, and also if the stored
    // value is not text.
    std::string StoredText() const { return std::get<std::string>(_disk->values.at("SavedValues")); }

    // Shared by each _prefs in turn, which is how saved values survive NewProcess.
    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::InMemoryPreferences> _prefs;
    std::shared_ptr<engine::FakeSystemClock> _clock =
        std::make_shared<engine::FakeSystemClock>(engine::DateTime(2024, 3, 5, 7, 8, 9));
    // Must stay declared after _clock, since members are initialised in order and this one takes
    // the clock.
    engine::ScopedSystemClock _clockScope{_clock};
};

TEST_F(ExtendedPlayerPrefsTest, ValuesSetWithoutSaveAreLostWithTheProcess) {
    ExtendedPlayerPrefs::SetInt("Sale_SeenVersion", 1);
    ExtendedPlayerPrefs::Save();
    ExtendedPlayerPrefs::SetInt("Sale_SeenVersion", 2);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("Sale_SeenVersion"), 2);
    NewProcess();
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("Sale_SeenVersion"), 1);
}

TEST_F(ExtendedPlayerPrefsTest, NumbersComeBackAsTheirKindAfterANewProcess) {
    ExtendedPlayerPrefs::SetFloat("volume", 0.1f);
    ExtendedPlayerPrefs::SetInt("CurrentLanguage", 4);
    ExtendedPlayerPrefs::SetString("name", "Ada");
    ExtendedPlayerPrefs::Save();
    // Keys keep the order in which they were set, and Save appends its own stamp in Unix seconds:
    // 2024-03-05 07:08:09 UTC is 1709622489. The float is written as 0.1, not as the longer
    // decimal expansion of its binary value.
    EXPECT_EQ(StoredText(), R"({"volume":0.1,"CurrentLanguage":4,"name":"Ada","LastTimeSaved":1709622489})");

    NewProcess();
    EXPECT_EQ(ExtendedPlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("CurrentLanguage"), 4);
    EXPECT_EQ(ExtendedPlayerPrefs::GetString("name"), "Ada");
    // A number stored as an integer can also be read as a float.
    EXPECT_EQ(ExtendedPlayerPrefs::GetFloat("CurrentLanguage"), 4.0f);
    EXPECT_EQ(ExtendedPlayerPrefs::GetString("missing", "x"), "x");
    EXPECT_EQ(ExtendedPlayerPrefs::GetTimeLastSaved(), engine::DateTime(2024, 3, 5, 7, 8, 9));
}

TEST_F(ExtendedPlayerPrefsTest, ReadingAsAnIntegerConvertsOrThrows) {
    ASSERT_TRUE(ExtendedPlayerPrefs::DeserialisePlayerPrefs(
        R"({"half":2.5,"oddHalf":3.5,"low":-2.5,"text":"12","word":"abc","big":3000000000,"flag":true,"list":[1]})"));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("half"), 2);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("oddHalf"), 4);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("low"), -2);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("text"), 12);
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("flag"), 1);
    EXPECT_THROW(ExtendedPlayerPrefs::GetInt("word"), std::invalid_argument);
    // 3000000000 is above the largest 32-bit int, 2147483647, so it is refused and not wrapped.
    // Text that is no number, and a list, fail with a different exception type.
    EXPECT_THROW(ExtendedPlayerPrefs::GetInt("big"), std::overflow_error);
    EXPECT_THROW(ExtendedPlayerPrefs::GetInt("list"), std::invalid_argument);
    EXPECT_THROW(ExtendedPlayerPrefs::GetFloat("word"), std::invalid_argument);
}

TEST_F(ExtendedPlayerPrefsTest, ALooseOlderPreferenceIsReadOnceAndThenKept) {
    // Written beside the JSON text as a key of its own, not inside it.
    _disk->values["RateMe_StoreId"] = std::string("store-7");
    NewProcess();
    EXPECT_TRUE(ExtendedPlayerPrefs::HasKey("RateMe_StoreId"));
    EXPECT_EQ(ExtendedPlayerPrefs::GetString("RateMe_StoreId"), "store-7");
    // Looking the key up has already copied it into the in-memory object, before any Save.
    EXPECT_NE(ExtendedPlayerPrefs::SerialisePlayerPrefs().find(R"("RateMe_StoreId":"store-7")"), std::string::npos);
    ExtendedPlayerPrefs::Save();
    EXPECT_NE(StoredText().find("store-7"), std::string::npos);
}

TEST_F(ExtendedPlayerPrefsTest, NothingIsSerialisedBeforeFirstUse) {
    // Empty text means that no object exists yet, which differs from "{}" for an object without
    // keys.
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs(), "");
    EXPECT_FALSE(ExtendedPlayerPrefs::SerialisePlayerPrefsToData().has_value());
    ExtendedPlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs(), R"({"a":1})");
    // The data form has one byte per character here: {"a":1} is 7 bytes.
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefsToData()->size(), 7U);
}

TEST_F(ExtendedPlayerPrefsTest, DeserialisingAcceptsOnlyJsonObjects) {
    EXPECT_FALSE(ExtendedPlayerPrefs::DeserialisePlayerPrefs(""));
    // The refused empty text still leaves an empty object behind, hence "{}" where an unused store
    // gives "".
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs(), "{}");
    EXPECT_FALSE(ExtendedPlayerPrefs::DeserialisePlayerPrefs("[1,2]"));
    EXPECT_FALSE(ExtendedPlayerPrefs::DeserialisePlayerPrefs("{broken"));
    EXPECT_TRUE(ExtendedPlayerPrefs::DeserialisePlayerPrefs(R"({"k":1})"));
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("k"), 1);

    // Parsing into a dictionary leaves the store itself alone, so HasKey below does not find
    // "other".
    EXPECT_EQ(ExtendedPlayerPrefs::DeserialiseToDictionary(R"({"other":2})")->at("other"), 2);
    EXPECT_FALSE(ExtendedPlayerPrefs::DeserialiseToDictionary("").has_value());
    EXPECT_FALSE(ExtendedPlayerPrefs::HasKey("other"));
}

TEST_F(ExtendedPlayerPrefsTest, AnUnreadableStoreIsKeptAsideAndStartsEmpty) {
    _disk->values["SavedValues"] = std::string("{\"CurrentLanguage\":3,");  // cut short
    NewProcess();
    // Has to be in place before the first read, because that read loads the store and logs the
    // error.
    engine::ScopedLogCapture capture;
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("CurrentLanguage", 0), 0);
    ASSERT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
    EXPECT_EQ(capture.Crashes().Reports().size(), 1U);
    // The unreadable text is kept unchanged under a key ending in the clock's time as year, month,
    // day, hour, minute and second.
    EXPECT_EQ(std::get<std::string>(_disk->values.at("SavedValues_Unreadable_20240305070809")),
              "{\"CurrentLanguage\":3,");
    ExtendedPlayerPrefs::SetInt("CurrentLanguage", 1);
    ExtendedPlayerPrefs::Save();
    NewProcess();
    EXPECT_EQ(ExtendedPlayerPrefs::GetInt("CurrentLanguage"), 1);
    // The later Save replaced SavedValues but must not touch the copy set aside.
    EXPECT_TRUE(_disk->values.contains("SavedValues_Unreadable_20240305070809"));
}

TEST_F(ExtendedPlayerPrefsTest, TheSaveStampKeepsWorkingAfter2038) {
    // This moment is 2208988801 in Unix seconds, beyond the 2147483647 that a signed 32-bit count
    // can hold.
    _clock->SetUtcNow(engine::DateTime(2040, 1, 1, 0, 0, 1));
    ExtendedPlayerPrefs::Save();
    NewProcess();
    EXPECT_EQ(ExtendedPlayerPrefs::GetTimeLastSaved(), engine::DateTime(2040, 1, 1, 0, 0, 1));
}

TEST_F(ExtendedPlayerPrefsTest, DeletesReachTheDeviceAtOnce) {
    _disk->values["legacy"] = 5;
    _disk->values["SavedValue_Coins"] = 300;
    NewProcess();
    ExtendedPlayerPrefs::SetInt("legacy", 6);
    // The key exists twice, as 5 on the disk and as 6 in memory. Both must go, or the next lookup
    // would find the loose value again.
    ExtendedPlayerPrefs::DeleteKey("legacy");
    EXPECT_FALSE(ExtendedPlayerPrefs::HasKey("legacy"));
    EXPECT_FALSE(_disk->values.contains("legacy"));

    ExtendedPlayerPrefs::SetInt("a", 1);
    ExtendedPlayerPrefs::DeleteAll();
    // No Save was called: the delete itself empties the disk, including the typed store's
    // SavedValue_Coins.
    EXPECT_TRUE(_disk->values.empty());
    EXPECT_EQ(ExtendedPlayerPrefs::SerialisePlayerPrefs(), "{}");
}

// A typed store that kept its values in memory would write most of them back as if nothing had been
// deleted, and lose the rest (its identifier among them) at the next start.
TEST_F(ExtendedPlayerPrefsTest, DeleteAllStartsTheTypedStoreAgainAsANewInstall) {
    _disk->values["SavedValue_Coins"] = 300;
    _disk->values["SavedValue_SaveGuid"] = std::string("old-save");
    NewProcess();
    int guids = 0;
    // Numbered so that each extra call shows: new-save-1 below means the generator ran once, after
    // the delete, and not while old-save was present.
    const auto newGuid = [&guids] { return "new-save-" + std::to_string(++guids); };
    SaveManager typed(_prefs, newGuid);
    auto otherDisk = std::make_shared<engine::PreferencesDisk>();
    // Built over a separate disk, so a delete through _prefs must leave its 9 coins in place.
    SaveManager elsewhere(std::make_shared<engine::InMemoryPreferences>(otherDisk),
                          [] { return std::string("other"); });
    elsewhere.SetInt(SavedValueName::Coins, 9);
    typed.SetInt(SavedValueName::Gems, 5);  // not saved
    // The caller holds the live object and changes it directly, without a setter. The store must
    // let go of that object on DeleteAll, or the entry for "12" would show up in the serialised
    // text again.
    const auto army = typed.GetJson<std::map<std::string, std::vector<int>>>(SavedValueName::ArmyInventory);
    (*army)["12"] = {0};

    ExtendedPlayerPrefs::DeleteAll();
    EXPECT_EQ(typed.GetInt(SavedValueName::Coins), 0);
    EXPECT_EQ(typed.GetInt(SavedValueName::Gems), 0);
    EXPECT_EQ(typed.GetSerializedObject(SavedValueName::ArmyInventory), "{}");
    EXPECT_EQ(typed.GetString(SavedValueName::SaveGuid), "new-save-1");  // a new save, deliberately
    // The new identifier is marked for writing so that the next Save stores it, while the unsaved
    // gems are dropped along with their mark.
    EXPECT_TRUE(typed.IsDirty(SavedValueName::SaveGuid));
    EXPECT_FALSE(typed.IsDirty(SavedValueName::Gems));
    EXPECT_EQ(elsewhere.GetInt(SavedValueName::Coins), 9);  // over other preferences: untouched

    typed.SetInt(SavedValueName::Coins, 7);
    typed.Save();
    NewProcess();
    SaveManager reopened(_prefs, newGuid);
    EXPECT_EQ(reopened.GetInt(SavedValueName::Coins), 7);
    EXPECT_EQ(reopened.GetInt(SavedValueName::Gems), 0);
    // Had the identifier not been saved, the generator would have run again and given new-save-2.
    EXPECT_EQ(reopened.GetString(SavedValueName::SaveGuid), "new-save-1");
    EXPECT_EQ(reopened.GetSerializedObject(SavedValueName::ArmyInventory), "{}");
}

}  // namespace
