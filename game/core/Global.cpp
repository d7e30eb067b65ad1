/*
 * Turns second counts, ranks, counters and offer types into texts, levels and keys, and holds the
 * game-wide layer numbers, icon set and knockback table. The shared statics start with fixed
 * values and are replaced by Initialise, which asks the lookup given to SetLayerLookup or, without
 * one, a built-in table. The three time texts pass through Split, so they round alike and differ
 * only in the units they print. The purchase flag is kept in the save manager passed in, not here.
 */
#include "game/core/Global.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "game/core/ISaveManager.h"

const std::vector<int> Global::meshUpgradeStages = {2, 3, 4, 5};

int Global::DefaultLayer = 0;
int Global::GridsLayer = 8;
int Global::GridsTotemsLayer = 9;
int Global::GroundLayer = 10;
int Global::PlayerLayer = 11;
int Global::EnemyLayer = 12;
int Global::ObstaleLayer = 13;
int Global::TargetLayer = 14;

engine::Vector3 Global::zeroVector3 = engine::Vector3::Zero();
GlobalIcons Global::globalIcons;
WeightHandler Global::weightHandler;

namespace {

// A function-local static is built on first use, so the lookup can be set even while other globals
// are still being initialised. It stays empty, and tests false, until SetLayerLookup fills it.
std::function<int(std::string_view)>& LayerLookup() {
    static std::function<int(std::string_view)> lookup;
    return lookup;
}

// The game's layers until the engine's own table is handed in.
int FixedLayer(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 8> table = {{
        {Global::DefaultLayerName, 0},
        {Global::GridsLayerName, 8},
        {Global::GridsTotemsLayerName, 9},
        {Global::GroundLayerName, 10},
        {Global::PlayerLayerName, 11},
        {Global::EnemyLayerName, 12},
        {Global::ObstaleLayerName, 13},
        {Global::TargetLayerName, 14},
    }};
    for (const auto& [layerName, number] : table) {
        if (layerName == name) return number;
    }
    // Every layer number in the table is 0 or more, so -1 can't be confused with a real layer.
    return -1;
}

// Whole seconds of a time text: rounded once, before the split into days, hours, minutes and seconds.
std::int64_t WholeSeconds(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // negative and not-a-number
    const double rounded = std::round(static_cast<double>(seconds));
    // Converting a double beyond the 64-bit range is undefined, so huge values and infinity are
    // capped before the cast.
    constexpr double limit = 1e15;
    return static_cast<std::int64_t>(std::min(rounded, limit));
}

struct TimeParts {
    std::int64_t total;
    std::int64_t days;
    std::int64_t hours;    // within the day
    std::int64_t minutes;  // within the hour
    std::int64_t seconds;  // within the minute
};

// The days come from the total, while hours, minutes and seconds are remainders within the next
// larger unit. 93784 s gives 1 day, 2 hours, 3 minutes and 4 seconds; total stays 93784 for
// callers that want unwrapped hours or minutes.
TimeParts Split(float seconds) {
    const std::int64_t total = WholeSeconds(seconds);
    return {total, total / 86'400, (total / 3'600) % 24, (total / 60) % 60, total % 60};
}

}  // namespace

void Global::SetLayerLookup(std::function<int(std::string_view)> nameToLayer) { LayerLookup() = std::move(nameToLayer); }

// The lookup is read here only, so one set later changes no layer number until this runs again.
void Global::Initialise() {
    globalIcons = GlobalIcons::Load(globalIconsPath);
    weightHandler = WeightHandler::Load(weightHandlerPath);
    const auto layer = [](std::string_view name) {
        const std::function<int(std::string_view)>& lookup = LayerLookup();
        return lookup ? lookup(name) : FixedLayer(name);
    };
    DefaultLayer = layer(DefaultLayerName);
    GridsLayer = layer(GridsLayerName);
    GridsTotemsLayer = layer(GridsTotemsLayerName);
    GroundLayer = layer(GroundLayerName);
    PlayerLayer = layer(PlayerLayerName);
    EnemyLayer = layer(EnemyLayerName);
    ObstaleLayer = layer(ObstaleLayerName);
    TargetLayer = layer(TargetLayerName);
    zeroVector3 = engine::Vector3::Zero();
}

bool Global::HasPurchasedAnything(const ISaveManager& save) { return save.GetBool(SavedValueName::HasPurchasedSomething); }

void Global::SetHasPurchasedAnything(ISaveManager& save, bool value,
                                     const std::function<void()>& requestLevelDataRedownload) {
    // Read before the write below; afterwards the old value is gone and a change from false to
    // true could not be told from a repeated true.
    const bool before = save.GetBool(SavedValueName::HasPurchasedSomething);
    save.SetBool(SavedValueName::HasPurchasedSomething, value);
    save.SetInt(SavedValueName::BossesDefeatedPostPurchase, 0);
    if (!before && value && requestLevelDataRedownload) requestLevelDataRedownload();
}

