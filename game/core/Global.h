#pragma once
// Game-wide constants, resource paths and physics layers, the shared icon set and knockback table, a
// scene search, the purchase flag, the texts for time spans, the ordinal suffix, the unit mesh level by
// rank and the developer fast-forward through the first levels.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/GlobalIcons.h"
#include "game/units/UnitEnums.h"
#include "game/units/WeightHandler.h"

class ISaveManager;

#define THORNVALE_PREMIUM_PACK_TYPES(X) X(FPP, 0) X(PremiumPack, 1) X(UltimatePack, 2)
THORNVALE_ENUM(PremiumPackTypes, int, THORNVALE_PREMIUM_PACK_TYPES)

#define THORNVALE_FPP_BUNDLE_TYPES(X) X(Spartan, 0) X(Military, 1) X(Space, 2)
THORNVALE_ENUM(FppBundleTypes, int, THORNVALE_FPP_BUNDLE_TYPES)

class Global final {
public:
    static constexpr int PostFTUELevelId = 3;
    static constexpr int MaxLevelId = 3000;
    static constexpr float gridSpacing = 1.0f;
    static constexpr float gridHeight = 0.01f;
    static constexpr int hundredPercent = 100;
    static constexpr int dayInHours = 24;
    static constexpr int maxRank = 10;
    static constexpr int barracksMax = 100;
    static constexpr int challengesUnlockLevel = 20;
    static constexpr int SaleUnlockLevel = 32;
    static constexpr int WhatsNewPopupVersion = 0;
    static constexpr float defaultPoisonDuration = 6.0f;
    static constexpr float poisonTickInterval = 1.0f;
    static constexpr float poisonHealthPercentage = 0.02f;
    static constexpr int challengeSpeedUpAmount = 6;
    static constexpr int onboardingControlMaxLevel = 99;
    static constexpr int bossBaseDamage = 100;
    static constexpr int bossBaseHealth = 100;
    static constexpr int bossBaseAttackSpeed = 2;
    static constexpr int bossBaseMoveSpeed = 2;
    static constexpr int bossRank = 5;
    static constexpr int bossCoinReward = 1500;
    static constexpr int premiumPackOfferLevel = 19;
    static constexpr int fppOfferLevel = 24;
    static constexpr std::string_view whatsNewAppVersion = "1.2.21";

    // Ranks at which a unit's mesh changes.
    static const std::vector<int> meshUpgradeStages;

    static constexpr std::string_view globalIconsPath = "ScriptableObjects/Global Icons";
    static constexpr std::string_view weightHandlerPath = "ScriptableObjects/Weight Handler";
    static constexpr std::string_view missionsPath = "CSVs/Missions";
    static constexpr std::string_view unitsContainerPath = "ScriptableObjects/AnimalsContainer";

    // Physics layer names; the numbers are looked up by name (SetLayerLookup) at Initialise.
    static constexpr std::string_view DefaultLayerName = "Default";
    static constexpr std::string_view GridsLayerName = "Grids";
    static constexpr std::string_view GridsTotemsLayerName = "GridsTotems";
    static constexpr std::string_view GroundLayerName = "Ground";
    static constexpr std::string_view PlayerLayerName = "PlayerAnimal";
    static constexpr std::string_view EnemyLayerName = "EnemyAnimal";
    static constexpr std::string_view ObstaleLayerName = "Obstacle";
    static constexpr std::string_view TargetLayerName = "Target";

    static int DefaultLayer;
    static int GridsLayer;
    static int GridsTotemsLayer;
    static int GroundLayer;
    static int PlayerLayer;
    static int EnemyLayer;
    static int ObstaleLayer;
    static int TargetLayer;

    static engine::Vector3 zeroVector3;
    static GlobalIcons globalIcons;
    static WeightHandler weightHandler;

    // How layer names become numbers; until the engine's layer table is given, a fixed table is used.
    static void SetLayerLookup(std::function<int(std::string_view)> nameToLayer);
    // Loads globalIcons and weightHandler from their resource paths, looks up the layers and sets
    // zeroVector3. Called by the game scene's start-up.
    static void Initialise();

