#pragma once
// One unit type's catalogue entry: kind, rarity, texts, eras, sell prices, unlock rule, weight, perk rank,
// and the squad template that battles build the type's units from. Texts are localisation ids.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/core/Global.h"
#include "game/units/CurrencyAndType.h"
#include "game/units/ProjectileType.h"
#include "game/units/UnitEnums.h"

// One value per rank, index rank − 1.
using RankValues = std::array<float, Global::maxRank>;

// What a unit of the type starts from: the per-rank stats and the unit's fixed settings.
struct UnitTemplate {
    std::string meshContainerNameBase;  // mesh folder and file names
    float enemyStatDampener = 0.0f;     // fraction taken off an enemy's damage
    RankValues baseHealths{};
    RankValues baseDamages{};
    RankValues baseAttackSpeeds{};  // seconds between attacks
    RankValues baseMoveSpeeds{};
    float baseAttackRange = 0.0f;  // added to the two units' radii
    float knockbackImmunityLength = 0.0f;
    float stunImmunityLength = 0.0f;
    int baseCurrencyReward = 0;  // kill coins before the rank's tuning factor "CoinRewardMultiplier"
    float baseTargetSelectionRange = 0.0f;
    float attackAngle = 0.0f;       // degrees
    float lookSpeed = 0.0f;         // degrees per second outside attackAngle
    float inAngleLookSpeed = 0.0f;  // degrees per second inside attackAngle
    bool canAttackAnyFacing = false;
    bool movesDuringSpecial = false;
    float agentRadius = 0.5f;
    std::optional<::ProjectileType> projectileType;  // units that shoot
    float projectileSpeed = 0.0f;
    // The unit type's own perk values (chances, radii, times, buff ids), read by its class; an empty
    // object when the type has none.
    engine::Json perk = engine::Json::object();

    // Damage per second at a rank 1..10: damage / attack interval; 0 for a rank outside.
    [[nodiscard]] float DamagePerSecond(int rank) const;
};

// The placeable squad: its grid footprint and its units, all of one template.
struct SquadTemplate {
    std::array<int, 2> size{1, 1};  // footprint columns, rows
    int unitCount = 1;
    UnitTemplate unit;
};

#define THORNVALE_UNIT_PREVIEW_SIZES(X) X(Small, 0) X(Medium, 1) X(Large, 2)

class UnitData final {
public:
    // How the unit preview frames the model.
    THORNVALE_NESTED_ENUM(PreviewSize, int, THORNVALE_UNIT_PREVIEW_SIZES)

    int id = 0;
    Animals animalEnum = Animals::SabreToothTiger;
    AnimalRarity rarity = AnimalRarity::Normal;
    std::string animalName;
    std::string animalDescription;
    std::string animalStoreDescription;
    AreasFlags areas = AreasFlags::None;
    SquadTemplate animal;
    bool canBeBoss = false;
    float bossSizeMultiplier = 1.0f;
    int relativeProbability = 0;
    int blendIndex = 0;
    std::vector<CurrencyAndType> sellRewards;  // index rank − 1
    AnimalUnlockConditions unlockCondition = AnimalUnlockConditions::Progression;
    std::string unlockDescription;
    int levelUnlockedAt = 0;
    UnitWeights weight = UnitWeights::Light;
    int rankPerkUnlockedAt = 0;
    UnitTypes animalType = UnitTypes::Meelee;
    std::string animalSound;
    std::vector<std::string> bossNames;
    std::string perkName;
    std::string perkDescription;
    bool perkComingSoon = false;
    bool isNew = false;
    PreviewSize previewSize = PreviewSize::Medium;
    bool isPreviewTilted = false;

    // The forge's crafting power of an owned unit: 2 for Epic, 3 for Legendary, 1 otherwise.
    [[nodiscard]] int ForgePower() const;

    void Init(int newId) { id = newId; }
    // Copies the id, kind, rarity, name and description texts, squad template and relative probability.
    void Init(const UnitData& other);
};
