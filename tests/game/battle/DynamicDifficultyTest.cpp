// Dynamic difficulty: the settings, the rolling record and its saved form across restarts.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/battle/DynamicDifficultyManager.h"
#include "game/core/SaveManager.h"
#include "tests/support/TestRemoteConfig.h"

namespace {

using Record = DifficultyEventRecord;

// The members are built in declaration order, and save is made by Open(), which reads disk, so
// disk must stay declared above save. A test runs in three steps: set remote values, call
// Started(), then push results and read the factors. The order matters because the settings take
// their values when they are constructed, not when they are asked.
class DynamicDifficultyTest : public ::testing::Test {
protected:
    engine::ScopedLogCapture logs;
    // The disk outlives the SaveManager objects opened over it, which is what lets a test throw
    // one away and open the next as a later run would.
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::unique_ptr<SaveManager> save = Open();
    testing_support::TestRemoteConfig remote;
    int campaignIndex = 60;

    std::unique_ptr<SaveManager> Open() {
        return std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>(disk));
    }
    // A manager over the store, initialised with settings read from the remote values now.
    std::unique_ptr<DynamicDifficultyManager> Started() {
        // The manager is built on the SaveManager that save points to at this moment, so after
        // save is replaced a test has to call Started() again. The lambda reads campaignIndex when
        // it is called, not when it is made.
        auto manager = std::make_unique<DynamicDifficultyManager>(*save, [this] { return campaignIndex; });
        manager->Initialize(std::make_shared<DynamicDifficultySettings>(remote));
        return manager;
    }
    // Saves, then reads everything again as the next run of the game would.
    void Restart() {
        // Saving has to come before reopening: Open() puts new in-memory preferences over the
        // disk, and those start from what the disk holds.
        save->Save();
        save = Open();
    }
    static std::vector<Record> RecordsOf(const DynamicDifficultyManager& manager) {
        return {manager.Records().begin(), manager.Records().end()};
    }
};

TEST_F(DynamicDifficultyTest, SettingsTakeTheRemoteValuesOrTheirDefaults) {
    const DynamicDifficultySettings defaults(remote);
    EXPECT_EQ(defaults.FirstLevelWhenEnabled(), 50);
    EXPECT_EQ(defaults.MaxRecordsCount(), 15);
    EXPECT_FLOAT_EQ(defaults.GetDeltaHp(Record::Lose), -0.012f);
    EXPECT_FLOAT_EQ(defaults.GetDeltaDps(Record::Purchase), -0.02f);
    EXPECT_FLOAT_EQ(defaults.MaxHpModificator(), 1.5f);
    EXPECT_TRUE(defaults.EnableConsideringPurchase());

    remote.Set(RemoteParameter::DynamicDifficulty_FirstLevel, 7.9);  // an integer value is truncated
    remote.Set(RemoteParameter::DynamicDifficulty_DeltaHpPercentOnWin, 0.05);
    remote.Set(RemoteParameter::DynamicDifficulty_EnableConsideringPurchase, 0);
    const DynamicDifficultySettings fetched(remote);
    EXPECT_EQ(fetched.FirstLevelWhenEnabled(), 7);
    EXPECT_FLOAT_EQ(fetched.GetDeltaHp(Record::Win), 0.05f);
    // Just the HP change for a win was set remotely, so the DPS change for a win still has its
    // default. The two factors are configured apart.
    EXPECT_FLOAT_EQ(fetched.GetDeltaDps(Record::Win), 0.012f);
    // None changes nothing, which lets it fill the unused places of a record without moving the
    // factors.
    EXPECT_FLOAT_EQ(fetched.GetDeltaHp(Record::None), 0.0f);
    EXPECT_FALSE(fetched.EnableConsideringPurchase());
    EXPECT_THROW((void)fetched.GetDeltaHp(static_cast<Record>(9)), std::out_of_range);
}

