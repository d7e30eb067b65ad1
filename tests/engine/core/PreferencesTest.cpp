/*
 * Runs InMemoryPreferences against a simulated disk: setters and deletes change only the open
 * object, Save writes them out, and Reopen or a second object on the same PreferencesDisk shows
 * what was written.
 */
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InMemoryPreferences, OnlyFlushedChangesSurviveReopening) {
    InMemoryPreferences prefs;
    prefs.SetInt("a", 1);
    prefs.SetFloat("b", 0.5f);
    prefs.SetString("c", "text");
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("a", 2);
    prefs.DeleteKey("c");
    EXPECT_EQ(prefs.GetInt("a"), 2);
    EXPECT_FALSE(prefs.HasKey("c"));

    // Reopen throws away the unsaved changes, so a goes back from 2 to 1 and the deleted c
    // returns.
    prefs.Reopen();
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("b"), 0.5f);
    EXPECT_EQ(prefs.GetString("c"), "text");
}

TEST(InMemoryPreferences, ReadsOfAnotherKindGiveTheDefault) {
    InMemoryPreferences prefs;
    prefs.SetString("key", "5");
    // The key holds the text 5, yet GetInt gives the default 7: a stored value is not converted to
    // another kind.
    EXPECT_EQ(prefs.GetInt("key", 7), 7);
    EXPECT_EQ(prefs.GetFloat("key", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(prefs.HasKey("key"));
    EXPECT_EQ(std::get<std::string>(*prefs.Get("key")), "5");
}

TEST(InMemoryPreferences, DeleteAllThenSetWritesOnlyTheNewKeys) {
    auto disk = std::make_shared<PreferencesDisk>();
    InMemoryPreferences first(disk);
    first.SetInt("old", 1);
    first.SetInt("kept", 1);
    ASSERT_TRUE(first.Save());
    first.DeleteAll();
    first.SetInt("new", 2);
    ASSERT_TRUE(first.Save());

    // A second object on the same disk sees only saved data, from which DeleteAll must have
    // removed kept as well as old.
    InMemoryPreferences second(disk);
    EXPECT_EQ(second.Keys(), (std::vector<std::string>{"new"}));
}

TEST(InMemoryPreferences, AFailedFlushKeepsTheChangesPending) {
    auto disk = std::make_shared<PreferencesDisk>();
    InMemoryPreferences prefs(disk);
    prefs.SetInt("a", 1);
    disk->failWrites = true;
    EXPECT_FALSE(prefs.Save());
    // The change stays pending after the failed write, so the later Save can still write it
    // without a new SetInt.
    EXPECT_TRUE(prefs.HasPendingChanges());
    disk->failWrites = false;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(InMemoryPreferences(disk).GetInt("a"), 1);
    // A Save with nothing to write touches nothing.
    const int flushes = disk->flushCount;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(disk->flushCount, flushes);
}

}  // namespace
}  // namespace engine
