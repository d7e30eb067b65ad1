/*
 * Builds an enum and a constexpr table of defaults from one macro list, so that a parameter's
 * name, kind and default are written once. The list is expanded twice: first into the enumerators,
 * then into one RemoteParameterInfo per row, where the C++ type of the default picks the
 * constructor. InfoOf then uses the enumerator's number as the index into that table, which works
 * because the rows are numbered from 0 without gaps and stand in that order. Everything here is
 * fixed at compile time, and nothing a remote service sends changes it.
 */
#pragma once
// The 65 remote-configuration parameters. Each member's key is its own name, except SplitTestName
// ("split_test_name"); each carries its kind and built-in default. Only the names are sent, never the
// numbers.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

// Tells a reader which default field of RemoteParameterInfo is the meaningful one: flag, whole,
// decimal or text. RegisteredDefault switches over it, so a new kind needs a field, a constructor
// and a case there.
enum class RemoteValueKind : int { Flag = 0, Whole = 1, Decimal = 2, Text = 3 };

// X(Name, Value, Kind, Default): Default is a bool, an int, a double or a text as the kind says.
#define THORNVALE_REMOTE_PARAMETERS(X)                                                                           \
    X(BattleSpeedToggle, 0, Flag, false)                                                                         \
    X(ProductsBonus, 1, Flag, false)                                                                             \
    X(DamageAndUnitLevels, 2, Flag, false)                                                                       \
    X(DamageAndUnitLevels_Damage, 3, Flag, false)                                                                \
    X(DamageAndUnitLevels_Levels, 4, Flag, false)                                                                \
    X(FirstTimeDouble, 5, Flag, false)                                                                           \
    X(WouldYouRather, 6, Flag, false)                                                                            \
    X(WouldYouRather_StarterPack, 7, Flag, false)                                                                \
    X(WouldYouRather_ShowAfterLevels, 8, Text, "[20,50,100]")                                                    \
    X(SplitTestName, 9, Text, "")                                                                                \
    X(DynamicDifficulty_FirstLevel, 10, Whole, 50)                                                               \
    X(DynamicDifficulty_MaxRecordsCount, 11, Whole, 15)                                                          \
    X(DynamicDifficulty_DeltaHpPercentOnWin, 12, Decimal, 0.012)                                                 \
    X(DynamicDifficulty_DeltaHpPercentOnLose, 13, Decimal, -0.012)                                               \
    X(DynamicDifficulty_DeltaHpPercentOnPurchase, 14, Decimal, -0.02)                                            \
    X(DynamicDifficulty_DeltaDpsPercentOnWin, 15, Decimal, 0.012)                                                \
    X(DynamicDifficulty_DeltaDpsPercentOnLose, 16, Decimal, -0.012)                                              \
    X(DynamicDifficulty_DeltaDpsPercentOnPurchase, 17, Decimal, -0.02)                                           \
    X(DynamicDifficulty_MinHpModificator, 18, Decimal, 0.15)                                                     \
    X(DynamicDifficulty_MinDpsModificator, 19, Decimal, 0.15)                                                    \
    X(DynamicDifficulty_MaxHpModificator, 20, Decimal, 1.5)                                                      \
    X(DynamicDifficulty_MaxDpsModificator, 21, Decimal, 1.5)                                                     \
    X(DynamicDifficulty_EnableConsideringPurchase, 22, Flag, true)                                               \
    X(OfferDiscount_BeginnerPack, 23, Whole, 0)                                                                  \
    X(OfferDiscount_PremiumPack, 24, Whole, 0)                                                                   \
    X(OfferDiscount_UltimatePack, 25, Whole, 0)                                                                  \
    X(OfferDiscount_SpartanBundle, 26, Whole, 0)                                                                 \
    X(OfferDiscount_MilitaryBundle, 27, Whole, 0)                                                                \
    X(OfferDiscount_SpaceBundle, 28, Whole, 0)                                                                   \
    X(UltimatePack_GemsCount, 29, Whole, 1500)                                                                   \
    X(UltimatePack_LegendaryCardsCount, 30, Whole, 2)                                                            \
    X(UltimatePack_EpicCardsCount, 31, Whole, 4)                                                                 \
    X(UltimatePack_CoinsCount, 32, Whole, 100000)                                                                \
    X(EnergySystem_EnergyCostPerLevel, 33, Whole, 1)                                                             \
    X(EnergySystem_MaxEnergy, 34, Whole, 50)                                                                     \
    X(EnergySystem_RechargePeriod, 35, Whole, 360)                                                               \
    X(EnergySystem_GiveFromAds, 36, Whole, 5)                                                                    \
    X(EnergySystem_GivenFromPurchase, 37, Whole, 15)                                                             \
    X(EnergySystem_EnergyPurchaseCost, 38, Whole, 20)                                                            \
    X(EnergySystem_ToggleFeature, 39, Flag, false)                                                               \
    X(ProductsBonus_TinyGemPack, 40, Whole, 0)                                                                   \
    X(ProductsBonus_SmallGemPack, 41, Whole, 0)                                                                  \
    X(ProductsBonus_NormalGemPack, 42, Whole, 0)                                                                 \
    X(ProductsBonus_LargeGemPack, 43, Whole, 0)                                                                  \
    X(ProductsBonus_HugeGemPack, 44, Whole, 0)                                                                   \
    X(ProductsBonus_MassiveGemPack, 45, Whole, 0)                                                                \
    X(CloudSave_UpdateDataBatchSize, 46, Whole, 10)                                                              \
    X(CloudSave_AutoSavePerLevels, 47, Whole, 1)                                                                 \
    X(CloudSave_CampaignLevelToShowPopup, 48, Whole, 30)                                                         \
    X(Forge_TotalSlots, 49, Whole, 6)                                                                            \
    X(Forge_SlotUnlockLevelList, 50, Text, "50,100,250,500,750,1000")                                            \
    X(Forge_FinishCostScale, 51, Whole, 50)                                                                      \
    X(Forge_UnlockSlotCost, 52, Whole, 500)                                                                      \
    X(Forge_ResourceUnlockLevelList, 53, Text, "[]")                                                             \
    X(Forge_Toggle, 54, Flag, false)                                                                             \
    X(BannerAdsOn, 55, Flag, true)                                                                               \
    X(BannerAdsDisableOnPurchase, 56, Flag, true)                                                                \
    X(InterstitialAdsOn, 57, Flag, true)                                                                         \
    X(InterstitialDisableOnPurchase, 58, Flag, true)                                                             \
    X(RefreshInterstitialOnRW, 59, Flag, true)                                                                   \
    X(BannerAdsLevelUnlock, 60, Whole, 20)                                                                       \
    X(InterstitialAdsLevelUnlock, 61, Whole, 20)                                                                 \
    X(InterstitialAdsPerDay, 62, Whole, 10)                                                                      \
    X(InterstitialAdsCooldown, 63, Decimal, 90.0)                                                                \
    X(DeveloperStatusInfo, 64, Text, "{identifiers:[]}")

