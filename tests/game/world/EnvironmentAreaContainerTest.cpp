/*
 * Checks the year text of an era and the choice of its environment by level index, on containers
 * filled in by hand.
 */
#include "game/world/EnvironmentAreaContainer.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/world/LevelPrefabInfo.h"

namespace {

TEST(EnvironmentAreaContainer, YearTextIsTheAbsoluteYearAndItsEra) {
    struct Case {
        int year;
        const char* text;
    };
    // The sign only picks the suffix and is left out of the number; year 0 counts as AD.
    for (const Case& c : {Case{-10000, "10000BC"}, Case{-1, "1BC"}, Case{0, "0AD"}, Case{1944, "1944AD"}}) {
        EnvironmentAreaContainer container;
        container.year = c.year;
        EXPECT_EQ(container.GetFormattedYearString(), c.text);
    }
}

TEST(EnvironmentAreaContainer, EnvironmentsRepeatByTheFlooredRemainderOfTheLevelIndex) {
    EnvironmentAreaContainer container;
    EXPECT_EQ(container.GetLevel(7), nullptr);  // an era without environments
    for (const char* name : {"A", "B", "C"}) {
        auto info = std::make_shared<LevelPrefabInfo>();
        info->name = name;
        container.levelInfos.push_back(info);
    }
    struct Case {
        int levelIndex;
        const char* name;
    };
    // With three environments, 52 leaves 1, "B". For -1 the plain % operator gives -1, which is no
    // valid index; the floored remainder is 2, "C".
    for (const Case& c : {Case{0, "A"}, Case{2, "C"}, Case{3, "A"}, Case{52, "B"}, Case{-1, "C"}, Case{-3, "A"}}) {
        SCOPED_TRACE(c.levelIndex);
        EXPECT_EQ(container.GetLevel(c.levelIndex)->name, c.name);
    }
}

}  // namespace
