/*
 * Checks the name tables that macros build for enumerations from a list of names and values. One
 * enumeration is declared by the macro, one is nested in a struct, and one is declared by hand and
 * given its table afterwards. Part of the checks are static assertions, so a mistake there stops
 * the build.
 */
#include "engine/core/EnumNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_enums {

// The values are out of order and leave gaps, so that position and value cannot be confused.
#define TEST_CHEST_KINDS(X) X(Wooden, 0) X(Silver, 5) X(Golden, 2)
THORNVALE_ENUM(ChestKind, int, TEST_CHEST_KINDS)

struct Holder {
#define TEST_HOLDER_MODES(X) X(Off, 0) X(On, 1)
    THORNVALE_NESTED_ENUM(Mode, int, TEST_HOLDER_MODES)
};

enum class Declared : int { First = 10, Second = 20 };
// Gets no table, so that NamedEnum can be shown to reject it.
enum class Unnamed : int { A = 0 };
#define TEST_DECLARED(X) X(First, 10) X(Second, 20)
THORNVALE_ENUM_NAMES(Declared, TEST_DECLARED)

}  // namespace test_enums

namespace engine {
namespace {

using test_enums::ChestKind;

TEST(EnumNames, NamesValuesAndOrderComeFromTheDeclaration) {
    static_assert(EnumCount<ChestKind>() == 3);
    static_assert(EnumName(ChestKind::Silver) == "Silver");
    static_assert(static_cast<int>(ChestKind::Silver) == 5);
    std::vector<std::string> names;
    for (const EnumEntry<ChestKind>& entry : EnumEntries<ChestKind>()) names.emplace_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Wooden", "Silver", "Golden"}));
    EXPECT_EQ(EnumFromName<ChestKind>("Golden"), ChestKind::Golden);
    EXPECT_FALSE(EnumFromName<ChestKind>("golden").has_value());
    // 3 lies between the declared values 0 and 5 but belongs to no entry, so it has an empty name
    // and is not defined.
    EXPECT_EQ(EnumName(static_cast<ChestKind>(3)), "");
    EXPECT_FALSE(IsDefinedEnumValue(static_cast<ChestKind>(3)));
}

TEST(EnumNames, NestedAndSeparatelyDeclaredEnumerationsHaveTables) {
    EXPECT_EQ(EnumName(test_enums::Holder::Mode::On), "On");
    EXPECT_EQ(EnumFromName<test_enums::Declared>("Second"), test_enums::Declared::Second);
    static_assert(!NamedEnum<test_enums::Unnamed>);
}

}  // namespace
}  // namespace engine