// A factor is 1 plus the sum of the changes in the record, held between 0.15 and 1.5. Fifteen wins
// give 1 + 15 * 0.012 = 1.18, and fifteen purchases give 1 - 15 * 0.02 = 0.7. Sixty wins would
// reach 1.72 and stop at 1.5; sixty purchases would reach -0.2 and stop at 0.15.
TEST_F(DynamicDifficultyTest, AFullRecordSetsBothFactorsWithinTheirBounds) {
    struct Case {
        Record record;
        int count;
        int maxRecords;
        float expected;
    };
    for (const Case& c : {Case{Record::Win, 15, 15, 1.18f}, Case{Record::Lose, 15, 15, 0.82f},
                          Case{Record::Purchase, 15, 15, 0.7f}, Case{Record::Win, 3, 15, 1.036f},
                          Case{Record::Win, 60, 60, 1.5f}, Case{Record::Purchase, 60, 60, 0.15f}}) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.record) << " x" << c.count);
        // Without a fresh store the fourth case would start from the fifteen purchases of the
        // third. Its three wins would replace three of them, and the result would not be 1.036.
        save = Open();  // a new player
        remote.Set(RemoteParameter::DynamicDifficulty_MaxRecordsCount, c.maxRecords);
        auto manager = Started();
        int changes = 0;
        // Added after Started(), so the count covers the pushes and nothing that happens during
        // initialisation.
        manager->AddOnModificatorsChanged([&changes] { ++changes; });
        for (int i = 0; i < c.count; ++i) manager->PushRecord(c.record);
        EXPECT_NEAR(manager->HpModificator(), c.expected, 1e-5f);
        EXPECT_NEAR(manager->DpsModificator(), c.expected, 1e-5f);
        EXPECT_EQ(changes, c.count);
        // The record has its full length from the start. After three wins of fifteen, the other
        // twelve entries are None.
        EXPECT_EQ(manager->Records().size(), static_cast<std::size_t>(c.maxRecords));
    }
}

// The default first level is 50 and counts itself: index 49 is refused and index 50 is taken.
TEST_F(DynamicDifficultyTest, RecordsCountFromTheFirstEnabledLevelAndPurchasesOnlyWhenConsidered) {
    struct Case {
        const char* name;
        Record record;
        int levelIndex;
        bool purchasesConsidered;
        bool counted;
    };
    for (const Case& c : {Case{"win before the first level", Record::Win, 49, true, false},
                          Case{"win at the first level", Record::Win, 50, true, true},
                          Case{"purchase considered", Record::Purchase, 50, true, true},
                          Case{"purchase not considered", Record::Purchase, 80, false, false}}) {
        SCOPED_TRACE(c.name);
        save = Open();
        remote.Set(RemoteParameter::DynamicDifficulty_EnableConsideringPurchase, c.purchasesConsidered ? 1 : 0);
        auto manager = Started();
        manager->PushRecord(c.record, c.levelIndex);
        // A refused push leaves the None that initialisation put there, so back() is valid even
        // when nothing was recorded.
        EXPECT_EQ(manager->Records().back(), c.counted ? c.record : Record::None);
    }
    // Without an index, the current campaign position decides.
    campaignIndex = 3;
    save = Open();
    auto manager = Started();
    manager->PushRecord(Record::Purchase);
    EXPECT_EQ(manager->Records().back(), Record::None);
}