// A new parameter has to be the last row and take the next free number, 65 after the present 64. A
// row put in the middle, or a number skipped, would shift the table against the enum, and InfoOf
// would hand out a neighbour's default.
THORNVALE_ENUM(RemoteParameter, int, THORNVALE_REMOTE_PARAMETERS)

struct RemoteParameterInfo {
    // Repeats the enumerator the row was made from; InfoOf does not consult it, since it finds the
    // row by position alone.
    RemoteParameter parameter;
    // Written by hand beside the default in the list; the constructors store it without comparing
    // it to the type of the value they receive.
    RemoteValueKind kind;
    // Only the field that belongs to the constructor used is filled. The others keep these neutral
    // values, so reading the field of another kind gives false, 0, 0.0 or an empty view, not an
    // error.
    bool flag = false;
    int whole = 0;
    double decimal = 0.0;
    // A view of the string literal in the list. Literals live as long as the program, so the view
    // stays valid and the struct can remain constexpr without owning memory.
    std::string_view text;

    // Taken for the literals true and false, which match bool exactly and so do not fall to the
    // int overload.
    constexpr RemoteParameterInfo(RemoteParameter p, RemoteValueKind k, bool v) : parameter(p), kind(k), flag(v) {}
    // Taken for defaults without a decimal point, such as 50 or -1.
    constexpr RemoteParameterInfo(RemoteParameter p, RemoteValueKind k, int v) : parameter(p), kind(k), whole(v) {}
    // Taken only when the default is written as a double. InterstitialAdsCooldown is therefore
    // 90.0: a plain 90 would choose the int overload, set whole to 90 and leave decimal at 0.0
    // while the kind still says Decimal.
    constexpr RemoteParameterInfo(RemoteParameter p, RemoteValueKind k, double v) : parameter(p), kind(k), decimal(v) {}
    // Needed for text defaults: without this overload a string literal would decay to a pointer,
    // convert to bool and be stored as flag = true with an empty text.
    constexpr RemoteParameterInfo(RemoteParameter p, RemoteValueKind k, const char* v)
        : parameter(p), kind(k), text(v) {}
};

// Makes one table entry from one list row. Value is not used, because the entry's place comes from
// the order of the rows. The comma after the last entry is allowed in a braced list. The macro is
// undefined again below so that it does not reach the files that include this header.
#define THORNVALE_REMOTE_PARAMETER_INFO_(Name, Value, Kind, Default) \
    RemoteParameterInfo{RemoteParameter::Name, RemoteValueKind::Kind, Default},
// The element type and the length are deduced from the entries, so no count has to be kept up
// here. Being inline, the table is one object shared by all translation units.
inline constexpr std::array kRemoteParameters{THORNVALE_REMOTE_PARAMETERS(THORNVALE_REMOTE_PARAMETER_INFO_)};
#undef THORNVALE_REMOTE_PARAMETER_INFO_
// Stops the build when a row is added or dropped without this number being changed as well. It
// counts rows and does not compare their order with the enum values.
static_assert(kRemoteParameters.size() == 65);

// Finds the row in constant time, without a search: SplitTestName has the value 9 and so reads the
// tenth row. The reference points into the static table and never dangles.
[[nodiscard]] constexpr const RemoteParameterInfo& InfoOf(RemoteParameter parameter) {
    // The parameter must be one of the listed enumerators. The index is not checked at run time,
    // so a number cast to RemoteParameter has to be tested against 0 to 64 beforehand.
    return kRemoteParameters[static_cast<std::size_t>(parameter)];
}

// The key a member is known by at the service.
[[nodiscard]] std::string RemoteParameterKey(RemoteParameter parameter);
// The default as the service receives it: flags as "true"/"false", numbers in their shortest decimal form
// with a point whatever the locale, texts as they are.
[[nodiscard]] std::string RegisteredDefault(RemoteParameter parameter);
