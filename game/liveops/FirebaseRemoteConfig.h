/*
 * Holds remote parameters as numbers and texts in two separate maps. The bool, int and float
 * getters share one path: Value looks in the fetched numbers and falls back to DefaultOf.
 * GetString has its own path: the fetched text first, then a built-in list text, then the number
 * from Value written out as text. A number given to Set can therefore show up in GetString, while
 * a text given to SetString does not reach the numeric getters.
 */
#pragma once
// The remote-configuration reader: typed values by parameter, each the fetched value or the parameter's
// built-in default. The key of a parameter is its member name. A stand-in until live operations land:
// the fetched values are plain settable state, empty until set.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/EnumNames.h"

// The parameters the battle reads; live operations add the rest. Only the names are sent, never the numbers.
#define THORNVALE_REMOTE_PARAMETERS(X)                                                                           \
    X(DamageAndUnitLevels, 0) X(DamageAndUnitLevels_Damage, 1) X(DamageAndUnitLevels_Levels, 2)                  \
    X(DynamicDifficulty_FirstLevel, 3) X(DynamicDifficulty_MaxRecordsCount, 4)                                   \
    X(DynamicDifficulty_DeltaHpPercentOnWin, 5) X(DynamicDifficulty_DeltaHpPercentOnLose, 6)                     \
    X(DynamicDifficulty_DeltaHpPercentOnPurchase, 7) X(DynamicDifficulty_DeltaDpsPercentOnWin, 8)                \
    X(DynamicDifficulty_DeltaDpsPercentOnLose, 9) X(DynamicDifficulty_DeltaDpsPercentOnPurchase, 10)             \
    X(DynamicDifficulty_MinHpModificator, 11) X(DynamicDifficulty_MinDpsModificator, 12)                         \
    X(DynamicDifficulty_MaxHpModificator, 13) X(DynamicDifficulty_MaxDpsModificator, 14)                         \
    X(DynamicDifficulty_EnableConsideringPurchase, 15)                                                           \
    /* --- added for store --- */                                                                               \
    X(ProductsBonus, 16) X(FirstTimeDouble, 17) X(EnergySystem_EnergyCostPerLevel, 18)                           \
    X(EnergySystem_MaxEnergy, 19) X(EnergySystem_RechargePeriod, 20) X(EnergySystem_GiveFromAds, 21)             \
    X(EnergySystem_GivenFromPurchase, 22) X(EnergySystem_EnergyPurchaseCost, 23)                                 \
    X(EnergySystem_ToggleFeature, 24) X(ProductsBonus_TinyGemPack, 25) X(ProductsBonus_SmallGemPack, 26)         \
    X(ProductsBonus_NormalGemPack, 27) X(ProductsBonus_LargeGemPack, 28) X(ProductsBonus_HugeGemPack, 29)        \
    X(ProductsBonus_MassiveGemPack, 30) X(Forge_TotalSlots, 31) X(Forge_SlotUnlockLevelList, 32)                 \
    X(Forge_FinishCostScale, 33) X(Forge_UnlockSlotCost, 34) X(Forge_ResourceUnlockLevelList, 35)                \
    X(Forge_Toggle, 36)
THORNVALE_ENUM(RemoteParameter, int, THORNVALE_REMOTE_PARAMETERS)

class IFirebaseRemoteConfig {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IFirebaseRemoteConfig() = default;
    [[nodiscard]] virtual bool GetBool(RemoteParameter parameter) const = 0;
    // The value truncated toward zero.
    [[nodiscard]] virtual int GetInt(RemoteParameter parameter) const = 0;
    [[nodiscard]] virtual float GetFloat(RemoteParameter parameter) const = 0;
    // --- added for store ---
    // A text value; empty when the reader has none.
    [[nodiscard]] virtual std::string GetString(RemoteParameter parameter) const {
        (void)parameter;
        // Not pure, so an implementation that has just numbers need not override it; its callers
        // must be ready for an empty text.
        return {};
    }
};

// The numbers are kept as double whatever type the caller asks for; the conversion happens in the
// getter, so one parameter can be read as bool, int or float.
class FirebaseRemoteConfigStandIn final : public IFirebaseRemoteConfig {
public:
    // Whatever is not exactly zero is true, fractions and negative values included: 0.012 reads as
    // true here although GetInt gives 0 for it.
    [[nodiscard]] bool GetBool(RemoteParameter parameter) const override { return Value(parameter) != 0.0; }
    // The value has to fit an int, because converting a double outside that range is undefined.
    // The default 1.5 gives 1 and -0.02 gives 0, so fractional parameters need GetFloat.
    [[nodiscard]] int GetInt(RemoteParameter parameter) const override { return static_cast<int>(Value(parameter)); }
    [[nodiscard]] float GetFloat(RemoteParameter parameter) const override {
        return static_cast<float>(Value(parameter));
    }

