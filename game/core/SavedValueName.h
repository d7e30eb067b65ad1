/*
 * Describes the saved values in one macro list, from which both the enum and the table of kinds
 * and defaults are expanded, so a name, its number and its default cannot drift apart. Each entry
 * builds a SavedValueMetaAttribute, whose constructors turn a kind and an optional default into a
 * variant. The store asks GetAttributeOfType for that object, picks the map and the preferences
 * call by its kind, and falls back to its default when no value is stored. The variant's
 * alternative has to match the kind, because the store reads it back without conversion.
 */
#pragma once
// The saved values: every value of the typed save store, by name. A member's name is its stored key after
// "SavedValue_" and its record name in the cloud save, so the names are kept letter for letter, spelling
// slips included (CurrentCoinCoffiers, TimeOfLastBugReportPrefKey). Each member carries its kind and
// default (SavedValueMetaAttribute); six are sent first by the cloud save (CloudSavePriorityAttribute), and
// one never leaves the device (CloudSaveExcludedAttribute).

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "engine/core/EnumNames.h"

// The numbers 0 to 4 are also the range that CheckedType accepts. A new kind needs that bound
// raised, a case in ZeroOf, and a case in each of SaveManager's switches over the kind: loading,
// comparing with the default, resetting and writing.
#define THORNVALE_SAVED_VALUE_TYPES(X) X(String, 0) X(Int, 1) X(Float, 2) X(Bool, 3) X(Json, 4)
// The kind's name is used at run time too, in the message for a setter of the wrong kind. A cast
// from int can hold a number outside the list, which CheckedType catches.
THORNVALE_ENUM(SavedValueType, int, THORNVALE_SAVED_VALUE_TYPES)

#define THORNVALE_SAVED_VALUE_DEFAULTS(X) X(Const, 0) X(Null, 1) X(EmptyCollection, 2) X(EmptyObject, 3)
THORNVALE_ENUM(SavedValueDefault, int, THORNVALE_SAVED_VALUE_DEFAULTS)

// A member's default: nothing (no value), or an int, float, bool or text.
using SavedValueConst = std::variant<std::monostate, int, float, bool, std::string_view>;

// A saved value's kind and default.
class SavedValueMetaAttribute {
public:
    // The kind alone: the default is the kind's zero (0, 0.0, false, or the empty text for String and Json).
    constexpr explicit SavedValueMetaAttribute(SavedValueType type)
        : SavedValueMetaAttribute(type, SavedValueDefault::Const) {}
    // The kind and a default value.
    constexpr SavedValueMetaAttribute(SavedValueType type, int value) : _type(CheckedType(type)), _default(value) {}
    // The type of the argument picks the overload, and with it the alternative that is held. A
    // Float member's default has to be written 3.0f: a plain 3 would be held as an int, and
    // reading it as a float would give 0.0f. A plain 1.5 is a double, which converts equally well
    // to int, float and bool, so the call is ambiguous and does not compile.
    constexpr SavedValueMetaAttribute(SavedValueType type, float value) : _type(CheckedType(type)), _default(value) {}
    // Takes true exactly, as HapticsEnabled needs. Without this overload true would be promoted to
    // int and held as 1, and the store, looking for a bool, would fall back to false.
    constexpr SavedValueMetaAttribute(SavedValueType type, bool value) : _type(CheckedType(type)), _default(value) {}
    // Needed for text literals: without it a pointer would rather convert to bool than to
    // string_view, and a text default would turn into true. The pointer must not be null and must
    // point to text that ends in a zero character.
    constexpr SavedValueMetaAttribute(SavedValueType type, const char* value)
        : _type(CheckedType(type)), _default(std::string_view(value)) {}
    // The view is held, not a copy of the text, so the characters must outlive this object and
    // each copy of it, including the defaults that SaveManager keeps. Literals meet this, as they
    // last for the whole run.
    constexpr SavedValueMetaAttribute(SavedValueType type, std::string_view value)
        : _type(CheckedType(type)), _default(value) {}
    // The kind and a default kind: Const the kind's zero, Null no value, EmptyCollection "[]",
    // EmptyObject "{}".
    constexpr SavedValueMetaAttribute(SavedValueType type, SavedValueDefault defaultType)
        : _type(CheckedType(type)), _defaultType(CheckedDefault(defaultType)), _default(DefaultFor(type, defaultType)) {}