std::string Global::TimeFormattedString(float seconds) {
    const TimeParts t = Split(seconds);
    return fmt::format("{:02}:{:02}:{:02}", t.total / 3'600, t.minutes, t.seconds);
}

std::string Global::LargeTimeFormattedString(float seconds, bool clampTwoValues) {
    const TimeParts t = Split(seconds);
    std::string text;
    if (t.days > 0) text += fmt::format("{}d ", t.days);
    // Without clamping the hours appear even when zero, as in "00h 07m 09s". With clamping a zero
    // is left out, so minutes and seconds become the two values.
    if (t.hours > 0 || !clampTwoValues) text += fmt::format("{:02}h ", t.hours);
    if (clampTwoValues && t.days > 0) {
        // With zero hours the text is still "2d " here, so the trailing space is dropped.
        if (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    text += fmt::format("{:02}m", t.minutes);
    // Seconds are left out once days are shown, or once clamping already has hours and minutes:
    // 18429 s gives "05h 07m" clamped and "05h 07m 09s" unclamped.
    if (t.days > 0 || (clampTwoValues && t.hours > 0)) return text;
    text += fmt::format(" {:02}s", t.seconds);
    return text;
}

std::string Global::LargeTimeFormattedStringClamped(float seconds, int clampAt) {
    const TimeParts t = Split(seconds);
    if (clampAt >= 4 && t.days >= 1) {
        return fmt::format("{}d {:02}h {:02}m {:02}s", t.days, t.hours, t.minutes, t.seconds);
    }
    // Also reached with clampAt 4 or more when the time is under a day, where total hours equal
    // the hours within the day.
    if (clampAt >= 3) return fmt::format("{:02}h {:02}m {:02}s", t.total / 3'600, t.minutes, t.seconds);
    if (clampAt == 2) return fmt::format("{:02}m {:02}s", t.total / 60, t.seconds);
    if (clampAt == 1) return fmt::format("{:02}s", t.seconds);
    return {};
}

std::string_view Global::GetCounterSuffix(int n) {
    // Taking the remainder first keeps the value within -99 to 99, so abs can't overflow even for
    // the smallest int. 112 leaves 12 and takes "th"; 122 leaves 22 and takes "nd".
    const int r = std::abs(n % 100);
    if (r >= 11 && r <= 13) return "th";
    switch (r % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

int Global::GetMeshUpgradeLevel(int rank) {
    // Built once, on the first call, by raising the level at each listed stage. Stages 2 to 5 give
    // 1, 1, 2, 3, 4, 5 for ranks 0 to 5. The stage list must not be empty, since the largest stage
    // is dereferenced.
    static const std::vector<int> runtimeMeshUpgradeStages = [] {
        const int lastStage = *std::max_element(meshUpgradeStages.begin(), meshUpgradeStages.end());
        std::vector<int> levels;
        int level = 1;
        for (int r = 0; r <= lastStage; ++r) {
            if (std::find(meshUpgradeStages.begin(), meshUpgradeStages.end(), r) != meshUpgradeStages.end()) ++level;
            levels.push_back(level);
        }
        return levels;
    }();
    const int last = static_cast<int>(runtimeMeshUpgradeStages.size()) - 1;
    // Ranks outside the table take its nearest end, so rank 10 reads index 5 and gives level 5.
    return runtimeMeshUpgradeStages[static_cast<std::size_t>(std::clamp(rank, 0, last))];
}

namespace EnumsExtensions {

std::string_view GetDiscountKey(PremiumPackTypes type) {
    switch (type) {
        case PremiumPackTypes::FPP: return "OfferDiscount_BeginnerPack";
        case PremiumPackTypes::PremiumPack: return "OfferDiscount_PremiumPack";
        case PremiumPackTypes::UltimatePack: return "OfferDiscount_UltimatePack";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    throw std::out_of_range(fmt::format("type: {} is not a premium pack type", static_cast<int>(type)));
}

std::string_view GetDiscountKey(FppBundleTypes type) {
    switch (type) {
        case FppBundleTypes::Spartan: return "OfferDiscount_SpartanBundle";
        case FppBundleTypes::Military: return "OfferDiscount_MilitaryBundle";
        case FppBundleTypes::Space: return "OfferDiscount_SpaceBundle";
    }
    throw std::out_of_range(fmt::format("type: {} is not a unit bundle type", static_cast<int>(type)));
}

}  // namespace EnumsExtensions