    // A fetched value; true and false are 1 and 0.
    void Set(RemoteParameter parameter, double value) { _fetched[parameter] = value; }
    // Back to the built-in defaults.
    void Clear() {
        // Both maps go together; emptying just the numbers would leave fetched texts standing in
        // front of the built-in ones.
        _fetched.clear();
        _fetchedTexts.clear();
    }

    // Static and blind to the fetched values, so a default can be read without a reader and stays
    // the same after Set.
    [[nodiscard]] static double DefaultOf(RemoteParameter parameter) {
        switch (parameter) {
            case RemoteParameter::DamageAndUnitLevels:
            case RemoteParameter::DamageAndUnitLevels_Damage:
            case RemoteParameter::DamageAndUnitLevels_Levels: return 0.0;
            case RemoteParameter::DynamicDifficulty_FirstLevel: return 50.0;
            case RemoteParameter::DynamicDifficulty_MaxRecordsCount: return 15.0;
            case RemoteParameter::DynamicDifficulty_DeltaHpPercentOnWin:
            // The Hp and Dps parameters of a pair share one return, so changing a number here
            // moves both. The same holds for the pairs below.
            case RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnWin: return 0.012;
            case RemoteParameter::DynamicDifficulty_DeltaHpPercentOnLose:
            case RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnLose: return -0.012;
            case RemoteParameter::DynamicDifficulty_DeltaHpPercentOnPurchase:
            case RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnPurchase: return -0.02;
            case RemoteParameter::DynamicDifficulty_MinHpModificator:
            case RemoteParameter::DynamicDifficulty_MinDpsModificator: return 0.15;
            case RemoteParameter::DynamicDifficulty_MaxHpModificator:
            case RemoteParameter::DynamicDifficulty_MaxDpsModificator: return 1.5;
            // Stored as a number like the rest; GetBool turns 1 into true.
            case RemoteParameter::DynamicDifficulty_EnableConsideringPurchase: return 1.0;
            // --- added for store ---
            case RemoteParameter::EnergySystem_EnergyCostPerLevel: return 1.0;
            case RemoteParameter::EnergySystem_MaxEnergy: return 50.0;
            case RemoteParameter::EnergySystem_RechargePeriod: return 360.0;
            case RemoteParameter::EnergySystem_GiveFromAds: return 5.0;
            case RemoteParameter::EnergySystem_GivenFromPurchase: return 15.0;
            case RemoteParameter::EnergySystem_EnergyPurchaseCost: return 20.0;
            case RemoteParameter::Forge_TotalSlots: return 6.0;
            case RemoteParameter::Forge_FinishCostScale: return 50.0;
            case RemoteParameter::Forge_UnlockSlotCost: return 500.0;
            // Parameters without a case end here, among them ProductsBonus, FirstTimeDouble,
            // EnergySystem_ToggleFeature and Forge_Toggle. They read as 0 or false until a value
            // is set, so a new parameter with another default needs its own case.
            default: return 0.0;
        }
        return 0.0;
    }

    // --- added for store ---
    // A text value: the fetched text, or the parameter's built-in text.
    [[nodiscard]] std::string GetString(RemoteParameter parameter) const override {
        auto it = _fetchedTexts.find(parameter);
        // Presence decides, not content: an empty text that was set is returned as empty and does
        // not fall back to the built-in one.
        if (it != _fetchedTexts.end()) return it->second;
        switch (parameter) {
            // Six entries, as many as the default of Forge_TotalSlots. The two list cases return
            // before Value is asked, so a number given to Set does not alter their text.
            case RemoteParameter::Forge_SlotUnlockLevelList: return "50,100,250,500,750,1000";
            case RemoteParameter::Forge_ResourceUnlockLevelList: return "[]";
            // std::to_string writes a double with six decimals: 50 becomes "50.000000" and 0.012
            // becomes "0.012000". A caller that wants "50" should format GetInt itself.
            default: return std::to_string(Value(parameter));
        }
    }
    void SetString(RemoteParameter parameter, std::string value) { _fetchedTexts[parameter] = std::move(value); }
    // Leaves the fetched numbers in place, unlike Clear.
    void ClearStrings() { _fetchedTexts.clear(); }

private:
    std::map<RemoteParameter, std::string> _fetchedTexts;
    [[nodiscard]] double Value(RemoteParameter parameter) const {
        auto it = _fetched.find(parameter);
        // A fetched 0 still counts as fetched and wins over a non-zero default, which is how a
        // parameter such as DynamicDifficulty_EnableConsideringPurchase can be switched off.
        return it != _fetched.end() ? it->second : DefaultOf(parameter);
    }

    std::map<RemoteParameter, double> _fetched;
};