    // Loading switches on this to choose the value map and the preferences call, so it must agree
    // with the getter and setter that callers use for the member.
    [[nodiscard]] constexpr SavedValueType Type() const { return _type; }
    // Stays Const for the constructors that take a value, so Const does not mean that the default
    // is zero: an Int member with default -1 reports Const too. Read DefaultConstValue for the
    // value itself.
    [[nodiscard]] constexpr SavedValueDefault DefaultType() const { return _defaultType; }
    // The reference points into this object and must not outlive it. GetAttributeOfType returns a
    // copy, so keep that copy in a local, as Load does, while the reference is in use.
    [[nodiscard]] constexpr const SavedValueConst& DefaultConstValue() const { return _default; }
    // Changes the value alone: the default kind keeps its earlier tag, and the new value is not
    // compared with the member's kind, so pass the alternative that belongs to it. On a copy from
    // GetAttributeOfType the change stays in that copy and does not reach the table.
    constexpr void SetDefaultConstValue(SavedValueConst value) { _default = value; }

private:
    // In a constant expression, such as the record table, reaching the throw is a compile error,
    // so a kind outside 0 to 4 stops the build. At run time the same check throws
    // std::out_of_range, for example for 5.
    static constexpr SavedValueType CheckedType(SavedValueType type) {
        if (static_cast<int>(type) < 0 || static_cast<int>(type) > 4) throw std::out_of_range("Type");
        return type;
    }
    // Works like CheckedType for the range 0 to 3. A default kind added to the list needs this
    // bound raised and a case in DefaultFor.
    static constexpr SavedValueDefault CheckedDefault(SavedValueDefault defaultType) {
        if (static_cast<int>(defaultType) < 0 || static_cast<int>(defaultType) > 3) {
            throw std::out_of_range("defaultType");
        }
        return defaultType;
    }
    // The zero has to be held in the alternative that the store looks for: int for Int, float for
    // Float, bool for Bool.
    static constexpr SavedValueConst ZeroOf(SavedValueType type) {
        switch (type) {
            case SavedValueType::Int: return SavedValueConst(0);
            case SavedValueType::Float: return SavedValueConst(0.0f);
            case SavedValueType::Bool: return SavedValueConst(false);
            // Text kinds get an empty view, not an empty variant, so DefaultText sees a text of
            // length zero and not a missing one. The Json entries in the list do not come here, as
            // each names a collection or an object default.
            case SavedValueType::String:
            case SavedValueType::Json: break;
        }
        return SavedValueConst(std::string_view());
    }
    // The kind matters for Const alone; the other three give the same result whatever the kind.
    // DailyMissions, with EmptyCollection, gets "[]", and ArmyInventory, with EmptyObject, gets
    // "{}".
    static constexpr SavedValueConst DefaultFor(SavedValueType type, SavedValueDefault defaultType) {
        switch (defaultType) {
            case SavedValueDefault::Const: return ZeroOf(type);
            // A variant with no value. For a Json member without a stored key, Load then keeps no
            // text, and GetJsonObject gives a null object and not an empty one.
            case SavedValueDefault::Null: return SavedValueConst();
            // The view points at a literal, so it stays valid in every copy of the attribute.
            case SavedValueDefault::EmptyCollection: return SavedValueConst(std::string_view("[]"));
            case SavedValueDefault::EmptyObject: return SavedValueConst(std::string_view("{}"));
        }
        // Not reached for a default kind that CheckedDefault let through; it gives the function a
        // result on every path.
        return SavedValueConst();
    }

    // Members are initialised in the order declared here, not in the order of the constructor's
    // list. Keeping _type and _defaultType ahead of _default means that both range checks have
    // passed before DefaultFor uses the same arguments.
    SavedValueType _type;
    // The constructors that take a value leave this initialiser in force; the one that takes a
    // default kind replaces it.
    SavedValueDefault _defaultType = SavedValueDefault::Const;
    // Text is held as a view, so copying the attribute copies a pointer and a length, not the
    // characters.
    SavedValueConst _default;
};

