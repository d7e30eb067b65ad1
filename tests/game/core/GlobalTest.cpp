/*
 * Table-driven checks of the static game helpers: time texts, ordinal suffixes, mesh levels, the
 * purchase flag, layer numbers and discount keys. Most are plain functions from input to result.
 * The purchase flag works on a save store passed in, and the layers are static fields that
 * Initialise fills through a replaceable lookup, so that test has to put the lookup back when it
 * is done.
 */
#include "game/core/Global.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/core/SaveManager.h"

namespace {

// Hours are not folded into days: 90061 seconds are 25 hours, 1 minute and 1 second. Negative and
// NaN input both give zero time.
TEST(GlobalTimeTexts, TimeFormattedString) {
    struct Case {
        float seconds;
        const char* expected;
    };
    for (const Case& c : {Case{0.0f, "00:00:00"}, Case{3725.0f, "01:02:05"}, Case{90061.0f, "25:01:01"},
                          // Rounded once before the split: never 60 seconds.
                          Case{59.7f, "00:01:00"}, Case{3599.5f, "01:00:00"}, Case{59.4f, "00:00:59"},
                          Case{-5.0f, "00:00:00"}, Case{std::nanf(""), "00:00:00"}}) {
        // Names the failing case in the output, since all cases share the one expectation below.
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Global::TimeFormattedString(c.seconds), c.expected);
    }
}

TEST(GlobalTimeTexts, LargeTimeFormattedString) {
    constexpr float day = 86400.0f;
    struct Case {
        float seconds;
        bool clamp;
        const char* expected;
    };
    // Unclamped texts have three parts, starting at days if there is at least one and at hours
    // otherwise. Clamped texts keep the two largest parts, and with days a zero hour part is left
    // out: two days and seven minutes give "2d". Rounding comes before the choice of parts, so
    // 59.6 becomes 60 and reads "01m 00s".
    for (const Case& c : {Case{2 * day + 5 * 3600 + 7 * 60, false, "2d 05h 07m"},
                          Case{5 * 3600 + 7 * 60 + 9, false, "05h 07m 09s"},
                          Case{7 * 60 + 9, false, "00h 07m 09s"},
                          Case{day, false, "1d 00h 00m"},
                          Case{2 * day + 5 * 3600 + 7 * 60, true, "2d 05h"},
                          Case{2 * day + 7 * 60, true, "2d"},
                          Case{day, true, "1d"},
                          Case{5 * 3600 + 7 * 60 + 9, true, "05h 07m"},
                          Case{7 * 60 + 9, true, "07m 09s"},
                          Case{59.6f, true, "01m 00s"},
                          Case{day - 0.4f, true, "1d"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Global::LargeTimeFormattedString(c.seconds, c.clamp), c.expected);
    }
}

TEST(GlobalTimeTexts, LargeTimeFormattedStringClamped) {
    struct Case {
        float seconds;
        int clampAt;
        const char* expected;
    };
    // The second number limits how many parts are shown. When days are cut off, their hours move
    // into the hour part: 93784 seconds are 1d 02h 03m 04s, or 26h 03m 04s with three parts. In
    // the same way 3725 seconds become 62m 05s with two. A limit of zero or less gives an empty
    // text.
    for (const Case& c : {Case{3725, 3, "01h 02m 05s"}, Case{3725, 4, "01h 02m 05s"}, Case{3725, 0, ""},
                          Case{3725, -1, ""}, Case{93784, 4, "1d 02h 03m 04s"}, Case{93784, 3, "26h 03m 04s"},
                          Case{309, 2, "05m 09s"}, Case{3725, 2, "62m 05s"}, Case{309, 1, "09s"},
                          Case{119.5f, 2, "02m 00s"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Global::LargeTimeFormattedStringClamped(c.seconds, c.clampAt), c.expected);
    }
}

TEST(Global, CounterSuffixIsTheEnglishOrdinal) {
    struct Case {
        int n;
        const char* suffix;
    };
    // The last digit decides, except for numbers ending in 11, 12 or 13: 21 takes "st", but 11 and
    // 111 take "th".
    for (const Case& c : {Case{1, "st"}, Case{2, "nd"}, Case{3, "rd"}, Case{4, "th"}, Case{0, "th"}, Case{11, "th"},
                          Case{12, "th"}, Case{13, "th"}, Case{21, "st"}, Case{22, "nd"}, Case{23, "rd"},
                          Case{101, "st"}, Case{111, "th"}, Case{112, "th"}, Case{113, "th"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Global::GetCounterSuffix(c.n), c.suffix);
    }
}

TEST(Global, MeshUpgradeLevelByRank) {
    struct Case {
        int rank;
        int level;
    };
    // The rank is held between 1 and 5, so -3 gives level 1 and 10 gives level 5.
    for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5},
                          Case{10, 5}}) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(Global::GetMeshUpgradeLevel(c.rank), c.level);
    }
}

TEST(Global, SettingThePurchaseFlagAsksForLevelDataOnlyOnTheFirstPurchase) {
    SaveManager save(std::make_shared<engine::InMemoryPreferences>(), [] { return std::string("g"); });
    int redownloads = 0;
    const auto redownload = [&] { ++redownloads; };
    // Starts above zero so that the reset by the call below can be seen.
    save.SetInt(SavedValueName::BossesDefeatedPostPurchase, 4);
    Global::SetHasPurchasedAnything(save, true, redownload);
    EXPECT_TRUE(Global::HasPurchasedAnything(save));
    EXPECT_EQ(save.GetInt(SavedValueName::BossesDefeatedPostPurchase), 0);
    save.SetInt(SavedValueName::BossesDefeatedPostPurchase, 2);
    // The flag is already set: the boss count is cleared again, but no second download is asked
    // for.
    Global::SetHasPurchasedAnything(save, true, redownload);
    EXPECT_EQ(redownloads, 1);
    EXPECT_EQ(save.GetInt(SavedValueName::BossesDefeatedPostPurchase), 0);
}

TEST(Global, LayersAreLookedUpByName) {
    Global::Initialise();
    EXPECT_EQ(Global::DefaultLayer, 0);
    Global::SetLayerLookup([](std::string_view name) { return name == "Ground" ? 3 : 7; });
    // The layer numbers are stored by Initialise, so a new lookup has no effect on them until it
    // runs again.
    Global::Initialise();
    EXPECT_EQ(Global::GroundLayer, 3);
    EXPECT_EQ(Global::TargetLayer, 7);
    // An empty lookup takes the test's one out, and the Initialise after it refreshes the static
    // layer numbers for later tests.
    Global::SetLayerLookup({});
    Global::Initialise();
}

TEST(EnumsExtensionsTest, DiscountKeysByOffer) {
    EXPECT_EQ(EnumsExtensions::GetDiscountKey(PremiumPackTypes::FPP), "OfferDiscount_BeginnerPack");
    EXPECT_EQ(EnumsExtensions::GetDiscountKey(FppBundleTypes::Space), "OfferDiscount_SpaceBundle");
    // An enum can hold a number that has no key; this is answered with an exception and not with
    // an empty key.
    EXPECT_THROW((void)EnumsExtensions::GetDiscountKey(static_cast<PremiumPackTypes>(3)), std::out_of_range);
}

}  // namespace