TEST_F(DynamicDifficultyTest, ARestartKeepsTheRecordAndAChangedCountStartsItAfresh) {
    {
        // The block ends this manager's life before Restart() replaces the SaveManager it was
        // built on.
        auto manager = Started();
        manager->PushRecord(Record::Win);
        manager->PushRecord(Record::Lose);
        manager->PushRecord(Record::Win);
    }
    Restart();
    // The saved list runs from oldest to newest, with None as 0, Win as 1 and Lose as 2. Twelve
    // unused places come first, then the three results in the order they were pushed.
    EXPECT_EQ(save->GetSerializedObject(SavedValueName::DifficultyEventRecordsList),
              "[0,0,0,0,0,0,0,0,0,0,0,0,1,2,1]");
    auto again = Started();
    EXPECT_EQ(RecordsOf(*again).back(), Record::Win);
    // One win and the loss cancel out, which leaves 1 + 0.012.
    EXPECT_NEAR(again->HpModificator(), 1.012f, 1e-6f);

    // The store still holds a count of 15. A different configured count discards the old results,
    // where a list of the wrong length under an unchanged count is repaired instead.
    remote.Set(RemoteParameter::DynamicDifficulty_MaxRecordsCount, 20);
    auto resized = Started();
    EXPECT_EQ(RecordsOf(*resized), std::vector<Record>(20, Record::None));
    EXPECT_FLOAT_EQ(resized->HpModificator(), 1.0f);
    // The new count is stored with the emptied record, so the two agree at the next start.
    EXPECT_EQ(save->GetInt(SavedValueName::DifficultyMaxRecords), 20);
}

TEST_F(DynamicDifficultyTest, ASavedListOfAnotherLengthIsRebuiltToTheCount) {
    struct Case {
        const char* name;
        std::string saved;
        std::vector<Record> expected;
        const char* line;
    };
    const std::vector<Record> none(4, Record::None);
    remote.Set(RemoteParameter::DynamicDifficulty_MaxRecordsCount, 4);
    for (const Case& c :
         {Case{"left empty by a migration", "[]", none,
               "Saved difficulty records held 0 entries for a count of 4; rebuilt to 4."},
          Case{"too short: padded at the old end", "[1,2]", {Record::None, Record::None, Record::Win, Record::Lose},
               "Saved difficulty records held 2 entries for a count of 4; rebuilt to 4."},
          Case{"too long: the oldest go", "[2,2,1,1,1,3]", {Record::Win, Record::Win, Record::Win, Record::Purchase},
               "Saved difficulty records held 6 entries for a count of 4; rebuilt to 4."},
          Case{"an unknown value counts as none", "[1,7,1,1]", {Record::Win, Record::None, Record::Win, Record::Win},
               "Saved difficulty records held unknown values; they count as None."}}) {
        SCOPED_TRACE(c.name);
        logs.Sink().Clear();
        save = Open();
        // The stored count is made equal to the configured one. Otherwise the manager would see a
        // changed count and start afresh, and the repair of the list would not be reached. Both
        // values must be in place before Started(), which reads them.
        save->SetInt(SavedValueName::DifficultyMaxRecords, 4);
        save->SetSerializedObject(SavedValueName::DifficultyEventRecordsList, c.saved);
        auto manager = Started();
        EXPECT_EQ(RecordsOf(*manager), c.expected);
        EXPECT_TRUE(logs.Sink().Contains(std::string("[DynamicDifficultyManager] ") + c.line));
        // The repaired record is what is saved, and the difficulty moves again from the next result on.
        manager->PushRecord(Record::Lose);
        EXPECT_EQ(manager->Records().back(), Record::Lose);
        // The push drops the oldest entry to make room, so the length stays at the count.
        EXPECT_EQ(manager->Records().size(), 4u);
    }
}

TEST_F(DynamicDifficultyTest, TheFactorsAreOneAndNothingIsRecordedBeforeInitialisation) {
    // Built directly, since Started() would initialise it at once.
    DynamicDifficultyManager manager(*save, [] { return 99; });
    manager.PushRecord(Record::Win);
    EXPECT_FLOAT_EQ(manager.HpModificator(), 1.0f);
    EXPECT_TRUE(manager.Records().empty());
    manager.Initialize(std::make_shared<DynamicDifficultySettings>(remote));
    // The win pushed earlier was discarded, not kept for later: at level 99 it would have counted
    // and given 1.012.
    EXPECT_TRUE(logs.Sink().Contains("[DynamicDifficultyManager] New modificators HP: 1, DPS: 1"));
}

}  // namespace