// Marks the members that the cloud save sends first.
struct CloudSavePriorityAttribute {};

// Marks the members that never leave the device: the cloud save writes no record of them and no export of
// the save carries them. AppleAuthCredentials is one: an older version kept a sign-in record there in the
// clear; it now lives in the secure storage (SignInCredentialStore).
struct CloudSaveExcludedAttribute {};

// X(Name, Value, Meta, SentFirst). Values 0-42 Int, 43-74 Bool, 75-98 String, 99-116 Json.
#define THORNVALE_SAVED_VALUES(X) \
    X(Coins, 0, SavedValueMetaAttribute(SavedValueType::Int), true) \
    X(Gems, 1, SavedValueMetaAttribute(SavedValueType::Int), true) \
    X(BasicChests, 2, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(EpicChests, 3, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CurrentCampaignLevel, 4, SavedValueMetaAttribute(SavedValueType::Int), true) \
    X(CurrentCampaignLevelContainer, 5, SavedValueMetaAttribute(SavedValueType::Int), true) \
    X(TotalCardPurchases, 6, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(AnimalUnlockFrontingID, 7, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(CurrentCoinCoffiers, 8, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CurrentGemCoffiers, 9, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CurrentDamageNerf, 10, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(StoreAdsWatched, 11, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(FeaturedAnimalID, 12, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(NewAnimalID, 13, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(TotalCardRerolls, 14, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(LuckyBoostProgress, 15, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(LuckyBoostNormal, 16, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(LuckyBoostEpic, 17, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(LuckyBoostLegendary, 18, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(OfferwallRewardsQueue, 19, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(StableExpansion, 20, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CardsBoughtSinceLastUnlock, 21, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(OnboardingRewardIndexBasic, 22, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(OnboardingRewardIndexEpic, 23, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(SpinWheelSpinsToday, 24, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CurrentFppBundle, 25, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(BossesDefeatedPostPurchase, 26, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(MissionRewardsClaimed, 27, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(TimesSentBugReport, 28, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(DifficultyMaxRecords, 29, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(CurrentEnergy, 30, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(InterstitialsShownToday, 31, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(BasicChestsOpened, 32, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(EpicChestsOpened, 33, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(AnimalsUnlocked, 34, SavedValueMetaAttribute(SavedValueType::Int, 1), false) \
    X(CardsBought, 35, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(RewardedVideosWatched, 36, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(LifetimeCoins, 37, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(LifetimeGems, 38, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(OfferwallTotalCredits, 39, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(WhatsNewSeenVersion, 40, SavedValueMetaAttribute(SavedValueType::Int, -1), false) \
    X(TotalBattlesPlayed, 41, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(UnlockedCraftingSlotsCount, 42, SavedValueMetaAttribute(SavedValueType::Int), false) \
    X(BarracksNotification, 43, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(MovingNerfClaimed, 44, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HapticsEnabled, 45, SavedValueMetaAttribute(SavedValueType::Bool, true), false) \
    X(SoundEnabled, 46, SavedValueMetaAttribute(SavedValueType::Bool, true), false) \
    X(UnviewedMissions, 47, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(MusicEnabled, 48, SavedValueMetaAttribute(SavedValueType::Bool, true), false) \
    X(PrefsAcceptedLocalNotifications, 49, SavedValueMetaAttribute(SavedValueType::Bool, true), false) \
    X(HasSeenFppBundlePopup, 50, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasReceivedFtueChestUnit, 51, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(MiniFtueComplete, 52, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(DamageToggleOn, 53, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(LevelToggleOn, 54, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(FirebasePropertiesWasSetup2, 55, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasPurchasedSomething, 56, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenRateMe, 57, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenAdWarning, 58, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasMadeAPurchase, 59, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(NoAds, 60, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenCutsceneFTUE, 61, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HavePurchasesBeenRestored, 62, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(AwaitingErrorCompensation, 63, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(AwaitingAug2023IapErrorHandling, 64, SavedValueMetaAttribute(SavedValueType::Bool, true), false) \
    X(HasSeenBuyingFTUE, 65, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenMergingFTUE, 66, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenFoodThrowFTUE, 67, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenChestFTUE, 68, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasBeenAskedForLocalNotifs, 69, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenPremiumOffering, 70, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenFppOffering, 71, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenSpinWheelFTUE, 72, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(InDebugMode, 73, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(HasSeenCloudSaveOffer, 74, SavedValueMetaAttribute(SavedValueType::Bool), false) \
    X(BasicChestEndTime, 75, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(EpicChestEndTime, 76, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(DailyMissionsEndTime, 77, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(PreviousIdleTimer, 78, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(StoreAdStartTime, 79, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(NewAnimalQueue, 80, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(NextVIPRewardTime, 81, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(LastStoreRefreshDate, 82, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(SpinWheelRefreshTime, 83, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(FppBundleEndTime, 84, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(SeenFppBundles, 85, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(RemoteConfigLastFetchTime, 86, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(SplitTestName, 87, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(LastEnergyChange, 88, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(FirstInterstitialToday, 89, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(TimeOfLastBugReportPrefKey, 90, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(WhatsNewSeenAppVersion, 91, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(LastSeenVersionPopup, 92, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(Locale, 93, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(FirstPlayDateTime, 94, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(ErrorCompensationVersion, 95, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(SaveGuid, 96, SavedValueMetaAttribute(SavedValueType::String), true) \
    X(FirebaseGroupId, 97, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(FirebaseFirstOpen, 98, SavedValueMetaAttribute(SavedValueType::String), false) \
    X(DailyMissions, 99, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(UnlockQueue, 100, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(CurrentFormation, 101, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(DifficultyEventRecordsList, 102, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(LifetimeGemsSpentArray, 103, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(LifetimeGemsEarnedArray, 104, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(LifetimeCoinsSpentArray, 105, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(LifetimeCoinsEarnedArray, 106, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(IsGemsPackPurchasedOnce, 107, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(UserTrackingIds, 108, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(ForgeSlots, 109, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection), false) \
    X(ArmyInventory, 110, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false) \
    X(LargestAnimalRankAchieved, 111, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false) \
    X(ChallengeValues, 112, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false) \
    X(AppleAuthCredentials, 113, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false) \
    X(AccountPurchases, 114, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), true) \
    X(GameResourcesInventory, 115, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false) \
    X(Tutorials, 116, SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyObject), false)

// A new member goes at the end with the next number, 117, and the count checked beside the record
// table goes up with it. Numbers must stay equal to positions, because the table is indexed by
// them. The preference key is built from the name, so a renamed member no longer finds the value
// stored under its old key.
THORNVALE_ENUM(SavedValueName, int, THORNVALE_SAVED_VALUES)

inline constexpr std::size_t SavedValueCount = engine::EnumCount<SavedValueName>();

// The first attribute of type T on the member with that value's name, or nothing when it has none
// (or the value names no member).
namespace EnumAttributeExtensions {

// Declared without a body, so a call for an attribute type that has no specialisation compiles but
// does not link. To support another attribute, declare its specialisation below and define it next
// to the others.
template <typename T>
std::optional<T> GetAttributeOfType(SavedValueName value);

// The specialisations are declared here so that a caller uses them and does not instantiate the
// general template. This one gives a copy of the member's record, and nothing for a number outside
// 0 to 116.
template <>
std::optional<SavedValueMetaAttribute> GetAttributeOfType<SavedValueMetaAttribute>(SavedValueName value);

// The attribute is empty, so whether a result comes back is the whole answer: Coins gives one,
// BasicChests gives nothing. It follows the last column of the list.
template <>
std::optional<CloudSavePriorityAttribute> GetAttributeOfType<CloudSavePriorityAttribute>(SavedValueName value);

// Answered from a list of its own and not from a column above, so excluding another member means
// adding its name there. AppleAuthCredentials gives a result; Coins, or a number that names no
// member, gives nothing.
template <>
std::optional<CloudSaveExcludedAttribute> GetAttributeOfType<CloudSaveExcludedAttribute>(SavedValueName value);

}  // namespace EnumAttributeExtensions
