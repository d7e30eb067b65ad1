#pragma once
// The designers' tuning table: named numbers and number lists from the text resource "CSVs/Variables",
// one name per line, a tab, then one number or a comma-separated list (decimal point, no thousands
// separators, whatever the device's language).

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A duplicate name, a missing value or a piece that is not a number; the load stops at that line.
class TuningTableError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A name the table does not hold, or an index outside its list.
class MissingTuningValueError final : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class Variables final {
public:
    static constexpr std::string_view ResourcePath = "CSVs/Variables";

    // Names the game reads.
    static constexpr std::string_view WaitTimeForBasicChest = "WaitTimeForBasicChest";  // int [0]: hours
    static constexpr std::string_view WaitTimeForEpicChest = "WaitTimeForEpicChest";    // int [0]: hours
    static constexpr std::string_view MaxSkipCostForBasicChest = "MaxSkipCostForBasicChest";  // float [0]: gems
    static constexpr std::string_view MaxSkipCostForEpicChest = "MaxSkipCostForEpicChest";    // float [0]: gems
    static constexpr std::string_view StunTimes = "StunTimes";                      // float [stun level]: seconds
    static constexpr std::string_view AttackSpeedVariance = "AttackSpeedVariance";  // [lowest, highest]
    static constexpr std::string_view CoinRewardMultiplier = "CoinRewardMultiplier";  // float [rank - 1]

    // Loads the text asset through engine::Resources and reads it. A missing asset leaves the table empty,
    // and a bad line keeps the names before it, each with an error line: start-up goes on.
    static void Init();
    // Rebuilds the table from the text. Throws TuningTableError at a bad line; the names before it stay.
    static void ReadFromString(std::string_view text);

    // The name's whole list (the table's own, until the next load). MissingTuningValueError when absent.
    static const std::vector<float>& GetFloats(std::string_view name);
    static float GetFloat(std::string_view name, int index);
    // GetFloat with the fraction dropped.
    static int GetInt(std::string_view name, int index);
    static bool Contains(std::string_view name);
};