    // The first T on a root object of the active scene or below it, roots in order, inactive objects
    // included; null when there is none (or no world).
    template <typename T>
    [[nodiscard]] static T* FindObjectOfType();
    // Every T under every root of the active scene, root by root, inactive objects included.
    template <typename T>
    [[nodiscard]] static std::vector<T*> FindObjectsOfType();

    // The developer fast-forward through the first-run levels: deletes every stored preference (the save
    // store starts again as a new install), marks the first-run flows seen, initialises the game's managers
    // again, plays campaign levels 0 to 2 (buying one card when the coins allow it, granting the level's and
    // the kill rewards and ending each round), then sets the campaign level to 3 and saves. Needs the game
    // scene's registry; without one it logs and deletes nothing.
    static void SkipFTUE();

    // The saved value HasPurchasedSomething.
    static bool HasPurchasedAnything(const ISaveManager& save);
    // Stores the flag and sets BossesDefeatedPostPurchase to 0 (always). On a change from false to true it
    // calls requestLevelDataRedownload, which the caller passes when the level-data manager exists (that
    // manager then downloads again after 10 frames). It does not Save; the caller does.
    static void SetHasPurchasedAnything(ISaveManager& save, bool value,
                                        const std::function<void()>& requestLevelDataRedownload = {});

    // The time texts round the seconds to a whole number once and then split them, so 59.7 s is
    // "00:01:00", never "00:00:60". Negative or not-a-number seconds count as 0.
    // hh:mm:ss with the hours not wrapped at a day (3725 -> "01:02:05").
    static std::string TimeFormattedString(float seconds);
    // "2d 05h 07m", "05h 07m 09s", "00h 07m 09s"; clamped to two values: "2d 05h" (or "2d"), "05h 07m",
    // "07m 09s".
    static std::string LargeTimeFormattedString(float seconds, bool clampTwoValues);
    // clampAt >= 4 with a whole day: "1d 02h 03m 04s"; >= 3: total hours "26h 03m 04s"; 2: total minutes
    // "05m 09s"; 1: "09s"; <= 0: the empty text.
    static std::string LargeTimeFormattedStringClamped(float seconds, int clampAt);

    // The English ordinal suffix: "st", "nd", "rd", "th" (11, 12 and 13 take "th").
    static std::string_view GetCounterSuffix(int n);

    // Mesh level 1 to 5 of a rank: ranks 0 and 1 give 1, 2 gives 2, ... 5 and above give 5.
    static int GetMeshUpgradeLevel(int rank);
};

template <typename T>
T* Global::FindObjectOfType() {
    const engine::World* world = engine::World::Current();
    const engine::Scene* scene = world != nullptr ? world->ActiveScene() : nullptr;
    if (scene == nullptr) return nullptr;
    for (const auto& root : scene->RootObjects()) {
        if (T* found = root->template GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Global::FindObjectsOfType() {
    std::vector<T*> found;
    const engine::World* world = engine::World::Current();
    const engine::Scene* scene = world != nullptr ? world->ActiveScene() : nullptr;
    if (scene == nullptr) return found;
    for (const auto& root : scene->RootObjects()) {
        for (T* component : root->template GetComponentsInChildren<T>(true)) found.push_back(component);
    }
    return found;
}

namespace EnumsExtensions {

// The remote-configuration key of an offer's discount. A value outside the listed ones throws
// std::out_of_range.
std::string_view GetDiscountKey(PremiumPackTypes type);
std::string_view GetDiscountKey(FppBundleTypes type);
// The offer's discount: the remote-configuration whole number under its discount key.
int GetDiscount(PremiumPackTypes type);
int GetDiscount(FppBundleTypes type);
// Cards of one rarity in a premium pack: for the starter and premium packs the remote-settings whole number
// "FPP" or "Premium" + rarity + "Cards" (-1 keeps the pack's own amount); for the ultimate pack 0 Normal
// cards and the remote-configuration counts of Epic and Legendary cards; -1 for any other pack.
int GetCardsAmount(PremiumPackTypes type, AnimalRarity rarity);

}  // namespace EnumsExtensions
