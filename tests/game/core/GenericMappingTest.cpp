/*
 * Turns sequences of key-value mappings into a dictionary that keeps insertion order, and checks
 * what happens to repeated, empty and null keys. Log capture shows which inputs cause a warning
 * and which pass silently.
 */
#include "game/core/GenericMapping.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using TarnWick::GenericMapping;
namespace Utility = TarnWick::GeneicMappingUtility;

TEST(GenericMapping, TextForm) {
    EXPECT_EQ((GenericMapping<std::string, int>("k", 3).ToString()), "k -> 3");
}

TEST(GeneicMappingUtility, LaterMappingReplacesEarlierAndOrderIsKept) {
    // The second "k" replaces the value 1 by 2 but keeps the first one's place, so the result is
    // k=2 and then j=5.
    const std::vector<GenericMapping<std::string, int>> mappings{{"k", 1}, {"j", 5}, {"k", 2}};
    const auto map = Utility::ToDictionary(mappings);
    std::vector<std::pair<std::string, int>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"k", 2}, {"j", 5}}));

    // A null pointer to a list counts as an empty list.
    const std::vector<GenericMapping<std::string, int>>* absent = nullptr;
    EXPECT_TRUE(Utility::ToDictionary(absent).empty());

    // An empty text is a key like any other, not a null one.
    engine::ScopedLogCapture capture;
    EXPECT_EQ(Utility::ToDictionary(std::vector<GenericMapping<std::string, int>>{{"", 1}}).size(), 1u);
    EXPECT_TRUE(capture.Sink().Lines().empty());
}

TEST(GeneicMappingUtility, NullKeysAreSkippedWithAWarning) {
    const auto key = std::make_shared<int>(1);
    using Mapping = GenericMapping<std::shared_ptr<int>, int>;
    engine::ScopedLogCapture capture;

    // The null key at index 1 is skipped without ending the walk: the entry after it still
    // replaces 1 by 3.
    const auto fromList = Utility::ToDictionary(std::vector<Mapping>{{key, 1}, {nullptr, 2}, {key, 3}});
    ASSERT_EQ(fromList.size(), 1u);
    EXPECT_EQ(fromList.at(key), 3);

    // A std::list has no index access, and its warning names no position.
    const auto fromSequence = Utility::ToDictionary(std::list<Mapping>{{nullptr, 2}, {key, 4}});
    EXPECT_EQ(fromSequence.at(key), 4);

    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "Invalid key value at index 1 in generic mapping. Can't have null key value in dictionary",
                  "Invalid key value in generic mapping. Can't have null key value in dictionary"}));
}

}  // namespace
